// The grid's published setters: options, fixed ranges, extents, lines, the
// focus frame and the window's styles.

#include <gtest/gtest.h>

#include "form_grid_fixture.h"
#include "grid_fixture.h"

using namespace KyGrids;
using KyTest::ErrorOf;
using KyTest::FormGridTest;
using KyTest::GridTest;

namespace {

// The line options without any focus display, the state that the option setter does not accept as
// written.
const TKyGridOptions Lines{kygoFixedVertLine, kygoFixedHorzLine, kygoVertLine, kygoHorzLine};

std::string FixedError(bool Cols) {
  return std::string("TKyCellsHolder::") + (Cols ? vcl::SFixedColTooBig : vcl::SFixedRowTooBig);
}
// The holder's form of the message; the same error raised by the grid itself begins with
// "TKyGrid::".
const std::string IndexError = std::string("TKyCellsHolder::") + vcl::SIndexOutOfRange;

} // namespace

// The setter corrects what it is given. If neither focus display is left, the one that was on
// stays on. If several marking options are set, a newly added one wins over the one already there,
// and among several new ones columns win. Correcting the marking options clears the marks at run
// time but not while designing, and switching marking off keeps them.
TEST_F(GridTest, OptionsKeepOneMarkingOptionAndAFocusDisplay) {
  struct Case {
    const char* Name;
    TKyGridOptions Before, Written, Expected;
    bool Designing, MarksCleared;
  };
  const Case Cases[] = {
      {"no focus display after the cell", Lines + kygoShowFocusCell, Lines,
       Lines + kygoShowFocusCell, false, false},
      {"no focus display after the frame", Lines + kygoShowFocusFrame, Lines,
       Lines + kygoShowFocusFrame, false, false},
      {"rows to cells at run time",
       {kygoShowFocusCell, kygoRowsMarking},
       {kygoShowFocusCell, kygoRowsMarking, kygoCellsMarking},
       {kygoShowFocusCell, kygoCellsMarking},
       false,
       true},
      {"rows to cells while designing",
       {kygoShowFocusCell, kygoRowsMarking},
       {kygoShowFocusCell, kygoRowsMarking, kygoCellsMarking},
       {kygoShowFocusCell, kygoCellsMarking},
       true,
       false},
      {"columns and cells at once",
       {kygoShowFocusCell},
       {kygoShowFocusCell, kygoColsMarking, kygoCellsMarking},
       {kygoShowFocusCell, kygoColsMarking},
       false,
       true},
      {"all three at once",
       {kygoShowFocusCell},
       {kygoShowFocusCell, kygoRowsMarking, kygoColsMarking, kygoCellsMarking},
       {kygoShowFocusCell, kygoColsMarking},
       false,
       true},
      {"marking switched off",
       {kygoShowFocusCell, kygoRowsMarking},
       {kygoShowFocusCell},
       {kygoShowFocusCell},
       false,
       false},
  };
  for (const Case& C : Cases) {
    // The case before may have left design mode on, and the preparation below has to run as at run
    // time.
    Grid->SetDesigning(false);
    // Switching rows marking off again keeps the row's mark.
    Grid->SetOptions({kygoShowFocusCell, kygoRowsMarking});
    Holder().GetRows(2)->SetMarked(true);
    Grid->SetOptions(C.Before);
    ASSERT_EQ(Grid->GetOptions(), C.Before) << C.Name;
    // Checked before the step under test, since a mark lost during preparation would look like one
    // cleared by the setter.
    ASSERT_TRUE(Holder().GetRows(2)->GetMarked()) << C.Name;
    Grid->SetDesigning(C.Designing);
    Grid->SetOptions(C.Written);
    EXPECT_EQ(Grid->GetOptions(), C.Expected) << C.Name;
    EXPECT_EQ(Holder().GetRows(2)->GetMarked(), !C.MarksCleared) << C.Name;
    // The count is of the kind the options now mark.
    const bool Counted = !C.MarksCleared && C.Expected.Contains(kygoRowsMarking);
    // In the design-time case the row keeps its mark and the count is still 0, because the options
    // now mark cells.
    EXPECT_EQ(Holder().GetMarkedCount(), Counted ? 1 : 0) << C.Name;
    // Removes the row mark that some cases keep, so the next one starts without marks.
    Holder().ClearMark();
  }
}

