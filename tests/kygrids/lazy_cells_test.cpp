// Cells made on demand: which events fire when, what reading makes, and
// rows made from event handlers while a change of the store runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "failing_new.h"
#include "form_grid_fixture.h"
#include "grid_fixture.h"

using namespace KyGrids;
using KyTest::GridTest;
using Events = std::vector<std::string>;

namespace {

class LazyCellsTest : public GridTest {
protected:
  LazyCellsTest() {
    Holder().SetCellsOnDemand(true);
    Holder().SetRowCount(8);
    Rec.Take();
  }
  // A new grid of five made rows and three unmade ones, recorded.
  void Fresh() {
    Grid = std::make_unique<TKyGrid>(nullptr);
    // The recorder names every cell it finds: it comes first.
    Rec.Attach(Grid.get());
    Holder().SetCellsOnDemand(true);
    Holder().SetRowCount(8);
    Rec.Take();
  }
  std::string Violations() { return KyTest::StoreViolations(*Grid, false); }
  bool Made(int Row) { return TKyTestAccess::RowMade(Holder().GetRows(Row)); }
};

// Deletes the vectors of one kind at the holder indices given, in one call.
void DeleteListed(TKyCellsHolder& H, bool Cols, std::initializer_list<int> Indices) {
  TKyVectorList L;
  for (int I : Indices)
    L.Add(Cols ? H.GetCols(I) : H.GetRows(I));
  Cols ? H.DeleteColsRange(&L) : H.DeleteRowsRange(&L);
}

} // namespace

TEST_F(LazyCellsTest, RowsOfSizingsAndInsertionsGetNoCellsUntilRead) {
  struct Case {
    const char* Name;
    std::function<void(TKyCellsHolder&)> Step;
    Events Expected;
    int Unmade; // rows after the step
  };
  const Case Cases[] = {
      {"sizing",
       [](TKyCellsHolder& H) { H.SetRowCount(10); },
       {"InitCellsVector(row 8)", "InitCellsVector(row 9)"},
       5},
      {"append", [](TKyCellsHolder& H) { H.AddRow(true); }, {"InitCellsVector(row 8)"}, 4},
      {"hidden append", [](TKyCellsHolder& H) { H.AddRow(false); }, {"InitCellsVector(row 8)"}, 4},
      {"insert", [](TKyCellsHolder& H) { H.InsertRow(2, true); }, {"InitCellsVector(row 2)"}, 4},
      // Made rows get the new column's cell; unmade ones nothing.
      {"column",
       [](TKyCellsHolder& H) { H.AddCol(true); },
       {"InitCellsVector(col 5)", "InitCell(5,0)", "InitCell(5,1)", "InitCell(5,2)",
        "InitCell(5,3)", "InitCell(5,4)"},
       3},
      {"column sizing",
       [](TKyCellsHolder& H) { H.SetColCount(6); },
       {"InitCellsVector(col 5)", "InitCell(5,0)", "InitCell(5,1)", "InitCell(5,2)",
        "InitCell(5,3)", "InitCell(5,4)"},
       3},
      {"deletion", [](TKyCellsHolder& H) { H.DeleteRow(6); }, {"FreeCellsVector(row 6)"}, 2},
      {"shrink",
       [](TKyCellsHolder& H) { H.SetRowCount(6); },
       {"FreeCellsVector(row 6)", "FreeCellsVector(row 7)"},
       1},
      {"column deletion",
       [](TKyCellsHolder& H) { H.DeleteCol(1); },
       {"FreeCell(1,0)", "FreeCell(1,1)", "FreeCell(1,2)", "FreeCell(1,3)", "FreeCell(1,4)",
        "FreeCellsVector(col 1)"},
       3},
      // Reversed: the focus stays on grid row 1, which now shows the last
      // row, and the grid reads that row's current cell.
      {"sort",
       [](TKyCellsHolder& H) {
         H.Sort(
             [](void* A, void* B) {
               return static_cast<TKyCellsVector*>(B)->GetHolderIndex() -
                      static_cast<TKyCellsVector*>(A)->GetHolderIndex();
             },
             true);
       },
       {"InitCell(0,1)", "InitCell(1,1)", "InitCell(2,1)", "InitCell(3,1)", "InitCell(4,1)"},
       2},
      {"move and hide",
       [](TKyCellsHolder& H) {
         H.DoMoveColumn(1, 3);
         H.GetRows(6)->SetVisible(false);
       },
       {},
       3},
  };
  for (const Case& C : Cases) {
    Fresh();
    C.Step(Holder());
    EXPECT_EQ(Rec.Take(), C.Expected) << C.Name;
    EXPECT_EQ(Violations(), "") << C.Name;
    EXPECT_EQ(TKyTestAccess::UnmadeRows(&Holder()), C.Unmade) << C.Name;
  }
}

