// The viewer's filter over a generated file of 1,000,000 x 10 records (the
// shape of scripts/gen-csv), through the window's own road: parse, match,
// one SetVisibleRowsRange, the current record, the status line. Each
// iteration puts a filter in force; the clearing is timed on its own.
//
//   bench_filter --benchmark_filter=Equal          one condition on a column
//   bench_filter --once='category = cat07'          puts it in force once, then
//                                                   clears it, for callgrind:
//   valgrind --tool=callgrind --toggle-collect='*RunFilter*' bench_filter --once=...
//   (and '*RunClearFilter*' for the clearing)

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "generated_viewer.h"

using namespace kydemo;

namespace {

constexpr int Records = 1000000;

TGeneratedViewer& File() {
  static TGeneratedViewer F("filter", Records);
  return F;
}

// Named for callgrind's --toggle-collect.
__attribute__((noinline)) void RunFilter(TViewerForm& Form, const std::string& Text) {
  Form.SetFilterText(Text);
}

__attribute__((noinline)) void RunClearFilter(TViewerForm& Form) {
  Form.ClearFilter();
}

void Filter(benchmark::State& State, const std::string& Text) {
  TViewerForm& Form = *File().Form;
  for (auto _ : State) {
    RunFilter(Form, Text);
    State.PauseTiming();
    if (!Form.RowFilter().Active()) State.SkipWithError("not a filter");
    State.counters["kept"] = double(Form.RowFilter().Shown());
    RunClearFilter(Form);
    State.ResumeTiming();
  }
}

void BM_FilterEqual(benchmark::State& State) {
  Filter(State, "category = cat07");
}
BENCHMARK(BM_FilterEqual)->Unit(benchmark::kMillisecond);

void BM_FilterNotEqual(benchmark::State& State) {
  Filter(State, "category != cat07");
}
BENCHMARK(BM_FilterNotEqual)->Unit(benchmark::kMillisecond);

void BM_FilterGreater(benchmark::State& State) {
  Filter(State, "amount > 5000");
}
BENCHMARK(BM_FilterGreater)->Unit(benchmark::kMillisecond);

void BM_FilterPlainText(benchmark::State& State) {
  Filter(State, "cat07");
}
BENCHMARK(BM_FilterPlainText)->Unit(benchmark::kMillisecond);

void BM_FilterPlainTextRare(benchmark::State& State) {
  Filter(State, "qqq");
}
BENCHMARK(BM_FilterPlainTextRare)->Unit(benchmark::kMillisecond);

void BM_FilterRegex(benchmark::State& State) {
  Filter(State, "name ~ ^[a-f].*[aeiou]$");
}
BENCHMARK(BM_FilterRegex)->Unit(benchmark::kMillisecond);

void BM_FilterRegexCaseless(benchmark::State& State) {
  Filter(State, "note ~ (?i)BLUE");
}
BENCHMARK(BM_FilterRegexCaseless)->Unit(benchmark::kMillisecond);

void BM_ClearFilter(benchmark::State& State) {
  TViewerForm& Form = *File().Form;
  for (auto _ : State) {
    State.PauseTiming();
    Form.SetFilterText("category = cat07");
    State.ResumeTiming();
    RunClearFilter(Form);
  }
}
BENCHMARK(BM_ClearFilter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  const std::string Once = "--once=";
  for (int I = 1; I < argc; ++I) {
    const std::string Arg = argv[I];
    if (Arg.rfind(Once, 0) != 0) continue;
    TViewerForm& Form = *File().Form;
    RunFilter(Form, Arg.substr(Once.size()));
    std::printf("kept %lld of %d records\n", static_cast<long long>(Form.RowFilter().Shown()),
                Records);
    RunClearFilter(Form);
    return Form.RowFilter().Active() ? 1 : 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
