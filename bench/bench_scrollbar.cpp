// What keeping the standard scroll bars up to date costs on a 1600 x 1000
// window: a range change that leaves the thumb where it was (as appending a
// row to a long grid does, three calls a change), a thumb that moves, and
// the whole frame drawn afresh for comparison.
//
// Instructions per call from callgrind, collecting one loop at a time:
//   valgrind --tool=callgrind --toggle-collect='*RunRangeChanges*' bench_scrollbar --calls=1000
// (likewise *RunThumbSteps* and *RunWholeFrames*), the total divided by 1000.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"

namespace {

using namespace win32;

struct TBarScene {
  TDesktop Desktop;
  HWND Window = nullptr;
  int Max = 100000;
  int Pos = 0;

  TBarScene() {
    WNDCLASSA C;
    C.lpfnWndProc = &DefWindowProcA;
    C.lpszClassName = "Bars";
    RegisterClassA(&C);
    Window = CreateWindowExA(0, "Bars", "", WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 1600, 1000,
                             nullptr, nullptr);
    SetScrollRange(Window, SB_VERT, 0, Max, 1);
    SetScrollRange(Window, SB_HORZ, 0, 20, 1);
    Desktop.ProcessMessages();
  }
};

// Kept out of line so that callgrind can collect exactly the calls.
[[gnu::noinline]] void RunRangeChanges(TBarScene& S, int Calls) {
  for (int I = 0; I < Calls; ++I) {
    SetScrollRange(S.Window, SB_VERT, 0, ++S.Max, 1);
    SetScrollRange(S.Window, SB_HORZ, 0, 20, 1);
    SetScrollPos(S.Window, SB_VERT, 0, 1);
  }
}

[[gnu::noinline]] void RunThumbSteps(TBarScene& S, int Calls) {
  for (int I = 0; I < Calls; ++I) {
    S.Pos = S.Pos == 0 ? 10000 : 0;
    SetScrollPos(S.Window, SB_VERT, S.Pos, 1);
  }
}

[[gnu::noinline]] void RunWholeFrames(TBarScene& S, int Calls) {
  for (int I = 0; I < Calls; ++I)
    RedrawWindow(S.Window, nullptr, nullptr, RDW_FRAME);
}

template <void (*Run)(TBarScene&, int)> void BM_Bars(benchmark::State& State) {
  TBarScene S;
  for (auto _ : State)
    Run(S, 100);
  State.SetItemsProcessed(State.iterations() * 100);
}
BENCHMARK(BM_Bars<RunRangeChanges>)->Name("RangeChangeSameThumb");
BENCHMARK(BM_Bars<RunThumbSteps>)->Name("ThumbStep");
BENCHMARK(BM_Bars<RunWholeFrames>)->Name("WholeFrame");

} // namespace

int main(int argc, char** argv) {
  // --calls=N: each loop N times without the benchmark library, for callgrind.
  for (int I = 1; I < argc; ++I)
    if (std::strncmp(argv[I], "--calls=", 8) == 0) {
      const int Calls = std::atoi(argv[I] + 8);
      TBarScene S;
      RunRangeChanges(S, Calls);
      RunThumbSteps(S, Calls);
      RunWholeFrames(S, Calls);
      std::printf("%d calls of each\n", Calls);
      return 0;
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