TEST_F(LazyCellsTest, ReadingARowMakesAllItsCellsOnceInColumnOrder) {
  struct Case {
    const char* Name;
    std::function<void(TKyCustomGrid&)> Read;
    int Row; // holder index
  };
  const Case Cases[] = {
      {"the row's list", [](TKyCustomGrid& G) { G.GetHolder()->GetRows(6)->GetCells(); }, 6},
      {"the holder's cell", [](TKyCustomGrid& G) { G.GetHolder()->GetCells(3, 7); }, 7},
      {"the grid's cell", [](TKyCustomGrid& G) { G.GetCells(2, 5); }, 5},
      {"the current cell", [](TKyCustomGrid& G) { G.MoveCurrent(1, 6, false); }, 6},
  };
  for (const Case& C : Cases) {
    Fresh();
    C.Read(*Grid);
    const std::string R = std::to_string(C.Row);
    EXPECT_EQ(Rec.Take(),
              (Events{"InitCell(0," + R + ")", "InitCell(1," + R + ")", "InitCell(2," + R + ")",
                      "InitCell(3," + R + ")", "InitCell(4," + R + ")"}))
        << C.Name;
    C.Read(*Grid);
    EXPECT_TRUE(Rec.Take().empty()) << C.Name << ": a made row stays made";
    EXPECT_EQ(Holder().GetRows(C.Row)->GetCells()->Count(), 5) << C.Name;
    EXPECT_EQ(Holder().GetCells(4, C.Row)->GetRowVector(), Holder().GetRows(C.Row)) << C.Name;
    EXPECT_EQ(Holder().GetCells(4, C.Row)->GetColVector(), Holder().GetCols(4)) << C.Name;
    EXPECT_EQ(Violations(), "") << C.Name;
  }
}

TEST_F(LazyCellsTest, ARowMadeAfterChangesHasTheCellsOfTheColumnsAsTheyAreNow) {
  Holder().DoMoveColumn(1, 3);
  Holder().AddCol(true);
  Holder().GetCols(2)->SetVisible(false);
  Holder().DeleteCol(4);
  Rec.Take();
  TKyCellList* Cells = Holder().GetRows(7)->GetCells();
  ASSERT_EQ(Cells->Count(), 5);
  for (int C = 0; C < 5; ++C)
    EXPECT_EQ(Cells->Get(C)->GetColVector(), Holder().GetCols(C)) << C;
  EXPECT_EQ(Rec.Take(), (Events{"InitCell(0,7)", "InitCell(1,7)", "InitCell(2,7)", "InitCell(3,7)",
                                "InitCell(4,7)"}));
  // A row made before the move and one after read alike.
  Holder().DoMoveColumn(1, 4);
  for (int C = 0; C < 5; ++C) {
    EXPECT_EQ(Holder().GetCells(C, 7)->GetColVector(), Holder().GetCols(C)) << C;
    EXPECT_EQ(Holder().GetCells(C, 2)->GetColVector(), Holder().GetCols(C)) << C;
  }
  EXPECT_EQ(Violations(), "");
}

TEST_F(LazyCellsTest, OnlyMadeCellsAreReleased) {
  Holder().GetCells(0, 6);
  Rec.Take();
  Grid.reset();
  const Events E = Rec.Take();
  int FreedCells = 0;
  for (const std::string& Event : E)
    FreedCells += Event.rfind("FreeCell(", 0) == 0;
  // Five made rows of five cells and row 6; rows 5 and 7 were never read.
  EXPECT_EQ(FreedCells, 30);
  EXPECT_EQ(std::count(E.begin(), E.end(), "FreeCell(0,6)"), 1);
  EXPECT_EQ(std::count(E.begin(), E.end(), "FreeCell(0,7)"), 0);
  EXPECT_EQ(std::count(E.begin(), E.end(), "FreeCellsVector(row 7)"), 1);
}

