// Range marking with the mouse: a Shift press sets the anchor, and each move
// toggles only what the range from the anchor gained or lost, asking the
// owner for every toggle; unions follow from the marks they had at the start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_fixture.h"
#include "input_fixture.h"

using namespace KyGrids;
using namespace win32;

namespace {

using Strings = std::vector<std::string>;

// 10 columns by 8 rows, one fixed of each, all shown.
class RangeMarkingTest : public KyTest::InputGridTest {
protected:
  // The handlers log a line for each toggle they are asked about, with + for marking and - for
  // unmarking, in grid coordinates. They leave the last argument alone, so the toggles go ahead.
  RangeMarkingTest() {
    Holder().SetColCount(10);
    Holder().SetRowCount(8);
    // The handlers below capture this helper by value, because they outlive the constructor it is
    // local to.
    auto Vector = [this](const char* Kind, TKyCellsVector* V, bool Value) {
      Log.push_back(Kind + std::to_string(V->GetGridIndex()) + (Value ? "+" : "-"));
    };
    Grid->SetOnMarkCol([Vector](vcl::TObject*, TKyCellsVector* V, bool Value, bool&) {
      Vector("col ", V, Value);
    });
    Grid->SetOnMarkRow([Vector](vcl::TObject*, TKyCellsVector* V, bool Value, bool&) {
      Vector("row ", V, Value);
    });
    Grid->SetOnMarkCell([this](vcl::TObject*, TKyCell* Cell, bool Value, bool&) {
      Log.push_back(std::to_string(Cell->GetGridCol()) + "," + std::to_string(Cell->GetGridRow()) +
                    (Value ? "+" : "-"));
    });
    Show(700, 250);
  }
  void Mode(TKyGridOption Option) { Grid->SetOptions(Grid->GetOptions() + Option); }
  // Shift goes down before the mouse button, since the press is what sets the anchor.
  void ShiftPress(int ACol, int ARow) {
    Hold(VK_SHIFT);
    Press(Center(ACol, ARow));
  }
  void EndRange(int ACol, int ARow) {
    Release(Center(ACol, ARow));
    Lift(VK_SHIFT);
  }
  // Swapping empties the log, so a later call returns just what happened since this one.
  Strings Take() {
    Strings R;
    R.swap(Log);
    return R;
  }
  Strings Log;
};

TEST_F(RangeMarkingTest, ColumnsGrowShrinkAndFlipOverTheAnchorWhichIsNeverTouched) {
  Mode(kygoColsMarking);
  ShiftPress(5, 2);
  EXPECT_EQ(Take(), (Strings{"col 5+"}));
  Move(Center(8, 3));
  EXPECT_EQ(Take(), (Strings{"col 6+", "col 7+", "col 8+"}));
  Move(Center(6, 3));
  EXPECT_EQ(Take(), (Strings{"col 7-", "col 8-"}));
  // The range goes from 5..6 to 3..5: columns 3 and 4 are gained and 6 is lost, reported in column
  // order. The anchor 5 belongs to both ranges and is not asked about again.
  Move(Center(3, 4));
  EXPECT_EQ(Take(), (Strings{"col 3+", "col 4+", "col 6-"}));
  EndRange(3, 4);
  EXPECT_EQ(Take(), Strings{});
  EXPECT_EQ(Grid->GetMarkEnd(), GridCoord(3, 4));
  for (int X = 1; X < 10; ++X)
    EXPECT_EQ(Grid->GetCols(X)->GetMarked(), X >= 3 && X <= 5) << X;
}

// Just the row of the mouse counts: the moves to (6, 3) and (7, 5) stay in the row reached before
// and add nothing to the log.
TEST_F(RangeMarkingTest, RowsDoNotChangeWhenTheFocusMovesAlongTheRow) {
  Mode(kygoRowsMarking);
  ShiftPress(2, 3);
  Move(Center(6, 3));
  Move(Center(4, 5));
  Move(Center(7, 5));
  EndRange(7, 5);
  EXPECT_EQ(Take(), (Strings{"row 3+", "row 4+", "row 5+"}));
}

TEST_F(RangeMarkingTest, CellsFollowTheRectangleFromTheAnchorInTheirOrder) {
  Mode(kygoCellsMarking);
  ShiftPress(2, 2);
  EXPECT_EQ(Take(), (Strings{"2,2+"}));
  Move(Center(4, 4));
  EXPECT_EQ(Take(), (Strings{"3,2+", "4,2+", "2,3+", "2,4+", "3,3+", "3,4+", "4,3+", "4,4+"}));
  // When the rectangle shrinks in both directions, its eight cells besides the anchor are unmarked
  // first and the three of the smaller one marked again. Cells such as (3, 2), which lie in both,
  // are therefore asked about twice.
  Move(Center(3, 3));
  EXPECT_EQ(Take(), (Strings{"3,2-", "3,3-", "3,4-", "4,2-", "4,3-", "4,4-", "2,3-", "2,4-", "3,2+",
                             "2,3+", "3,3+"}));
  // The anchor (2, 2) is now the opposite corner: the three cells beyond it are unmarked and the
  // three on the other side marked.
  Move(Center(1, 1));
  EXPECT_EQ(Take(), (Strings{"3,2-", "3,3-", "2,3-", "1,2+", "1,1+", "2,1+"}));
  EndRange(1, 1);
  Strings Marked;
  for (int X = 1; X < 10; ++X)
    for (int Y = 1; Y < 8; ++Y)
      if (Grid->GetCells(X, Y)->GetMarked())
        Marked.push_back(std::to_string(X) + "," + std::to_string(Y));
  EXPECT_EQ(Marked, (Strings{"1,1", "1,2", "2,1", "2,2"}));
}

TEST_F(RangeMarkingTest, AUnionIsInvertedFromItsStoredMarkWhileTheRangeReachesIt) {
  Mode(kygoCellsMarking);
  Unions().Add(GridCoord(4, 3), GridCoord(4, 3), GridCoord(5, 4), true);
  // A union whose cells are all hidden is never in the range, although its
  // holder column lies inside it.
  Unions().Add(GridCoord(8, 2), GridCoord(8, 2), GridCoord(8, 3), true);
  TKyCellsUnion* Shown = Unions().GetUnions(0);
  TKyCellsUnion* Hidden = Unions().GetUnions(1);
  Holder().GetCols(8)->SetVisible(false);
  Settle();
  Take();
  ShiftPress(2, 2);
  // The range covers row 2 alone and the union starts in row 3, so it is not reached yet.
  Move(Center(4, 2));
  EXPECT_FALSE(Shown->GetMarked());
  Move(Center(5, 3));
  EXPECT_TRUE(Shown->GetMarked()) << "one of its cells is inside";
  // With holder column 8 hidden, grid column 8 shows holder column 9, so the range passes over the
  // hidden union without marking it.
  Move(Center(8, 6));
  EXPECT_TRUE(Shown->GetMarked());
  EXPECT_FALSE(Hidden->GetMarked());
  Move(Center(3, 2));
  EXPECT_FALSE(Shown->GetMarked()) << "back to its stored mark";
  EndRange(3, 2);
  EXPECT_FALSE(Hidden->GetMarked());
}

} // namespace
