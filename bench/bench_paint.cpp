// What a user feels when the grid paints: one full paint of a 1600 x 1000
// client area showing a large grid with text in every cell, with texts seen
// before and with texts never drawn, against a memset of the same surface;
// and the paint of one invalidated cell.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"

using namespace KyGrids;

namespace {

constexpr int W = 1600, H = 1000;

struct TScene {
  win32::TDesktop Desktop;
  std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
  TKyGrid* Grid = new TKyGrid(Form.get());
  // Changes every text when set, so that none was drawn before.
  int Salt = 0;
  int Cells = 0;

  TScene() {
    Form->SetBounds(0, 0, W + 100, H + 100);
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, W, H);
    Grid->SetBounds(0, 0, 2 * W - Grid->GetClientWidth(), 2 * H - Grid->GetClientHeight());
    Grid->GetHolder()->ChangeSize(20, 100000);
    Grid->SetOnDrawCellText([this](vcl::TObject*, TKyCell*, int ACol, int ARow, TKyGridDrawStates,
                                   vcl::TRect&, std::string& Text, bool&, TAlignment&,
                                   TKyVertAlignment&) {
      ++Cells;
      Text = "R" + std::to_string(ARow + Salt) + " C" + std::to_string(ACol);
    });
    Form->Show();
    Desktop.ProcessMessages();
  }
  void FullPaint() {
    Grid->Invalidate();
    Grid->Update();
  }
};

void BM_MemsetSurface(benchmark::State& State) {
  std::vector<uint32_t> Buffer(size_t(W) * H);
  for (auto _ : State) {
    std::memset(Buffer.data(), 0xFF, Buffer.size() * 4);
    benchmark::DoNotOptimize(Buffer.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetSurface);

void BM_FullPaintSeenTexts(benchmark::State& State) {
  TScene S;
  S.FullPaint();
  S.Cells = 0;
  for (auto _ : State)
    S.FullPaint();
  State.counters["cells"] = benchmark::Counter(double(S.Cells) / double(State.iterations()));
}
BENCHMARK(BM_FullPaintSeenTexts)->Unit(benchmark::kMicrosecond);

void BM_FullPaintNewTexts(benchmark::State& State) {
  TScene S;
  for (auto _ : State) {
    S.Salt += 100000;
    S.FullPaint();
  }
}
BENCHMARK(BM_FullPaintNewTexts)->Unit(benchmark::kMicrosecond);

void BM_PaintOneCell(benchmark::State& State) {
  TScene S;
  S.FullPaint();
  const vcl::TRect R = S.Grid->CellRect(5, 10);
  S.Cells = 0;
  for (auto _ : State) {
    win32::InvalidateRect(S.Grid->GetHandle(), &R, false);
    S.Grid->Update();
  }
  State.counters["cells"] = benchmark::Counter(double(S.Cells) / double(State.iterations()));
}
BENCHMARK(BM_PaintOneCell)->Unit(benchmark::kMicrosecond);

// Fixed counts for instruction counting: the difference between two counts
// divided by the difference of iterations leaves out the scene's set-up.
BENCHMARK(BM_FullPaintSeenTexts)->Iterations(10);
BENCHMARK(BM_FullPaintSeenTexts)->Iterations(20);
BENCHMARK(BM_FullPaintNewTexts)->Iterations(10);
BENCHMARK(BM_FullPaintNewTexts)->Iterations(20);
BENCHMARK(BM_PaintOneCell)->Iterations(100);
BENCHMARK(BM_PaintOneCell)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
