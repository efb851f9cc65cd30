// One line-down scroll step and the paint it causes, on a 1600 x 1000 client
// area showing 20 columns of a 100,000-row grid whose texts come from
// OnDrawCellText. A step should paint one row: its 19 cells and its
// fixed-column cell.
//
// Instructions per step come from callgrind, collecting only the steps:
//   valgrind --tool=callgrind --toggle-collect='*RunSteps*' bench_scroll --steps=1000
// and dividing the total by 1000.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "KyGrids.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"

namespace {

using KyGrids::TKyGrid;

constexpr int KCols = 20, KRows = 100000, KWidth = 1600, KHeight = 1000;

struct TScene {
  win32::TDesktop Desktop;
  std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
  std::unique_ptr<TKyGrid> Grid = std::make_unique<TKyGrid>(nullptr);
  long TextsDrawn = 0;

  TScene() {
    Form->SetBounds(0, 0, KWidth + 100, KHeight + 100);
    Grid->GetHolder()->SetColCount(KCols);
    Grid->GetHolder()->SetRowCount(KRows);
    Grid->SetOnDrawCellText([this](vcl::TObject*, KyGrids::TKyCell*, int ACol, int ARow,
                                   KyGrids::TKyGridDrawStates, vcl::TRect&, std::string& Text,
                                   bool&, KyGrids::TAlignment&, KyGrids::TKyVertAlignment&) {
      ++TextsDrawn;
      Text = "R" + std::to_string(ARow) + " C" + std::to_string(ACol);
    });
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, KWidth, KHeight);
    Form->Show();
    // The client area without the bars.
    for (int I = 0; I < 3; ++I)
      Grid->SetBounds(0, 0, Grid->GetWidth() + KWidth - Grid->GetClientWidth(),
                      Grid->GetHeight() + KHeight - Grid->GetClientHeight());
    win32::UpdateWindow(Grid->GetHandle());
  }
  ~TScene() {
    Grid.reset();
    Form.reset();
  }
  void Step() {
    win32::SendMessageA(Grid->GetHandle(), win32::WM_VSCROLL, win32::SB_LINEDOWN, 0);
    win32::UpdateWindow(Grid->GetHandle());
  }
};

// Kept out of line so that callgrind can collect exactly the steps.
[[gnu::noinline]] void RunSteps(TScene& Scene, int Steps) {
  for (int I = 0; I < Steps; ++I)
    Scene.Step();
}

void ScrollLineDown(benchmark::State& State) {
  TScene Scene;
  long Steps = 0;
  for (auto _ : State) {
    // Back to the top now and then, outside the timing: the grid has rows
    // enough for many runs, but not for every iteration count.
    if (Scene.Grid->GetTopRow() > KRows - 2000) {
      State.PauseTiming();
      Scene.Grid->SetTopRow(1);
      win32::UpdateWindow(Scene.Grid->GetHandle());
      State.ResumeTiming();
    }
    const long Before = Scene.TextsDrawn;
    RunSteps(Scene, 1000);
    Steps += 1000;
    State.counters["cells/step"] = double(Scene.TextsDrawn - Before) / 1000.0;
  }
  State.counters["steps"] = double(Steps);
  State.SetItemsProcessed(Steps);
}
BENCHMARK(ScrollLineDown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  // --steps=N: the steps alone, for callgrind, with the cells painted per step.
  for (int I = 1; I < argc; ++I)
    if (std::strncmp(argv[I], "--steps=", 8) == 0) {
      const int Steps = std::atoi(argv[I] + 8);
      TScene Scene;
      const long Before = Scene.TextsDrawn;
      RunSteps(Scene, Steps);
      std::printf("%d steps, top row %d, %.2f cells painted per step\n", Steps,
                  Scene.Grid->GetTopRow(), double(Scene.TextsDrawn - Before) / Steps);
      return 0;
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
