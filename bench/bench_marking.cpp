// Marking at scale on a shown grid of 5 columns under rows marking, with a
// consent handler assigned.
//
// One mark costs the same on a 1,000,000-row grid as on a 1,000-row one:
// the flag, the counters and one repaint request, no list work. Instructions
// of 400 marks and 400 unmarks of rows in the grid's lower half:
//   valgrind --tool=callgrind --toggle-collect='*RunMarks*' bench_marking --marks=1000
//   valgrind --tool=callgrind --toggle-collect='*RunMarks*' bench_marking --marks=1000000
// A rebuild of the lists is one pass over the rows; instructions per row:
//   valgrind --tool=callgrind --toggle-collect='*GenerateMarkList*' bench_marking
//     --rebuild=1000000
// and the same with --rebuild=100000 for the linear check.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "KyGrids.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"

namespace {

using KyGrids::TKyGrid;

constexpr int KCols = 5, KMarks = 400;

struct TScene {
  win32::TDesktop Desktop;
  std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
  std::unique_ptr<TKyGrid> Grid = std::make_unique<TKyGrid>(nullptr);
  long Asked = 0;

  explicit TScene(int Rows) {
    Form->SetBounds(0, 0, 900, 700);
    Grid->GetHolder()->ChangeSize(KCols, Rows);
    Grid->SetOptions(Grid->GetOptions() + KyGrids::kygoRowsMarking);
    Grid->SetOnMarkRow([this](vcl::TObject*, KyGrids::TKyCellsVector*, bool, bool&) { ++Asked; });
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 800, 600);
    Form->Show();
    win32::UpdateWindow(Grid->GetHandle());
  }
  ~TScene() {
    Grid.reset();
    Form.reset();
  }
  KyGrids::TKyCellsVector* Row(int I) { return Grid->GetHolder()->GetRows(I); }
};

// Kept out of line so that callgrind can collect exactly the marks.
[[gnu::noinline]] void RunMarks(TScene& Scene) {
  const int First = Scene.Grid->GetHolder()->GetRowCount() / 2;
  for (int I = 0; I < KMarks; ++I)
    Scene.Row(First + I)->SetMarked(true);
  for (int I = 0; I < KMarks; ++I)
    Scene.Row(First + I)->SetMarked(false);
}

// Every third row marked, every tenth hidden.
void MarkForRebuild(TScene& Scene) {
  KyGrids::TKyCellsHolder& H = *Scene.Grid->GetHolder();
  for (int I = 1; I < H.GetRowCount(); I += 3)
    H.GetRows(I)->SetMarked(true);
  KyGrids::TKyVectorList Hidden;
  for (int I = 5; I < H.GetRowCount(); I += 10)
    Hidden.Add(H.GetRows(I));
  H.SetVisibleRowsRange(&Hidden, true);
}

void MarkAndUnmarkRows(benchmark::State& State) {
  TScene Scene(int(State.range(0)));
  for (auto _ : State)
    RunMarks(Scene);
  State.counters["marks"] = 2 * KMarks;
  State.SetItemsProcessed(int64_t(State.iterations()) * 2 * KMarks);
}
BENCHMARK(MarkAndUnmarkRows)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void RebuildRowLists(benchmark::State& State) {
  const int Rows = int(State.range(0));
  TScene Scene(Rows);
  MarkForRebuild(Scene);
  KyGrids::TKyCellsHolder& H = *Scene.Grid->GetHolder();
  for (auto _ : State) {
    // One mark makes the lists stale; the read rebuilds them.
    H.GetRows(2)->SetMarked(!H.GetRows(2)->GetMarked());
    benchmark::DoNotOptimize(Scene.Grid->GetMarkedRows(0));
  }
  State.counters["listed"] = H.GetMarkedCount();
  State.SetItemsProcessed(int64_t(State.iterations()) * Rows);
}
BENCHMARK(RebuildRowLists)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  for (int I = 1; I < argc; ++I) {
    if (std::strncmp(argv[I], "--marks=", 8) == 0) {
      TScene Scene(std::atoi(argv[I] + 8));
      RunMarks(Scene);
      std::printf("%d marks and unmarks on %d rows, %ld consents asked\n", 2 * KMarks,
                  Scene.Grid->GetHolder()->GetRowCount(), Scene.Asked);
      return 0;
    }
    if (std::strncmp(argv[I], "--rebuild=", 10) == 0) {
      TScene Scene(std::atoi(argv[I] + 10));
      MarkForRebuild(Scene);
      Scene.Grid->GetHolder()->GenerateMarkList();
      std::printf("%d rows, %d marked, %d of them visible\n",
                  Scene.Grid->GetHolder()->GetRowCount(), Scene.Grid->GetHolder()->GetMarkedCount(),
                  Scene.Grid->GetMarkedCount());
      return 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
