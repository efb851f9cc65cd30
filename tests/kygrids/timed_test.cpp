// The timer while the mouse is held outside the scrollable cells, the wheel,
// the focus messages and the designer's hit test, through input and window
// messages on a shown grid.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "kyplatform/vcl/forms.h"

using namespace KyGrids;
using namespace win32;
using vcl::Point;
using vcl::TPoint;

namespace {

// 10 columns, 30 rows, one fixed of each, in a 300 x 200 client area:
// columns start at 0, 65, 130, 195, 260 and rows at 0, 25, 50 ...
class TimedTest : public KyTest::InputGridTest {
protected:
  // Column 4 is cut off at the right edge, while rows 0 to 7 fit exactly.
  TimedTest() { Holder().ChangeSize(10, 30); }
};

} // namespace

// Pressing a cell makes it current; the mouse then stays at HoldAt and elapsed time alone moves
// the current cell. The expected cells fit a tick of about 60 ms: 180 ms takes row 2 to 5, 120 ms
// takes column and row from 2 to 4.
TEST_F(TimedTest, HeldOutsideTheCellsTheFocusWalksOneStepPerTick) {
  struct Case {
    const char* Name;
    bool RightToLeft;
    TKyGridCoord Press;
    TPoint HoldAt; // client point; may lie outside the window
    int Ms;
    TKyGridCoord After;
  };
  // Both coordinates walk when the pointer is beyond both edges. The walk stops at row or column
  // 1, since index 0 is fixed: three ticks from row 3 still end at 1. In right-to-left the columns
  // grow to the left, so x = -80 raises the column.
  const Case Cases[] = {
      {"below the grid", false, {2, 2}, {150, 230}, 180, {2, 5}},
      {"lower right corner", false, {2, 2}, {330, 230}, 120, {4, 4}},
      {"over the column headings, up to the first row", false, {2, 3}, {150, 10}, 180, {2, 1}},
      {"over the row headings, left to the first column", false, {3, 2}, {20, 60}, 180, {1, 2}},
      {"right-to-left, left of the window", true, {2, 2}, {-80, 60}, 120, {4, 2}},
      {"over a wholly shown cell nothing walks", false, {2, 2}, {150, 60}, 180, {2, 2}},
  };
  for (const Case& C : Cases) {
    Grid->SetBiDiMode(C.RightToLeft ? vcl::bdRightToLeft : vcl::bdLeftToRight);
    ShowFocused(300, 200);
    // The cases share one grid, so the current cell and the scroll position go back to (1, 1)
    // first.
    Grid->FocusCell(1, 1, true);
    Grid->MoveTopLeft(1, 1);
    Settle();
    Press(Center(C.Press.X, C.Press.Y));
    const TPoint At = C.HoldAt;
    Move(At);
    // The move alone must not walk, so that the steps checked below come from the timer.
    ASSERT_EQ(Grid->GetCurrent(), C.Press) << C.Name;
    Desktop.AdvanceTime(C.Ms);
    EXPECT_EQ(Grid->GetCurrent(), C.After) << C.Name;
    Release(At);
    EXPECT_EQ(Grid->GetGridState(), kygsNormal) << C.Name;
  }
}

TEST_F(TimedTest, ATickOutsideAMouseOperationChangesNothing) {
  ShowFocused(300, 200);
  Grid->FocusCell(2, 2, true);
  // The cursor is far outside the cells, where a tick during a press would walk; here no button
  // was pressed before the message.
  SetCursorPos(5000, 5000);
  SendMessageA(Handle(), WM_TIMER, TKyCustomGrid::KMouseTimerId, 0);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 2));
}

TEST_F(TimedTest, TheWheelMovesTheCurrentCellOneStepPerNotch) {
  struct Case {
    const char* Name;
    TKyGridCoord From;
    int Notches; // positive away from the user
    bool Ctrl;
    TKyGridCoord After;
  };
  const Case Cases[] = {
      {"down", {2, 3}, -2, false, {2, 5}},
      {"up stops at the first row", {2, 2}, 3, false, {2, 1}},
      {"down at the last row", {2, 29}, -1, false, {2, 29}},
      {"with Ctrl along the row", {2, 3}, -2, true, {4, 3}},
      {"with Ctrl back to the first column", {2, 3}, 4, true, {1, 3}},
  };
  ShowFocused(300, 200);
  for (const Case& C : Cases) {
    Grid->FocusCell(C.From.X, C.From.Y, true);
    if (C.Ctrl) Hold(VK_CONTROL);
    TPoint Screen = Center(2, 2);
    ClientToScreen(Handle(), &Screen);
    for (int I = 0; I < std::abs(C.Notches); ++I) {
      // One notch is 120 units, negative towards the user, at a point in screen coordinates. From
      // row 3, two notches down give row 5.
      Desktop.InjectMouseWheel(C.Notches > 0 ? 120 : -120, Screen);
      Settle();
    }
    if (C.Ctrl) Lift(VK_CONTROL);
    EXPECT_EQ(Grid->GetCurrent(), C.After) << C.Name;
  }
  // An owner that handles the wheel stops the grid's own reaction.
  Grid->FocusCell(2, 3, true);
  Grid->SetOnMouseWheelDown(
      [](vcl::TObject*, vcl::TShiftState, TPoint, bool& Handled) { Handled = true; });
  TPoint Screen = Center(2, 2);
  ClientToScreen(Handle(), &Screen);
  Desktop.InjectMouseWheel(-120, Screen);
  Settle();
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 3));
}

TEST_F(TimedTest, GainingAndLosingTheFocusRepaintAllAndTellTheOwnerEachTime) {
  int Changes = 0;
  Grid->SetOnChangeFocus([&](vcl::TObject*) { ++Changes; });
  ShowFocused(300, 200);
  // Showing the grid with the focus may already have raised the event.
  Changes = 0;
  SetFocus(nullptr);
  EXPECT_EQ(Changes, 1);
  EXPECT_TRUE(AllPending());
  // Painting empties the pending area, so the next AllPending speaks for the gained focus alone.
  Settle();
  Grid->SetFocus();
  EXPECT_EQ(Changes, 2);
  EXPECT_TRUE(AllPending());
}

TEST_F(TimedTest, TheDesignerHitTestAnswersOnSizingZonesOnly) {
  Grid->SetOptions(Grid->GetOptions() + kygoColSizing);
  Show(300, 200);
  // Column 1's right line at x = 129, in the heading row.
  EXPECT_EQ(Grid->Perform(vcl::CM_DESIGNHITTEST, 0, MAKELPARAM(129, 10)), LRESULT(-1));
  EXPECT_EQ(Grid->Perform(vcl::CM_DESIGNHITTEST, 0, MAKELPARAM(100, 60)), 0);
}

TEST_F(TimedTest, AChangeOfTheThreeDimensionalLookMakesANewWindow) {
  Show(300, 200);
  // The old handle is kept to check that it no longer names a window.
  const HWND Before = Handle();
  Grid->SetCtl3D(!Grid->GetCtl3D());
  Settle();
  EXPECT_NE(Handle(), Before);
  EXPECT_TRUE(IsWindow(Handle()));
  EXPECT_FALSE(IsWindow(Before));
}
