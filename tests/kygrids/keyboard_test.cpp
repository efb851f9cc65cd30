// The keyboard through key input: the movement tables with and without Ctrl,
// Tab and its wrap-around, leaving a merged block, the marking keys, and the
// marking of what Shift or Alt with a movement key passes over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_fixture.h"

using namespace KyGrids;
using namespace win32;

namespace {

// 20 columns by 50 rows, one fixed of each; the window shows columns 1..5
// and rows 1..10 whole: the page width is 4, the page height 9, and the
// greatest top-left is (15, 40).
class KeyboardTest : public KyTest::InputGridTest {
protected:
  // With the 65 x 25 cell pitch the class comment's numbers follow from this size: 65 fixed pixels
  // and five columns end at 390 of 400, and eleven rows of 25 end exactly at 275. A change here
  // shifts the expected values of the paging tests.
  KeyboardTest() {
    Holder().SetColCount(20);
    Holder().SetRowCount(50);
    ShowFocused(400, 275);
  }
  // Adds to the options already set, so those of an earlier call in the same test stay on.
  void Options(TKyGridOptions Extra) { Grid->SetOptions(Grid->GetOptions() + Extra); }
  // Sets the starting state through the grid itself, not through keys, so the following Tap is the
  // sole input a case measures. Tests also pass a current cell outside the window, such as (19,
  // 49) with top-left (1, 1).
  void Place(int ACol, int ARow, int Left, int Top) {
    Grid->MoveTopLeft(Left, Top);
    Grid->MoveCurrent(ACol, ARow, false);
    Settle();
  }
  // Reads the flag of every row, the fixed one included, instead of the grid's list of marked
  // rows. The result ascends, so back() is the lowest marked row on screen.
  std::vector<int> MarkedRows() {
    std::vector<int> R;
    for (int I = 0; I < Grid->GetRowCount(); ++I)
      if (Grid->GetRows(I)->GetMarked()) R.push_back(I);
    return R;
  }
  // Columns form the outer loop, so expected lists go down a column first: "2,2", "2,3", "3,2".
  std::vector<std::string> MarkedCells() {
    std::vector<std::string> R;
    for (int X = 0; X < Grid->GetColCount(); ++X)
      for (int Y = 0; Y < Grid->GetRowCount(); ++Y)
        if (Grid->GetCells(X, Y)->GetMarked())
          R.push_back(std::to_string(X) + "," + std::to_string(Y));
    return R;
  }
};

using Strings = std::vector<std::string>;

TEST_F(KeyboardTest, MovementTablesMoveTheFocusAndTheTopLeftWithinTheirLimits) {
  struct Case {
    const char* Name;
    TKyGridCoord Cell, TopLeft;
    int Key;
    int Modifier; // 0 for none
    TKyGridCoord NewCell, NewTopLeft;
  };
  // Paging adds or subtracts 9 rows or 4 columns and then limits cell and top-left separately.
  // Page down from row 45 with top 38 gives 54 and 47, limited to 49 and 40. Ctrl+Right from
  // column 2 with left 1 gives 6 and 5. Ctrl+Page Down stays in the window: its last whole row is
  // 1 + 9 = 10.
  const Case Cases[] = {
      {"down", {3, 4}, {1, 1}, VK_DOWN, 0, {3, 5}, {1, 1}},
      {"up at the first row stays", {3, 1}, {1, 1}, VK_UP, 0, {3, 1}, {1, 1}},
      {"left at the first column stays", {1, 4}, {1, 1}, VK_LEFT, 0, {1, 4}, {1, 1}},
      {"right", {3, 4}, {1, 1}, VK_RIGHT, 0, {4, 4}, {1, 1}},
      {"page down moves both by the page height", {2, 3}, {1, 1}, VK_NEXT, 0, {2, 12}, {1, 10}},
      {"page down is limited", {2, 45}, {1, 38}, VK_NEXT, 0, {2, 49}, {1, 40}},
      {"page up", {2, 20}, {1, 15}, VK_PRIOR, 0, {2, 11}, {1, 6}},
      {"home", {7, 4}, {3, 1}, VK_HOME, 0, {1, 4}, {1, 1}},
      {"end", {2, 4}, {1, 1}, VK_END, 0, {19, 4}, {15, 1}},
      {"ctrl+down scrolls only", {3, 4}, {1, 1}, VK_DOWN, VK_CONTROL, {3, 4}, {1, 2}},
      {"ctrl+up scrolls only", {3, 4}, {1, 2}, VK_UP, VK_CONTROL, {3, 4}, {1, 1}},
      {"ctrl+right pages both", {2, 4}, {1, 1}, VK_RIGHT, VK_CONTROL, {6, 4}, {5, 1}},
      {"ctrl+left pages both", {7, 4}, {5, 1}, VK_LEFT, VK_CONTROL, {3, 4}, {1, 1}},
      {"ctrl+page down goes to the last whole row",
       {2, 4},
       {1, 1},
       VK_NEXT,
       VK_CONTROL,
       {2, 10},
       {1, 1}},
      {"ctrl+page up goes to the top row", {2, 8}, {1, 3}, VK_PRIOR, VK_CONTROL, {2, 3}, {1, 3}},
      {"ctrl+home", {7, 30}, {4, 25}, VK_HOME, VK_CONTROL, {1, 1}, {1, 1}},
      {"ctrl+end", {2, 4}, {1, 1}, VK_END, VK_CONTROL, {19, 49}, {15, 40}},
  };
  for (const Case& C : Cases) {
    // Each case sets both positions anew, so the order of the table does not matter.
    Place(C.Cell.X, C.Cell.Y, C.TopLeft.X, C.TopLeft.Y);
    if (C.Modifier)
      Tap(C.Key, {C.Modifier});
    else
      Tap(C.Key);
    EXPECT_EQ(Grid->GetCurrent(), C.NewCell) << C.Name;
    EXPECT_EQ(Grid->GetTopLeft(), C.NewTopLeft) << C.Name;
  }
}

TEST_F(KeyboardTest, AWindowOfLessThanTwoRowsStillPagesByOne) {
  // Below the 25 pixels of the fixed row just 15 remain, less than one whole row. A page of whole
  // rows minus one would not move at all here, yet Page Down must still advance the cell from row
  // 3 to 4 and the top row with it.
  SetClientSize(400, 40);
  Place(2, 3, 1, 3);
  Tap(VK_NEXT);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 4));
  EXPECT_EQ(Grid->GetTopRow(), 4);
}

