// A grid's layout in a form file: writing and reading a grid of 20 columns
// by N rows (every extent is stored), against building the same store.
//
// Instruction counts of one read:
//   valgrind --tool=callgrind --toggle-collect='vcl::ReadComponentText*'
//     build/bench/bench_form --benchmark_filter='ReadForm/100000$' --benchmark_min_time=0.01

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "KyGrids.h"
#include "kyplatform/vcl/streaming.h"

namespace {

using KyGrids::TKyGrid;

std::unique_ptr<TKyGrid> SizedGrid(int Rows) {
  auto Grid = std::make_unique<TKyGrid>(nullptr);
  Grid->SetName("Grid1");
  Grid->GetHolder()->ChangeSize(20, Rows);
  Grid->GetHolder()->SetColWidths(3, 150);
  Grid->GetHolder()->SetRowHeights(Rows / 2, 40);
  return Grid;
}

void BuildStore(benchmark::State& State) {
  for (auto _ : State) {
    auto Grid = SizedGrid(int(State.range(0)));
    benchmark::DoNotOptimize(Grid.get());
  }
}

void WriteForm(benchmark::State& State) {
  auto Grid = SizedGrid(int(State.range(0)));
  size_t Bytes = 0;
  for (auto _ : State) {
    std::string Text = vcl::WriteComponentText(Grid.get());
    Bytes = Text.size();
    benchmark::DoNotOptimize(Text.data());
  }
  State.counters["bytes"] = double(Bytes);
}

// Into a grid of the same size, as a viewer restores the layout of a file
// it has already loaded.
void ReadForm(benchmark::State& State) {
  const std::string Text = vcl::WriteComponentText(SizedGrid(int(State.range(0))).get());
  auto Grid = std::make_unique<TKyGrid>(nullptr);
  Grid->GetHolder()->ChangeSize(20, int(State.range(0)));
  for (auto _ : State)
    vcl::ReadComponentText(Text, Grid.get());
}

BENCHMARK(BuildStore)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteForm)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadForm)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
