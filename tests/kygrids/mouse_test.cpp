// The mouse through input as a host reports it: a click takes the focus and
// moves it, a drag carries the focus along, a line in the headings sizes its
// column or row with an XOR line, the cursor shows where, and a cancel ends
// whatever runs.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "kyplatform/vcl/forms.h"

using namespace KyGrids;
using namespace win32;
using vcl::Point;
using vcl::TPoint;

namespace {

using Strings = std::vector<std::string>;

// The default 5 x 5 grid, one fixed column and row: columns start at 0, 65,
// 130, 195, 260 and rows at 0, 25, 50, 75, 100.
class MouseTest : public KyTest::InputGridTest {
protected:
  MouseTest() {
    Grid->SetOnFocusCell([this](vcl::TObject*, TKyCell*, int ACol, int ARow, bool&) {
      Log.push_back("Focus(" + std::to_string(ACol) + "," + std::to_string(ARow) + ")");
    });
    Grid->SetOnClick([this](vcl::TObject*) { Log.push_back("Click"); });
    Grid->SetOnDblClick([this](vcl::TObject*) { Log.push_back("DblClick"); });
    Grid->SetOnMouseDown([this](vcl::TObject*, vcl::TMouseButton B, vcl::TShiftState, int, int) {
      Log.push_back(std::string("Down") + (B == vcl::mbRight ? "R" : "") + " at " +
                    std::to_string(Grid->GetCol()) + "," + std::to_string(Grid->GetRow()));
    });
    Grid->SetOnMouseUp([this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
      Log.push_back("Up");
    });
    Grid->SetOnColumnSized([this](vcl::TObject*) { Log.push_back("ColumnSized"); });
    Grid->SetOnRowSized([this](vcl::TObject*) { Log.push_back("RowSized"); });
    Show(400, 200);
  }
  Strings Take() {
    Strings R;
    R.swap(Log);
    return R;
  }
  void Options(TKyGridOptions Extra) { Grid->SetOptions(Grid->GetOptions() + Extra); }
  // Timer messages that reached the grid's window while the clock ran Ms.
  int TimerTicks(int Ms) {
    int Ticks = 0;
    const win32::TDesktop::TMessageHook Old = Desktop.GetMessageHook();
    Desktop.SetMessageHook([&](MSG& M) {
      if (M.message == WM_TIMER && M.hwnd == Handle() && M.wParam == TKyCustomGrid::KMouseTimerId)
        ++Ticks;
      return Old && Old(M);
    });
    Desktop.AdvanceTime(Ms);
    Desktop.SetMessageHook(Old);
    return Ticks;
  }

  Strings Log;
};

TEST_F(MouseTest, AClickTakesTheFocusMovesTheCurrentCellAndClicksOnRelease) {
  vcl::TCustomControl Other(nullptr);
  Other.SetParent(Form.get());
  Other.SetBounds(500, 0, 40, 40);
  Other.SetFocus();
  Settle();
  ASSERT_NE(GetFocus(), Handle());
  Press(Center(3, 2));
  EXPECT_EQ(GetFocus(), Handle()) << "the keys reach the grid now";
  EXPECT_EQ(Grid->GetGridState(), kygsFocusMoving);
  // The owner is asked twice for one press, and hears of the press after the move.
  EXPECT_EQ(Take(), (Strings{"Focus(3,2)", "Focus(3,2)", "Down at 3,2"}));
  EXPECT_GT(TimerTicks(130), 1) << "the timer runs while the button is held";
  Release(Center(3, 2));
  EXPECT_EQ(Take(), (Strings{"Click", "Up"}));
  EXPECT_EQ(Grid->GetGridState(), kygsNormal);
  EXPECT_EQ(TimerTicks(200), 0);
}

TEST_F(MouseTest, DraggingCarriesTheFocusOnlyOverScrollableCells) {
  Press(Center(1, 1));
  Move(Center(2, 3));
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 3));
  Move(Center(2, 0));
  Move(Center(0, 2));
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 3)) << "over the headings the focus stays";
  Move(Center(4, 4));
  Release(Center(4, 4));
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(4, 4));
  Take();
  // A press beyond the last column starts nothing, but the owner hears of it.
  Press(Point(380, 60));
  EXPECT_EQ(Grid->GetGridState(), kygsNormal);
  EXPECT_EQ(Take(), (Strings{"Down at 4,4"}));
  Release(Point(380, 60));
}

