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

// The growth of the peak resident memory since Start, in bytes; 0 where
// the kernel cannot reset the peak.
class TPeakGrowth {
public:
  void Start() {
    FPeak = ResetPeak();
    FBefore = StatusKiB("VmRSS:");
  }
  double Bytes() const {
    const long After = StatusKiB("VmHWM:");
    return FPeak && FBefore >= 0 && After >= 0 ? double(After - FBefore) * 1024.0 : 0;
  }

private:
  bool FPeak = false;
  long FBefore = -1;
};

constexpr int Cols = 20;

// One sizing to Rows rows; OnDemand leaves their cells unmade.
void BuildWith(benchmark::State& State, bool OnDemand) {
  const int Rows = int(State.range(0));
  double BytesPerCell = 0;
  for (auto _ : State) {
    State.PauseTiming();
    auto Grid = std::make_unique<TKyGrid>(nullptr);
    Grid->GetHolder()->SetColCount(Cols);
    Grid->GetHolder()->SetCellsOnDemand(OnDemand);
    TPeakGrowth Growth;
    Growth.Start();
    State.ResumeTiming();
    Grid->GetHolder()->SetRowCount(Rows);
    State.PauseTiming();
    BytesPerCell = Growth.Bytes() / (double(Rows) * Cols);
    benchmark::DoNotOptimize(Grid->GetRowCount());
    Grid.reset();
    State.ResumeTiming();
  }
  State.counters["cells"] = double(Rows) * Cols;
  State.counters["bytes_per_cell"] = BytesPerCell;
  State.counters["bytes_per_row"] = BytesPerCell * Cols;
  State.SetItemsProcessed(int64_t(State.iterations()) * Rows * Cols);
}

void BuildRows(benchmark::State& State) {
  BuildWith(State, false);
}
BENCHMARK(BuildRows)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Rows whose cells nobody reads cost the row objects alone.
void BuildRowsOnDemand(benchmark::State& State) {
  BuildWith(State, true);
}
BENCHMARK(BuildRowsOnDemand)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Rows of two columns appended one by one, their cells made at once or on
// demand, as a loading viewer that reads a record's fields from its file
// would append them; callgrind:
//   --toggle-collect='KyGrids::TKyCellsHolder::AddRow*'
//     bench_cellstore --benchmark_filter='AppendRows/'
void AppendRowsWith(benchmark::State& State, bool OnDemand) {
  const int Rows = int(State.range(0));
  double BytesPerRow = 0;
  for (auto _ : State) {
    State.PauseTiming();
    auto Grid = std::make_unique<TKyGrid>(nullptr);
    KyGrids::TKyCellsHolder* H = Grid->GetHolder();
    H->SetColCount(2);
    H->SetCellsOnDemand(OnDemand);
    TPeakGrowth Growth;
    Growth.Start();
    State.ResumeTiming();
    for (int R = 0; R < Rows; ++R)
      H->AddRow(true);
    State.PauseTiming();
    BytesPerRow = Growth.Bytes() / Rows;
    benchmark::DoNotOptimize(Grid->GetRowCount());
    Grid.reset();
    State.ResumeTiming();
  }
  State.counters["bytes_per_row"] = BytesPerRow;
  State.SetItemsProcessed(int64_t(State.iterations()) * Rows);
}
void AppendRows(benchmark::State& State) {
  AppendRowsWith(State, false);
}
BENCHMARK(AppendRows)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
void AppendRowsOnDemand(benchmark::State& State) {
  AppendRowsWith(State, true);
}
BENCHMARK(AppendRowsOnDemand)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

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