TEST_F(LazyCellsTest, TurningTheOptionOffMakesEveryRow) {
  Holder().GetCells(0, 6);
  Rec.Take();
  Holder().SetCellsOnDemand(false);
  EXPECT_EQ(Rec.Take(), (Events{"InitCell(0,5)", "InitCell(1,5)", "InitCell(2,5)", "InitCell(3,5)",
                                "InitCell(4,5)", "InitCell(0,7)", "InitCell(1,7)", "InitCell(2,7)",
                                "InitCell(3,7)", "InitCell(4,7)"}));
  EXPECT_EQ(TKyTestAccess::UnmadeRows(&Holder()), 0);
  Holder().AddRow(true);
  EXPECT_EQ(Rec.Take().size(), 6u) << "rows are made at once again";
  EXPECT_EQ(KyTest::StoreViolations(*Grid), "");
}

TEST_F(LazyCellsTest, TurningTheOptionOffWithoutMemoryLeavesItOn) {
  Holder().SetRowCount(2000);
  Holder().SetColCount(20);
  Rec.Take();
  bool Failed = false;
  for (long N = 1; !Failed || N < 400; N += 7) {
    KyTest::FailAllocation(N);
    try {
      Holder().SetCellsOnDemand(false);
    } catch (const std::bad_alloc&) {
      Failed = true;
    }
    KyTest::FailAllocation(0);
    EXPECT_EQ(Violations(), "") << N;
    EXPECT_EQ(Holder().GetCellsOnDemand(), TKyTestAccess::UnmadeRows(&Holder()) > 0) << N;
    if (!Holder().GetCellsOnDemand()) break;
  }
  EXPECT_TRUE(Failed);
  Holder().SetCellsOnDemand(false);
  EXPECT_EQ(KyTest::StoreViolations(*Grid), "");
}

TEST_F(LazyCellsTest, MarkingCountsAndListsLeaveUnmadeRowsAlone) {
  Grid->SetOptions(TKyGridOptions{kygoCellsMarking});
  Holder().GetCells(2, 6)->SetMarked(true);
  Holder().GetCells(3, 2)->SetMarked(true);
  Rec.Take();
  EXPECT_EQ(Holder().GetMarkedCount(), 2);
  EXPECT_EQ(Holder().GetMarkedCells(0), Holder().GetCells(3, 2));
  EXPECT_EQ(Holder().GetMarkedCells(1), Holder().GetCells(2, 6));
  EXPECT_EQ(Grid->GetMarkedCount(), 2);
  EXPECT_EQ(Grid->GetMarkedCells(1), Holder().GetCells(2, 6));
  Holder().ClearMark();
  EXPECT_EQ(Holder().GetMarkedCount(), 0);
  EXPECT_FALSE(Made(5));
  EXPECT_FALSE(Made(7));
  EXPECT_EQ(Violations(), "");
}

TEST_F(LazyCellsTest, ASortThatReadsCellsMakesTheRowsItReads) {
  // Rows 5 to 7 are unmade; the comparator reads their cells.
  for (int R = 1; R < 5; ++R)
    Holder().GetCells(1, R)->Data = reinterpret_cast<void*>(intptr_t(R));
  Grid->SetOnInitCell([](vcl::TObject*, TKyCell* Cell) {
    Cell->Data = reinterpret_cast<void*>(intptr_t(Cell->GetHolderRow()));
  });
  Holder().Sort(
      [](void* A, void* B) {
        auto Key = [](void* Row) {
          return intptr_t(static_cast<TKyCellsVector*>(Row)->GetCells()->Get(1)->Data);
        };
        return int32_t(Key(B) - Key(A));
      },
      true);
  for (int R = 1; R < 8; ++R)
    EXPECT_EQ(intptr_t(Holder().GetCells(1, R)->Data), 8 - R) << R;
  EXPECT_EQ(TKyTestAccess::UnmadeRows(&Holder()), 0);
  EXPECT_EQ(Violations(), "");
}

