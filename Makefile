# make test            install what is missing, build, run every test
# make check-sanitize  the same under AddressSanitizer and UBSan
# make bench           build and run the benchmarks
# make fuzz            build the fuzz targets with clang and run each for a while
# make demo            build and run the CSV viewer on its sample (a picture without a display)
# make consumer        install the package and build tests/consumer against it
# make check-format    fail unless every tracked source is formatted
# make deps-desktop    also install Xvfb, xdotool, ImageMagick, xclip and python3, for trying
#                      the programs in a real window
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME ?= 30
FUZZ_RUNS ?= 200000

.PHONY: deps deps-desktop configure build test check-sanitize bench fuzz demo consumer format \
  check-format clean

deps:
	@scripts/install-deps

deps-desktop:
	@scripts/install-deps --desktop

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only failures, with their output, and the summary are shown.
test: build
	@scripts/run-tests $(BUILD) $(JOBS)

check-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKY_SANITIZE=ON -DKY_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  scripts/run-tests $(ASAN_BUILD) $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Each target starts from its committed seeds; what it finds new goes to a
# scratch corpus in the build directory, crashes to $(FUZZ_BUILD)/artifacts.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKY_BUILD_FUZZ=ON -DKY_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/artifacts
	@for f in fuzz/fuzz_*.cpp; do t=$$(basename $$f .cpp); echo "== $$t"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  $(FUZZ_BUILD)/fuzz/$$t $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t \
	    -max_total_time=$(FUZZ_TIME) -runs=$(FUZZ_RUNS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/artifacts/ || exit 1; done

DEMO = $(BUILD)/apps/kygrid-demo/kygrid-demo
# The viewer answers 3 when there is no display to open a window on.
demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target kygrid-demo
	@$(DEMO) $(DEMO_ARGS); rc=$$?; \
	if [ $$rc -eq 3 ]; then \
	  $(DEMO) $(DEMO_ARGS) --snapshot $(BUILD)/kygrid-demo.png && \
	  echo "make demo: no display here; the viewer's picture is $(BUILD)/kygrid-demo.png"; \
	else exit $$rc; fi

consumer: build
	cmake --install $(BUILD) --prefix $(BUILD)/install
	cmake -S tests/consumer -B $(BUILD)/consumer -DCMAKE_PREFIX_PATH=$(CURDIR)/$(BUILD)/install
	cmake --build $(BUILD)/consumer -j $(JOBS)
	$(BUILD)/consumer/consumer

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

check-format:
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
