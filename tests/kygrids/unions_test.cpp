/*
 * Tests how a union of cells is made, refused, projected onto the grid as blocks, marked and
 * destroyed. A union keeps its list of cells, while its blocks are worked out again from the cells
 * that are visible and touch each other, so the tests change visibility, fixed counts, size or
 * order and then compare the blocks. The cases start from an 8 by 8 grid, and those that loop over
 * a table reuse it, clearing or refusing unions so that the expected counts hold. Positions given
 * to Cell are holder positions, and they differ from the block corners once a line is hidden.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "grid_fixture.h"

using namespace KyGrids;
using KyTest::ErrorOf;
using KyTest::GridTest;

namespace {

// Writes each block as "[left,top-right,bottom]" in index order, so that one string comparison
// checks the number, order and extent of the blocks. An empty string means that the union has no
// block.
std::string Blocks(const TKyCellsUnion* U) {
  std::string S;
  for (int I = 0; I < U->GetGridUnionsCount(); ++I) {
    const TKyGridRect& R = U->GetGridUnions(I)->GridRect();
    S += "[" + std::to_string(R.Left) + "," + std::to_string(R.Top) + "-" +
         std::to_string(R.Right) + "," + std::to_string(R.Bottom) + "]";
  }
  return S;
}

} // namespace

class UnionTest : public GridTest {
protected:
  // Valid columns and rows are 0 to 7. The tests below rely on this when they use 8 or 9 as an
  // index out of range.
  UnionTest() { Holder().DoChangeSize(8, 8); }
  TKyCell* Cell(int C, int R) { return Holder().GetCells(C, R); }
  // Keeps the order of the coordinates, which matters because blocks are gathered in list order.
  // Duplicates are kept too, and a refusal test needs that.
  std::unique_ptr<TKyCellList> List(std::vector<std::pair<int, int>> Coords) {
    auto L = std::make_unique<TKyCellList>();
    for (auto [C, R] : Coords)
      L->Add(Cell(C, R));
    return L;
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A wrong count is
  // reported but does not stop the test, and with no union the result is null, so a caller that
  // may go on should check it first.
  TKyCellsUnion* Only() {
    EXPECT_EQ(Unions().GetUnionsCount(), 1);
    return Unions().GetUnionsCount() ? Unions().GetUnions(0) : nullptr;
  }
};

TEST(GridRects, FromCoordsPointAndOverlap) {
  EXPECT_EQ(GridRectFromCoords(GridCoord(5, 1), GridCoord(2, 7)), (TKyGridRect{2, 1, 5, 7}));
  // Right and bottom are inclusive: the two rectangles share just the cell (2,2), and that is an
  // overlap. Neighbours such as columns 0 to 1 and 2 to 3 share none.
  EXPECT_TRUE(GridRectsOverlap({0, 0, 2, 2}, {2, 2, 4, 4}));
  EXPECT_FALSE(GridRectsOverlap({0, 0, 1, 1}, {2, 0, 3, 1}));
  EXPECT_FALSE(GridRectsOverlap({0, 0, 4, 1}, {0, 2, 4, 3}));
  EXPECT_TRUE(PtInGridRect(2, 7, {2, 1, 5, 7}));
  EXPECT_FALSE(PtInGridRect(6, 7, {2, 1, 5, 7}));
  EXPECT_FALSE(PtInGridRect(3, 0, {2, 1, 5, 7}));
}

TEST_F(UnionTest, RectangleAddMakesOrRefuses) {
  struct Case {
    const char* Name;
    TKyGridCoord Main, From, To;
    int Unions;
  };
  // A union needs at least two cells, its main cell among them, and cells that are either all
  // fixed or all scrollable. Column 0 and row 0 are the fixed ones here, so (0,1)-(1,1) is refused
  // while (0,1)-(0,3) is accepted.
  const Case Cases[] = {
      {"one cell", {2, 2}, {2, 2}, {2, 2}, 0},
      {"two by one", {2, 2}, {2, 2}, {3, 2}, 1},
      {"main outside", {1, 1}, {2, 2}, {3, 3}, 0},
      {"fixed and scrollable, fixed first", {1, 1}, {0, 1}, {1, 1}, 0},
      {"scrollable and fixed, fixed last", {1, 1}, {1, 1}, {1, 0}, 0},
      {"all fixed", {0, 1}, {0, 1}, {0, 3}, 1},
  };
  for (const Case& C : Cases) {
    Unions().Clear();
    Unions().Add(C.Main, C.From, C.To, true);
    EXPECT_EQ(Unions().GetUnionsCount(), C.Unions) << C.Name;
  }
}

TEST_F(UnionTest, ReversedCornersMakeTheSameUnion) {
  // The corners (3,4) and (1,2) are put in order to give columns 1 to 3 and rows 2 to 4, which
  // makes nine cells. The main cell need not be a corner.
  Unions().Add(GridCoord(2, 3), GridCoord(3, 4), GridCoord(1, 2), true);
  TKyCellsUnion* U = Only();
  ASSERT_TRUE(U);
  EXPECT_EQ(U->MainCell(), Cell(2, 3));
  EXPECT_EQ(U->GetCellsCount(), 9);
  // Gathered column by column.
  EXPECT_EQ(U->GetCells(0), Cell(1, 2));
  EXPECT_EQ(U->GetCells(1), Cell(1, 3));
  // Each column gives three cells, so index 3 is the first cell of the second column.
  EXPECT_EQ(U->GetCells(3), Cell(2, 2));
  EXPECT_EQ(Blocks(U), "[1,2-3,4]");
  for (int I = 0; I < 9; ++I) {
    EXPECT_TRUE(U->GetCells(I)->GetUnioned());
    EXPECT_EQ(U->GetCells(I)->GetGridUnion(), U->GetGridUnions(0));
  }
  EXPECT_EQ(U->GetGridUnions(0)->GetMainCell(), Cell(2, 3));
  EXPECT_EQ(U->GetGridUnions(0)->GetPaintCounter(), 0);
}

TEST_F(UnionTest, RangeErrorsNameTheCollection) {
  const std::string E = "TKyCellsUnions::Index out of range";
  EXPECT_EQ(ErrorOf([&] { Unions().Add(GridCoord(9, 9), GridCoord(0, 0), GridCoord(8, 1), true); }),
            E);
  EXPECT_EQ(
      ErrorOf([&] { Unions().Add(GridCoord(1, 1), GridCoord(-1, 1), GridCoord(2, 2), false); }), E);
  EXPECT_EQ(ErrorOf([&] { Unions().Delete(0); }), E);
  EXPECT_EQ(ErrorOf([&] { Unions().GetUnions(-1); }), E);
  Unions().Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(2, 1), true);
  EXPECT_EQ(ErrorOf([&] { Unions().Delete(1); }), E);
  EXPECT_EQ(ErrorOf([&] { Only()->GetCells(2); }), "TKyCellsUnion::Index out of range");
  EXPECT_EQ(ErrorOf([&] { Only()->GetGridUnions(1); }), "TKyCellsUnion::Index out of range");
  EXPECT_EQ(ErrorOf([&] { Only()->GetGridUnions(0)->GetCells(2); }),
            "TKyGridUnion::Index out of range");
  // Grid coordinates count only visible columns.
  Holder().GetCols(7)->SetVisible(false);
  // With column 7 hidden, the visible columns run from 0 to 6, so 7 is out of range as a grid
  // coordinate. The same numbers pass with false as the last argument, which takes them as holder
  // coordinates.
  EXPECT_EQ(ErrorOf([&] { Unions().Add(GridCoord(7, 1), GridCoord(7, 1), GridCoord(7, 2), true); }),
            E);
  Unions().Add(GridCoord(7, 1), GridCoord(7, 1), GridCoord(7, 2), false);
  EXPECT_EQ(Unions().GetUnionsCount(), 2);
}

TEST_F(UnionTest, AddingOverAnOlderUnionDestroysIt) {
  Unions().Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(3, 1), true);
  Unions().Add(GridCoord(5, 5), GridCoord(5, 5), GridCoord(6, 6), true);
  // Shares just the cell (3,1) with the first union, yet that whole union goes, and its other
  // cells are free again. The union at (5,5) then moves down to index 0 and the new one is added
  // at the end.
  Unions().Add(GridCoord(3, 2), GridCoord(3, 1), GridCoord(3, 3), true);
  ASSERT_EQ(Unions().GetUnionsCount(), 2);
  EXPECT_EQ(Unions().GetUnions(0)->MainCell(), Cell(5, 5));
  EXPECT_EQ(Unions().GetUnions(1)->MainCell(), Cell(3, 2));
  EXPECT_FALSE(Cell(1, 1)->GetBelongsToUnion());
  EXPECT_FALSE(Cell(2, 1)->GetBelongsToUnion());
  EXPECT_EQ(Cell(3, 1)->GetUnion(), Unions().GetUnions(1));
}

TEST_F(UnionTest, HiddenRowClosesTheGapAndApartCellsFormNoBlock) {
  Unions().Add(GridCoord(2, 2), GridCoord(1, 1), GridCoord(3, 3), true);
  Holder().GetRows(2)->SetVisible(false);
  TKyCellsUnion* U = Only();
  // Holder row 3 has become grid row 2, so the block is one row shorter but still in one piece.
  // The hidden main cell stays a member of the union without being in a block.
  EXPECT_EQ(Blocks(U), "[1,1-3,2]");
  EXPECT_TRUE(Cell(2, 2)->GetBelongsToUnion());
  EXPECT_FALSE(Cell(2, 2)->GetUnioned());
  EXPECT_EQ(Cell(2, 2)->GetGridUnion(), nullptr);
  Holder().GetRows(2)->SetVisible(true);
  EXPECT_EQ(Blocks(U), "[1,1-3,3]");

  Unions().Clear();
  // No two of these cells are neighbours, so each is a group of one, and a single cell forms no
  // block.
  Unions().Add(Cell(1, 1), List({{1, 1}, {3, 1}, {1, 3}}), false);
  U = Only();
  EXPECT_EQ(U->GetGridUnionsCount(), 0);
  EXPECT_TRUE(Cell(3, 1)->GetBelongsToUnion());
  EXPECT_FALSE(Cell(3, 1)->GetUnioned());
}

TEST_F(UnionTest, ProjectionSplitsIntoGroupsInGatheringOrder) {
  // Two separate columns of two cells, listed interleaved.
  Unions().Add(Cell(1, 1), List({{1, 1}, {4, 1}, {1, 2}, {4, 2}, {6, 6}}), false);
  TKyCellsUnion* U = Only();
  EXPECT_EQ(Blocks(U), "[1,1-1,2][4,1-4,2]");
  EXPECT_EQ(Cell(4, 2)->GetGridUnionIndex(), 1);
  EXPECT_EQ(Cell(6, 6)->GetGridUnionIndex(), -1);
  // Hiding the columns between joins them into one block.
  for (int C : {2, 3})
    Holder().GetCols(C)->SetVisible(false);
  // Holder column 4 is now grid column 2, right beside column 1, so the two groups touch and
  // become one.
  EXPECT_EQ(Blocks(U), "[1,1-2,2]");
  const TKyGridUnion* B = U->GetGridUnions(0);
  ASSERT_EQ(B->GetCount(), 4);
  // Each step takes the first listed cell that touches the group.
  EXPECT_EQ(B->GetCells(0), Cell(1, 1));
  // Listed before (1,2) and now next to (1,1), so it is taken first, although a walk down the
  // column would give (1,2).
  EXPECT_EQ(B->GetCells(1), Cell(4, 1));
  EXPECT_EQ(B->GetCells(2), Cell(1, 2));
  EXPECT_EQ(B->GetCells(3), Cell(4, 2));
}

TEST_F(UnionTest, ListAddRefusals) {
  auto Other = std::make_unique<TKyGrid>(nullptr);
  struct Case {
    const char* Name;
    TKyCell* Main;
    // The owning pointer makes a case movable but not copyable, so the vector is filled by
    // push_back and not from an initializer list.
    std::unique_ptr<TKyCellList> Cells;
  };
  std::vector<Case> Cases;
  Cases.push_back({"null main", nullptr, List({{1, 1}, {2, 1}})});
  Cases.push_back({"null list", Cell(1, 1), nullptr});
  Cases.push_back({"one cell", Cell(1, 1), List({{1, 1}})});
  Cases.push_back({"main not listed", Cell(3, 3), List({{1, 1}, {2, 1}})});
  Cases.push_back({"fixed and scrollable", Cell(1, 1), List({{1, 1}, {1, 0}})});
  Cases.push_back({"duplicate cell", Cell(1, 1), List({{1, 1}, {2, 1}, {1, 1}})});
  auto Foreign = List({{1, 1}, {2, 1}});
  Foreign->Add(Other->GetHolder()->GetCells(3, 1));
  Cases.push_back({"foreign cell", Cell(1, 1), std::move(Foreign)});
  for (Case& C : Cases) {
    // The list is handed over with the call, so a case can be used only once.
    Unions().Add(C.Main, std::move(C.Cells), false);
    EXPECT_EQ(Unions().GetUnionsCount(), 0) << C.Name;
    // A refusal must also leave no cell behind that claims to belong to a union.
    EXPECT_FALSE(Cell(1, 1)->GetBelongsToUnion()) << C.Name;
  }
  // A hidden cell counts as fixed in grid coordinates.
  Holder().GetCols(2)->SetVisible(false);
  Unions().Add(Cell(1, 1), List({{1, 1}, {2, 1}}), true);
  EXPECT_EQ(Unions().GetUnionsCount(), 0);
  Unions().Add(Cell(1, 1), List({{1, 1}, {2, 1}}), false);
  EXPECT_EQ(Unions().GetUnionsCount(), 1);
}

TEST_F(UnionTest, DisablingReleasesAndEnablingProjectsAgain) {
  Unions().Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(2, 2), true);
  TKyCellsUnion* U = Only();
  U->SetEnabled(false);
  EXPECT_FALSE(U->GetEnabled());
  EXPECT_EQ(U->GetGridUnionsCount(), 0);
  EXPECT_FALSE(Cell(2, 2)->GetBelongsToUnion());
  EXPECT_EQ(Cell(2, 2)->GetGridUnionIndex(), -1);
  // Disabling frees the cells but keeps the union's own list of four, from which enabling builds
  // the block again.
  EXPECT_EQ(U->GetCellsCount(), 4);
  U->SetEnabled(true);
  EXPECT_EQ(Blocks(U), "[1,1-2,2]");
  EXPECT_EQ(Cell(2, 2)->GetUnion(), U);
}

TEST_F(UnionTest, MarksFollowTheMarkingOption) {
  Unions().Add(GridCoord(2, 2), GridCoord(1, 1), GridCoord(3, 2), true);
  TKyCellsUnion* U = Only();
  Grid->SetOptions({kygoColsMarking});
  // One marked column of the three that the union spans is enough to mark the whole union.
  Holder().GetCols(2)->SetMarked(true);
  Unions().Refresh();
  EXPECT_TRUE(U->GetMarked());
  EXPECT_TRUE(U->GetGridUnions(0)->GetMarked());
  // A hidden marked column does not keep the union marked.
  Holder().GetCols(2)->SetVisible(false);
  EXPECT_FALSE(U->GetMarked());
  Holder().GetCols(2)->SetVisible(true);

  // Switching a marking option on clears every mark; a cell marked on its
  // own marks the union when it is projected again.
  Grid->SetOptions({kygoCellsMarking});
  EXPECT_FALSE(U->GetMarked());
  // Disabled first, so that the cell is marked on its own and not as a member of the union.
  U->SetEnabled(false);
  Cell(3, 2)->SetMarked(true);
  U->SetEnabled(true);
  // Hides three of the six cells, so the loop below also checks cells that are in no block.
  Holder().GetRows(1)->SetVisible(false);
  EXPECT_TRUE(U->GetMarked());
  // The mark reaches every cell, hidden ones included.
  for (int I = 0; I < U->GetCellsCount(); ++I)
    EXPECT_TRUE(U->GetCells(I)->GetOwnMarked());
  U->SetEnabled(false);
  EXPECT_FALSE(U->GetMarked());

  // A union of fixed cells is never marked by the projection.
  Holder().SetFixedCols(0);
  // Column 0 is scrollable while its cell is marked and fixed again before the union is added, so
  // the new union starts with a marked cell.
  Cell(0, 4)->SetMarked(true);
  Holder().SetFixedCols(1);
  Unions().Add(GridCoord(0, 3), GridCoord(0, 3), GridCoord(0, 4), true);
  // Index 1, because the disabled union still counts in the collection.
  EXPECT_FALSE(Unions().GetUnions(1)->GetMarked());
}

// Switching marking off keeps every mark, and with no marking option nothing
// derives a union's mark: hiding and showing leave it.
TEST_F(UnionTest, WithoutAMarkingOptionHidingKeepsAUnionsMark) {
  Grid->SetOptions({kygoCellsMarking});
  Unions().Add(GridCoord(2, 2), GridCoord(1, 1), GridCoord(3, 2), true);
  TKyCellsUnion* U = Only();
  U->SetMarked(true);
  Grid->SetOptions({});
  EXPECT_TRUE(U->GetMarked());
  Holder().GetCols(3)->SetVisible(false);
  EXPECT_TRUE(U->GetMarked());
  Holder().GetCols(3)->SetVisible(true);
  EXPECT_TRUE(U->GetMarked());
  EXPECT_TRUE(Cell(3, 2)->GetOwnMarked());
  // The opposite case: an unmarked union must not gain a mark from hiding either.
  U->SetMarked(false);
  Holder().GetRows(1)->SetVisible(false);
  EXPECT_FALSE(U->GetMarked());
}

TEST_F(UnionTest, AFixedCountThroughAUnionKeepsItsMarksAndMakesNoBlockAcrossTheBoundary) {
  struct Case {
    const char* Name;
    bool Cols;
    int Fixed; // a count that puts the union's first line among the fixed ones
  };
  const Case Cases[] = {
      {"fixed columns", true, 2},
      {"fixed rows", false, 2},
      {"fixed columns over the whole union", true, 3},
  };
  for (const Case& C : Cases) {
    Unions().Clear();
    Holder().SetFixedCols(1);
    Holder().SetFixedRows(1);
    Grid->SetOptions({kygoCellsMarking});
    Unions().Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(2, 2), true);
    TKyCellsUnion* U = Only();
    Cell(2, 2)->SetMarked(true);
    ASSERT_TRUE(U->GetMarked()) << C.Name;
    if (C.Cols)
      Holder().SetFixedCols(C.Fixed);
    else
      Holder().SetFixedRows(C.Fixed);
    // With two fixed columns, column 1 is fixed and column 2 is not, so the union is cut. With
    // three, both its columns are fixed and the check does not apply.
    if (C.Fixed == 2) {
      EXPECT_EQ(Blocks(U), "") << C.Name << ": no block straddles the boundary";
    }
    EXPECT_TRUE(Cell(2, 2)->GetOwnMarked()) << C.Name;
    if (C.Cols)
      Holder().SetFixedCols(1);
    else
      Holder().SetFixedRows(1);
    EXPECT_EQ(Blocks(U), "[1,1-2,2]") << C.Name;
    EXPECT_TRUE(U->GetMarked()) << C.Name << ": the mark is back with the old count";
    for (int I = 0; I < U->GetCellsCount(); ++I)
      EXPECT_TRUE(U->GetCells(I)->GetOwnMarked()) << C.Name;
  }
}

TEST_F(UnionTest, ASortThatTakesTheMainCellOutOfTheFixedRowsBringsTheMarkBack) {
  Holder().SetFixedRows(1);
  Grid->SetOptions({kygoCellsMarking});
  Unions().Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(2, 2), true);
  TKyCellsUnion* U = Only();
  Cell(2, 2)->SetMarked(true);
  Holder().SetFixedRows(2);
  ASSERT_FALSE(U->GetMarked()) << "a union whose main cell is fixed is not marked";
  ASSERT_TRUE(Cell(2, 2)->GetOwnMarked());
  // The last row first: the main cell's row leaves the fixed part.
  Holder().Sort(
      [](void* X, void* Y) {
        // Negative when X has the higher index, so the sort reverses the order.
        return static_cast<TKyCellsVector*>(Y)->GetHolderIndex() -
               static_cast<TKyCellsVector*>(X)->GetHolderIndex();
      },
      false);
  // Rows 0 and 1 are fixed, so the mark can be expected back only if the main cell has landed in
  // row 2 or below.
  ASSERT_GE(U->MainCell()->GetHolderRow(), 2);
  EXPECT_TRUE(U->GetMarked()) << "the mark is back from its cells";
  for (int I = 0; I < U->GetCellsCount(); ++I)
    EXPECT_TRUE(U->GetCells(I)->GetOwnMarked()) << I;
}

TEST_F(UnionTest, SizingRemovesDestroyedCellsFromUnions) {
  Unions().Add(GridCoord(6, 2), GridCoord(5, 1), GridCoord(6, 2), false); // main cell goes
  Unions().Add(GridCoord(2, 6), GridCoord(2, 6), GridCoord(2, 7), false); // one cell stays
  Unions().Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(2, 2), false); // untouched
  // Disabled, to show that destroyed cells are taken out of a union that has no blocks at the
  // time.
  Unions().GetUnions(0)->SetEnabled(false);
  // Columns 6 and 7 and row 7 go. The first union loses (6,1) and its main cell (6,2), and the
  // first cell left, (5,1), becomes the main one. The second keeps only (2,6), too few for a
  // union, so it is destroyed and the third moves to index 1.
  Holder().ChangeSize(6, 7);
  ASSERT_EQ(Unions().GetUnionsCount(), 2);
  TKyCellsUnion* Cut = Unions().GetUnions(0);
  EXPECT_EQ(Cut->GetCellsCount(), 2);
  EXPECT_EQ(Cut->MainCell(), Cell(5, 1));
  EXPECT_EQ(Cut->GetCells(1), Cell(5, 2));
  Cut->SetEnabled(true);
  EXPECT_EQ(Blocks(Cut), "[5,1-5,2]");
  EXPECT_FALSE(Cell(2, 6)->GetBelongsToUnion());
  EXPECT_EQ(Blocks(Unions().GetUnions(1)), "[1,1-2,2]");

  // Shrinking past every union cell leaves no union at all.
  Holder().ChangeSize(2, 2);
  // Of the cells that remain only (1,1) was in a union, and one cell cannot keep it alive.
  EXPECT_EQ(Unions().GetUnionsCount(), 0);
  EXPECT_EQ(KyTest::StoreViolations(*Grid), "");
}
