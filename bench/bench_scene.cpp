// The paint scene that other toolkits are measured on: a 1600 x 1000 window
// (frame and scroll bars included) of 104 x 31 cells in DejaVu Sans with the
// texts "R<row>C<col>", in two geometries: our own (every cell 104 x 31, the
// default font size) and the other toolkits' (qt_geometry.h: narrower
// headings, 17 px text). A whole-window paint, a one-row scroll step with
// its repaint and the repaint of one cell, each also as a ratio to a memset
// of the window's surface timed in the same run.
//
// Instructions come from callgrind, collecting only the measured calls:
//   valgrind --tool=callgrind --toggle-collect='*RunScene*' bench_scene --run=frame:20
// (frame, scroll or cell; add --qt for the other toolkits' geometry) and
// dividing the total by the count.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"
#include "qt_geometry.h"

namespace {

using KyGrids::TKyGrid;

constexpr int KWidth = 1600, KHeight = 1000, KCols = 40, KRows = 20000;
constexpr int KCellWidth = 104, KCellHeight = 31;

struct TScene {
  win32::TDesktop Desktop;
  std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
  std::unique_ptr<TKyGrid> Grid = std::make_unique<TKyGrid>(nullptr);
  long TextsDrawn = 0, DataTextsDrawn = 0;

  explicit TScene(bool QtGeometry) {
    Form->SetBounds(0, 0, KWidth + 100, KHeight + 100);
    KyGrids::TKyCellsHolder* Holder = Grid->GetHolder();
    Holder->ChangeSize(KCols, KRows);
    if (QtGeometry) {
      KyBench::ApplyQtGeometry(*Grid);
    } else {
      for (int I = 0; I < KCols; ++I)
        Holder->GetCols(I)->SetSize(KCellWidth);
      for (int I = 0; I < KRows; ++I)
        Holder->GetRows(I)->SetSize(KCellHeight);
      for (int I = 0; I <= KyGrids::kyfFixedButtonsFont; ++I)
        Grid->GetFonts()->GetFont(I)->SetName("DejaVu Sans");
    }
    Grid->SetOnDrawCellText([this](vcl::TObject*, KyGrids::TKyCell*, int ACol, int ARow,
                                   KyGrids::TKyGridDrawStates, vcl::TRect&, std::string& Text,
                                   bool&, KyGrids::TAlignment&, KyGrids::TKyVertAlignment&) {
      ++TextsDrawn;
      DataTextsDrawn += ACol > 0 && ARow > 0;
      Text = "R" + std::to_string(ARow) + "C" + std::to_string(ACol);
    });
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, KWidth, KHeight);
    Form->Show();
    Desktop.ProcessMessages();
  }
  ~TScene() {
    Grid.reset();
    Form.reset();
  }
  win32::HWND Handle() const { return Grid->GetHandle(); }
  void Frame() {
    win32::SendMessageA(Handle(), win32::WM_NCPAINT, 1, 0);
    win32::InvalidateRect(Handle(), nullptr, false);
    win32::UpdateWindow(Handle());
  }
  void ScrollStep() {
    if (Grid->GetTopRow() > KRows - 100) {
      Grid->SetTopRow(1);
      win32::UpdateWindow(Handle());
    }
    win32::SendMessageA(Handle(), win32::WM_VSCROLL, win32::SB_LINEDOWN, 0);
    win32::UpdateWindow(Handle());
  }
  void OneCell() {
    const vcl::TRect R = Grid->CellRect(5, Grid->GetTopRow() + 10);
    win32::InvalidateRect(Handle(), &R, false);
    win32::UpdateWindow(Handle());
  }
  void Run(char What) {
    if (What == 'f')
      Frame();
    else if (What == 's')
      ScrollStep();
    else
      OneCell();
  }
};

// Kept out of line so that callgrind can collect exactly these calls.
[[gnu::noinline]] void RunScene(TScene& Scene, char What, int Count) {
  for (int I = 0; I < Count; ++I)
    Scene.Run(What);
}

