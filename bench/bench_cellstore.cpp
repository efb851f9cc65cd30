// The cell store at scale: building a large holder in one sizing, growing
// it a slice of rows at a time as a loading viewer does (each row should cost
// the same however many came before), and one renumbering of a million rows.
//
// Instructions per cell come from callgrind, collecting only the sizing:
//   valgrind --tool=callgrind --toggle-collect='*TKyCellsHolder::SetRowCount*'
//     bench_cellstore --benchmark_filter='BuildRows/1000000$'
// Bytes per cell are the growth of the process's peak resident memory while
// the store is built, the peak being reset before each build.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "KyGrids.h"

namespace {

using KyGrids::TKyGrid;

long StatusKiB(const char* Field) {
  std::ifstream In("/proc/self/status");
  std::string Line;
  const size_t N = std::strlen(Field);
  while (std::getline(In, Line))
    if (Line.compare(0, N, Field) == 0) return std::stol(Line.substr(N + 1));
  return -1;
}

// Resets VmHWM to the current resident size; false where the kernel cannot.
bool ResetPeak() {
  std::FILE* F = std::fopen("/proc/self/clear_refs", "w");
  if (!F) return false;
  bool Ok = std::fputs("5", F) >= 0;
  return std::fclose(F) == 0 && Ok;
}

constexpr int Cols = 20;

void BuildRows(benchmark::State& State) {
  const int Rows = int(State.range(0));
  double BytesPerCell = 0;
  for (auto _ : State) {
    State.PauseTiming();
    auto Grid = std::make_unique<TKyGrid>(nullptr);
    Grid->GetHolder()->SetColCount(Cols);
    bool Peak = ResetPeak();
    long Before = StatusKiB("VmRSS:");
    State.ResumeTiming();
    Grid->GetHolder()->SetRowCount(Rows);
    State.PauseTiming();
    long After = StatusKiB("VmHWM:");
    if (Peak && Before >= 0 && After >= 0)
      BytesPerCell = double(After - Before) * 1024.0 / (double(Rows) * Cols);
    benchmark::DoNotOptimize(Grid->GetRowCount());
    Grid.reset();
    State.ResumeTiming();
  }
  State.counters["cells"] = double(Rows) * Cols;
  State.counters["bytes_per_cell"] = BytesPerCell;
  State.SetItemsProcessed(int64_t(State.iterations()) * Rows * Cols);
}
BENCHMARK(BuildRows)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void AppendRowsInSlices(benchmark::State& State) {
  const int Rows = int(State.range(0));
  constexpr int Slice = 32768;
  for (auto _ : State) {
    State.PauseTiming();
    auto Grid = std::make_unique<TKyGrid>(nullptr);
    KyGrids::TKyCellsHolder* H = Grid->GetHolder();
    H->SetColCount(Cols);
    State.ResumeTiming();
    for (int N = Slice; N <= Rows; N += Slice)
      H->ChangeSize(Cols, N);
    State.PauseTiming();
    benchmark::DoNotOptimize(Grid->GetRowCount());
    Grid.reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * Rows);
}
BENCHMARK(AppendRowsInSlices)
    ->Arg(262144)
    ->Arg(2097152)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void RenumberRows(benchmark::State& State) {
  const int Rows = int(State.range(0));
  auto Grid = std::make_unique<TKyGrid>(nullptr);
  Grid->GetHolder()->SetColCount(Cols);
  Grid->GetHolder()->SetRowCount(Rows);
  for (auto _ : State) {
    Grid->GetHolder()->EnumerateRows();
    benchmark::DoNotOptimize(Grid->GetRowsMap());
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * Rows);
}
BENCHMARK(RenumberRows)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
