// Memory of the cell store across a shrink and a regrowth: a store of
// 1,000,000 x 20 shrunk to one axis's smaller size against a store built at
// that size, and the same store grown back against its first build.
//
// Figures are the heap in use (mallinfo2: arena bytes in use plus mapped
// blocks) after each step, and the heap taken from the system, which a
// regrowth should reuse rather than extend. Counters:
//   shrunk_vs_built   in-use bytes after shrinking / a store built small
//   regrown_vs_first  in-use bytes after growing back / the first build
//   system_growth     system bytes after growing back / after the first build

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

#include "KyGrids.h"

namespace {

using KyGrids::TKyGrid;

int64_t InUse() {
  const struct mallinfo2 M = mallinfo2();
  return int64_t(M.uordblks + M.hblkhd);
}

int64_t FromSystem() {
  const struct mallinfo2 M = mallinfo2();
  return int64_t(M.arena + M.hblkhd);
}

// The heap a store of Cols x Rows takes, built in one sizing.
int64_t BuiltBytes(int Cols, int Rows) {
  const int64_t Before = InUse();
  auto Grid = std::make_unique<TKyGrid>(nullptr);
  Grid->GetHolder()->ChangeSize(Cols, Rows);
  return InUse() - Before;
}

void ShrinkAndRegrow(benchmark::State& State) {
  const int Rows = 1000000, Cols = 20;
  const bool ByCols = State.range(0) == 0;
  const int ToCols = ByCols ? 1 : Cols, ToRows = ByCols ? Rows : Rows / 20;
  double Shrunk = 0, Regrown = 0, System = 0;
  for (auto _ : State) {
    const int64_t Small = BuiltBytes(ToCols, ToRows);
    const int64_t Before = InUse();
    auto Grid = std::make_unique<TKyGrid>(nullptr);
    Grid->GetHolder()->ChangeSize(Cols, Rows);
    const int64_t First = InUse() - Before;
    const int64_t FirstSystem = FromSystem();
    Grid->GetHolder()->ChangeSize(ToCols, ToRows);
    Shrunk = double(InUse() - Before) / double(Small);
    Grid->GetHolder()->ChangeSize(Cols, Rows);
    Regrown = double(InUse() - Before) / double(First);
    System = double(FromSystem()) / double(FirstSystem);
    benchmark::DoNotOptimize(Grid->GetRowCount());
  }
  State.counters["shrunk_vs_built"] = Shrunk;
  State.counters["regrown_vs_first"] = Regrown;
  State.counters["system_growth"] = System;
}
BENCHMARK(ShrinkAndRegrow)
    ->ArgName("rows_axis")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
