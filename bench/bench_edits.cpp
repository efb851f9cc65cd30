// Structural edits as a program makes them, one call at a time, on a grid of
// 20 columns shown in an 800 x 600 window of the headless host: appending
// rows whose cells get their Data in OnInitCell, inserting rows at holder
// index 1, hiding every other row, and sorting the rows by a string key kept
// in each row vector's Data. The cases named Qt... run on the geometry other
// toolkits are measured on (qt_geometry.h): appending, inserting at row 1
// into 10,000 rows, hiding every other of 10,000 rows one by one and then
// repainting, and ten column moves with ten column hides, at 100,000 and
// 1,000,000 rows, which should cost the same.
//
// Instructions per edit come from callgrind, collecting only the edits (the
// functions named Run...), for example:
//   valgrind --tool=callgrind --toggle-collect='*RunAddRows*'
//     bench_edits --benchmark_filter='^AddRows/100000$'
// and dividing the total by the number of edits. Each case's work is also
// timed by Google Benchmark.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"
#include "qt_geometry.h"

namespace {

using KyGrids::TKyCell;
using KyGrids::TKyCellsHolder;
using KyGrids::TKyCellsVector;
using KyGrids::TKyGrid;

constexpr int KCols = 20, KWidth = 800, KHeight = 600;

struct TScene {
  win32::TDesktop Desktop;
  std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
  std::unique_ptr<TKyGrid> Grid = std::make_unique<TKyGrid>(nullptr);
  // What the cells' Data point at: one record per cell, as an application
  // would keep them.
  std::vector<int> Records;

  explicit TScene(int Rows, bool QtGeometry = false) {
    const int Width = QtGeometry ? KyBench::KQtWidth : KWidth;
    const int Height = QtGeometry ? KyBench::KQtHeight : KHeight;
    Form->SetBounds(0, 0, Width + 100, Height + 100);
    Grid->GetHolder()->ChangeSize(KCols, Rows);
    if (QtGeometry) {
      KyBench::ApplyQtGeometry(*Grid);
      Grid->SetOnDrawCellText([](vcl::TObject*, TKyCell*, int ACol, int ARow,
                                 KyGrids::TKyGridDrawStates, vcl::TRect&, std::string& Text, bool&,
                                 KyGrids::TAlignment&, KyGrids::TKyVertAlignment&) {
        Text = "R" + std::to_string(ARow) + "C" + std::to_string(ACol);
      });
    }
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, Width, Height);
    Form->Show();
    Desktop.ProcessMessages();
  }
  ~TScene() {
    Grid.reset();
    Form.reset();
  }
  TKyCellsHolder& Holder() { return *Grid->GetHolder(); }
  void GiveCellsData(int Expected) {
    Records.assign(size_t(Expected) * KCols, 0);
    Grid->SetOnInitCell([this, Next = size_t(0)](vcl::TObject*, TKyCell* Cell) mutable {
      Cell->Data = &Records[Next++ % Records.size()];
    });
  }
};

// The edits themselves, kept out of line so that callgrind can collect them.
[[gnu::noinline]] void RunAddRows(TKyCellsHolder& Holder, int N) {
  for (int I = 0; I < N; ++I)
    Holder.AddRow(true);
}

[[gnu::noinline]] void RunInsertRows(TKyCellsHolder& Holder, int N) {
  for (int I = 0; I < N; ++I)
    Holder.InsertRow(1, true);
}

[[gnu::noinline]] void RunHideEveryOther(TKyCellsHolder& Holder) {
  for (int I = 1; I < Holder.GetRowCount(); I += 2)
    Holder.GetRows(I)->SetVisible(false);
}

[[gnu::noinline]] void RunHideEveryOtherAndPaint(TScene& Scene) {
  RunHideEveryOther(Scene.Holder());
  win32::UpdateWindow(Scene.Grid->GetHandle());
}

// Moves the first scrollable column to the last place ten times, then
// hides ten columns one by one.
[[gnu::noinline]] void RunMoveAndHideCols(TScene& Scene) {
  for (int I = 0; I < 10; ++I)
    Scene.Grid->MoveColumn(1, KCols - 1);
  for (int I = 0; I < 10; ++I)
    Scene.Holder().GetCols(1 + 2 * I)->SetVisible(false);
}

int CompareKeys(void* A, void* B) {
  return std::strcmp(static_cast<const char*>(static_cast<TKyCellsVector*>(A)->Data),
                     static_cast<const char*>(static_cast<TKyCellsVector*>(B)->Data));
}

[[gnu::noinline]] void RunSort(TKyCellsHolder& Holder) {
  Holder.Sort(CompareKeys, true);
}

[[gnu::noinline]] void RunKeyedSort(TKyCellsHolder& Holder, const std::vector<uint64_t>& Keys) {
  Holder.Sort(Keys, true);
}

