// Focus movement: the owner's consent, the repaint of the old and the new
// highlight by option, scrolling the current cell into view, the top-left
// writers' limits and the index correction after a move.

#include <gtest/gtest.h>

#include "form_grid_fixture.h"
#include "grid_fixture.h"
#include "pixel_oracle.h"

using namespace KyGrids;
using KyTest::ErrorOf;

namespace {

// The default 5 x 5 grid with one fixed column and row, all of it shown.
class FocusTest : public KyTest::FormGridTest {
protected:
  FocusTest() {
    // Records each cell the grid asks about and answers with Allow, so a test can see both whether
    // consent was sought and what a refusal does.
    Grid->SetOnFocusCell([this](vcl::TObject*, TKyCell*, int ACol, int ARow, bool& CanFocus) {
      Asked.push_back(GridCoord(ACol, ARow));
      CanFocus = Allow;
    });
    Grid->SetOnClick([this](vcl::TObject*) { ++Clicks; });
    Show(400, 200);
  }

  std::vector<TKyGridCoord> Asked;
  bool Allow = true;
  int Clicks = 0;
};

TEST_F(FocusTest, MoveRepaintsOldAndNewHighlightByOption) {
  // From (1,1) to (3,2); probes: old cell, new cell, old column elsewhere,
  // new row elsewhere, a cell in none of them.
  struct Case {
    TKyGridOptions Extra;
    bool OldColumn, NewRow;
  };
  // The old cell (1,1) and the new cell (3,2) are repainted in every case. The current-column
  // option adds the rest of column 1, and the current-row option the rest of row 2.
  const Case Cases[] = {{{}, false, false},
                        {{kygoShowCurCol}, true, false},
                        {{kygoShowCurRow}, false, true},
                        {{kygoShowCurCol, kygoShowCurRow}, true, true}};
  for (const Case& C : Cases) {
    // Both options are removed before the case's own are added, so nothing carries over from the
    // previous case.
    Grid->SetOptions(Grid->GetOptions() - kygoShowCurCol - kygoShowCurRow + C.Extra);
    Grid->MoveCurrent(1, 1, true);
    // Setting options and moving to the start leave areas pending; they are painted first so that
    // only the move under test shows.
    Settle();
    Grid->MoveCurrent(3, 2, true);
    const std::string Name = "options " + std::to_string(C.Extra.ToBits());
    EXPECT_TRUE(CellPending(1, 1)) << Name;
    EXPECT_TRUE(CellPending(3, 2)) << Name;
    EXPECT_EQ(CellPending(1, 4), C.OldColumn) << Name;
    EXPECT_EQ(CellPending(1, 0), C.OldColumn) << Name << ": the heading belongs to the column";
    EXPECT_EQ(CellPending(4, 2), C.NewRow) << Name;
    EXPECT_TRUE(CellClean(4, 4)) << Name;
  }
}

TEST_F(FocusTest, UnionBlockIsCurrentAndRepaintedWhole) {
  Unions().Add(GridCoord(3, 2), GridCoord(3, 2), GridCoord(4, 3), true);
  Settle();
  Grid->MoveCurrent(4, 3, true);
  // The current cell stays the one asked for, while the current rectangle widens to the whole
  // block.
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(4, 3));
  EXPECT_EQ(Grid->GetCurrentRect(), (TKyGridRect{3, 2, 4, 3}));
  EXPECT_TRUE(AllPendingIn(Grid->CellRect(3, 2)));
  // Within the block nothing else changes: only the block is repainted.
  Settle();
  Grid->MoveCurrent(3, 2, true);
  EXPECT_TRUE(AllPendingIn(Grid->CellRect(3, 2)));
  EXPECT_TRUE(CellClean(1, 1));
  EXPECT_TRUE(CellClean(2, 2));