// A handler that reads an unmade row while a change runs makes it, with a
// cell for each column the store holds then; the change goes on and ends
// with a whole store.
TEST_F(LazyCellsTest, RowsMadeWhileAChangeRunsAreSound) {
  struct Case {
    const char* Name;
    std::function<void(TKyCellsHolder&)> Change;
    int CellsAfter; // of row 6, made by the handler
  };
  const Case Cases[] = {
      {"row deletion", [](TKyCellsHolder& H) { H.DeleteRow(5); }, 5},
      {"row range deletion",
       [](TKyCellsHolder& H) {
         DeleteListed(H, false, {7, 1});
       },
       5},
      {"column deletion", [](TKyCellsHolder& H) { H.DeleteCol(2); }, 4},
      {"columns range deletion",
       [](TKyCellsHolder& H) {
         DeleteListed(H, true, {3, 1});
       },
       3},
      {"column shrink", [](TKyCellsHolder& H) { H.SetColCount(3); }, 3},
      {"column growth", [](TKyCellsHolder& H) { H.SetColCount(7); }, 7},
      {"row growth", [](TKyCellsHolder& H) { H.SetRowCount(12); }, 5},
      {"both", [](TKyCellsHolder& H) { H.ChangeSize(9, 11); }, 9},
      {"column insertion", [](TKyCellsHolder& H) { H.InsertCol(1, true); }, 6},
      {"row insertion", [](TKyCellsHolder& H) { H.InsertRow(1, true); }, 5},
  };
  // Handlers of every kind of event read row 6 (by its vector, whatever its
  // index) the first time they run.
  for (const Case& C : Cases) {
    for (int Kind = 0; Kind < 4; ++Kind) {
      Grid = std::make_unique<TKyGrid>(nullptr);
      Holder().SetCellsOnDemand(true);
      Holder().SetRowCount(8);
      // Row 7 is made, row 6 the target: a walk over the rows has passed
      // it when row 7's cells go.
      TKyCellsVector* Last = Holder().GetRows(7);
      Last->GetCells();
      TKyCellsVector* Target = Holder().GetRows(6);
      bool Read = false;
      // The cells announced and not yet released; each once.
      std::set<TKyCell*> Live;
      int Twice = 0;
      for (int R : {0, 1, 2, 3, 4, 7})
        for (int Col = 0; Col < 5; ++Col)
          Live.insert(Holder().GetCells(Col, R));
      auto ReadOnce = [&] {
        if (Read) return;
        Read = true;
        EXPECT_TRUE(Holder().GetChanging()) << C.Name;
        Target->GetCells();
      };
      Grid->SetOnInitCell([&](vcl::TObject*, TKyCell* Cell) {
        Twice += !Live.insert(Cell).second;
        if (Kind == 0 && Cell->GetRowVector() != Target) ReadOnce();
      });
      Grid->SetOnFreeCell([&](vcl::TObject*, TKyCell* Cell) {
        Twice += Live.erase(Cell) != 1;
        if (Kind == 1 && Cell->GetRowVector() == Last) ReadOnce();
      });
      Grid->SetOnInitCellsVector([&](vcl::TObject*, TKyCellsVector*) {
        if (Kind == 2) ReadOnce();
      });
      Grid->SetOnFreeCellsVector([&](vcl::TObject*, TKyCellsVector*) {
        if (Kind == 3) ReadOnce();
      });
      C.Change(Holder());
      const std::string Name = std::string(C.Name) + " kind " + std::to_string(Kind);
      EXPECT_EQ(Violations(), "") << Name;
      const bool TargetMade = TKyTestAccess::RowMade(Target);
      const int TargetCells = TKyTestAccess::HeldCells(Target);
      Grid->SetOnFreeCell([&](vcl::TObject*, TKyCell* Cell) { Twice += Live.erase(Cell) != 1; });
      Grid->SetOnFreeCellsVector(nullptr);
      Grid.reset();
      EXPECT_EQ(Twice, 0) << Name << ": a cell announced or released twice";
      EXPECT_TRUE(Live.empty()) << Name << ": every cell made is released";
      if (!Read) continue;
      EXPECT_TRUE(TargetMade) << Name;
      EXPECT_EQ(TargetCells, C.CellsAfter) << Name;
    }
  }
}

TEST_F(LazyCellsTest, ARowMadeInAConsentHandlerHasItsCells) {
  Grid->SetOptions(TKyGridOptions{kygoRowsMarking});
  Grid->SetOnMarkRow([this](vcl::TObject*, TKyCellsVector*, bool, bool& CanMark) {
    CanMark = Holder().GetCells(4, 7) != nullptr;
  });
  Holder().GetRows(6)->SetMarked(true);
  EXPECT_TRUE(Holder().GetRows(6)->GetMarked());
  EXPECT_TRUE(Made(7));
  EXPECT_FALSE(Made(6));
  EXPECT_EQ(Violations(), "");
}