TEST_F(MouseTest, DraggingAHeadingLineSizesItsColumnOrRow) {
  Options({kygoColSizing, kygoRowSizing});
  struct Case {
    const char* Name;
    TPoint From, To;
    int Width2, Height2; // of column 2 and row 2 afterwards
    const char* Sized;
  };
  // Column 2 spans 130..193, its line is at 194; row 2 spans 50..73, line at 74.
  const Case Cases[] = {
      {"column to 30, the mouse 2 pixels right of the line",
       {196, 10},
       {162, 12},
       30,
       24,
       "ColumnSized"},
      {"column to 1 is ignored", {159, 10}, {130, 10}, 30, 24, nullptr},
      {"column wider", {160, 10}, {200, 10}, 70, 24, "ColumnSized"},
      {"row to 40", {30, 74}, {30, 90}, 70, 40, "RowSized"},
      {"row to 0 is ignored", {30, 90}, {30, 40}, 70, 40, nullptr},
  };
  for (const Case& C : Cases) {
    Take();
    Press(C.From);
    EXPECT_TRUE(Grid->GetGridState() == kygsColSizing || Grid->GetGridState() == kygsRowSizing)
        << C.Name;
    Move(C.To);
    Release(C.To);
    EXPECT_EQ(Grid->GetColWidths(2), C.Width2) << C.Name;
    EXPECT_EQ(Grid->GetRowHeights(2), C.Height2) << C.Name;
    const Strings Expected = C.Sized ? Strings{C.Sized, "Up"} : Strings{"Up"};
    EXPECT_EQ(Take(), Expected) << C.Name << ": a sizing press fires no OnMouseDown";
    EXPECT_EQ(Grid->GetGridState(), kygsNormal) << C.Name;
  }
}

TEST_F(MouseTest, TheSizingLineIsDrawnInXorAndRemovedByDrawingItAgain) {
  Options({kygoColSizing});
  Settle();
  const int Y = 120;
  const uint32_t At160 = Pixel(160, Y), At161 = Pixel(161, Y), At194 = Pixel(194, Y);
  // The press finds the window waiting to be painted: that paint comes before
  // the line, or it would cover it and its removal would leave a trace.
  const win32::TDesktop::TMessageHook Old = Desktop.GetMessageHook();
  Desktop.SetMessageHook([&](MSG& M) {
    if (M.message == WM_LBUTTONDOWN) win32::InvalidateRect(Handle(), nullptr, false);
    return Old && Old(M);
  });
  Press(Point(194, 10));
  Desktop.SetMessageHook(Old);
  Move(Point(160, 10));
  // A dotted line: every other pixel down the column is inverted.
  EXPECT_TRUE(Pixel(160, Y) != At160 || Pixel(160, Y + 1) != At160) << "the line is drawn";
  EXPECT_EQ(Pixel(161, Y), At161);
  EXPECT_EQ(Pixel(194, Y), At194) << "the line left its first place";
  EXPECT_EQ(Pixel(194, Y + 1), At194);
  // Cancelled: the line goes and the width stays.
  SendMessageA(Handle(), WM_CANCELMODE, 0, 0);
  EXPECT_EQ(Pixel(160, Y), At160);
  EXPECT_EQ(Pixel(160, Y + 1), At160);
  EXPECT_EQ(Grid->GetGridState(), kygsNormal);
  Release(Point(160, 10));
  EXPECT_EQ(Grid->GetColWidths(2), 64);
}

TEST_F(MouseTest, InARightToLeftGridTheLineAndTheWidthAreMirrored) {
  Options({kygoColSizing});
  Grid->SetBiDiMode(vcl::bdRightToLeft);
  Settle();
  // Column 2's line at 194 from the right edge of the 400-pixel client
  // area; the mouse 2 pixels beyond it keeps that distance while dragging.
  Press(Point(400 - 196, 10));
  EXPECT_EQ(Grid->GetGridState(), kygsColSizing);
  Move(Point(400 - 170, 10));
  Release(Point(400 - 170, 10));
  EXPECT_EQ(Grid->GetColWidths(2), 38);
}

TEST_F(MouseTest, TheCursorShowsTheSplitShapesWhereSizingCanStart) {
  Options({kygoColSizing, kygoRowSizing});
  const HCURSOR HSplit = vcl::Screen->GetCursors(vcl::crHSplit);
  const HCURSOR VSplit = vcl::Screen->GetCursors(vcl::crVSplit);
  struct Case {
    TPoint At;
    HCURSOR Expected; // null: anything but a split cursor
    bool Sizing;
  };
  const Case Cases[] = {{{194, 10}, HSplit, true},
                        {{30, 74}, VSplit, true},
                        {{160, 10}, nullptr, false},
                        {{194, 60}, nullptr, false}};
  for (const Case& C : Cases) {
    Move(C.At);
    if (C.Expected)
      EXPECT_EQ(GetCursor(), C.Expected) << C.At.X << "," << C.At.Y;
    else
      EXPECT_TRUE(GetCursor() != HSplit && GetCursor() != VSplit) << C.At.X << "," << C.At.Y;
    EXPECT_EQ(Grid->Sizing(C.At.X, C.At.Y), C.Sizing) << C.At.X << "," << C.At.Y;
  }
  Press(Point(194, 10));
  EXPECT_TRUE(Grid->Sizing(300, 150)) << "while sizing, any point";
  Release(Point(194, 10));
}

