// Scrolling through the window's scroll bars: ranges and scaled positions,
// every request code, the pixel mode of a single wide column, the moving of
// the window contents and what is left to repaint.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>

#include "form_grid_fixture.h"
#include "grid_fixture.h"

using namespace KyGrids;
using namespace win32;
using KyTest::TBar;
using vcl::Rect;

namespace {

// 1000 rows of 24 pixels and a line, one fixed row, a window showing the
// fixed row and 20 rows: the greatest top row is 980.
class ScrollTest : public KyTest::FormGridTest {
protected:
  static constexpr int KRowStep = 25;
  static constexpr int KMaxTop = 980;
  ScrollTest() {
    Grid->GetHolder()->SetRowCount(1000);
    Show(400, 21 * KRowStep);
  }
};

TEST_F(ScrollTest, RangeIsScaledTo127AndThumbReachesTheGreatestTopRow) {
  EXPECT_EQ(Bar(SB_VERT), (TBar{0, 127, 0}));
  // Every column fits: the horizontal bar is hidden.
  EXPECT_EQ(Bar(SB_HORZ), (TBar{0, 0, 0}));
  Grid->SetTopRow(500);
  EXPECT_EQ(Bar(SB_VERT).Pos, 65); // 499 of 979 steps
  Scroll(SB_VERT, SB_THUMBTRACK, 127);
  Scroll(SB_VERT, SB_THUMBPOSITION, 127);
  EXPECT_EQ(Grid->GetTopRow(), KMaxTop);
  EXPECT_EQ(Bar(SB_VERT).Pos, 127);
}

// The message carries the position in 16 signed bits: below 0 is the start.
TEST_F(ScrollTest, ThumbPositionsBelowTheStartGoToTheFirstRow) {
  struct Case {
    int Code, Pos;
  };
  const Case Cases[] = {{SB_THUMBPOSITION, -1},
                        {SB_THUMBPOSITION, -32768},
                        {SB_THUMBPOSITION, 0},
                        {SB_THUMBTRACK, -1}};
  Grid->SetOptions(Grid->GetOptions() + kygoThumbTracking);
  for (const Case& C : Cases) {
    Grid->SetTopRow(500);
    Scroll(SB_VERT, C.Code, C.Pos);
    EXPECT_EQ(Grid->GetTopRow(), 1) << C.Code << " " << C.Pos;
    EXPECT_EQ(Bar(SB_VERT).Pos, 0) << C.Code << " " << C.Pos;
  }
}

// The bars count from the fixed part: a new fixed count moves the top-left
// cell, and the bars follow at once.
TEST_F(ScrollTest, AFixedCountThatMovesTheTopLeftMovesTheBars) {
  Grid->GetHolder()->SetColCount(30);
  Grid->UpdateScrollRange();
  Grid->SetLeftCol(10);
  ASSERT_GT(Bar(SB_HORZ).Pos, 0);
  Grid->SetTopRow(500);
  ASSERT_GT(Bar(SB_VERT).Pos, 0);
  Grid->GetHolder()->SetFixedCols(3);
  EXPECT_EQ(Grid->GetTopLeft(), GridCoord(3, 1));
  EXPECT_EQ(Bar(SB_HORZ), (TBar{0, 127, 0}));
  EXPECT_EQ(Bar(SB_VERT).Pos, 0);
  Grid->SetLeftCol(20);
  Grid->GetHolder()->SetFixedCols(22);
  EXPECT_EQ(Grid->GetTopLeft().X, 22);
  EXPECT_EQ(Bar(SB_HORZ).Pos, 0);
  Grid->GetHolder()->SetFixedRows(2);
  EXPECT_EQ(Bar(SB_VERT).Pos, 0);
}

TEST_F(ScrollTest, ThumbTrackingFollowsTheThumbOnlyWhenAsked) {
  Scroll(SB_VERT, SB_THUMBTRACK, 64);
  EXPECT_EQ(Grid->GetTopRow(), 1) << "without tracking only the release scrolls";
  Scroll(SB_VERT, SB_THUMBPOSITION, 64);
  EXPECT_EQ(Grid->GetTopRow(), 494); // 1 + 64 of 127 of the 979 steps

  Grid->SetOptions(Grid->GetOptions() + kygoThumbTracking);
  Scroll(SB_VERT, SB_THUMBTRACK, 10);
  EXPECT_EQ(Grid->GetTopRow(), 78);
}

TEST_F(ScrollTest, RequestCodesMoveTheTopRow) {
  struct Case {
    int StartTop, Code, Expected;
  };
  const Case Cases[] = {
      {1, SB_LINEDOWN, 2},
      {5, SB_LINEUP, 4},
      {1, SB_LINEUP, 1},
      {1, SB_PAGEDOWN, 20},
      {100, SB_PAGEUP, 81},
      {10, SB_PAGEUP, 1},
      {KMaxTop, SB_LINEDOWN, KMaxTop},
      {500, SB_TOP, 1},
      {5, SB_BOTTOM, KMaxTop},
      {7, SB_ENDSCROLL, 7},
  };
  for (const Case& C : Cases) {
    Grid->SetTopRow(C.StartTop);
    Scroll(SB_VERT, C.Code);
    EXPECT_EQ(Grid->GetTopRow(), C.Expected) << "from " << C.StartTop << " code " << C.Code;
  }
}

TEST_F(ScrollTest, PageDownMovesByOneWhenOnlyTheTopRowIsShownWhole) {
  Grid->GetRows(5)->SetSize(2000);
  Grid->SetTopRow(5);
  Scroll(SB_VERT, SB_PAGEDOWN);
  EXPECT_EQ(Grid->GetTopRow(), 6);
}

TEST_F(ScrollTest, LineScrollSkipsZeroWidthColumns) {
  Holder().SetColCount(30);
  for (int Col : {2, 3})
    Grid->GetCols(Col)->SetSize(0);
  Scroll(SB_HORZ, SB_LINERIGHT);
  EXPECT_EQ(Grid->GetLeftCol(), 4);
  Scroll(SB_HORZ, SB_LINELEFT);
  EXPECT_EQ(Grid->GetLeftCol(), 1);
}

TEST_F(ScrollTest, LineScrollSkipsZeroExtents) {
  for (int Row : {2, 3, 4})
    Grid->GetRows(Row)->SetSize(0);
  Scroll(SB_VERT, SB_LINEDOWN);
  EXPECT_EQ(Grid->GetTopRow(), 5);
  Scroll(SB_VERT, SB_LINEUP);
  EXPECT_EQ(Grid->GetTopRow(), 1);
  // Zero rows before the end: the step stops at the greatest top row.
  for (int Row = 981; Row < 1000; ++Row)
    Grid->GetRows(Row)->SetSize(0);
  Grid->UpdateScrollRange();
  // Rows 961 to 980 fill the 500 pixels; the empty ones after take none.
  Grid->SetTopRow(960);
  Scroll(SB_VERT, SB_LINEDOWN);
  EXPECT_EQ(Grid->GetTopRow(), 961);
  Scroll(SB_VERT, SB_LINEDOWN);
  EXPECT_EQ(Grid->GetTopRow(), 961);
}

TEST_F(ScrollTest, OneRowScrollMovesThePixelsAndLeavesOneStrip) {
  Pixel(30, 3 * KRowStep + 5) = 0x123456;
  Pixel(30, 5) = 0x654321; // a heading: never scrolled vertically
  Scroll(SB_VERT, SB_LINEDOWN);
  EXPECT_EQ(Pixel(30, 2 * KRowStep + 5), 0x123456u);
  EXPECT_EQ(Pixel(30, 5), 0x654321u);
  const int W = Grid->GetClientWidth(), H = Grid->GetClientHeight();
  EXPECT_EQ(UpdateRects(), (std::vector<vcl::TRect>{Rect(0, H - KRowStep, W, H)}));
}

TEST_F(ScrollTest, ScrollFartherThanTheWindowRepaintsEverything) {
  Pixel(30, 3 * KRowStep + 5) = 0x123456;
  Scroll(SB_VERT, SB_THUMBPOSITION, 64);
  EXPECT_TRUE(AllPending());
}

// Moves beyond the int range, in either direction, uncover the whole moved part.
TEST_F(ScrollTest, WildMovesOfTheContentsUncoverWhatTheyMove) {
  struct Case {
    int DX, DY;
    bool RightToLeft;
  };
  const Case Cases[] = {
      {INT_MAX, INT_MIN, false}, {INT_MIN, 0, true}, {0, INT_MAX, false}, {INT_MIN, INT_MIN, true}};
  for (const Case& C : Cases) {
    Grid->SetBiDiMode(C.RightToLeft ? vcl::bdRightToLeft : vcl::bdLeftToRight);
    Settle();
    Grid->ScrollData(C.DX, C.DY);
    const int W = Grid->GetClientWidth(), H = Grid->GetClientHeight();
    const int Top = C.DX != 0 ? 0 : KRowStep;
    EXPECT_TRUE(AllPendingIn(Rect(65, Top, W - 65, H))) << C.DX << "," << C.DY;
    EXPECT_TRUE(C.DY == 0 || AllPendingIn(Rect(0, KRowStep, W, H))) << C.DX << "," << C.DY;
  }
}

TEST_F(ScrollTest, UnionBlockCutByTheNewTopRowIsRepaintedWhole) {
  Grid->GetHolder()->GetCellsUnions()->Add(GridCoord(2, 2), GridCoord(2, 2), GridCoord(2, 4), true);
  Settle();
  Scroll(SB_VERT, SB_LINEDOWN);
  // The block now starts at the top row: its whole shown part waits.
  EXPECT_TRUE(AllPendingIn(Grid->CellRect(2, 2)));
  EXPECT_TRUE(NonePendingIn(Grid->CellRect(3, 3)));
}

TEST_F(ScrollTest, EnlargedWindowPullsTheTopLeftBack) {
  Grid->GetHolder()->SetColCount(30);
  Scroll(SB_VERT, SB_BOTTOM);
  Scroll(SB_HORZ, SB_BOTTOM);
  // The horizontal bar takes 16 of the 525 pixels: 19 rows fit below the
  // fixed one, and 5 columns of 65 after the fixed one in the 400.
  ASSERT_EQ(Grid->GetTopLeft(), GridCoord(25, 981));
  Settle();
  SetClientSize(700, 21 * KRowStep + 200);
  const TKyGridDrawInfo D = Grid->CalcDrawInfo();
  // 700 - 65 leaves 9 whole columns, 725 - 25 leaves 28 rows.
  EXPECT_EQ(Grid->GetTopLeft(), GridCoord(21, 972));
  EXPECT_EQ(D.Vert.LastFullVisibleCell, 999);
  EXPECT_EQ(D.Horz.LastFullVisibleCell, 29);
  EXPECT_EQ(Bar(SB_VERT).Pos, 127);
}

TEST_F(ScrollTest, RowsRemovedWithoutBarsPullTheTopRowBack) {
  Grid->SetScrollBars(ssNone);
  struct Case {
    const char* Edit;
    std::function<void()> Shrink;
    int Rows;
  };
  const Case Cases[] = {
      {"row count", [&] { Holder().SetRowCount(500); }, 500},
      {"range",
       [&] {
         TKyVectorList Rows;
         for (int R = 300; R < 500; ++R)
           Rows.Add(Holder().GetRows(R));
         Holder().DeleteRowsRange(&Rows);
       },
       300},
      {"row", [&] { Holder().DeleteRow(299); }, 299},
  };
  for (const Case& C : Cases) {
    Grid->SetTopRow(Grid->GetRowCount() - 20);
    Grid->SetRow(Grid->GetRowCount() - 1);
    C.Shrink();
    ASSERT_EQ(Grid->GetRowCount(), C.Rows) << C.Edit;
    // The last row at the bottom, as the scroll range would have it.
    EXPECT_EQ(Grid->GetTopRow(), C.Rows - 20) << C.Edit;
    EXPECT_EQ(Grid->CalcDrawInfo().Vert.LastFullVisibleCell, C.Rows - 1) << C.Edit;
  }
}

TEST_F(ScrollTest, EnlargedWindowWithoutBarsPullsTheTopRowBack) {
  Grid->SetScrollBars(ssNone);
  Grid->SetTopRow(KMaxTop);
  Settle();
  SetClientSize(400, 31 * KRowStep);
  // Thirty rows below the fixed one now: the last is at the bottom.
  EXPECT_EQ(Grid->GetTopRow(), 970);
  EXPECT_EQ(Grid->CalcDrawInfo().Vert.LastFullVisibleCell, 999);
}

TEST_F(ScrollTest, ClickOnTheBarsDownArrowScrollsOneRow) {
  vcl::TRect W;
  GetWindowRect(Handle(), &W);
  // The down arrow is the last 16 pixels of the bar at the right edge.
  const vcl::TPoint Arrow{W.Right - 8, W.Bottom - 8};
  Desktop.InjectMouseMove(Arrow);
  Desktop.InjectMouseButton(0, true, Arrow);
  Desktop.ProcessMessages();
  Desktop.InjectMouseButton(0, false, Arrow);
  Desktop.ProcessMessages();
  EXPECT_EQ(Grid->GetTopRow(), 2);
  EXPECT_EQ(Bar(SB_VERT).Pos, 0); // 1 of 979 steps
  EXPECT_TRUE(Grid->Focused()) << "a click on a bar focuses the grid";
}

// 100,000 rows: the greatest top row, 99,980, is past the 16 bits a scroll
// message carries.
TEST_F(ScrollTest, FullScrollRangeGivesEveryTopRowItsOwnThumbPosition) {
  Grid->GetHolder()->SetRowCount(100000);
  Grid->SetOptions(Grid->GetOptions() + kygoThumbTracking);
  EXPECT_EQ(Bar(SB_VERT), (TBar{0, 127, 0})) << "off by default";
  Grid->SetFullScrollRange(true);
  EXPECT_EQ(Bar(SB_VERT), (TBar{0, 99979, 0}));
  Grid->SetTopRow(70001);
  EXPECT_EQ(Bar(SB_VERT).Pos, 70000);
  Grid->SetTopRow(1);
  vcl::TRect W;
  GetWindowRect(Handle(), &W);
  // The thumb is dragged from just below the up arrow to 85% down the bar,
  // then past its far end.
  const vcl::TPoint Thumb{W.Right - 8, W.Top + 16 + 8},
      Along{W.Right - 8, W.Top + W.Height() * 85 / 100}, End{W.Right - 8, W.Bottom + 40};
  Desktop.InjectMouseMove(Thumb);
  Desktop.InjectMouseButton(0, true, Thumb);
  Desktop.ProcessMessages();
  Desktop.InjectMouseMove(Along);
  Desktop.ProcessMessages();
  EXPECT_GT(Bar(SB_VERT).Pos, 65535) << "a thumb position past 16 bits";
  EXPECT_LT(Bar(SB_VERT).Pos, 99979);
  EXPECT_EQ(Grid->GetTopRow(), 1 + Bar(SB_VERT).Pos) << "while tracking";
  Desktop.InjectMouseMove(End);
  Desktop.ProcessMessages();
  EXPECT_EQ(Grid->GetTopRow(), 99980) << "while tracking";
  Desktop.InjectMouseButton(0, false, End);
  Desktop.ProcessMessages();
  EXPECT_EQ(Grid->GetTopRow(), 99980);
  EXPECT_EQ(Bar(SB_VERT).Pos, 99979);
  Grid->SetFullScrollRange(false);
  EXPECT_EQ(Bar(SB_VERT), (TBar{0, 127, 127}));
}

// 20 columns of 64 pixels and a line in 400 pixels, one of them fixed: the
// greatest left column is 15 and, one position per column, the range 14.
// Whatever changes the columns, a row edit after it sets the horizontal bar
// from the columns as they are now.
TEST_F(ScrollTest, RowEditsSetTheHorizontalBarFromTheColumnsAsTheyAreNow) {
  struct Case {
    const char* Name;
    std::function<void(TKyCustomGrid&)> Change;
    int Range;
  };
  auto Holder = [](TKyCustomGrid& G) { return G.GetHolder(); };
  const Case Cases[] = {
      {"nothing", [](TKyCustomGrid&) {}, 14},
      // 130 + 65 * 3 fit in the 336 pixels beside the fixed column.
      {"the vector's own extent", [&](TKyCustomGrid& G) { Holder(G)->GetCols(19)->SetSize(129); },
       15},
      {"the holder's extent", [&](TKyCustomGrid& G) { Holder(G)->SetColWidths(19, 129); }, 15},
      {"a hidden column", [&](TKyCustomGrid& G) { Holder(G)->GetCols(19)->SetVisible(false); }, 13},
      {"a deleted column", [&](TKyCustomGrid& G) { Holder(G)->DeleteCol(19); }, 13},
      {"an inserted column", [&](TKyCustomGrid& G) { Holder(G)->InsertCol(1, true); }, 15},
      // Lines of 10: steps of 74 from 410, four columns beside the fixed one.
      {"the line width", [](TKyCustomGrid& G) { G.SetGridLineWidth(10); }, 15},
      // Steps of 101: two columns beside the fixed one; left column 18.
      {"the default width", [](TKyCustomGrid& G) { G.SetDefaultColWidth(100); }, 17},
      // Two fixed columns leave four scrollable ones: left column 16.
      {"the fixed columns", [&](TKyCustomGrid& G) { Holder(G)->SetFixedCols(2); }, 14},
      {"a wide column moved last",
       [&](TKyCustomGrid& G) {
         Holder(G)->SetColWidths(5, 129);
         G.MoveColumn(5, 19);
       },
       15},
  };
  Grid->GetHolder()->SetColCount(20);
  Grid->SetFullScrollRange(true);
  ASSERT_EQ(Bar(SB_HORZ).Max, 14);
  for (const Case& C : Cases) {
    // Fresh columns for each case.
    Grid->GetHolder()->SetFixedCols(1);
    Grid->GetHolder()->SetColCount(1);
    Grid->SetGridLineWidth(1);
    Grid->SetDefaultColWidth(64);
    Grid->GetHolder()->SetColCount(20);
    C.Change(*Grid);
    Grid->GetHolder()->AddRow(true);
    EXPECT_EQ(Bar(SB_HORZ).Max, C.Range) << C.Name << ", appended";
    Grid->GetHolder()->InsertRow(2, true);
    EXPECT_EQ(Bar(SB_HORZ).Max, C.Range) << C.Name << ", inserted";
    Grid->GetHolder()->DeleteRow(2);
    Grid->GetHolder()->DeleteRow(Grid->GetHolder()->GetRowCount() - 1);
  }
}

// Rows of random heights, zero among them, in windows of random heights:
// after each append or insertion the vertical bar is what the rows laid out
// afresh give.
TEST_F(ScrollTest, AddedRowsSetTheVerticalBarAsAFreshLayoutDoes) {
  std::mt19937 Random(7);
  auto Pick = [&](int Low, int High) { return std::uniform_int_distribution(Low, High)(Random); };
  Grid->SetFullScrollRange(true);
  for (int Round = 0; Round < 40; ++Round) {
    Grid->SetDefaultRowHeight(Pick(0, 4) == 0 ? 0 : Pick(1, 60));
    Grid->GetHolder()->SetRowCount(Pick(1, 40));
    for (int R = 0; R < Grid->GetRowCount(); ++R)
      Grid->GetHolder()->GetRows(R)->SetSize(Pick(0, 3) == 0 ? 0 : Pick(1, 80));
    SetClientSize(400, Pick(30, 400));
    Grid->UpdateScrollRange();
    for (int Step = 0; Step < 20; ++Step) {
      if (Pick(0, 1) == 0)
        Grid->GetHolder()->AddRow(true);
      else
        Grid->GetHolder()->InsertRow(Pick(0, Grid->GetRowCount() - 1), true);
      const int Added = Bar(SB_VERT).Max;
      // Any change of a row makes the next plan walk them all.
      TKyCellsVector* First = Grid->GetHolder()->GetRows(0);
      const int Height = First->GetSize();
      First->SetSize(Height + 1);
      First->SetSize(Height);
      Grid->UpdateScrollRange();
      ASSERT_EQ(Added, Bar(SB_VERT).Max) << "round " << Round << ", step " << Step;
    }
  }
}

TEST_F(ScrollTest, RightToLeftMirrorsTheHorizontalBar) {
  Grid->GetHolder()->SetColCount(30);
  Grid->SetBiDiMode(vcl::bdRightToLeft);
  Grid->UpdateScrollRange();
  EXPECT_EQ(Bar(SB_HORZ), (TBar{0, 127, 127}));
  // Left is towards the higher columns.
  Scroll(SB_HORZ, SB_LINELEFT);
  EXPECT_EQ(Grid->GetLeftCol(), 2);
  EXPECT_EQ(Bar(SB_HORZ).Pos, 122); // mirrored: 1 of 24 steps from the right
  Scroll(SB_HORZ, SB_LINERIGHT);
  EXPECT_EQ(Grid->GetLeftCol(), 1);
  Scroll(SB_HORZ, SB_THUMBPOSITION, 0);
  EXPECT_EQ(Grid->GetLeftCol(), 25);
}

// One visible column 500 pixels wide in a 200-pixel window scrolls by pixels.
class PixelScrollTest : public KyTest::FormGridTest {
protected:
  PixelScrollTest() {
    Grid->GetHolder()->SetFixedCols(0);
    Grid->GetHolder()->SetFixedRows(1);
    Grid->GetHolder()->SetColCount(1);
    Grid->GetCols(0)->SetSize(500);
    Show(200, 200);
  }
};

TEST_F(PixelScrollTest, OffsetFollowsTheRequests) {
  EXPECT_EQ(Bar(SB_HORZ), (TBar{0, 300, 0}));
  Scroll(SB_HORZ, SB_LINERIGHT);
  const int Digit = Grid->GetColOffset();
  EXPECT_GT(Digit, 0);
  EXPECT_EQ(Bar(SB_HORZ).Pos, Digit);
  Scroll(SB_HORZ, SB_PAGERIGHT);
  EXPECT_EQ(Grid->GetColOffset(), Digit + 200);
  Scroll(SB_HORZ, SB_BOTTOM);
  EXPECT_EQ(Grid->GetColOffset(), 300);
  Scroll(SB_HORZ, SB_PAGERIGHT);
  EXPECT_EQ(Grid->GetColOffset(), 300);
  Scroll(SB_HORZ, SB_THUMBPOSITION, 120);
  EXPECT_EQ(Grid->GetColOffset(), 120);
  Scroll(SB_HORZ, SB_TOP);
  EXPECT_EQ(Grid->GetColOffset(), 0);
}

// A position is the message's signed 16 bits widened with their sign.
TEST_F(PixelScrollTest, NegativeThumbPositionsGoToTheStart) {
  for (uint32_t Pos : {0x80000000u, 0xFFFF8000u, 0xFFFFFFFFu}) {
    Scroll(SB_HORZ, SB_BOTTOM);
    Grid->ModifyScrollBar(SB_HORZ, SB_THUMBPOSITION, Pos, true);
    EXPECT_EQ(Grid->GetColOffset(), 0) << Pos;
  }
}

TEST_F(PixelScrollTest, WiderWindowBringsTheColumnsEndToTheEdge) {
  Scroll(SB_HORZ, SB_BOTTOM);
  SetClientSize(300, 200);
  EXPECT_EQ(Grid->GetColOffset(), 200);
  EXPECT_EQ(Bar(SB_HORZ), (TBar{0, 200, 200}));
}

TEST_F(PixelScrollTest, NarrowColumnNeverGetsAnOffset) {
  Grid->GetCols(0)->SetSize(150);
  Grid->UpdateScrollRange();
  EXPECT_EQ(Bar(SB_HORZ), (TBar{0, 0, 0}));
  for (int Code : {SB_LINERIGHT, SB_PAGERIGHT, SB_BOTTOM}) {
    Scroll(SB_HORZ, Code);
    EXPECT_EQ(Grid->GetColOffset(), 0) << Code;
  }
}

} // namespace