[[gnu::noinline]] void MemsetSurface(std::vector<uint32_t>& Buffer) {
  std::memset(Buffer.data(), 0xFF, Buffer.size() * sizeof(uint32_t));
  benchmark::DoNotOptimize(Buffer.data());
  benchmark::ClobberMemory();
}

void BM_MemsetSurface(benchmark::State& State) {
  std::vector<uint32_t> Buffer(size_t(KWidth) * KHeight);
  for (auto _ : State)
    MemsetSurface(Buffer);
}
BENCHMARK(BM_MemsetSurface);

void BM_Scene(benchmark::State& State, char What, bool QtGeometry) {
  TScene Scene(QtGeometry);
  Scene.Frame();
  const long Before = Scene.TextsDrawn;
  for (auto _ : State)
    Scene.Run(What);
  State.counters["cells"] =
      double(Scene.TextsDrawn - Before) / double(std::max<int64_t>(1, State.iterations()));
}
BENCHMARK_CAPTURE(BM_Scene, Frame, 'f', false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scene, ScrollStep, 's', false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scene, OneCell, 'c', false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scene, QtFrame, 'f', true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scene, QtScrollStep, 's', true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scene, QtOneCell, 'c', true)->Unit(benchmark::kMicrosecond);

double Nanoseconds(std::chrono::steady_clock::time_point Since) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - Since).count();
}

double Median(std::vector<double>& Times) {
  std::sort(Times.begin(), Times.end());
  return Times[Times.size() / 2];
}

// Each case's time as a multiple of one memset of the surface, all in one
// run; the two are timed in turn so that both see the same load.
void PrintRatios(bool QtGeometry) {
  std::vector<uint32_t> Buffer(size_t(KWidth) * KHeight);
  TScene Scene(QtGeometry);
  Scene.Frame();
  const struct {
    const char* Name;
    char What;
  } Cases[] = {{"frame", 'f'}, {"scroll step", 's'}, {"one cell", 'c'}};
  constexpr int Reps = 101;
  for (const auto& C : Cases) {
    std::vector<double> Memsets, Times;
    const long Before = Scene.TextsDrawn;
    for (int I = 0; I < Reps; ++I) {
      auto T0 = std::chrono::steady_clock::now();
      MemsetSurface(Buffer);
      Memsets.push_back(Nanoseconds(T0));
      T0 = std::chrono::steady_clock::now();
      Scene.Run(C.What);
      Times.push_back(Nanoseconds(T0));
    }
    const double M = Median(Memsets), T = Median(Times);
    std::printf("%-3s %-12s %8.0f us  memset %5.0f us  %6.2f memsets  %5.0f cells\n",
                QtGeometry ? "qt" : "own", C.Name, T / 1000, M / 1000, T / M,
                double(Scene.TextsDrawn - Before) / Reps);
  }
}

} // namespace

int main(int argc, char** argv) {
  bool QtGeometry = false;
  for (int I = 1; I < argc; ++I)
    if (std::strcmp(argv[I], "--qt") == 0) QtGeometry = true;
  for (int I = 1; I < argc; ++I) {
    // --run=frame:N, --run=scroll:N or --run=cell:N: only those calls, for callgrind.
    if (std::strncmp(argv[I], "--run=", 6) == 0) {
      const char* Arg = argv[I] + 6;
      const char* Colon = std::strchr(Arg, ':');
      const int Count = Colon ? std::atoi(Colon + 1) : 10;
      TScene Scene(QtGeometry);
      Scene.Frame();
      const long Before = Scene.TextsDrawn, DataBefore = Scene.DataTextsDrawn;
      RunScene(Scene, Arg[0], Count);
      std::printf("%d x %s, %.1f cells each (%.1f data cells)\n", Count, Arg,
                  double(Scene.TextsDrawn - Before) / Count,
                  double(Scene.DataTextsDrawn - DataBefore) / Count);
      return 0;
    }
    if (std::strcmp(argv[I], "--ratios") == 0) {
      PrintRatios(QtGeometry);
      return 0;
    }
  }
  PrintRatios(false);
  PrintRatios(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
