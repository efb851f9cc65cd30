// Editing in place as a person feels it: starting an edit with F2, one typed
// key and the commit with Enter, each with the paints it causes, on a
// 1600 x 1000 window of a grid with 40 columns and 100,000 rows.
//
// Instructions come from callgrind, collecting only the measured calls:
//   valgrind --tool=callgrind --toggle-collect='*RunEditing*' bench_editing --run=start:20
// (start, key or commit) and dividing the total by the count.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "KyGrids.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"

namespace {

using KyGrids::TKyGrid;

struct TScene {
  win32::TDesktop Desktop;
  std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
  std::unique_ptr<TKyGrid> Grid = std::make_unique<TKyGrid>(nullptr);
  std::string Stored;

  TScene() {
    Form->SetBounds(0, 0, 1700, 1100);
    Grid->GetHolder()->ChangeSize(40, 100000);
    Grid->SetOptions(Grid->GetOptions() + KyGrids::kygoEditing);
    Grid->SetOnDrawCellText([](vcl::TObject*, KyGrids::TKyCell*, int ACol, int ARow,
                               KyGrids::TKyGridDrawStates, vcl::TRect&, std::string& Text, bool&,
                               KyGrids::TAlignment&, KyGrids::TKyVertAlignment&) {
      Text = "R" + std::to_string(ARow) + "C" + std::to_string(ACol);
    });
    Grid->SetOnGetEditText(
        [](vcl::TObject*, KyGrids::TKyCell*, int ACol, int ARow, std::string& Text) {
          Text = "R" + std::to_string(ARow) + "C" + std::to_string(ACol);
        });
    Grid->SetOnSetEditText([this](vcl::TObject*, KyGrids::TKyCell*, int, int,
                                  const std::string& Text, bool&) { Stored = Text; });
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 1600, 1000);
    Form->Show();
    Grid->SetFocus();
    Desktop.ProcessMessages();
  }
  ~TScene() {
    Grid.reset();
    Form.reset();
  }
  void Key(int VirtualKey) {
    Desktop.InjectKey(VirtualKey, true);
    Desktop.InjectKey(VirtualKey, false);
    Desktop.ProcessMessages();
  }
  void Start() { Key(win32::VK_F2); }
  void Type() {
    Desktop.InjectText("x");
    Desktop.ProcessMessages();
  }
  // Enter moves down; the top row goes back before the edits leave the window.
  void Commit() {
    Key(win32::VK_RETURN);
    if (Grid->GetRow() > 25) {
      Grid->MoveCurrent(1, 1, true);
      Desktop.ProcessMessages();
    }
  }
};

// Kept out of line so that callgrind can collect exactly these calls.
[[gnu::noinline]] void RunEditing(TScene& Scene, char What, int Count) {
  for (int I = 0; I < Count; ++I) {
    if (What == 's') {
      Scene.Start();
      Scene.Key(win32::VK_ESCAPE);
    } else if (What == 'k') {
      Scene.Type();
    } else {
      Scene.Commit();
      Scene.Start();
    }
  }
}

void BM_Editing(benchmark::State& State, char What) {
  TScene Scene;
  if (What != 's') Scene.Start();
  for (auto _ : State)
    RunEditing(Scene, What, 1);
}
BENCHMARK_CAPTURE(BM_Editing, StartAndEscape, 's')->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Editing, TypedKey, 'k')->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Editing, CommitAndStart, 'c')->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
  for (int I = 1; I < argc; ++I)
    // --run=start:N, --run=key:N or --run=commit:N: only those calls, for callgrind.
    if (std::strncmp(argv[I], "--run=", 6) == 0) {
      const char* Arg = argv[I] + 6;
      const char* Colon = std::strchr(Arg, ':');
      const int Count = Colon ? std::atoi(Colon + 1) : 10;
      TScene Scene;
      if (Arg[0] != 's') Scene.Start();
      RunEditing(Scene, Arg[0], Count);
      std::printf("%d x %s\n", Count, Arg);
      return 0;
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