TEST_F(LazyCellsTest, CellHandlersMayNotChangeTheStoreWhileARowIsMade) {
  std::string Error;
  Grid->SetOnInitCell([&](vcl::TObject*, TKyCell*) {
    if (Error.empty()) Error = KyTest::ErrorOf([&] { Holder().DeleteRow(1); });
  });
  Holder().GetCells(0, 6);
  EXPECT_EQ(Error, "TKyCellsHolder::" + std::string(SStoreChanging));
  EXPECT_EQ(Holder().GetRowCount(), 8);
  EXPECT_FALSE(Holder().GetChanging());
  EXPECT_EQ(Violations(), "");
}

// A row made while a sizing runs takes cells of its own from the pool: the
// room the sizing took for the rest stays, so the sizing allocates no more.
TEST_F(LazyCellsTest, ARowMadeWhileASizingRunsLeavesTheSizingItsRoom) {
  for (int R = 0; R < 97; ++R)
    Holder().AddRow(true);
  // Ten made rows; more rows than that are made while the sizing runs.
  for (int R = 5; R < 10; ++R)
    Holder().GetRows(R)->GetCells();
  bool Once = false;
  Grid->SetOnInitCell(nullptr);
  Grid->SetOnInitCellsVector([&](vcl::TObject*, TKyCellsVector* V) {
    if (!V->GetIsColumn() || Once) return;
    Once = true;
    for (int R = 10; R < 105; ++R)
      Holder().GetRows(R)->GetCells();
    // Whatever the rest of the sizing allocates now fails.
    KyTest::FailAllocation(1);
  });
  // The store's part alone: the grid's follow-up allocates as it likes.
  Holder().DoChangeSize(7, 106);
  const bool Failed = KyTest::AllocationFailed();
  KyTest::FailAllocation(0);
  EXPECT_FALSE(Failed);
  EXPECT_EQ(Violations(), "");
  EXPECT_EQ(TKyTestAccess::HeldCells(Holder().GetRows(104)), 7);
  EXPECT_EQ(TKyTestAccess::UnmadeRows(&Holder()), 1);
}

// A row on its way out is not made: a release handler reading it finds it
// empty, as a made row is by then.
TEST_F(LazyCellsTest, ARowThatGoesIsNotMade) {
  int Held = -1;
  for (bool Shrink : {false, true}) {
    Held = -1;
    Grid->SetOnFreeCellsVector([&](vcl::TObject*, TKyCellsVector* V) {
      if (!V->GetIsColumn()) Held = V->GetCells()->Count();
    });
    if (Shrink)
      Holder().SetRowCount(Holder().GetRowCount() - 1);
    else
      Holder().DeleteRow(5);
    EXPECT_EQ(Held, 0) << Shrink;
    EXPECT_EQ(Violations(), "") << Shrink;
  }
  Grid.reset();
}

// A row made while a sizing announces its new vectors holds no cell of the
// new columns yet, as the made rows do: no cell is announced before its
// column and its row.
TEST_F(LazyCellsTest, NoCellIsAnnouncedBeforeItsVectors) {
  struct Case {
    const char* Name;
    int Cols, Rows;
    int ReadRow; // read in the first announcement of a vector
  };
  for (const Case& C : {Case{"columns", 7, 8, 6}, Case{"both", 7, 10, 6},
                        Case{"a new row", 7, 10, 9}, Case{"rows", 5, 10, 8}}) {
    Fresh();
    std::set<const void*> Announced;
    for (int R = 0; R < 8; ++R)
      Announced.insert(Holder().GetRows(R));
    for (int Col = 0; Col < 5; ++Col)
      Announced.insert(Holder().GetCols(Col));
    int Early = 0, Cells = 0;
    bool Read = false;
    Grid->SetOnInitCellsVector([&](vcl::TObject*, TKyCellsVector* V) {
      Announced.insert(V);
      if (std::exchange(Read, true)) return;
      Holder().GetRows(C.ReadRow)->GetCells();
    });
    Grid->SetOnInitCell([&](vcl::TObject*, TKyCell* Cell) {
      ++Cells;
      Early += !Announced.count(Cell->GetColVector()) || !Announced.count(Cell->GetRowVector());
    });
    Holder().ChangeSize(C.Cols, C.Rows);
    EXPECT_EQ(Early, 0) << C.Name;
    EXPECT_EQ(Violations(), "") << C.Name;
    // The new columns' cells of the five made rows, and the row read whole
    // (a new row of the sizing is left unmade, as the others).
    const bool NewRow = C.ReadRow >= 8;
    EXPECT_EQ(Cells, 5 * (C.Cols - 5) + (NewRow ? 0 : C.Cols)) << C.Name;
    EXPECT_EQ(TKyTestAccess::RowMade(Holder().GetRows(C.ReadRow)), !NewRow) << C.Name;
  }
}