namespace {

// A grid whose paint fails on request and notes the scroll-bar style it saw.
class FailingPaintGrid : public TKyGrid {
public:
  using TKyGrid::TKyGrid;
  bool Fail = false;
  TScrollStyle SeenScrollBars = ssBoth;

protected:
  void Paint() override {
    SeenScrollBars = GetScrollBars();
    if (Fail) throw std::runtime_error("paint failed");
    TKyGrid::Paint();
  }
};

class ScrollRangeFailureTest : public KyTest::FormGridTest {
protected:
  ScrollRangeFailureTest() {
    Grid = std::make_unique<FailingPaintGrid>(nullptr);
    Grid->SetParent(Form.get());
    Holder().SetRowCount(1000);
    Show(400, 525);
  }
  FailingPaintGrid& Failing() { return static_cast<FailingPaintGrid&>(*Grid); }
};

TEST_F(ScrollRangeFailureTest, BarsStyleIsHeldWhileRangesAreSetAndRestoredAfterAFailure) {
  Scroll(SB_VERT, SB_BOTTOM);
  Settle();
  // Shorter last rows lower the greatest top row: the range update pulls
  // the top row back, painting what is pending first.
  for (int Row = 981; Row < 1000; ++Row)
    Grid->GetRows(Row)->SetSize(4);
  Grid->InvalidateGrid();
  Failing().Fail = true;
  EXPECT_THROW(Grid->UpdateScrollRange(), std::runtime_error);
  EXPECT_EQ(Failing().SeenScrollBars, ssNone);
  EXPECT_EQ(Grid->GetScrollBars(), ssBoth);
  Failing().Fail = false;
  Grid->UpdateScrollRange();
  // The 19 rows of 4 and their lines take 95 of the 500 pixels: 16 rows fit.
  EXPECT_EQ(Grid->GetTopRow(), 965);
}

} // namespace