TEST_F(GridTest, ClearMarkRemovesEveryMarkWithoutAsking) {
  Grid->SetOptions({kygoShowFocusCell, kygoColsMarking});
  Holder().GetCols(2)->SetMarked(true);
  // At design time the column keeps its mark when cells marking comes on.
  Grid->SetDesigning(true);
  Grid->SetOptions({kygoShowFocusCell, kygoCellsMarking});
  Grid->SetDesigning(false);
  for (TKyCell* Cell : {Holder().GetCells(1, 1), Holder().GetCells(3, 4)})
    Cell->SetMarked(true);
  Holder().GetMarkedCells(1);
  // Drops the events of the marking above; the empty list at the end then shows that ClearMark
  // raised none of its own.
  Rec.Take();
  Holder().ClearMark();
  EXPECT_FALSE(Holder().GetCells(1, 1)->GetOwnMarked());
  EXPECT_FALSE(Holder().GetCells(3, 4)->GetOwnMarked());
  EXPECT_FALSE(Holder().GetCols(2)->GetMarked());
  EXPECT_EQ(TKyTestAccess::MarkListCount(&Holder()), 0);
  EXPECT_EQ(Holder().GetMarkedCount(), 0);
  EXPECT_EQ(Grid->GetMarkedCount(), 0);
  EXPECT_TRUE(Rec.Take().empty());
}

TEST_F(GridTest, FixedCountsAreCheckedBeforeAnythingChanges) {
  struct Case {
    bool Cols;
    int Value;
    std::string Error;
    int Expected;
  };
  // The grid has five columns and five rows, so 4 is the largest fixed count and 5 is refused,
  // leaving at least one scrollable vector. Zero is allowed. After a refusal the count is still 1,
  // the value set at the top of the loop.
  const Case Cases[] = {
      {true, 4, "no error", 4},  {true, 5, FixedError(true), 1},   {true, -1, IndexError, 1},
      {false, 0, "no error", 0}, {false, 5, FixedError(false), 1}, {false, -3, IndexError, 1},
  };
  for (const Case& C : Cases) {
    Holder().SetFixedCols(1);
    Holder().SetFixedRows(1);
    auto Set = [&] { C.Cols ? Holder().SetFixedCols(C.Value) : Holder().SetFixedRows(C.Value); };
    EXPECT_EQ(ErrorOf(Set), C.Error) << C.Cols << " " << C.Value;
    EXPECT_EQ(C.Cols ? Holder().GetFixedCols() : Holder().GetFixedRows(), C.Expected);
    EXPECT_EQ(KyTest::StoreViolations(*Grid), "");
  }
}

// The holder's count of 3 covers columns 0, 1 and 2, of which just column 0 is visible, so the
// grid reports 1. A count of 4 adds the visible column 3 and the grid reports 2.
TEST_F(GridTest, FixedRangeCountsHiddenColumnsButTheGridOnlyVisibleOnes) {
  Holder().GetCols(1)->SetVisible(false);
  Holder().GetCols(2)->SetVisible(false);
  Holder().SetFixedCols(3);
  EXPECT_EQ(Grid->GetFixedCols(), 1);
  Holder().SetFixedCols(4);
  EXPECT_EQ(Grid->GetFixedCols(), 2);
  EXPECT_TRUE(Holder().GetCols(2)->GetFixed());
  EXPECT_EQ(KyTest::StoreViolations(*Grid), "");
}

class PublishedFormTest : public FormGridTest {
protected:
  // Column events add 1 and row events add 100, so one number tells both apart: 102 means two
  // column events and one row event.
  int Sized = 0;
  PublishedFormTest() {
    Grid->SetOnColumnSized([this](vcl::TObject*) { ++Sized; });
    Grid->SetOnRowSized([this](vcl::TObject*) { Sized += 100; });
    // Eight columns need 520 pixels and eight rows 200, more than the 300 x 150 window has, so the
    // grid can scroll both ways.
    Grid->GetHolder()->ChangeSize(8, 8);
    Show(300, 150);
  }
  // Asks for the handle on each call, as the window may have been recreated since the last one.
  win32::LONG_PTR Style(int Index) { return win32::GetWindowLongPtrA(Handle(), Index); }
};