  // Leaving the block with the current-column option repaints its columns.
  Grid->SetOptions(Grid->GetOptions() + kygoShowCurCol);
  // The change of options may ask for a repaint of its own, which must not be mistaken for that of
  // the move.
  Settle();
  Grid->MoveCurrent(1, 1, true);
  // The block spans columns 3 and 4, so both are repainted from heading to last row. Column 2 is
  // part of neither the old nor the new highlight.
  EXPECT_TRUE(CellPending(3, 0) && CellPending(4, 0) && CellPending(4, 4));
  EXPECT_TRUE(CellPending(1, 4));
  EXPECT_TRUE(CellClean(2, 4));
}

TEST_F(FocusTest, RefusedRepeatedAndOutOfRangeMoves) {
  Grid->MoveCurrent(2, 2, true);
  Settle();
  Asked.clear();
  Allow = false;
  Grid->MoveCurrent(3, 3, true);
  // The handler is asked once, about the target. After its refusal the current cell, its rectangle
  // and the screen all stay as they were.
  EXPECT_EQ(Asked, (std::vector<TKyGridCoord>{GridCoord(3, 3)}));
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 2));
  EXPECT_EQ(Grid->GetCurrentRect(), (TKyGridRect{2, 2, 2, 2}));
  EXPECT_TRUE(NothingPending());

  Allow = true;
  Asked.clear();
  Grid->MoveCurrent(2, 2, true);
  EXPECT_EQ(Asked, (std::vector<TKyGridCoord>{GridCoord(2, 2)})) << "asked again";
  EXPECT_TRUE(CellPending(2, 2));

  Settle();
  Asked.clear();
  const std::string E = "TKyGrid::Index out of range";
  // Valid indices run from 0 to 4. The range is checked before the owner is asked, so Asked stays
  // empty.
  for (TKyGridCoord C : {GridCoord(-1, 2), GridCoord(5, 2), GridCoord(2, 5), GridCoord(2, -1)})
    EXPECT_EQ(ErrorOf([&] { Grid->MoveCurrent(C.X, C.Y, true); }), E) << C.X << "," << C.Y;
  EXPECT_EQ(ErrorOf([&] { Grid->SetCol(5); }), E);
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 2));
  EXPECT_TRUE(NothingPending());
}

TEST_F(FocusTest, AHandlerThatShrinksTheGridLeavesTheCurrentCellValid) {
  Holder().ChangeSize(8, 40);
  // The handler removes the very row it is asked about. The target was valid when the move began,
  // so it has to be checked again once the handler returns.
  Grid->SetOnFocusCell([&](vcl::TObject*, TKyCell*, int, int ARow, bool&) {
    if (ARow == 30) Holder().SetRowCount(2);
  });
  EXPECT_EQ(ErrorOf([&] { Grid->MoveCurrent(5, 30, true); }), "TKyGrid::Index out of range");
  EXPECT_EQ(Grid->GetRowCount(), 2);
  // The move fails, and the earlier current cell (1,1) still fits in the two rows that are left.
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(1, 1));
  EXPECT_EQ(Grid->GetCurrentRect(), (TKyGridRect{1, 1, 1, 1}));
}

TEST_F(FocusTest, WritersAndClicks) {
  Grid->SetCol(3);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(3, 1));
  Grid->SetRow(4);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(3, 4));
  // SetCol and SetRow each count one click. FocusCell adds the third below, while MoveColRow adds
  // none.
  EXPECT_EQ(Clicks, 2);
  Grid->SetRow(4);
  EXPECT_EQ(Clicks, 2) << "an unchanged value does nothing";
  Grid->MoveColRow(2, 2, true, true);
  EXPECT_EQ(Clicks, 2) << "MoveColRow does not click";
  // A fixed cell may become current.
  Grid->FocusCell(0, 2, true);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(0, 2));
  EXPECT_EQ(Grid->GetLeftCol(), 1) << "a fixed cell never becomes the top-left";
  EXPECT_EQ(Clicks, 3);
}

// 1000 rows and 30 columns: only part of the grid is shown.
class ClampTest : public FocusTest {
protected:
  // The base constructor has already shown the small grid, so the new size leaves areas to paint,
  // and these are settled here.
  ClampTest() {
    Holder().SetRowCount(1000);
    Holder().SetColCount(30);
    Settle();
  }
  // The limit depends on the size of the window, so it is computed for the last cell, 30 - 1 and
  // 1000 - 1, rather than written as a number.
  TKyGridCoord MaxTopLeft() {
    return Grid->CalcMaxTopLeft(GridCoord(29, 999), Grid->CalcDrawInfo());
  }
};