namespace {

// A grid whose owner fits its scrollable columns into the window whenever
// the window's size changes, as an application might.
class FittingGrid : public TKyGrid {
public:
  using TKyGrid::TKyGrid;
  int FitWidth = 0;

protected:
  void WndProc(vcl::TMessage& Message) override {
    TKyGrid::WndProc(Message);
    if (Message.Msg == WM_SIZE && FitWidth > 0)
      for (int C = GetFixedCols(); C < GetColCount(); ++C)
        SetColWidths(C, FitWidth);
  }
};

// 1000 rows: the vertical bar is shown. The window is 400 wide inside the
// bar and 416 without it; the fixed column and each scrollable one take 65.
class ScrollRangeOwnerTest : public KyTest::FormGridTest {
protected:
  ScrollRangeOwnerTest() {
    Grid = std::make_unique<FittingGrid>(nullptr);
    Grid->SetParent(Form.get());
    Holder().SetRowCount(1000);
    Show(400, 525);
  }
};

TEST_F(ScrollRangeOwnerTest, ColumnsNarrowedWhenTheHorizontalBarAppearsLeaveNoBar) {
  Holder().AddCol(true); // five scrollable columns: 325 of 335 pixels
  ASSERT_EQ(Bar(SB_VERT).Max, 127);
  ASSERT_EQ(Bar(SB_HORZ).Max, 0);
  static_cast<FittingGrid&>(*Grid).FitWidth = 30;
  // Six need 390 of 351 even without the vertical bar: the horizontal bar
  // appears, which resizes the window, and the owner narrows every column.
  Holder().AddCol(true);
  ASSERT_EQ(Grid->GetColWidths(Grid->GetColCount() - 1), 30);
  EXPECT_EQ(Grid->CalcMaxTopLeft(GridCoord(6, 0), Grid->CalcDrawInfo()).X, 1);
  EXPECT_EQ(Bar(SB_HORZ).Max, 0);
}

} // namespace