TEST_F(KeyboardTest, TabRunsThroughTheCellsRowByRowAndWrapsOnlyWhenAskedFor) {
  // The answer to WM_GETDLGCODE tells the dialog code which keys the control wants for itself;
  // without DLGC_WANTTAB, Tab moves the focus between controls.
  EXPECT_EQ(SendMessageA(Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  Place(5, 3, 1, 1);
  Tap(VK_TAB);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(5, 3)) << "without the option the form takes Tab";

  // Rows marking is switched on as well so that the last check means something: Shift with a
  // movement key would toggle rows, but Shift+Tab must not.
  Options({kygoTabs, kygoRowsMarking});
  EXPECT_EQ(SendMessageA(Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTTAB);
  struct Case {
    TKyGridCoord From;
    bool Back;
    TKyGridCoord To;
  };
  // Tab steps over the fixed column and row: after (19, 3) comes (1, 4), not (0, 4), and after the
  // last cell (19, 49) comes (1, 1). The cases with Back run the same path in reverse.
  const Case Cases[] = {{{5, 3}, false, {6, 3}},   {{19, 3}, false, {1, 4}},
                        {{19, 49}, false, {1, 1}}, {{1, 4}, true, {19, 3}},
                        {{1, 1}, true, {19, 49}},  {{6, 3}, true, {5, 3}}};
  for (const Case& C : Cases) {
    Place(C.From.X, C.From.Y, 1, 1);
    if (C.Back)
      Tap(VK_TAB, {VK_SHIFT});
    else
      Tap(VK_TAB);
    EXPECT_EQ(Grid->GetCurrent(), C.To) << C.From.X << "," << C.From.Y << (C.Back ? " back" : "");
  }
  EXPECT_TRUE(MarkedRows().empty()) << "Shift+Tab marks nothing";
}

TEST_F(KeyboardTest, KeysLeaveAMergedBlockAtItsEdgesWhicheverCellIsCurrent) {
  // The first coordinate is the main cell, the other two are the corners: the block covers columns
  // 2..3 and rows 3..5.
  Unions().Add(GridCoord(2, 3), GridCoord(2, 3), GridCoord(3, 5), true);
  struct Case {
    TKyGridCoord From;
    int Key;
    bool RightToLeft;
    TKyGridCoord To;
  };
  // The key leaves from the block's edge but keeps the row or column of the current cell: Down
  // from (2, 3) passes rows 4 and 5 to (2, 6), while (3, 5) goes to (3, 6). Right to left swaps
  // Left and Right for the ordinary cell (5, 4); from inside the block the table expects the same
  // targets in both directions.
  const Case Cases[] = {
      {{2, 3}, VK_DOWN, false, {2, 6}}, {{3, 5}, VK_DOWN, false, {3, 6}},
      {{3, 5}, VK_UP, false, {3, 2}},   {{2, 4}, VK_RIGHT, false, {4, 4}},
      {{3, 4}, VK_LEFT, false, {1, 4}}, {{3, 4}, VK_LEFT, true, {1, 4}},
      {{2, 4}, VK_RIGHT, true, {4, 4}}, {{5, 4}, VK_LEFT, true, {6, 4}},
      {{5, 4}, VK_RIGHT, true, {4, 4}},
  };
  for (const Case& C : Cases) {
    // Set for every case, since the mode would otherwise carry over from the previous one.
    Grid->SetBiDiMode(C.RightToLeft ? vcl::bdRightToLeft : vcl::bdLeftToRight);
    Place(C.From.X, C.From.Y, 1, 1);
    Tap(C.Key);
    EXPECT_EQ(Grid->GetCurrent(), C.To)
        << C.From.X << "," << C.From.Y << " key " << C.Key << (C.RightToLeft ? " rtl" : "");
  }
}

TEST_F(KeyboardTest, ShiftWithRowsMarkingTogglesTheRowsTheFocusPassedOver) {
  Options({kygoRowsMarking});
  Place(2, 3, 1, 1);
  // The row that the focus leaves is toggled and the row it reaches is not: going from 3 to 4
  // marks 3 alone.
  Tap(VK_DOWN, {VK_SHIFT});
  EXPECT_EQ(MarkedRows(), (std::vector<int>{3}));
  // Page Down goes from row 4 to 4 + 9 = 13 and toggles rows 4 to 12; row 3 was not passed and
  // keeps its mark.
  Tap(VK_NEXT, {VK_SHIFT});
  EXPECT_EQ(Grid->GetRow(), 13);
  EXPECT_EQ(MarkedRows(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  Tap(VK_UP, {VK_SHIFT});
  EXPECT_EQ(MarkedRows(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}))
      << "going back toggles the row left";
  // Down cannot move from the last row, so no row is left behind; this is the one case here where
  // the current row is toggled.
  Place(2, 49, 1, 40);
  Tap(VK_DOWN, {VK_SHIFT});
  EXPECT_EQ(Grid->GetRow(), 49);
  EXPECT_EQ(MarkedRows().back(), 49) << "on the last row the current row itself is toggled";
  // Home and End are no movement for marking outside cells marking.
  const std::vector<int> Before = MarkedRows();
  Place(5, 20, 1, 15);
  Tap(VK_HOME, {VK_SHIFT});
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(1, 20));
  EXPECT_EQ(MarkedRows(), Before);
}

TEST_F(KeyboardTest, ShiftWithCellsMarkingGrowsARangeFromOneAnchorUntilShiftIsReleased) {
  Options({kygoCellsMarking});
  Place(2, 2, 1, 1);
  // Shift stays down over the following taps, because releasing it ends the range.
  Hold(VK_SHIFT);
  Tap(VK_RIGHT);
  EXPECT_TRUE(Grid->GetKeyMarking());
  EXPECT_EQ(Grid->GetMarkAnchor(), GridCoord(2, 2));
  EXPECT_EQ(MarkedCells(), (Strings{"2,2", "3,2"}));
  Tap(VK_DOWN);
  Hold(VK_SHIFT); // the key repeats while held; the range goes on
  // The focus is now at (4, 3), so the range spans columns 2..4 and rows 2..3, six cells.
  Tap(VK_RIGHT);
  EXPECT_EQ(MarkedCells(), (Strings{"2,2", "2,3", "3,2", "3,3", "4,2", "4,3"}));
  // The range is worked out again from the anchor (2, 2), so moving back takes the marks off
  // column 4 instead of toggling more cells.
  Tap(VK_LEFT);
  EXPECT_EQ(MarkedCells(), (Strings{"2,2", "2,3", "3,2", "3,3"}));
  // The focus jumps to (1, 3), on the other side of the anchor: columns 1..2 are marked and column
  // 3 loses its marks.
  Tap(VK_HOME);
  EXPECT_EQ(MarkedCells(), (Strings{"1,2", "1,3", "2,2", "2,3"})) << "Home extends the range";
  Lift(VK_SHIFT);
  EXPECT_FALSE(Grid->GetKeyMarking());

  // A new anchor: the cell the focus starts from is toggled again.
  Grid->GetHolder()->ClearMark();
  Place(5, 5, 1, 1);
  Hold(VK_SHIFT);
  Tap(VK_DOWN);
  Lift(VK_SHIFT);
  // The anchor can still be read after Shift is released; what ends then is the key marking.
  EXPECT_EQ(Grid->GetMarkAnchor(), GridCoord(5, 5));
  EXPECT_EQ(MarkedCells(), (Strings{"5,5", "5,6"}));
}

TEST_F(KeyboardTest, AltWithCellsMarkingTogglesTheCellLeftWithoutARange) {
  Options({kygoCellsMarking});
  Place(2, 2, 1, 1);
  // VK_MENU is the Alt key. Each tap toggles the cell left behind, first (2, 2) and then (2, 3);
  // the cell reached, (2, 4), stays unmarked.
  Tap(VK_DOWN, {VK_MENU});
  Tap(VK_DOWN, {VK_MENU});
  EXPECT_EQ(Grid->GetRow(), 4);
  EXPECT_FALSE(Grid->GetKeyMarking());
  EXPECT_EQ(MarkedCells(), (Strings{"2,2", "2,3"}));
}

TEST_F(KeyboardTest, MarkingKeysToggleMarkAndUnmark) {
  Options({kygoCellsMarking});
  Grid->SetCol(3);
  Grid->SetRow(2);
  Tap(VK_SPACE);
  EXPECT_EQ(MarkedCells(), (Strings{"3,2"}));
  Tap(VK_INSERT);
  EXPECT_EQ(MarkedCells(), Strings{}) << "Insert toggles the current cell back";
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(3, 3)) << "and goes down";
  Tap(VK_ADD);
  // Add marks the scrollable cells: 20 - 1 columns by 50 - 1 rows.
  EXPECT_EQ(Grid->GetMarkedCount(), 19 * 49);
  EXPECT_FALSE(Grid->GetCells(0, 3)->GetMarked()) << "fixed cells are never marked";
  // Space takes the mark off the current cell (3, 3), and Multiply then inverts all marks, which
  // leaves just that cell marked.
  Tap(VK_SPACE);
  Tap(VK_MULTIPLY);
  EXPECT_EQ(MarkedCells(), (Strings{"3,3"}));
  // Everything is marked first, so that Subtract has more than one cell to clear.
  Tap(VK_ADD);
  Tap(VK_SUBTRACT);
  EXPECT_EQ(Grid->GetMarkedCount(), 0);

  // Without a marking option the keys mark nothing.
  Grid->SetOptions(Grid->GetOptions() - kygoCellsMarking);
  Tap(VK_ADD);
  Tap(VK_SPACE);
  EXPECT_EQ(MarkedCells(), Strings{});
}

TEST_F(KeyboardTest, AKeyTheOwnerTakesDoesNothing) {
  // The key arrives by reference, and setting it to 0 consumes it. Right is let through to show
  // that the handler stops Down alone: the cell goes from (2, 2) to (3, 2).
  Grid->SetOnKeyDown([](vcl::TObject*, vcl::Word& Key, vcl::TShiftState) {
    if (Key == VK_DOWN) Key = 0;
  });
  Place(2, 2, 1, 1);
  Tap(VK_DOWN);
  Tap(VK_RIGHT);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(3, 2));
}

} // namespace
