// Random sequences of moves, drags, sizing, marks, clicks, heading buttons,
// focus changes, keys, scrolls, hiding and unions over grids of random shape:
// after every step the window shows what a full repaint would. A failure
// names the scenario and its steps.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "input_fixture.h"
#include "repaint_check.h"

using namespace KyGrids;
using namespace win32;

namespace {

class StalePixelsPropertyTest : public KyTest::InputGridTest {
protected:
  StalePixelsPropertyTest() {
    Grid->SetOnDrawCellText([this](vcl::TObject*, TKyCell* Cell, int, int, TKyGridDrawStates,
                                   vcl::TRect&, std::string& Text, bool&, TAlignment&,
                                   TKyVertAlignment&) {
      Text = "cell " + std::to_string(Ids.emplace(Cell, int(Ids.size())).first->second);
    });
  }

  int Below(int N) { return N > 0 ? int(Rng() % uint32_t(N)) : 0; }

  // A grid of random shape, lines, direction and options, shown and focused.
  // Single: one column, which scrolls by pixels, in a window mostly narrower.
  std::string Build(bool Single = false) {
    Unions().Clear();
    Holder().SetVisibleAllCols();
    Holder().SetVisibleAllRows();
    const int Cols = Single ? 1 : 3 + Below(10), Rows = 3 + Below(12);
    Holder().ChangeSize(Cols, Rows);
    Holder().SetFixedCols(Below(3) % Cols);
    Holder().SetFixedRows(Below(3) % Rows);
    Grid->SetGridLineWidth(Below(4));
    Grid->SetBiDiMode(Below(4) == 0 ? vcl::bdRightToLeft : vcl::bdLeftToRight);
    TKyGridOptions Options = Grid->GetOptions();
    for (TKyGridOption O :
         {kygoFixedVertLine, kygoFixedHorzLine, kygoVertLine, kygoHorzLine, kygoShowCurCol,
          kygoShowCurRow, kygoRowsMarking, kygoColsMarking, kygoCellsMarking, kygoZebraRows,
          kygoColSizing, kygoRowSizing, kygoColMoving, kygoRowMoving, kygoSupportFixedButtons})
      Options = Below(2) ? Options + O : Options - O;
    Grid->SetOptions(Options);
    const int W = Single ? 30 + Below(60) : 150 + Below(400), H = 100 + Below(250);
    ShowFocused(W, H);
    return std::to_string(Cols) + "x" + std::to_string(Rows) + " fixed " +
           std::to_string(Holder().GetFixedCols()) + "," + std::to_string(Holder().GetFixedRows()) +
           " lines " + std::to_string(Grid->GetGridLineWidth()) + " window " + std::to_string(W) +
           "x" + std::to_string(H) + " options " + std::to_string(Options.ToBits()) +
           (Grid->UseRightToLeftAlignment() ? " mirrored" : "");
  }