// While rows are deleted their slots are empty; a release handler that asks
// for a cell there is told the index is out of range, made at once or not.
TEST_F(GridTest, ACellOfARowSlotADeletionEmptiedIsOutOfRange) {
  for (bool OnDemand : {false, true}) {
    Grid = std::make_unique<TKyGrid>(nullptr);
    Holder().SetCellsOnDemand(OnDemand);
    std::string Error;
    Grid->SetOnFreeCellsVector([&](vcl::TObject*, TKyCellsVector*) {
      Error = KyTest::ErrorOf([&] { Holder().GetCells(0, 2); });
    });
    Holder().DeleteRow(2);
    EXPECT_EQ(Error, "TKyCellsHolder::Index out of range") << OnDemand;
    EXPECT_EQ(KyTest::StoreViolations(*Grid), "") << OnDemand;
    Grid->SetOnFreeCellsVector(nullptr);
    Grid.reset();
  }
}

namespace {

class ShownLazyCellsTest : public KyTest::FormGridTest {
protected:
  // The rows whose cells exist.
  int MadeRows() {
    int Made = 0;
    for (int R = 0; R < Holder().GetRowCount(); ++R)
      Made += TKyTestAccess::RowMade(Holder().GetRows(R));
    return Made;
  }
};

} // namespace

// Painting reads the cells it shows: the rows in view are made, no others.
TEST_F(ShownLazyCellsTest, PaintingMakesTheRowsInViewOnly) {
  Holder().SetCellsOnDemand(true);
  Holder().SetRowCount(1000);
  int Inits = 0;
  Grid->SetOnInitCell([&](vcl::TObject*, TKyCell*) { ++Inits; });
  // Rows of 24 pixels and a line: 10 rows fill 250 pixels.
  Show(320, 250);
  Settle();
  // The five rows of the new grid, made with it, and rows 5 to 9.
  EXPECT_EQ(MadeRows(), 10);
  EXPECT_EQ(Inits, 25);
  Scroll(win32::SB_VERT, win32::SB_PAGEDOWN);
  Settle();
  EXPECT_EQ(Grid->GetTopRow(), 9);
  // Rows 9 to 17 show under the heading row; 10 to 17 are new.
  EXPECT_EQ(MadeRows(), 18);
  EXPECT_EQ(KyTest::StoreViolations(*Grid, false), "");
}

// Changes of rows out of view repaint without reading their cells, since a
// row not made has no cell in a block.
TEST_F(ShownLazyCellsTest, ChangesOfRowsOutOfViewMakeNoRows) {
  Holder().SetCellsOnDemand(true);
  Holder().SetRowCount(1000);
  Grid->SetOptions(Grid->GetOptions() + kygoRowsMarking);
  Show(320, 250);
  Settle();
  ASSERT_EQ(MadeRows(), 10);
  const struct {
    const char* What;
    std::function<void()> Do;
  } Changes[] = {
      {"marking", [&] { Holder().GetRows(500)->SetMarked(true); }},
      {"unmarking", [&] { Holder().GetRows(500)->SetMarked(false); }},
      {"marking a range",
       [&] {
         for (int R = 600; R < 700; ++R)
           Holder().GetRows(R)->SetMarked(true);
       }},
      {"repainting", [&] { Grid->InvalidateRow(800); }},
      {"repainting a cell", [&] { Grid->InvalidateCell(2, 810); }},
      {"a cell's rectangle", [&] { Grid->CellRect(3, 820); }},
      {"a height", [&] { Holder().SetRowHeights(900, 40); }},
      {"hiding", [&] { Holder().GetRows(950)->SetVisible(false); }},
  };
  for (const auto& C : Changes) {
    C.Do();
    Settle();
    EXPECT_EQ(MadeRows(), 10) << C.What;
  }
  EXPECT_EQ(KyTest::StoreViolations(*Grid, false), "");
}