TEST_F(ClampTest, ClampInViewBothWays) {
  Grid->FocusCell(20, 500, true);
  const TKyGridDrawInfo D = Grid->CalcDrawInfo();
  EXPECT_EQ(D.Horz.LastFullVisibleCell, 20) << "the cell becomes the last shown one";
  EXPECT_EQ(D.Vert.LastFullVisibleCell, 500);
  // Scrolling goes no further than needed: a cell past the view ends up last in it, and one before
  // the view ends up first.
  Grid->FocusCell(3, 2, true);
  EXPECT_EQ(Grid->GetTopLeft(), GridCoord(3, 2)) << "and the first when left of the view";
  // Without Show nothing scrolls.
  Grid->MoveCurrent(25, 900, false);
  EXPECT_EQ(Grid->GetTopLeft(), GridCoord(3, 2));
}

// A fixed cell is always shown: focusing one scrolls only its other axis.
TEST_F(ClampTest, AFixedCellLeavesItsAxisAlone) {
  struct Case {
    int Col, Row;
    TKyGridCoord TopLeft;
  };
  const Case Cases[] = {{0, 12, GridCoord(10, 12)}, // row already shown
                        {0, 2, GridCoord(10, 2)},   // row above the view
                        {3, 0, GridCoord(3, 12)}};  // a column heading
  for (const Case& C : Cases) {
    // Each case starts from the same view. Focusing (0,2), for instance, keeps the left column at
    // 10 and moves the top row up to 2.
    Grid->MoveTopLeft(10, 12);
    Grid->FocusCell(C.Col, C.Row, true);
    EXPECT_EQ(Grid->GetTopLeft(), C.TopLeft) << C.Col << "," << C.Row;
  }
}

TEST_F(ClampTest, TopLeftWritersAreLimited) {
  struct Case {
    int Left, Top;
    TKyGridCoord Expected;
  };
  const TKyGridCoord Max = MaxTopLeft();
  // Each axis is limited by itself. The lower limit is 1, just past the fixed column and row, and
  // the upper limit is Max; in the last case only the column is cut back.
  const Case Cases[] = {{5, 7, GridCoord(5, 7)},
                        {5000, 5000, Max},
                        {-3, 0, GridCoord(1, 1)},
                        {Max.X + 1, 2, GridCoord(Max.X, 2)}};
  for (const Case& C : Cases) {
    Grid->MoveTopLeft(C.Left, C.Top);
    EXPECT_EQ(Grid->GetTopLeft(), C.Expected) << C.Left << "," << C.Top;
  }
  Grid->SetTopRow(2000);
  EXPECT_EQ(Grid->GetTopRow(), Max.Y);
  Grid->SetLeftCol(0);
  EXPECT_EQ(Grid->GetLeftCol(), 1);
}

TEST(FocusMoveAdjust, CorrectsTheIndexAfterAMove) {
  struct Case {
    int Cur, From, To, Expected;
  };
  // An index equal to From follows the move to To. Those between shift by one towards the gap:
  // after 2 to 6, index 4 becomes 3 and 6 becomes 5; after 6 to 2, index 4 becomes 5. Indices
  // outside the range, such as 7 or 1, stay.
  const Case Cases[] = {{4, 2, 6, 3}, {4, 6, 2, 5}, {2, 2, 6, 6}, {7, 2, 6, 7},
                        {6, 2, 6, 5}, {2, 6, 2, 3}, {1, 6, 2, 1}, {3, 3, 3, 3}};
  KyGrids::TKyGrid Grid(nullptr);
  for (const Case& C : Cases) {
    // MoveAdjust changes its argument in place, so it works on a copy of the case's value.
    int Index = C.Cur;
    Grid.MoveAdjust(Index, C.From, C.To);
    EXPECT_EQ(Index, C.Expected) << C.Cur << " after " << C.From << "->" << C.To;
  }
}

} // namespace

