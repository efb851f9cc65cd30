/*
 * Drives the store of columns, rows and cells through the grid's holder and checks it on three
 * sides: the counts and index maps, the order of the events, and the text of StoreViolations,
 * which is empty while the store is consistent. The fixture supplies a 5 x 5 grid and a recorder,
 * Rec, whose Take hands over the logged events and empties the log, so a test discards the events
 * of its setup before it looks at its own. Two numberings run side by side: holder indices count
 * the stored vectors, grid indices just the visible ones, and the maps lead from grid to holder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KyGrids.h"
#include "grid_fixture.h"

using namespace KyGrids;
using KyTest::ErrorOf;
using KyTest::GridTest;
using Events = std::vector<std::string>;

namespace {

// Compared whole with the text ErrorOf returns, so the wording itself is under test; ErrorOf gives
// "no error" when nothing is thrown.
const std::string IndexError = "TKyCellsHolder::Index out of range";

} // namespace

TEST_F(GridTest, NewHolderHasFiveByFiveWithOneFixedOfEach) {
  EXPECT_EQ(Holder().GetColCount(), 5);
  EXPECT_EQ(Holder().GetRowCount(), 5);
  EXPECT_EQ(Holder().GetFixedCols(), 1);
  EXPECT_EQ(Holder().GetFixedRows(), 1);
  EXPECT_EQ(Grid->GetColCount(), 5);
  EXPECT_EQ(Grid->GetRowCount(), 5);
  EXPECT_EQ(Grid->GetFixedCols(), 1);
  EXPECT_EQ(Grid->GetFixedRows(), 1);
  for (int I = 0; I < 5; ++I) {
    EXPECT_EQ(Holder().GetCols(I)->GetSize(), 64);
    EXPECT_EQ(Holder().GetRows(I)->GetSize(), 24);
    EXPECT_EQ(Holder().GetCols(I)->GetFixed(), I == 0);
    // A column has no cell list of its own; the lists hang on the rows, as the test without
    // columns shows.
    EXPECT_EQ(Holder().GetCols(I)->GetCells(), nullptr);
  }
  EXPECT_EQ(ColsMap(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(RowsMap(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(KyTest::StoreViolations(*Grid), "");
  TKyCell* Cell = Holder().GetCells(3, 2);
  EXPECT_EQ(Cell->Data, nullptr);
  EXPECT_FALSE(Cell->GetBelongsToUnion());
  EXPECT_EQ(Cell->GetGridUnionIndex(), -1);
}

TEST_F(GridTest, CountsBelowOneGiveOneAndTheSameCountDoesNothing) {
  struct Case {
    int Value, Expected;
  };
  for (Case C : {Case{0, 1}, Case{-3, 1}, Case{2, 2}}) {
    // Back to 5 first, so that 0 and -3 both have to shrink the store to 1 instead of finding it
    // there already.
    Holder().SetColCount(5);
    Holder().SetColCount(C.Value);
    EXPECT_EQ(Holder().GetColCount(), C.Expected) << C.Value;
    EXPECT_EQ(Grid->GetColCount(), C.Expected) << C.Value;
    EXPECT_EQ(KyTest::StoreViolations(*Grid), "") << C.Value;
  }
  // The loop ends with 2 columns and 5 rows, so both calls below ask for the present count.
  // Emptying the log first leaves just their events to see.
  Rec.Take();
  Holder().SetColCount(2);
  Holder().SetRowCount(5);
  EXPECT_TRUE(Rec.Take().empty());
}

// From 5 x 5 to 7 x 6, two columns and one row give 3 vector events. The five old rows gain
// columns 5 and 6, which is 10 cells, and the new row gains 7, together the 17 cells counted
// below.
TEST_F(GridTest, GrowingFiresVectorsThenCellsRowByRow) {
  Holder().ChangeSize(7, 6);
  Events Expected = {"InitCellsVector(col 5)", "InitCellsVector(col 6)", "InitCellsVector(row 5)"};
  for (int R = 0; R < 5; ++R)
    for (int C = 5; C < 7; ++C)
      Expected.push_back("InitCell(" + std::to_string(C) + "," + std::to_string(R) + ")");
  for (int C = 0; C < 7; ++C)
    Expected.push_back("InitCell(" + std::to_string(C) + ",5)");
  EXPECT_EQ(Rec.Take(), Expected);
  EXPECT_EQ(Expected.size(), 3u + 17u);
  EXPECT_EQ(KyTest::StoreViolations(*Grid), "");
  EXPECT_EQ(Holder().GetCols(6)->GetSize(), 64);
  EXPECT_EQ(Holder().GetRows(5)->GetSize(), 24);
}

// From 5 x 5 to 3 x 4. The columns are announced first, yet the removed row 4 still reports its
// five cells, those of columns 3 and 4 included, before its own vector event. The four rows that
// stay then report columns 3 and 4, so no cell is announced twice.
TEST_F(GridTest, ShrinkingFreesColumnsThenRowsThenCellsOfRemovedColumns) {
  Holder().ChangeSize(3, 4);
  Events Expected = {"FreeCellsVector(col 3)", "FreeCellsVector(col 4)"};
  for (int C = 0; C < 5; ++C)
    Expected.push_back("FreeCell(" + std::to_string(C) + ",4)");
  Expected.push_back("FreeCellsVector(row 4)");
  for (int R = 0; R < 4; ++R)
    for (int C = 3; C < 5; ++C)
      Expected.push_back("FreeCell(" + std::to_string(C) + "," + std::to_string(R) + ")");
  EXPECT_EQ(Rec.Take(), Expected);
  EXPECT_EQ(KyTest::StoreViolations(*Grid), "");
  EXPECT_EQ(Grid->GetColCount(), 3);
  EXPECT_EQ(Grid->GetRowCount(), 4);
}

// The handlers read the indices off the new object, so the numbering must be done before an event
// fires. Row 5 reports "v5:5", holder index and then grid index, ahead of its cells.
TEST_F(GridTest, NewObjectsCarryTheirIndicesWhenTheirEventsFire) {
  std::vector<std::string> Seen;
  Grid->SetOnInitCell([&](vcl::TObject*, TKyCell* Cell) {
    Seen.push_back(std::to_string(Cell->GetGridCol()) + "," + std::to_string(Cell->GetGridRow()));
  });
  Grid->SetOnInitCellsVector([&](vcl::TObject*, TKyCellsVector* V) {
    Seen.push_back("v" + std::to_string(V->GetHolderIndex()) + ":" +
                   std::to_string(V->GetGridIndex()));
  });
  Holder().SetRowCount(6);
  EXPECT_EQ(Seen, (std::vector<std::string>{"v5:5", "0,5", "1,5", "2,5", "3,5", "4,5"}));
}

TEST_F(GridTest, FixedCountsShrinkWithTheStore) {
  struct Case {
    int Cols, ExpectedFixed;
  };
  // Three fixed columns are cut to one less than the column count, which leaves a scrollable one:
  // 3 columns give 2, 1 gives 0, and 0 columns stay at 0 instead of going negative.
  for (Case C : {Case{3, 2}, Case{1, 0}, Case{0, 0}}) {
    Holder().DoChangeSize(5, 5);
    Holder().SetFixedCols(3);
    Holder().DoChangeSize(C.Cols, 5);
    EXPECT_EQ(Holder().GetFixedCols(), C.ExpectedFixed) << C.Cols;
    EXPECT_EQ(KyTest::StoreViolations(*Grid), "") << C.Cols;
  }
}

TEST_F(GridTest, NoColumnsLeavesEmptyRowsAndANullMap) {
  // DoChangeSize takes a count of 0 as it is, where SetColCount raises it to 1.
  Holder().DoChangeSize(0, 5);
  EXPECT_EQ(Holder().GetRowCount(), 5);
  for (int R = 0; R < 5; ++R)
    EXPECT_EQ(Holder().GetRows(R)->GetCells()->Count(), 0);
  // With no columns the map is a null pointer and not an empty block, so code that reads it has to
  // look at the count first.
  EXPECT_EQ(Grid->GetColsMap(), nullptr);
  EXPECT_EQ(Grid->GetColCount(), 0);
  EXPECT_EQ(Grid->GetFixedCols(), 0);
  EXPECT_EQ(KyTest::StoreViolations(*Grid), "");
  // Growing again from nothing gives every row its cells back.
  Holder().DoChangeSize(2, 5);
  EXPECT_EQ(KyTest::StoreViolations(*Grid), "");
}

// Hidden and Map hold holder indices, GridFixed counts the fixed columns still visible. With 2
// fixed and column 0 hidden, the map is 1, 2, 3, 4 and one visible column is fixed.
TEST_F(GridTest, HiddenVectorsLeaveTheMapAndTheVisibleFixedCount) {
  struct Case {
    const char* Name;
    int Fixed;
    std::vector<int> Hidden;
    std::vector<int> Map;
    int GridFixed;
    int CurrentCol; // -1: no scrollable column is left, no cell is current
  };
  const Case Cases[] = {
      {"fixed column hidden", 2, {0}, {1, 2, 3, 4}, 1, 2},
      {"only fixed ones visible", 2, {2, 3, 4}, {0, 1}, 2, -1},
      {"middle column hidden", 1, {2}, {0, 1, 3, 4}, 1, 1},
      {"all hidden", 1, {0, 1, 2, 3, 4}, {}, 0, -1},
  };
  for (const Case& C : Cases) {
    // The cases share one grid, so each begins by showing what the one before it hid.
    for (int I = 0; I < 5; ++I)
      Holder().GetCols(I)->SetVisible(true);
    Holder().SetFixedCols(C.Fixed);
    for (int I : C.Hidden)
      EXPECT_EQ(ErrorOf([&] { Holder().GetCols(I)->SetVisible(false); }), "no error") << C.Name;
    EXPECT_EQ(ColsMap(), C.Map) << C.Name;
    EXPECT_EQ(Grid->GetFixedCols(), C.GridFixed) << C.Name;
    EXPECT_EQ(Grid->GetCol(), C.CurrentCol) << C.Name;
    EXPECT_EQ(KyTest::StoreViolations(*Grid), "") << C.Name;
    EXPECT_EQ(KyTest::CurrentViolations(*Grid), "") << C.Name;
    // The flag on the vector follows the holder's fixed count and ignores hiding: in the first
    // case column 1 stays fixed although column 0 is hidden.
    EXPECT_EQ(Holder().GetCols(1)->GetFixed(), C.Fixed > 1) << C.Name;
  }
}

TEST_F(GridTest, HidingAColumnShiftsOnlyTheGridIndicesAfterIt) {
  Holder().GetCols(2)->SetVisible(false);
  std::vector<int> Grid_, HolderIdx;
  // Column 2 gets -1 and columns 3 and 4 move down to grid indices 2 and 3, while the holder
  // indices stay put.
  for (int I = 0; I < 5; ++I) {
    Grid_.push_back(Holder().GetCols(I)->GetGridIndex());
    HolderIdx.push_back(Holder().GetCols(I)->GetHolderIndex());
  }
  EXPECT_EQ(Grid_, (std::vector<int>{0, 1, -1, 2, 3}));
  EXPECT_EQ(HolderIdx, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Holder().GetCells(2, 1)->GetGridCol(), -1);
}

TEST_F(GridTest, RenumberingReusesTheMapWhileItFits) {
  Holder().SetRowCount(1000);
  const int32_t* Before = Grid->GetRowsMap();
  // Hides rows 1, 4 and so on up to 997, which is 333 of 1000. The map drops to 667 entries, and
  // its unchanged address shows that the block was kept.
  for (int I = 1; I < 1000; I += 3)
    Holder().GetRows(I)->SetVisible(false);
  EXPECT_EQ(Grid->GetRowsMap(), Before);
  EXPECT_EQ(KyTest::StoreViolations(*Grid), "");
  for (int I = 1; I < 1000; I += 3)
    Holder().GetRows(I)->SetVisible(true);
  EXPECT_EQ(Grid->GetRowsMap(), Before);
  EXPECT_EQ(KyTest::StoreViolations(*Grid), "");
  // Appending renumbers only the new rows and keeps what came before.
  Holder().SetRowCount(1001);
  EXPECT_EQ(Grid->GetRowCount(), 1001);
  EXPECT_EQ(KyTest::StoreViolations(*Grid), "");
  // Shrinking far gives the block back.
  Holder().SetRowCount(3);
  EXPECT_LE(TKyTestAccess::MapCapacity(&Holder(), false), 64);
  EXPECT_EQ(KyTest::StoreViolations(*Grid), "");
}

TEST_F(GridTest, AccessOutsideTheCountsRaises) {
  // With one of each hidden the grid counts 4 and the holder 5, so the errors below show that the
  // limit is the holder's count.
  Holder().GetCols(3)->SetVisible(false);
  Holder().GetRows(2)->SetVisible(false);
  EXPECT_EQ(ErrorOf([&] { Holder().GetCells(5, 0); }), IndexError);
  EXPECT_EQ(ErrorOf([&] { Holder().GetCells(0, 5); }), IndexError);
  EXPECT_EQ(ErrorOf([&] { Holder().GetCells(-1, 0); }), IndexError);
  EXPECT_EQ(ErrorOf([&] { Holder().GetCols(-1); }), IndexError);
  EXPECT_EQ(ErrorOf([&] { Holder().GetCols(5); }), IndexError);
  EXPECT_EQ(ErrorOf([&] { Holder().GetRows(5); }), IndexError);
  // Hidden vectors are reached like visible ones.
  EXPECT_EQ(Holder().GetCells(3, 2)->GetHolderCol(), 3);
  EXPECT_EQ(Holder().GetCells(3, 2)->GetHolderRow(), 2);
}

TEST_F(GridTest, RangeCallBacksWalkRowByRowAndCheckFirst) {
  // The corners run from bottom right to top left; the walk puts them in order, columns 1 to 3 and
  // rows 0 to 2, which makes nine events.
  Holder().InitCellsRangeData(GridCoord(3, 2), GridCoord(1, 0));
  Events Expected;
  for (int R = 0; R <= 2; ++R)
    for (int C = 1; C <= 3; ++C)
      Expected.push_back("InitCell(" + std::to_string(C) + "," + std::to_string(R) + ")");
  EXPECT_EQ(Rec.Take(), Expected);

  Holder().FreeCellsRangeData(GridCoord(4, 4), GridCoord(4, 3));
  EXPECT_EQ(Rec.Take(), (Events{"FreeCell(4,3)", "FreeCell(4,4)"}));

  // A vector range whose first index is above its last is empty, unlike a cell range, whose
  // corners are put in order.
  Holder().InitVectorsRangeData(true, 3, 1);
  EXPECT_TRUE(Rec.Take().empty());
  Holder().FreeVectorsRangeData(false, 1, 2);
  EXPECT_EQ(Rec.Take(), (Events{"FreeCellsVector(row 1)", "FreeCellsVector(row 2)"}));
  // Cells and vectors stay: the call-backs only report.
  EXPECT_EQ(KyTest::StoreViolations(*Grid), "");

  // Cells 0 to 4 of the row exist and just column 5 does not, so the empty log at the end shows
  // that the whole range is checked before the first event.
  EXPECT_EQ(ErrorOf([&] { Holder().InitCellsRangeData(GridCoord(0, 0), GridCoord(5, 0)); }),
            IndexError);
  EXPECT_EQ(ErrorOf([&] { Holder().FreeCellsRangeData(GridCoord(0, -1), GridCoord(1, 1)); }),
            IndexError);
  EXPECT_EQ(ErrorOf([&] { Holder().InitVectorsRangeData(true, 0, 5); }), IndexError);
  EXPECT_EQ(ErrorOf([&] { Holder().FreeVectorsRangeData(false, -1, 2); }), IndexError);
  EXPECT_TRUE(Rec.Take().empty());
}

TEST_F(GridTest, AHandlerThatThrowsLeavesAConsistentStore) {
  struct Case {
    const char* Throw;
    int Cols, Rows;
  };
  const Case Cases[] = {
      {"FreeCellsVector(col 4)", 3, 5}, // while removing columns
      {"FreeCell(2,4)", 5, 3},          // inside a removed row
      {"FreeCell(3,1)", 3, 5},          // cells of removed columns
      {"InitCellsVector(col 5)", 7, 5}, // before the new cells exist
      {"InitCell(5,2)", 6, 5},          // part-way through the new cells
      // Throwing on the last object a step removes leaves the finishing run
      // nothing to remove; the lists must still be trimmed.
      {"FreeCell(4,0)", 3, 5},          // the last removed cell of the first row
      {"FreeCell(4,4)", 3, 5},          // the last removed cell of all
      {"FreeCellsVector(row 4)", 5, 3}, // the last removed row
      {"FreeCellsVector(row 4)", 2, 3}, // the same while columns go too
  };
  for (const Case& C : Cases) {
    // Brings back 5 x 5 after the case before; the events of that are dropped before the throw is
    // armed.
    Holder().DoChangeSize(5, 5);
    Rec.Take();
    Rec.ThrowOn(C.Throw);
    // The exception reaches the caller, but the resize is completed all the same: the counts are
    // the ones asked for, whether the store grew or shrank.
    EXPECT_THROW(Holder().DoChangeSize(C.Cols, C.Rows), std::runtime_error) << C.Throw;
    EXPECT_EQ(Holder().GetColCount(), C.Cols) << C.Throw;
    EXPECT_EQ(Holder().GetRowCount(), C.Rows) << C.Throw;
    EXPECT_EQ(KyTest::StoreViolations(*Grid), "") << C.Throw;
    // The capacity must equal the count exactly, so a list that lost its entries but was not
    // trimmed fails here even when the store is consistent.
    EXPECT_EQ(TKyTestAccess::VectorListCapacity(&Holder(), true), C.Cols) << C.Throw;
    EXPECT_EQ(TKyTestAccess::VectorListCapacity(&Holder(), false), C.Rows) << C.Throw;
  }
}

TEST_F(GridTest, ReleaseEventsStillComeAfterAHandlerThrew) {
  Rec.ThrowOn("FreeCell(3,0)");
  EXPECT_THROW(Holder().DoChangeSize(3, 5), std::runtime_error);
  auto Got = Rec.Take();
  // Every cell of the removed columns is announced once, the thrower included.
  int Frees = 0;
  // Searching backwards from position 0 tests for a prefix, and the bracket in it keeps
  // FreeCellsVector out of the count. Two removed columns in five rows make the 10.
  for (const std::string& E : Got)
    Frees += E.rfind("FreeCell(", 0) == 0;
  EXPECT_EQ(Frees, 10);
}