  // One random step, or step Kind; what it did.
  std::string Step(int Kind = -1) {
    const int Cols = Grid->GetColCount(), Rows = Grid->GetRowCount();
    const int A = Below(Cols), B = Below(Rows), C = Below(Cols), D = Below(Rows);
    const std::string At = "(" + std::to_string(A) + "," + std::to_string(B) + "," +
                           std::to_string(C) + "," + std::to_string(D) + ")";
    static const int Keys[] = {VK_END,  VK_HOME, VK_NEXT,     VK_PRIOR, VK_RIGHT, VK_DOWN,
                               VK_LEFT, VK_UP,   VK_SUBTRACT, VK_ADD,   VK_SPACE};
    // Steps 15 to 17 only when asked for.
    const int Roll = Kind >= 0 ? Kind : Below(16);
    switch (Kind < 0 && Roll == 15 ? 18 : Roll) {
    case 0: {
      const int Key = Keys[Below(11)];
      const bool Ctrl = Below(2);
      if (Ctrl)
        Tap(Key, {VK_CONTROL});
      else
        Tap(Key);
      return "key " + std::to_string(Key) + (Ctrl ? " with Ctrl" : "");
    }
    case 1:
      Unions().Add(GridCoord(A, B), GridCoord(A, B),
                   GridCoord(vcl::Min(C, A + 2), vcl::Min(D, B + 2)), true);
      return "union " + At;
    case 2:
      Grid->MoveColumn(A, C);
      return "MoveColumn " + At;
    case 3:
      Grid->MoveRow(B, D);
      return "MoveRow " + At;
    case 4:
      Grid->GetRows(B)->SetMarked(!Grid->GetRows(B)->GetMarked());
      return "toggle row mark " + At;
    case 5:
      Grid->GetCols(A)->SetMarked(!Grid->GetCols(A)->GetMarked());
      return "toggle column mark " + At;
    case 6:
      Grid->GetCells(A, B)->SetMarked(!Grid->GetCells(A, B)->GetOwnMarked());
      return "toggle cell mark " + At;
    case 7:
      Click(Center(A, B));
      return "click " + At;
    case 8:
      Press(Center(A, 0), 1);
      Move(Center(C, D));
      Release(Center(C, D), 1);
      return "right drag " + At;
    case 9: {
      // A drag or sizing that a change from the program overtakes.
      const bool Right = Below(2);
      const vcl::TRect Heading = Grid->CellRect(A, 0);
      const vcl::TPoint At0 =
          Right ? Center(0, B) : vcl::Point(Heading.Right, (Heading.Top + Heading.Bottom) / 2);
      static const char* const Changes[] = {
          "a size change", "a column width", "a row height",      "a sort",
          "a scroll",      "a union",        "a new current cell"};
      const int Change = Below(7);
      // Under a union the drag stays where it began, so that no move or
      // sizing repaints the indicator's place at the release.
      const bool Stays = Change == 5;
      Press(At0, Right ? 1 : 0);
      Move(Stays ? At0 : Center(C, D));
      switch (Change) {
      case 0:
        Holder().ChangeSize(vcl::Max(Holder().GetColCount() - 1, 2), Holder().GetRowCount() + 1);
        break;
      case 1:
        Grid->SetColWidths(A, 10 + Below(80));
        break;
      case 2:
        Grid->SetRowHeights(B, 10 + Below(40));
        break;
      case 3:
        Holder().Sort(
            [](void* X, void* Y) {
              return static_cast<TKyCellsVector*>(Y)->GetHolderIndex() -
                     static_cast<TKyCellsVector*>(X)->GetHolderIndex();
            },
            Below(2));
        break;
      case 4:
        Grid->MoveTopLeft(C, D);
        break;
      case 6:
        Grid->MoveCurrent(vcl::Max(C, Grid->GetFixedCols()), vcl::Max(D, Grid->GetFixedRows()),
                          true);
        Settle();
        break;
      default:
        // Across the pressed line and the current cell's block, where the
        // indicator runs.
        Unions().Add(GridCoord(A, vcl::Max(B - 1, 0)), GridCoord(A, vcl::Max(B - 1, 0)),
                     GridCoord(vcl::Min(A + 1, Cols - 1), vcl::Min(B + 1, Rows - 1)), true);
        // Painted before the release takes the indicator away.
        Settle();
      }
      if (Stays)
        Release(At0, Right ? 1 : 0);
      else
        Release(Center(vcl::Min(C, Grid->GetColCount() - 1), vcl::Min(D, Grid->GetRowCount() - 1)),
                Right ? 1 : 0);
      return std::string(Right ? "right" : "left") + " drag over " + Changes[Change] + " " + At;
    }
    case 10:
      Grid->SetLeftCol(A);
      Grid->SetTopRow(B);
      return "scroll to " + At;
    case 11:
      Holder().SetFixedCols(Below(3) % Holder().GetColCount());
      return "fixed columns " + std::to_string(Holder().GetFixedCols());
    case 12:
      Grid->GetCols(A)->SetVisible(false);
      return "hide column " + At;
    case 13:
      Grid->GetRows(B)->SetVisible(false);
      return "hide row " + At;
    case 15: {
      // To the ends, so that a larger window pulls the top-left back.
      const int Code = Below(2) ? SB_BOTTOM : SB_LINEDOWN;
      Scroll(SB_HORZ, Code);
      Scroll(SB_VERT, SB_BOTTOM);
      return Code == SB_BOTTOM ? "scroll to the ends" : "line right, scroll to the end";
    }
    case 16: {
      const bool Small = Below(2);
      const int W = Small ? 20 + Below(60) : 300 + Below(300);
      const int H = Small ? 20 + Below(100) : 250 + Below(200);
      Grid->SetBounds(0, 0, W, H);
      return "window " + std::to_string(W) + "x" + std::to_string(H);
    }
    case 17: {
      // Out of and back into a lone column scrolled by pixels.
      const int Count = Below(2) ? 1 : 2 + Below(4);
      Holder().ChangeSize(Count, Holder().GetRowCount());
      return "columns " + std::to_string(Count);
    }
    case 18: {
      // The release of a press on a heading goes elsewhere; the focus goes
      // away and comes back; the next press lands on another heading.
      Press(Center(A, 0));
      SetFocus(nullptr);
      Grid->SetFocus();
      Settle();
      Press(Center(0, D));
      Release(Center(0, D));
      return "press, focus away and back, press " + At;
    }
    default:
      Holder().SetVisibleAllCols();
      Holder().SetVisibleAllRows();
      return "show all";
    }
  }

