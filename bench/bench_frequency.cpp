// The viewer's frequency table over 1,000,000 generated records: counting a
// column's values alone, opening the table's window for a column of 20
// values and for one where almost every record has its own, and one painted
// scroll step of the table's grid beside one of the viewer's.
//
// Instruction counts: valgrind --tool=callgrind --toggle-collect='*RunOpen*'
//   build/bench/bench_frequency --benchmark_filter='OpenTable/4'

#include <benchmark/benchmark.h>

#include "generated_viewer.h"
#include "kyplatform/win32/windows.h"
#include "value_counts.h"

using namespace kydemo;

namespace {

constexpr int KRecords = 1000000;
constexpr int KCategory = 3, KName = 4;

TGeneratedViewer& Loaded() {
  static TGeneratedViewer L("frequency", KRecords);
  return L;
}

void BM_CountValues(benchmark::State& State) {
  TCsvGrid& View = *Loaded().Form->View();
  const int Col = int(State.range(0));
  std::vector<uint32_t> Records(KRecords);
  for (uint32_t R = 0; R < KRecords; ++R)
    Records[R] = R;
  const std::vector<TValueFn> Columns{
      [&](uint32_t R, std::string& Owned) { return View.FieldOf(R, Col, Owned); }};
  for (auto _ : State)
    benchmark::DoNotOptimize(CountValues(Records, Columns).size());
}
BENCHMARK(BM_CountValues)->Arg(KCategory)->Arg(KName)->Unit(benchmark::kMillisecond);

__attribute__((noinline)) void RunOpen(TViewerForm& Form, int Col) {
  Form.OpenFrequency({Col});
}

// Counting, the table's grid and its window, up to its first paint.
void BM_OpenTable(benchmark::State& State) {
  TGeneratedViewer& L = Loaded();
  for (auto _ : State) {
    RunOpen(*L.Form, int(State.range(0)));
    win32::UpdateWindow(L.Form->Frequency()->Grid()->GetHandle());
    State.PauseTiming();
    L.Form->CloseFrequency();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_OpenTable)->Arg(KCategory)->Arg(KName)->Unit(benchmark::kMillisecond);

__attribute__((noinline)) void RunScrollSteps(KyGrids::TKyGrid* Grid, int Steps) {
  for (int I = 0; I < Steps; ++I) {
    win32::SendMessageA(Grid->GetHandle(), win32::WM_VSCROLL, win32::SB_LINEDOWN, 0);
    win32::UpdateWindow(Grid->GetHandle());
  }
}

// One-row scroll steps, each painted: of the table (Arg 1) or the viewer (0).
void BM_ScrollStep(benchmark::State& State) {
  TGeneratedViewer& L = Loaded();
  L.Form->OpenFrequency({KName});
  KyGrids::TKyGrid* Grid = State.range(0) ? L.Form->Frequency()->Grid() : L.Form->Grid();
  win32::UpdateWindow(Grid->GetHandle());
  for (auto _ : State)
    RunScrollSteps(Grid, 20);
  L.Form->CloseFrequency();
}
BENCHMARK(BM_ScrollStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