// Changing one fixed count resets both coordinates: the step to two fixed columns also takes the
// current row from 6 and the top row from 3 back to 1.
TEST_F(PublishedFormTest, FixedCountsMoveTheCurrentCellToTheFirstScrollableOne) {
  Grid->SetCol(5);
  Grid->SetRow(6);
  Grid->SetTopRow(3);
  Settle();
  Holder().SetFixedCols(1);
  EXPECT_TRUE(NothingPending()) << "an unchanged count repaints nothing";
  Holder().SetFixedCols(2);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 1));
  EXPECT_EQ(Grid->GetTopLeft(), GridCoord(2, 1));
  EXPECT_TRUE(AllPending());
  Holder().SetFixedRows(3);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 3));
  EXPECT_EQ(Grid->GetTopLeft(), GridCoord(2, 3));
}

TEST_F(PublishedFormTest, ExtentSettersTellOnlyRealChanges) {
  struct Case {
    const char* Name;
    std::function<void()> Set;
    int Sized;
    int Col1, Row1;
  };
  // The cases run on one grid and build on each other: the third starts from the width of 90 that
  // the second left, so Col1 and Row1 hold the state after all steps so far. A negative width is
  // stored as given.
  const Case Cases[] = {
      {"same width", [&] { Holder().SetColWidths(1, 64); }, 0, 64, 24},
      {"other width", [&] { Holder().SetColWidths(1, 90); }, 1, 90, 24},
      {"other height", [&] { Holder().SetRowHeights(1, 30); }, 100, 90, 30},
      {"grid index, same", [&] { Grid->SetColWidths(1, 90); }, 0, 90, 30},
      {"grid index, negative width", [&] { Grid->SetColWidths(1, -5); }, 1, -5, 30},
      {"grid index, height", [&] { Grid->SetRowHeights(1, 12); }, 100, -5, 12},
  };
  for (const Case& C : Cases) {
    Sized = 0;
    Settle();
    C.Set();
    EXPECT_EQ(Sized, C.Sized) << C.Name;
    // A repaint of the whole grid is due exactly when an event was raised.
    EXPECT_EQ(C.Sized != 0, AllPending()) << C.Name;
    EXPECT_EQ(Holder().GetColWidths(1), C.Col1) << C.Name;
    EXPECT_EQ(Holder().GetRowHeights(1), C.Row1) << C.Name;
  }
}

// With eight vectors the valid indices are 0 to 7. The holder raises for a bad index on reading
// and on writing; the grid raises on writing, but reading width 8 gives 64, the default. No
// refused write may raise a sized event.
TEST_F(PublishedFormTest, ExtentIndicesAreChecked) {
  EXPECT_EQ(ErrorOf([&] { Holder().SetColWidths(8, 10); }), IndexError);
  EXPECT_EQ(ErrorOf([&] { Holder().SetRowHeights(8, 10); }), IndexError);
  EXPECT_THROW(Holder().SetColWidths(-1, 10), vcl::EListError);
  EXPECT_THROW(Holder().GetRowHeights(-1), vcl::EListError);
  EXPECT_THROW(Holder().GetColWidths(8), vcl::EListError);
  EXPECT_EQ(ErrorOf([&] { Grid->SetColWidths(8, 10); }),
            "TKyGrid::" + std::string(vcl::SIndexOutOfRange));
  EXPECT_EQ(ErrorOf([&] { Grid->SetRowHeights(-1, 10); }),
            "TKyGrid::" + std::string(vcl::SIndexOutOfRange));
  EXPECT_EQ(Grid->GetColWidths(8), 64);
  EXPECT_EQ(Sized, 0);
}

// A hidden column still raises the event when its width changes, and the new width shows up once
// the column is visible again.
TEST_F(PublishedFormTest, AHiddenColumnKeepsTheWidthItIsGiven) {
  Holder().GetCols(2)->SetVisible(false);
  Holder().SetColWidths(2, 140);
  EXPECT_EQ(Sized, 1);
  Holder().GetCols(2)->SetVisible(true);
  EXPECT_EQ(Grid->GetColWidths(2), 140);
}