  std::mt19937 Rng;
  std::map<const TKyCell*, int> Ids;
};

} // namespace

// KY_STALE_SEED starts at a failing scenario; KY_STALE_SCENARIOS runs more.
uint32_t FirstScenario() {
  const char* Value = getenv("KY_STALE_SEED");
  return Value ? uint32_t(atoi(Value)) : 1;
}

uint32_t LastScenario(uint32_t Count) {
  const char* Value = getenv("KY_STALE_SCENARIOS");
  return FirstScenario() + (Value ? uint32_t(atoi(Value)) : Count) - 1;
}

TEST_F(StalePixelsPropertyTest, EveryStepLeavesTheWindowAsAFullRepaintWould) {
  for (uint32_t Seed = FirstScenario(); Seed <= LastScenario(3000); ++Seed) {
    Rng.seed(Seed);
    std::string Story = "seed " + std::to_string(Seed) + ": " + Build() + ";";
    for (int I = 0; I < 10; ++I) {
      try {
        Story += " " + Step() + ";";
      } catch (const EKyInvalidGridOperation& E) {
        Story += std::string(" [") + E.what() + "];";
      }
      const std::string Stale = KyTest::StalePixels(Desktop, Handle(), "property");
      ASSERT_EQ(Stale, "") << Story;
    }
  }
}

TEST_F(StalePixelsPropertyTest, ASingleColumnScrolledAndResizedLeavesTheWindowAsAFullRepaintWould) {
  for (uint32_t Seed = FirstScenario(); Seed <= LastScenario(200); ++Seed) {
    Rng.seed(Seed);
    std::string Story = "seed " + std::to_string(Seed) + ": " + Build(true) + ";";
    for (int I = 0; I < 10; ++I) {
      try {
        // Keys, unions, clicks and scrolls between window sizes and column
        // counts.
        static const int Kinds[] = {0, 1, 7, 10, 15, 16, 16, 17};
        Story += " " + Step(Kinds[Below(8)]) + ";";
      } catch (const EKyInvalidGridOperation& E) {
        Story += std::string(" [") + E.what() + "];";
      }
      const std::string Stale = KyTest::StalePixels(Desktop, Handle(), "property");
      ASSERT_EQ(Stale, "") << Story;
    }
  }
}
