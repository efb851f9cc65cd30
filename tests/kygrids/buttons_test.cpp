// Fixed cells as push buttons through mouse input: which cells are buttons,
// the pressed look while the mouse stays on the button, the one click of a
// release on the pressed cell, merged headings, double clicks, and the end of
// tracking when the grid scrolls or a column is sized.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_fixture.h"
#include "kyplatform/inspect.h"
#include "repaint_check.h"

using namespace KyGrids;
using namespace win32;
using vcl::Point;

namespace {

using Strings = std::vector<std::string>;

// The default 5 x 5 grid with fixed buttons, 20 rows so that it can scroll.
class ButtonsTest : public KyTest::InputGridTest {
protected:
  ButtonsTest() {
    Holder().SetRowCount(20);
    Grid->SetOptions(Grid->GetOptions() + kygoSupportFixedButtons);
    Grid->SetOnFixedCellClick([this](vcl::TObject*, TKyCell* Cell, int ACol, int ARow) {
      Log.push_back("Click(" + std::to_string(ACol) + "," + std::to_string(ARow) + ") main " +
                    std::to_string(Cell->GetGridCol()) + "," + std::to_string(Cell->GetGridRow()));
    });
    Grid->SetOnDblClick([this](vcl::TObject*) { Log.push_back("DblClick"); });
    Show(400, 200);
  }
  Strings Take() {
    Strings R;
    R.swap(Log);
    return R;
  }
  // The top-left pixel of a cell: light when raised, dark when sunken.
  uint32_t Corner(int ACol, int ARow) {
    Settle();
    const vcl::TRect R = Grid->CellRect(ACol, ARow);
    return Pixel(R.Left, R.Top);
  }
  Strings Log;
};

TEST_F(ButtonsTest, EveryFixedCellIsAButtonUnlessTheOwnerDisablesIt) {
  for (TKyGridCoord Cell : {GridCoord(2, 0), GridCoord(0, 3), GridCoord(0, 0)}) {
    Click(Center(Cell.X, Cell.Y));
    const std::string Expected = "Click(" + std::to_string(Cell.X) + "," + std::to_string(Cell.Y) +
                                 ") main " + std::to_string(Cell.X) + "," + std::to_string(Cell.Y);
    EXPECT_EQ(Take(), Strings{Expected});
  }
  Grid->SetOnCheckButton(
      [](vcl::TObject*, TKyCell*, int ACol, int, bool& Enabled) { Enabled = ACol != 3; });
  const int Beeps = vcl::BeepCount();
  Click(Center(3, 0));
  EXPECT_EQ(vcl::BeepCount(), Beeps + 1);
  EXPECT_FALSE(Grid->GetTracking());
  Click(Center(2, 0));
  EXPECT_EQ(Take(), (Strings{"Click(2,0) main 2,0"}));
  EXPECT_EQ(vcl::BeepCount(), Beeps + 1);
}

TEST_F(ButtonsTest, TheButtonShowsPressedWhileTheMouseIsOnItAndClicksOnceOnRelease) {
  const uint32_t Raised = Corner(2, 0);
  Press(Center(2, 0));
  EXPECT_TRUE(Grid->GetTrackDown());
  EXPECT_NE(Corner(2, 0), Raised) << "drawn sunken";
  Move(Center(3, 0));
  EXPECT_FALSE(Grid->GetTrackDown());
  EXPECT_EQ(Corner(2, 0), Raised);
  Move(Point(500, 10));
  EXPECT_FALSE(Grid->GetTrackDown()) << "outside the window";
  Move(Center(2, 0));
  EXPECT_TRUE(Grid->GetTrackDown());
  Release(Center(2, 0));
  EXPECT_EQ(Take(), (Strings{"Click(2,0) main 2,0"}));
  EXPECT_FALSE(Grid->GetTracking());
  EXPECT_EQ(Corner(2, 0), Raised);

  // Released elsewhere: no click.
  Press(Center(2, 0));
  Move(Center(3, 0));
  Release(Center(3, 0));
  Press(Center(2, 0));
  Release(Point(500, 10));
  EXPECT_EQ(Take(), Strings{});
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonsTest, AMergedHeadingIsOneButtonThatSpeaksForItsMainCell) {
  Unions().Add(GridCoord(2, 0), GridCoord(2, 0), GridCoord(3, 0), true);
  Settle();
  // Column 2 spans 130..193, column 3 195..259.
  const vcl::TPoint In2 = Point(160, 10), In3 = Point(225, 10);
  Press(In3);
  EXPECT_TRUE(Grid->GetTrackDown());
  Move(In2);
  EXPECT_TRUE(Grid->GetTrackDown()) << "the whole block shows pressed";
  Release(In2);
  EXPECT_EQ(Take(), Strings{}) << "only the pressed cell clicks";
  Press(In3);
  Release(In3);
  EXPECT_EQ(Take(), (Strings{"Click(3,0) main 2,0"}));
}

TEST_F(ButtonsTest, ADoubleClickOnAButtonIsTwoClicks) {
  DoubleClick(Center(2, 0));
  EXPECT_EQ(Take(), (Strings{"Click(2,0) main 2,0", "Click(2,0) main 2,0"}));
  DoubleClick(Center(2, 2));
  EXPECT_EQ(Take(), (Strings{"DblClick"})) << "a scrollable cell still double clicks";
}

TEST_F(ButtonsTest, ADoubleClickOnASizingLineGoesToItsOwnEvent) {
  Grid->SetOptions(Grid->GetOptions() + kygoColSizing + kygoRowSizing);
  Settle();
  // The line after column 2 lies at x 194, the one after row 2 at y 74.
  const vcl::TRect Col2 = Grid->CellRect(2, 0), Row2 = Grid->CellRect(0, 2);
  ASSERT_EQ(Col2.Right, 194);
  ASSERT_EQ(Row2.Bottom, 74);
  const struct {
    const char* Name;
    vcl::TPoint At;
    Strings Heard;
  } Cases[] = {
      {"column line", Point(194, 10), {"Sizing col 2"}},
      {"row line", Point(10, 74), {"Sizing row 2"}},
      {"heading, no line", Center(2, 0), {"Click(2,0) main 2,0", "Click(2,0) main 2,0"}},
      {"scrollable cell", Center(2, 2), {"DblClick"}},
  };
  Grid->SetOnSizingDblClick([this](vcl::TObject*, TKyGridState State, int Index) {
    Log.push_back(std::string(State == kygsColSizing ? "Sizing col " : "Sizing row ") +
                  std::to_string(Index));
  });
  for (const auto& C : Cases) {
    DoubleClick(C.At);
    EXPECT_EQ(Take(), C.Heard) << C.Name;
    EXPECT_EQ(Grid->GetGridState(), kygsNormal) << C.Name << ": no sizing left running";
    EXPECT_EQ(Grid->GetColWidths(2), 64) << C.Name;
  }
  // Without fixed buttons the double click reaches the grid as one.
  Grid->SetOptions(Grid->GetOptions() - kygoSupportFixedButtons);
  DoubleClick(Point(194, 10));
  EXPECT_EQ(Take(), (Strings{"Sizing col 2"})) << "no DblClick either";
  DoubleClick(Center(2, 2));
  EXPECT_EQ(Take(), (Strings{"DblClick"}));
  Grid->SetOptions(Grid->GetOptions() + kygoSupportFixedButtons);
  // Without a handler the second press sizes as before; the grid ends idle.
  Grid->SetOnSizingDblClick(nullptr);
  auto Button = [&](vcl::TPoint At, bool Down) {
    ClientToScreen(Handle(), &At);
    Desktop.InjectMouseButton(0, Down, At);
    Settle();
  };
  Click(Point(194, 10));
  Button(Point(194, 10), true);
  EXPECT_EQ(Grid->GetGridState(), kygsColSizing);
  Move(Point(220, 10));
  Button(Point(220, 10), false);
  EXPECT_EQ(Grid->GetColWidths(2), 90);
  EXPECT_EQ(Take(), Strings{});
}

TEST_F(ButtonsTest, ScrollingOrSizingWhileHeldEndsTrackingWithoutAClick) {
  Grid->SetOptions(Grid->GetOptions() + kygoColSizing);
  for (int Way = 0; Way < 2; ++Way) {
    Press(Center(2, 0));
    ASSERT_TRUE(Grid->GetTracking());
    if (Way == 0)
      Grid->SetTopRow(5);
    else
      Grid->SetColWidths(1, 80);
    EXPECT_FALSE(Grid->GetTracking()) << Way;
    EXPECT_FALSE(Grid->GetTrackDown()) << Way;
    Release(Center(2, 0));
    EXPECT_EQ(Take(), Strings{}) << Way;
  }
}

TEST_F(ButtonsTest, NoButtonBeyondTheCellsAndNoneLeftWhenItsColumnGoes) {
  // Below the last row of the fixed column lies no cell: no button, no beep.
  Holder().SetRowCount(5);
  Settle();
  const int Beeps = vcl::BeepCount();
  Click(Point(30, 180));
  EXPECT_EQ(vcl::BeepCount(), Beeps);
  EXPECT_EQ(Take(), Strings{});
  // The held button's column is deleted: the release neither clicks nor fails.
  Press(Center(4, 0));
  ASSERT_TRUE(Grid->GetTrackDown());
  Holder().SetColCount(3);
  EXPECT_NO_THROW(Release(Center(2, 0)));
  EXPECT_FALSE(Grid->GetTracking());
  EXPECT_EQ(Take(), Strings{});
}

// A second press with no release between, as when the release went to
// another window, moves the pressed look to the new button; so does one
// after the focus went away and came back.
TEST_F(ButtonsTest, ASecondPressWithoutAReleaseShowsOnlyTheNewButtonPressed) {
  struct Case {
    const char* Name;
    TKyGridCoord First, Second;
    bool FocusAway;
    const char* Click;
  };
  const Case Cases[] = {
      {"row heading, then another", GridCoord(0, 3), GridCoord(0, 5), false, "Click(0,5) main 0,5"},
      {"row heading, focus away and back, then another", GridCoord(0, 3), GridCoord(0, 5), true,
       "Click(0,5) main 0,5"},
      {"column heading, focus away and back, then a row heading", GridCoord(2, 0), GridCoord(0, 4),
       true, "Click(0,4) main 0,4"},
  };
  for (const Case& C : Cases) {
    Press(Center(C.First.X, C.First.Y));
    ASSERT_TRUE(Grid->GetTrackDown()) << C.Name;
    if (C.FocusAway) {
      SetFocus(nullptr);
      Grid->SetFocus();
    }
    Press(Center(C.Second.X, C.Second.Y));
    EXPECT_EQ(KyTest::StalePixels(Desktop, Handle(), "second-press"), "") << C.Name;
    EXPECT_EQ(Grid->GetTrackCol(), C.Second.X) << C.Name;
    EXPECT_EQ(Grid->GetTrackRow(), C.Second.Y) << C.Name;
    Release(Center(C.Second.X, C.Second.Y));
    EXPECT_EQ(KyTest::StalePixels(Desktop, Handle(), "second-release"), "") << C.Name;
    EXPECT_EQ(Take(), Strings{C.Click}) << C.Name;
  }
}

} // namespace