TEST_F(PublishedFormTest, DefaultExtentsReachEveryVectorAndAlwaysTell) {
  // A hidden column and one with its own width are the two that a change of the default could
  // miss.
  Holder().GetCols(3)->SetVisible(false);
  Holder().SetColWidths(0, 10);
  Sized = 0;
  Grid->SetDefaultColWidth(80);
  EXPECT_EQ(Sized, 1);
  // Goes by holder index, so the hidden column 3 is included.
  for (int I = 0; I < 8; ++I)
    EXPECT_EQ(Holder().GetColWidths(I), 80) << I;
  Settle();
  Grid->SetDefaultColWidth(80);
  EXPECT_EQ(Sized, 2) << "rewriting the same default still tells";
  EXPECT_TRUE(AllPending());
  Grid->SetDefaultRowHeight(30);
  EXPECT_EQ(Sized, 102);
  EXPECT_EQ(Holder().GetRowHeights(7), 30);
  Holder().SetColCount(9);
  EXPECT_EQ(Holder().GetColWidths(8), 80) << "new columns take the default";
}

TEST_F(PublishedFormTest, LineWidthAndFrameStyleRepaintWhatTheyChange) {
  Grid->SetGridLineWidth(1);
  EXPECT_TRUE(NothingPending());
  Grid->SetGridLineWidth(3);
  EXPECT_EQ(Grid->GetGridLineWidth(), 3);
  EXPECT_TRUE(AllPending());
  Settle();
  Grid->SetFocusFrameStyle(kyffDotRect);
  EXPECT_TRUE(NothingPending());
  // The style affects just the current cell, so its neighbours to the right and below must stay
  // without a pending repaint.
  Grid->SetFocusFrameStyle(kyffRect);
  EXPECT_TRUE(CellPending(1, 1));
  EXPECT_TRUE(CellClean(2, 1) && CellClean(1, 2));
}

TEST_F(PublishedFormTest, WindowStylesFollowScrollBarsAndBorder) {
  using namespace win32;
  struct Case {
    TScrollStyle Bars;
    TBorderStyle Border;
    bool Ctl3D;
    DWORD Style, ExStyle;
  };
  // The border depends on two settings: a single border is the client edge when Ctl3D is on and
  // the plain WS_BORDER when it is off, and bsNone gives neither.
  const Case Cases[] = {
      {ssBoth, bsSingle, true, WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE},
      {ssNone, bsSingle, true, 0, WS_EX_CLIENTEDGE},
      {ssVertical, bsNone, true, WS_VSCROLL, 0},
      {ssHorizontal, bsSingle, false, WS_HSCROLL | WS_BORDER, 0},
  };
  for (const Case& C : Cases) {
    Grid->SetCtl3D(C.Ctl3D);
    Grid->SetScrollBars(C.Bars);
    Grid->SetBorderStyle(C.Border);
    // Creates the window anew, so the styles read below come from the settings of this case.
    Grid->RecreateWnd();
    const DWORD Mask = WS_VSCROLL | WS_HSCROLL | WS_BORDER;
    EXPECT_EQ(DWORD(Style(GWL_STYLE)) & Mask, C.Style) << int(C.Bars) << int(C.Border);
    EXPECT_EQ(DWORD(Style(GWL_EXSTYLE)) & WS_EX_CLIENTEDGE, C.ExStyle);
    EXPECT_TRUE(DWORD(Style(GWL_STYLE)) & WS_TABSTOP);
    WNDCLASSA Class;
    ASSERT_TRUE(GetClassInfoA(nullptr, "TKyGrid", &Class));
    // CS_DBLCLKS is what makes Windows send double-click messages to a window of this class.
    EXPECT_EQ(Class.style, CS_DBLCLKS);
  }
}

TEST_F(PublishedFormTest, NoScrollBarsRecreatesTheWindowWithout) {
  const win32::HWND Before = Handle();
  // Taken before the change: both bars are showing then, so the client area has to grow by exactly
  // the width of one and the height of the other.
  const int W = Grid->GetClientWidth(), H = Grid->GetClientHeight();
  Grid->SetScrollBars(ssNone);
  EXPECT_NE(Handle(), Before);
  EXPECT_FALSE(win32::IsWindow(Before));
  Settle();
  EXPECT_EQ(Grid->GetClientWidth(), W + win32::GetSystemMetrics(win32::SM_CXVSCROLL));
  EXPECT_EQ(Grid->GetClientHeight(), H + win32::GetSystemMetrics(win32::SM_CYHSCROLL));
}