TEST_F(MouseTest, ACancelEndsFocusMovingAndStopsTheTimer) {
  Press(Center(2, 2));
  SendMessageA(Handle(), WM_CANCELMODE, 0, 0);
  EXPECT_EQ(Grid->GetGridState(), kygsNormal);
  EXPECT_EQ(TimerTicks(200), 0);
  Take();
  Release(Center(2, 2));
  EXPECT_EQ(Take(), (Strings{"Up"})) << "no click after a cancel";
}

TEST_F(MouseTest, DoubleClicksAndOtherButtons) {
  DoubleClick(Center(3, 3));
  EXPECT_EQ(Take(), (Strings{"Focus(3,3)", "Focus(3,3)", "Down at 3,3", "Click", "Up", "DblClick",
                             "Down at 3,3", "Up"}));
  // Without column moving a right press on a heading only tells the owner.
  Press(Center(2, 0), 1);
  Release(Center(2, 0), 1);
  EXPECT_EQ(Take(), (Strings{"DownR at 3,3", "Up"}));
  EXPECT_EQ(Grid->GetGridState(), kygsNormal);
}

TEST_F(MouseTest, AFailingMouseDownHandlerDoesNotBreakThePress) {
  Grid->SetOnMouseDown([](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
    throw std::runtime_error("handler");
  });
  EXPECT_NO_THROW(Press(Center(2, 3)));
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 3));
  Release(Center(2, 3));
  EXPECT_EQ(Grid->GetGridState(), kygsNormal);
}

TEST_F(MouseTest, AShiftPressStartsARangeFromTheClickedCell) {
  Options({kygoCellsMarking});
  Unions().Add(GridCoord(3, 3), GridCoord(3, 3), GridCoord(4, 4), true);
  auto Marked = [this] {
    Strings R;
    for (int X = 1; X < 5; ++X)
      for (int Y = 1; Y < 5; ++Y)
        if (Grid->GetCells(X, Y)->GetMarked())
          R.push_back(std::to_string(X) + "," + std::to_string(Y));
    return R;
  };
  Hold(VK_SHIFT);
  Press(Center(1, 1));
  EXPECT_EQ(Grid->GetGridState(), kygsRangeMarking);
  EXPECT_EQ(Grid->GetMarkAnchor(), GridCoord(1, 1));
  EXPECT_EQ(Marked(), (Strings{"1,1"}));
  Move(Center(2, 2));
  EXPECT_EQ(Marked(), (Strings{"1,1", "1,2", "2,1", "2,2"}));
  Move(Center(3, 2));
  Move(Center(3, 3));
  EXPECT_EQ(Marked(), (Strings{"1,1", "1,2", "1,3", "2,1", "2,2", "2,3", "3,1", "3,2", "3,3", "3,4",
                               "4,3", "4,4"}))
      << "a union reaching into the rectangle is marked whole";
  Move(Center(2, 1));
  Release(Center(2, 1));
  Lift(VK_SHIFT);
  EXPECT_EQ(Marked(), (Strings{"1,1", "2,1"}));

  // A Shift press on a union cell toggles the whole union.
  Hold(VK_SHIFT);
  Press(Center(4, 4));
  Release(Center(4, 4));
  Lift(VK_SHIFT);
  EXPECT_EQ(Marked(), (Strings{"1,1", "2,1", "3,3", "3,4", "4,3", "4,4"}));
}

} // namespace

TEST_F(MouseTest, AReleaseWhoseLastMoveFailsStillStopsTheTimer) {
  Press(Center(1, 1));
  Move(Center(2, 2));
  Grid->SetOnFocusCell(
      [](vcl::TObject*, TKyCell*, int, int, bool&) { throw std::runtime_error("owner failed"); });
  EXPECT_THROW(Release(Center(3, 3)), std::runtime_error);
  EXPECT_EQ(Grid->GetGridState(), kygsNormal);
  EXPECT_EQ(TimerTicks(200), 0);
}
