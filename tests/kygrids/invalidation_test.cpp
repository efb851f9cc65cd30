// Invalidation in grid terms and the repaint around a change of counts:
// what waits in the grid window's update region afterwards.

#include <gtest/gtest.h>

#include "form_grid_fixture.h"
#include "grid_fixture.h"

using namespace KyGrids;
using vcl::Rect;

namespace {

constexpr int KColStep = 65, KRowStep = 25;

// The default 5 x 5 grid in a window larger than it.
class InvalidationTest : public KyTest::FormGridTest {
protected:
  InvalidationTest() { Show(400, 300); }
};

TEST_F(InvalidationTest, AddingARowRepaintsFromTheLastWhollyShownRowDown) {
  // The re-focusing repaints the current cell, out of the way here.
  Grid->MoveCurrent(4, 4, true);
  Settle();
  Holder().SetRowCount(6);
  // Rows 0..3 keep their pixels left of the last column; row 4 on is repainted.
  EXPECT_TRUE(NonePendingIn(Rect(0, 0, 4 * KColStep, 4 * KRowStep)));
  EXPECT_TRUE(AllPendingIn(Rect(0, 4 * KRowStep, 400, 300)));
  EXPECT_TRUE(AllPendingIn(Rect(4 * KColStep, 0, 400, 300)));
}

TEST_F(InvalidationTest, CellsAddedBeyondTheWindowRepaintNothingShown) {
  // A 400 x 300 client shows rows 0..11 whole and columns 0..5 whole, column
  // 6 in part; the current cell (1, 1) stays where it was, shown, so the
  // re-focusing leaves its pixels alone. The
  // axis that did not change still repaints from its last whole cell when
  // all its cells fit (row 4, x = 4 * 65).
  struct TCase {
    const char* Name;
    bool Rows;
    int From, To;
    vcl::TRect Clean, Pending;
  };
  const TCase Cases[] = {
      {"row far below", true, 20, 21, Rect(0, 50, 260, 300), {}},
      {"row after the hidden row 12", true, 13, 14, Rect(0, 50, 260, 300), {}},
      {"row removed below", true, 14, 13, Rect(0, 50, 260, 275), Rect(0, 275, 400, 300)},
      {"column after the partly shown one", false, 7, 8, Rect(130, 0, 400, 100), {}},
      {"column removed right", false, 8, 7, Rect(130, 0, 325, 100), Rect(325, 0, 400, 300)},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Holder().ChangeSize(C.Rows ? 5 : C.From, C.Rows ? C.From : 5);
    SetClientSize(400, 300);
    Grid->MoveCurrent(1, 1, true);
    Settle();
    if (C.Rows)
      Holder().SetRowCount(C.To);
    else
      Holder().SetColCount(C.To);
    EXPECT_TRUE(NonePendingIn(C.Clean));
    if (!vcl::IsRectEmpty(C.Pending)) {
      EXPECT_TRUE(AllPendingIn(C.Pending));
    }
    EXPECT_FALSE(CellPending(1, 1));
  }
}

TEST_F(InvalidationTest, AStructureChangeRepaintsEverythingAndIsCleared) {
  // Hiding the last column moves no other column, yet every cell is repainted.
  Holder().GetCols(4)->SetVisible(false);
  EXPECT_TRUE(AllPending());
  EXPECT_FALSE(Grid->GetStructureChanged());
}

TEST_F(InvalidationTest, ShrinkingBelowTheTopRowRepaintsEverything) {
  Holder().SetRowCount(1000);
  Grid->MoveCurrent(1, 550, true);
  Grid->SetTopRow(500);
  Settle();
  Holder().SetRowCount(300);
  EXPECT_TRUE(AllPending());
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(1, 299));
  // 11 rows of 25 fit below the fixed one in the 300 pixels.
  EXPECT_EQ(Grid->GetTopRow(), 289);
}

TEST_F(InvalidationTest, DroppingTheCurrentRowRefocusesTheNewLastRow) {
  std::vector<TKyGridCoord> Asked;
  Grid->MoveCurrent(2, 4, true);
  Grid->SetOnFocusCell(
      [&](vcl::TObject*, TKyCell*, int C, int R, bool&) { Asked.push_back(GridCoord(C, R)); });
  Grid->SetDoubleBuffered(false);
  Holder().SetRowCount(3);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 2));
  EXPECT_EQ(Asked, (std::vector<TKyGridCoord>{GridCoord(2, 2)}));
  EXPECT_FALSE(Grid->GetDoubleBuffered());
}

TEST_F(InvalidationTest, CellOfABlockInvalidatesTheShownPartOfTheBlock) {
  Holder().SetRowCount(1000);
  Unions().Add(GridCoord(2, 2), GridCoord(2, 2), GridCoord(3, 6), true);
  Unions().Add(GridCoord(2, 8), GridCoord(2, 8), GridCoord(2, 9), true);
  Grid->SetTopRow(4);
  Settle();
  Grid->InvalidateCell(2, 5);
  vcl::TRect Expected;
  Grid->GridRectToScreenRect(TKyGridRect{2, 4, 3, 6}, Expected, true);
  EXPECT_EQ(UpdateRects(), (std::vector<vcl::TRect>{Expected}));
  Settle();
  Grid->SetTopRow(12);
  Settle();
  Grid->InvalidateCell(2, 9); // wholly scrolled away
  EXPECT_TRUE(NothingPending());
  EXPECT_THROW(Grid->InvalidateCell(5, 1), EKyInvalidGridOperation);
}