// After every projection the current rectangle is the current cell's block
// as it now stands, also when nothing moves the focus afterwards.
class CurrentBlockTest : public FocusTest {
protected:
  // Rows 1 .. 4 get sort keys; the vertical union over (1,2)-(1,3) is current.
  CurrentBlockTest() {
    for (int R = 0; R < 5; ++R)
      Holder().GetRows(R)->Data = reinterpret_cast<void*>(intptr_t(Keys[R]));
    Unions().Add(GridCoord(1, 2), GridCoord(1, 2), GridCoord(1, 3), false);
    Grid->MoveCurrent(1, 2, true);
    Settle();
  }
  static int32_t ByKey(void* A, void* B) {
    auto Key = [](void* V) {
      return reinterpret_cast<intptr_t>(static_cast<TKyCellsVector*>(V)->Data);
    };
    return int32_t(Key(A) - Key(B));
  }
  static constexpr int Keys[5] = {0, 1, 2, 4, 3};
};

TEST_F(CurrentBlockTest, ASortThatDissolvesTheCurrentBlockNarrowsTheRectangle) {
  ASSERT_EQ(Grid->GetCurrentRect(), (TKyGridRect{1, 2, 1, 3}));
  // Holder rows 2 and 3 end up at grid rows 2 and 4: the block is gone.
  Holder().Sort(ByKey, true);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(1, 2));
  EXPECT_EQ(Grid->GetCurrentRect(), (TKyGridRect{1, 2, 1, 2}));
  Settle();
  Desktop.InjectKey(win32::VK_DOWN, true);
  Desktop.InjectKey(win32::VK_DOWN, false);
  Settle();
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(1, 3)) << "Down goes to the next row";
}

TEST_F(CurrentBlockTest, ARefusedRefocusAfterAHideStillNarrowsTheRectangle) {
  Unions().Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(2, 1), true);
  Grid->MoveCurrent(1, 1, true);
  ASSERT_EQ(Grid->GetCurrentRect(), (TKyGridRect{1, 1, 2, 1}));
  Allow = false;
  Holder().GetCols(2)->SetVisible(false);
  EXPECT_EQ(Grid->GetCurrentRect(), (TKyGridRect{1, 1, 1, 1}));
  Allow = true;
  Settle();
  Desktop.InjectKey(win32::VK_RIGHT, true);
  Desktop.InjectKey(win32::VK_RIGHT, false);
  Settle();
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 1)) << "Right goes to the next column";
}

TEST_F(FocusTest, DeletingAColumnLeftOfTheCurrentBlockLeavesNoOldHighlight) {
  Holder().ChangeSize(14, 5);
  Grid->SetOptions(Grid->GetOptions() + kygoShowCurCol);
  Unions().Add(GridCoord(12, 2), GridCoord(12, 2), GridCoord(13, 3), true);
  Grid->MoveCurrent(12, 2, true);
  Settle();
  ASSERT_GT(Grid->GetTopLeft().X, 3);
  Holder().DeleteCol(3);
  Settle();
  EXPECT_EQ(KyTest::GridStalePixels(Desktop, *Grid), "");
}

// A handler that stops the grid's follow-up of a sizing that took the last
// scrollable row still leaves no current rectangle behind.
TEST_F(FocusTest, AHandlerStoppingTheFollowUpOfAnEmptyingSizingLeavesNoRectangle) {
  Holder().ChangeSize(5, 30);
  Grid->MoveTopLeft(1, 10);
  Grid->MoveCurrent(2, 12, false);
  Settle();
  ASSERT_EQ(Grid->GetTopLeft(), GridCoord(1, 10));
  struct TStop {};
  Grid->SetOnTopLeftChanged([](vcl::TObject*) { throw TStop{}; });
  EXPECT_THROW(Holder().ChangeSize(5, 0), TStop);
  Grid->SetOnTopLeftChanged(nullptr);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(-1, -1));
  EXPECT_EQ(KyTest::CurrentViolations(*Grid), "");
}
