/*
 * Hides and shows rows and columns and checks what the grid makes of it. The holder numbers every
 * row and column, hidden or not, while the grid counts the visible ones; the current cell, the
 * grid's marked count and the union blocks follow the second numbering and must be right after a
 * change. One test uses a shown grid to see what is repainted, and the last runs a chain of hides,
 * shows and inserts through both numberings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "form_grid_fixture.h"
#include "grid_fixture.h"

using namespace KyGrids;
using KyTest::GridTest;

namespace {

// Walks holder indices, so hidden columns keep their place: "-V-V-" means that 1 and 3 are visible
// out of five.
std::string Visible(const TKyCellsHolder& H, bool Cols) {
  std::string S;
  const int N = Cols ? H.GetColCount() : H.GetRowCount();
  for (int I = 0; I < N; ++I)
    S += (Cols ? H.GetCols(I) : H.GetRows(I))->GetVisible() ? 'V' : '-';
  return S;
}

// The rectangles are in grid indices, so the text changes when something before the union is
// hidden, though its cells are the same.
std::string Blocks(const TKyCellsUnion* U) {
  std::string S;
  for (int I = 0; I < U->GetGridUnionsCount(); ++I) {
    const TKyGridRect& R = U->GetGridUnions(I)->GridRect();
    S += "[" + std::to_string(R.Left) + "," + std::to_string(R.Top) + "-" +
         std::to_string(R.Right) + "," + std::to_string(R.Bottom) + "]";
  }
  return S;
}

} // namespace

TEST_F(GridTest, HidingClampsTheCurrentCellIntoTheScrollableColumns) {
  struct Case {
    const char* Name;
    TKyGridCoord Current;
    int Hide;
    TKyGridCoord After;
  };
  // Four columns remain, 0 to 3, so current column 4 is clamped to 3. Column 3 is still a valid
  // number and stays, though after hiding column 1 it stands for holder column 4.
  const Case Cases[] = {
      {"last column: moves to the new last", {4, 2}, 1, {3, 2}},
      {"left of the current: the number stays", {3, 2}, 1, {3, 2}},
      {"right of the current: nothing moves", {2, 2}, 4, {2, 2}},
      {"the only fixed column: the number stays", {1, 2}, 0, {1, 2}},
  };
  for (const Case& C : Cases) {
    Holder().SetVisibleAllCols();
    Grid->FocusCell(C.Current.X, C.Current.Y, true);
    Holder().GetCols(C.Hide)->SetVisible(false);
    EXPECT_EQ(Grid->GetCurrent(), C.After) << C.Name;
    EXPECT_EQ(Grid->GetColCount(), 4) << C.Name;
    EXPECT_EQ(KyTest::StoreViolations(*Grid), "") << C.Name;
  }
  // Hiding the only fixed column leaves the holder's count alone.
  EXPECT_EQ(Grid->GetFixedCols(), 0);
  EXPECT_EQ(Holder().GetFixedCols(), 1);
}

TEST_F(GridTest, RangeVisibilityShowsOrHidesExactlyTheListedVectors) {
  struct Case {
    const char* Name;
    std::vector<int> Listed;
    bool HideListed;
    std::string Visible;
  };
  // One call settles every column: those not listed get the opposite state. At least one must stay
  // visible, so hiding all five leaves column 1, the last in the list.
  const Case Cases[] = {
      {"show listed", {1, 3}, false, "-V-V-"},
      {"hide listed", {1, 3}, true, "V-V-V"},
      {"hide all: the last listed visible one stays", {4, 0, 2, 3, 1}, true, "-V---"},
      {"show one", {2}, false, "--V--"},
  };
  for (const Case& C : Cases) {
    Holder().SetVisibleAllCols();
    TKyVectorList List;
    for (int I : C.Listed)
      List.Add(Holder().GetCols(I));
    Holder().SetVisibleColsRange(&List, C.HideListed);
    EXPECT_EQ(Visible(Holder(), true), C.Visible) << C.Name;
    EXPECT_EQ(List.Count(), int(C.Listed.size())) << C.Name;
    EXPECT_EQ(KyTest::StoreViolations(*Grid), "") << C.Name;
  }
  TKyVectorList Rows;
  Rows.Add(Holder().GetRows(2));
  Holder().SetVisibleRowsRange(&Rows, true);
  EXPECT_EQ(Visible(Holder(), false), "VV-VV");
  Holder().SetVisibleAllRows();
  EXPECT_EQ(Visible(Holder(), false), "VVVVV");
}

TEST_F(GridTest, MarkedCountsFollowTheVisibilityWhicheverCallHides) {
  Grid->SetOptions({kygoRowsMarking});
  for (int R : {1, 2, 3})
    Holder().GetRows(R)->SetMarked(true);
  Holder().GetRows(2)->SetVisible(false);
  EXPECT_EQ(Grid->GetMarkedCount(), 2);
  TKyVectorList List;
  List.Add(Holder().GetRows(3));
  // Hides row 3 and shows every other row, row 2 among them.
  Holder().SetVisibleRowsRange(&List, true);
  // Rows 1 and 2 now count instead of 1 and 3. The number is 2 again, so the next line checks
  // which row is second.
  EXPECT_EQ(Grid->GetMarkedCount(), 2);
  EXPECT_EQ(Grid->GetMarkedRows(1), Holder().GetRows(2));
  // The holder counts hidden marks too.
  EXPECT_EQ(Holder().GetMarkedCount(), 3);
  Holder().SetVisibleAllRows();
  EXPECT_EQ(Grid->GetMarkedCount(), 3);
}

TEST_F(GridTest, UnionsProjectOverTheVisibleCellsAndFollowTheOrder) {
  Holder().DoChangeSize(8, 8);
  Unions().Add(GridCoord(2, 2), GridCoord(1, 1), GridCoord(3, 3), false);
  Unions().Add(GridCoord(5, 5), GridCoord(5, 5), GridCoord(6, 6), false);
  TKyCellsUnion* Big = Unions().GetUnions(0);
  TKyCellsUnion* Small = Unions().GetUnions(1);
  Holder().GetRows(2)->SetVisible(false);
  EXPECT_EQ(Blocks(Big), "[1,1-3,2]");
  // The middle column to the end and back.
  Holder().DoMoveColumn(2, 7);
  // Moving column 2 to 7 shifts column 3 down to 2, so columns 1 and 2 stay together and the moved
  // one forms a second block.
  EXPECT_EQ(Blocks(Big), "[1,1-2,2][7,1-7,2]");
  Holder().DoMoveColumn(7, 2);
  EXPECT_EQ(Blocks(Big), "[1,1-3,2]");
  Holder().GetCols(6)->SetVisible(false);
  // Row 2 is still hidden, so rows 5 and 6 read as 4 and 5.
  EXPECT_EQ(Blocks(Small), "[5,4-5,5]");
  Holder().GetCols(6)->SetVisible(true);
  EXPECT_EQ(Blocks(Small), "[5,4-6,5]");
  Holder().SetVisibleAllRows();
  EXPECT_EQ(Blocks(Small), "[5,5-6,6]");
}

// ---------------------------------------------------------------------------
// On a shown grid: what repaints

class ShownVisibilityTest : public KyTest::FormGridTest {};

TEST_F(ShownVisibilityTest, ChangesRepaintTheGridAndNoChangesRepaintNothing) {
  Show(400, 200);
  Settle();
  TKyVectorList Rows;
  Rows.Add(Holder().GetCols(1)); // a column, not a row
  // Three calls without effect follow: a column in a row list, all rows already visible, row 1
  // already visible.
  Holder().SetVisibleRowsRange(&Rows, true);
  Holder().SetVisibleAllRows();
  Holder().GetRows(1)->SetVisible(true);
  EXPECT_TRUE(NothingPending());
  Holder().GetRows(1)->SetVisible(false);
  EXPECT_TRUE(AllPending());
  EXPECT_EQ(Grid->GetRowCount(), 4);
}

TEST_F(GridTest, EveryNumberReadsRightAfterEachHideShowAndInsert) {
  Holder().SetRowCount(8);
  // Rows named by letters in their first order; a new row is '+'.
  char Names[] = "ABCDEFGH+";
  // Data points into Names, so a row carries its letter along while its numbers change.
  for (int I = 0; I < 8; ++I)
    Holder().GetRows(I)->Data = &Names[I];
  struct Step {
    const char* Name;
    std::function<void()> Do;
    std::string GridOrder;   // the rows the grid shows, by grid index
    std::string GridIndices; // of every row in holder order, '-' hidden
  };
  auto Row = [&](int I) { return Holder().GetRows(I); };
  // The steps build on each other, and Row takes the holder index of that moment. After the insert
  // at 2 the holder has A B + C D E F G H; with B and F hidden the grid reads A+CDEGH, and G and H
  // get grid indices 5 and 6.
  const Step Steps[] = {
      {"hide 1", [&] { Row(1)->SetVisible(false); }, "ACDEFGH", "0-123456"},
      {"hide 3", [&] { Row(3)->SetVisible(false); }, "ACEFGH", "0-1-2345"},
      {"hide 5", [&] { Row(5)->SetVisible(false); }, "ACEGH", "0-1-2-34"},
      {"show 3", [&] { Row(3)->SetVisible(true); }, "ACDEGH", "0-123-45"},
      {"insert at 2", [&] { Holder().InsertRow(2, true)->Data = &Names[8]; }, "A+CDEGH",
       "0-1234-56"},
      {"hide 0, the fixed row", [&] { Row(0)->SetVisible(false); }, "+CDEGH", "--0123-45"},
      {"hide the last", [&] { Row(8)->SetVisible(false); }, "+CDEG", "--0123-4-"},
      {"insert at the front", [&] { Holder().InsertRow(0, true)->Data = &Names[8]; }, "++CDEG",
       "0--1234-5-"},
  };
  for (const Step& S : Steps) {
    S.Do();
    // Read through the grid first, while the renumbering may be unfinished.
    std::string Order;
    for (int K = 0; K < Grid->GetRowCount(); ++K)
      Order += *static_cast<char*>(Grid->GetRows(K)->Data);
    EXPECT_EQ(Order, S.GridOrder) << S.Name;
    std::string Indices;
    for (int I = 0; I < Holder().GetRowCount(); ++I) {
      const int G = Row(I)->GetGridIndex();
      // A hidden row has a negative grid index. One digit is enough, since the steps end with ten
      // rows.
      Indices += G < 0 ? '-' : char('0' + G);
      EXPECT_EQ(Row(I)->GetHolderIndex(), I) << S.Name;
      EXPECT_EQ(Row(I)->GetFixed(), I == 0) << S.Name;
    }
    EXPECT_EQ(Indices, S.GridIndices) << S.Name;
    EXPECT_EQ(KyTest::StoreViolations(*Grid), "") << S.Name;
  }
  // The row inserted last took holder place 0 and is visible, so the grid has one fixed row again.
  EXPECT_EQ(Grid->GetFixedRows(), 1);
}