TEST_F(InvalidationTest, ColumnAndRowIncludeWholeBlocks) {
  Grid->InvalidateCol(2);
  vcl::TRect Column;
  Grid->GridRectToScreenRect(TKyGridRect{2, 0, 2, 4}, Column, true);
  EXPECT_EQ(UpdateRects(), (std::vector<vcl::TRect>{Column}));
  Settle();
  Unions().Add(GridCoord(1, 3), GridCoord(1, 3), GridCoord(2, 4), true);
  Settle();
  Grid->InvalidateRow(4);
  EXPECT_TRUE(CellPending(1, 3)) << "the block crossing the row";
  EXPECT_TRUE(CellPending(4, 4));
  EXPECT_TRUE(CellClean(3, 3));
  Settle();
  Grid->InvalidateCol(1);
  EXPECT_TRUE(CellPending(2, 4));
  EXPECT_TRUE(CellPending(1, 0));
  EXPECT_TRUE(CellClean(3, 4));
}

TEST_F(InvalidationTest, UnionsRepaintWhatTheyChange) {
  Grid->SetOptions(Grid->GetOptions() + kygoShowCurRow);
  Grid->MoveCurrent(2, 2, true);
  Settle();
  // A new block over the current cell: the block's rows over every column.
  Unions().Add(GridCoord(2, 2), GridCoord(2, 2), GridCoord(3, 3), true);
  EXPECT_EQ(Grid->GetCurrentRect(), (TKyGridRect{2, 2, 3, 3}));
  EXPECT_TRUE(CellPending(0, 3) && CellPending(4, 3) && CellPending(4, 2));
  EXPECT_TRUE(CellClean(4, 4));
  Settle();

  // Disabled with the current-column band: the block's former columns.
  Grid->SetOptions(Grid->GetOptions() - kygoShowCurRow + kygoShowCurCol);
  Settle();
  Unions().GetUnions(0)->SetEnabled(false);
  EXPECT_EQ(Grid->GetCurrentRect(), (TKyGridRect{2, 2, 2, 2}));
  EXPECT_TRUE(CellPending(3, 0) && CellPending(3, 4) && CellPending(2, 4));
  EXPECT_TRUE(CellClean(4, 4));
  Settle();

  // Away from the current cell only the block is repainted.
  Unions().Add(GridCoord(3, 4), GridCoord(3, 4), GridCoord(4, 4), true);
  EXPECT_TRUE(CellPending(3, 4) && CellPending(4, 4));
  EXPECT_TRUE(CellClean(4, 3));
  Settle();
  Unions().Delete(Unions().GetUnionsCount() - 1);
  EXPECT_TRUE(CellPending(3, 4) && CellPending(4, 4));
}

TEST_F(InvalidationTest, NotificationsFireTheirEvents) {
  int ColumnSized = 0, RowSized = 0, TopLeft = 0;
  Grid->SetOnColumnSized([&](vcl::TObject*) { ++ColumnSized; });
  Grid->SetOnRowSized([&](vcl::TObject*) { ++RowSized; });
  Grid->SetOnTopLeftChanged([&](vcl::TObject*) { ++TopLeft; });
  Grid->GetCols(1)->SetSize(2000);
  Grid->ColWidthsChanged();
  EXPECT_EQ(ColumnSized, 1);
  EXPECT_EQ(Bar(win32::SB_HORZ).Max, 127) << "the scroll range follows the widths";
  Grid->RowHeightsChanged();
  EXPECT_EQ(RowSized, 1);
  Grid->ResizeCol(1, 64, 2000);
  EXPECT_TRUE(AllPending());
  Scroll(win32::SB_HORZ, win32::SB_LINEDOWN);
  EXPECT_EQ(TopLeft, 1);
}

class Designer : public vcl::IDesignerHook {
public:
  void Modified() override { ++Count; }
  int Count = 0;
};

TEST_F(InvalidationTest, DesignerHearsOfChangesOnlyAtDesignTime) {
  Designer D;
  Form->SetDesigner(&D);
  Grid->UpdateDesigner();
  EXPECT_EQ(D.Count, 0);
  Grid->SetDesigning(true);
  Grid->UpdateDesigner();
  EXPECT_EQ(D.Count, 1);
  Grid->SetDesigning(false);
  Form->SetDesigner(nullptr);
}

} // namespace

TEST_F(InvalidationTest, RightToLeftANewColumnIsRepaintedOnItsMirroredSide) {
  Grid->SetBiDiMode(vcl::bdRightToLeft);
  Settle();
  const int W = Grid->GetClientWidth();
  Holder().SetColCount(6);
  // Column 5 (unmirrored 325..389) appears left of column 4; the fixed
  // column at the right edge keeps its pixels above the repainted last row.
  EXPECT_TRUE(AllPendingIn(Rect(W - 5 * KColStep - 64, 0, W - 5 * KColStep, 5 * KRowStep)));
  EXPECT_TRUE(NonePendingIn(Rect(W - 64, 0, W, 4 * KRowStep)));
}

TEST_F(InvalidationTest, AShrinkingThatCutsABlockRepaintsTheBlocksOldArea) {
  Grid->MoveCurrent(1, 4, true);
  Unions().Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(4, 2), true);
  Settle();
  Holder().SetColCount(3);
  // Text centred over columns 1..4 reached into column 1, before the first
  // column whose position changed.
  EXPECT_TRUE(AllPendingIn(Rect(KColStep, KRowStep, 3 * KColStep, 3 * KRowStep)));
  EXPECT_TRUE(CellClean(1, 3));
}