void AddRows(benchmark::State& State) {
  const int N = int(State.range(0));
  for (auto _ : State) {
    State.PauseTiming();
    auto Scene = std::make_unique<TScene>(1);
    Scene->GiveCellsData(N);
    State.ResumeTiming();
    RunAddRows(Scene->Holder(), N);
    State.PauseTiming();
    benchmark::DoNotOptimize(Scene->Grid->GetRowCount());
    Scene.reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * N);
}
BENCHMARK(AddRows)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void InsertRows(benchmark::State& State) {
  const int N = int(State.range(0));
  for (auto _ : State) {
    State.PauseTiming();
    auto Scene = std::make_unique<TScene>(N);
    Scene->GiveCellsData(N);
    State.ResumeTiming();
    RunInsertRows(Scene->Holder(), N);
    State.PauseTiming();
    benchmark::DoNotOptimize(Scene->Grid->GetRowCount());
    Scene.reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * N);
}
BENCHMARK(InsertRows)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void HideEveryOtherRow(benchmark::State& State) {
  const int N = int(State.range(0));
  for (auto _ : State) {
    State.PauseTiming();
    auto Scene = std::make_unique<TScene>(N);
    State.ResumeTiming();
    RunHideEveryOther(Scene->Holder());
    State.PauseTiming();
    benchmark::DoNotOptimize(Scene->Grid->GetRowCount());
    Scene.reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * N / 2);
}
BENCHMARK(HideEveryOtherRow)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

void SortRows(benchmark::State& State) {
  const int N = int(State.range(0));
  for (auto _ : State) {
    State.PauseTiming();
    auto Scene = std::make_unique<TScene>(N);
    // Keys in a scrambled order, as read from a file.
    std::vector<std::string> Keys(static_cast<size_t>(N));
    uint32_t X = 12345;
    for (int I = 0; I < N; ++I) {
      X = X * 1103515245u + 12345u;
      char Buf[32];
      std::snprintf(Buf, sizeof Buf, "key-%08u", unsigned(X >> 3));
      Keys[size_t(I)] = Buf;
      Scene->Holder().GetRows(I)->Data = Keys[size_t(I)].data();
    }
    State.ResumeTiming();
    RunSort(Scene->Holder());
    State.PauseTiming();
    benchmark::DoNotOptimize(Scene->Grid->GetRowCount());
    Scene.reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * N);
}
BENCHMARK(SortRows)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same order by one 64-bit key a row, as the viewer sorts.
void SortRowsByKeys(benchmark::State& State) {
  const int N = int(State.range(0));
  for (auto _ : State) {
    State.PauseTiming();
    auto Scene = std::make_unique<TScene>(N);
    std::vector<uint64_t> Keys(static_cast<size_t>(N));
    uint32_t X = 12345;
    for (int I = 0; I < N; ++I) {
      X = X * 1103515245u + 12345u;
      Keys[size_t(I)] = X >> 3;
    }
    State.ResumeTiming();
    RunKeyedSort(Scene->Holder(), Keys);
    State.PauseTiming();
    benchmark::DoNotOptimize(Scene->Grid->GetRowCount());
    Scene.reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * N);
}
BENCHMARK(SortRowsByKeys)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A scene made outside the timing, then one collected call on it.
template <void (*Run)(TScene&)>
void OnQtScene(benchmark::State& State, int Rows, bool CellData, int Edits) {
  for (auto _ : State) {
    State.PauseTiming();
    auto Scene = std::make_unique<TScene>(Rows, true);
    if (CellData) Scene->GiveCellsData(Rows + Edits);
    State.ResumeTiming();
    Run(*Scene);
    State.PauseTiming();
    benchmark::DoNotOptimize(Scene->Grid->GetRowCount());
    Scene.reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * Edits);
}

constexpr int KQtAppended = 100000, KQtInserted = 1000;

[[gnu::noinline]] void RunQtAddRows(TScene& Scene) {
  RunAddRows(Scene.Holder(), KQtAppended);
}
[[gnu::noinline]] void RunQtInsertRows(TScene& Scene) {
  RunInsertRows(Scene.Holder(), KQtInserted);
}

void QtAddRows(benchmark::State& State) {
  OnQtScene<RunQtAddRows>(State, 1, true, KQtAppended);
}
BENCHMARK(QtAddRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void QtInsertRows(benchmark::State& State) {
  OnQtScene<RunQtInsertRows>(State, 10000, true, KQtInserted);
}
BENCHMARK(QtInsertRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void QtHideEveryOtherRow(benchmark::State& State) {
  OnQtScene<RunHideEveryOtherAndPaint>(State, 10000, false, 5000);
}
BENCHMARK(QtHideEveryOtherRow)->Unit(benchmark::kMillisecond)->Iterations(1);

void QtMoveAndHideCols(benchmark::State& State) {
  OnQtScene<RunMoveAndHideCols>(State, int(State.range(0)), false, 20);
}
BENCHMARK(QtMoveAndHideCols)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
