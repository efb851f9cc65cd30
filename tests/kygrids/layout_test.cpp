#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "kyplatform/vcl/controls.h"

using namespace KyGrids;
using KyTest::GridTest;

namespace {

const TKyGridOptions LineOptions{kygoFixedVertLine, kygoFixedHorzLine, kygoVertLine, kygoHorzLine};

// A grid of 5 x 5 cells of 64 x 24 without a window: the client area is the
// control's size.
class LayoutTest : public GridTest {
protected:
  void Client(int W, int H) { Grid->SetBounds(0, 0, W, H); }
  void TopLeft(int X, int Y) {
    Grid->SetLeftCol(X);
    Grid->SetTopRow(Y);
  }
  void Options(TKyGridOptions O) { Grid->SetOptions(O); }
  void LineWidth(int W) { Grid->SetGridLineWidth(W); }
  void ColWidth(int HolderCol, int W) { Holder().GetCols(HolderCol)->SetSize(W); }
};

} // namespace

TEST_F(LayoutTest, FiveColumnsInTwoHundredPixels) {
  Client(200, 120);
  TKyGridDrawInfo D = Grid->CalcDrawInfo();
  EXPECT_EQ(D.Horz.EffectiveLineWidth, 1);
  EXPECT_EQ(D.Horz.FixedBoundary, 65);
  EXPECT_EQ(D.Horz.GridBoundary, 200);
  EXPECT_EQ(D.Horz.GridExtent, 200);
  EXPECT_EQ(D.Horz.LastFullVisibleCell, 2);
  EXPECT_EQ(D.Horz.FullVisBoundary, 195);
  EXPECT_EQ(D.Horz.FixedCellCount, 1);
  EXPECT_EQ(D.Horz.FirstGridCell, 1);
  EXPECT_EQ(D.Horz.GridCellCount, 5);
  EXPECT_EQ(D.Horz.GetExtent(0), 64);
  EXPECT_EQ(Grid->GetVisibleColCount(), 2);
  EXPECT_EQ(Grid->GetGridWidth(), 200);
  // Rows: 25, then 50, 75, 100 fit into 120; the fifth would end at 125 > 121.
  EXPECT_EQ(D.Vert.LastFullVisibleCell, 3);
  EXPECT_EQ(D.Vert.GridBoundary, 120);
  EXPECT_EQ(Grid->GetVisibleRowCount(), 3);
}

TEST_F(LayoutTest, AllCellsFitEndsAfterTheLastLine) {
  Client(1000, 1000);
  TKyGridDrawInfo D = Grid->CalcDrawInfo();
  EXPECT_EQ(D.Horz.GridBoundary, 5 * 65);
  EXPECT_EQ(D.Horz.LastFullVisibleCell, 4);
  EXPECT_EQ(Grid->GetGridHeight(), 5 * 25);
}

TEST_F(LayoutTest, CellWhoseLineAloneSticksOutIsShownWhole) {
  Client(65 + 64 + 1 + 64, 120); // the third column's last pixel is the window's last
  EXPECT_EQ(Grid->CalcDrawInfo().Horz.LastFullVisibleCell, 2);
  Client(65 + 64 + 1 + 63, 120);
  EXPECT_EQ(Grid->CalcDrawInfo().Horz.LastFullVisibleCell, 1);
}

TEST_F(LayoutTest, LineWidthFollowsEitherOptionOfItsAxis) {
  struct Case {
    TKyGridOptions Options;
    int Horz, Vert;
  };
  const Case Cases[] = {
      {{}, 0, 0},
      {{kygoFixedVertLine}, 3, 0},
      {{kygoVertLine}, 3, 0},
      {{kygoFixedHorzLine}, 0, 3},
      {{kygoHorzLine, kygoVertLine}, 3, 3},
      {{kygoShowFocusCell, kygoZebraRows}, 0, 0},
  };
  Client(300, 300);
  LineWidth(3);
  for (const Case& C : Cases) {
    Options(C.Options);
    TKyGridDrawInfo D = Grid->CalcDrawInfo();
    EXPECT_EQ(D.Horz.EffectiveLineWidth, C.Horz) << C.Options.ToBits();
    EXPECT_EQ(D.Vert.EffectiveLineWidth, C.Vert) << C.Options.ToBits();
    EXPECT_EQ(D.Horz.FixedBoundary, 64 + C.Horz);
  }
}

TEST_F(LayoutTest, HitTestsOnCellsLinesAndBeyond) {
  Client(400, 200);
  TKyGridDrawInfo D = Grid->CalcDrawInfo();
  struct Case {
    int X, Col;
  };
  // Columns 64 wide with a 1-pixel line after each: the line belongs to the cell before it.
  const Case Cases[] = {{0, 0},   {63, 0},  {64, 0},   {65, 1}, {129, 1},
                        {130, 2}, {324, 4}, {325, -1}, {-1, -1}};
  for (const Case& C : Cases)
    EXPECT_EQ(Grid->CalcCoordFromPoint(C.X, 10, D).X, C.Col) << C.X;
  TopLeft(3, 1);
  D = Grid->CalcDrawInfo();
  EXPECT_EQ(Grid->CalcCoordFromPoint(64, 10, D).X, 0);
  EXPECT_EQ(Grid->CalcCoordFromPoint(65, 10, D).X, 3);
  EXPECT_EQ(Grid->CalcCoordFromPoint(65 + 2 * 65, 10, D).X, -1);
}

TEST_F(LayoutTest, MouseCoordIsACellOrNothing) {
  Client(400, 200);
  EXPECT_EQ(Grid->MouseCoord(70, 30), GridCoord(1, 1));
  EXPECT_EQ(Grid->MouseCoord(390, 30), GridCoord(-1, -1)); // row found, column not
  EXPECT_EQ(Grid->MouseCoord(70, 190), GridCoord(-1, -1)); // column found, row not
}

TEST_F(LayoutTest, RightToLeftMirrorsColumnHitTests) {
  Client(400, 200);
  Holder().SetFixedCols(2);
  TopLeft(2, 1);
  Grid->SetBiDiMode(vcl::bdRightToLeft);
  TKyGridDrawInfo D = Grid->CalcDrawInfo();
  EXPECT_EQ(Grid->CalcCoordFromPoint(399, 10, D).X, 0); // rightmost heading
  EXPECT_EQ(Grid->CalcCoordFromPoint(400 - 70, 10, D).X, 1);
  EXPECT_EQ(Grid->CalcCoordFromPoint(400 - 135, 10, D).X, 2);
  EXPECT_EQ(Grid->CalcCoordFromPoint(10, 10, D).X, -1);
}

TEST_F(LayoutTest, GreatestTopLeftSkipsZeroWidthColumns) {
  Holder().SetColCount(8);
  Client(65 + 130, 200); // room for two scrollable columns
  TKyGridDrawInfo D = Grid->CalcDrawInfo();
  EXPECT_EQ(Grid->CalcMaxTopLeft({7, 4}, D).X, 6);
  ColWidth(6, 0);
  EXPECT_EQ(Grid->CalcMaxTopLeft({7, 4}, D).X, 5);
  ColWidth(7, 0);
  ColWidth(5, 0);
  // Zero-width columns neither use room nor become the answer: 3 and 4 fit.
  EXPECT_EQ(Grid->CalcMaxTopLeft({7, 4}, D).X, 3);
  // A column wider than the window: the given column itself.
  ColWidth(4, 500);
  EXPECT_EQ(Grid->CalcMaxTopLeft({4, 4}, D).X, 4);
  // Width 0 and nothing fits: the first column that does not fit.
  EXPECT_EQ(Grid->CalcMaxTopLeft({5, 4}, D).X, 4);
}

TEST_F(LayoutTest, GreatestTopLeftFillsTheWindow) {
  Holder().SetRowCount(1000);
  Client(400, 25 + 20 * 25);
  TKyGridDrawInfo D = Grid->CalcDrawInfo();
  EXPECT_EQ(Grid->CalcMaxTopLeft({4, 999}, D).Y, 980);
}

TEST_F(LayoutTest, SizingZonesForThinAndWideLines) {
  struct Case {
    int LineWidth, From, To; // zone of the line after column 1, both ends included
  };
  // The line after column 1 starts at 65 + 64 = 129 for width 1, 73 + 64 = 137 for 9.
  const Case Cases[] = {{1, 129 - 3, 129 + 4}, {9, 137, 137 + 9}};
  Client(600, 200);
  Options(LineOptions + kygoColSizing);
  for (const Case& C : Cases) {
    LineWidth(C.LineWidth);
    for (int X = C.From - 2; X <= C.To + 2; ++X) {
      TKyGridState State;
      int Index = 0, Pos = 0, Ofs = 0;
      TKyGridDrawInfo D = Grid->CalcDrawInfo();
      Grid->CalcSizingState(X, 5, State, Index, Pos, Ofs, D);
      bool InZone = X >= C.From && X <= C.To;
      EXPECT_EQ(State == kygsColSizing && Index == 1, InZone) << C.LineWidth << " x=" << X;
      if (InZone) {
        EXPECT_EQ(Pos, C.LineWidth == 1 ? 129 : 137);
        EXPECT_EQ(Ofs, Pos - X);
      }
    }
  }
}

TEST_F(LayoutTest, SizingOnlyInHeadingsAndWithTheOptions) {
  Client(600, 200);
  TKyGridState State;
  int Index, Pos, Ofs;
  auto Probe = [&](int X, int Y) {
    TKyGridDrawInfo D = Grid->CalcDrawInfo();
    Grid->CalcSizingState(X, Y, State, Index, Pos, Ofs, D);
    return State;
  };
  EXPECT_EQ(Probe(129, 5), kygsNormal); // no sizing option
  Options(LineOptions + kygoColSizing + kygoRowSizing);
  EXPECT_EQ(Probe(129, 5), kygsColSizing);
  EXPECT_EQ(Probe(129, 30), kygsNormal); // a scrollable row never sizes columns
  EXPECT_EQ(Probe(10, 49), kygsRowSizing);
  EXPECT_EQ(Index, 1);
  EXPECT_EQ(Probe(100, 49), kygsNormal); // rows are sized only in the fixed columns
  EXPECT_EQ(Probe(65, 49), kygsNormal);  // the fixed boundary itself is neither side
  Options(LineOptions);
  Grid->SetDesigning(true);
  EXPECT_EQ(Probe(129, 5), kygsColSizing);
  EXPECT_EQ(Probe(10, 49), kygsRowSizing);
}

TEST_F(LayoutTest, SizingTheCutCellAtTheWindowEdge) {
  Client(250, 200); // column 3 is cut at 250
  Options(LineOptions + kygoColSizing);
  TKyGridState State;
  int Index, Pos, Ofs;
  TKyGridDrawInfo D = Grid->CalcDrawInfo();
  Grid->CalcSizingState(249, 5, State, Index, Pos, Ofs, D);
  EXPECT_EQ(State, kygsColSizing);
  EXPECT_EQ(Index, 3);
  EXPECT_EQ(Pos, 250);
  EXPECT_EQ(Ofs, 1);
}

TEST_F(LayoutTest, BlockRectanglesOfShownScrolledAndCutBlocks) {
  Holder().SetColCount(10);
  Client(300, 200);
  TopLeft(3, 1);
  struct Case {
    TKyGridRect Block;
    bool IncludeLine;
    vcl::TRect Expected;
  };
  const Case Cases[] = {
      {{0, 0, 0, 0}, false, {0, 0, 64, 24}},
      {{0, 0, 0, 0}, true, {0, 0, 65, 25}},
      {{1, 1, 2, 1}, false, {}},                // wholly scrolled away
      {{2, 1, 3, 1}, false, {65, 25, 129, 49}}, // begins scrolled away: from LeftCol
      {{3, 1, 9, 1}, false, {65, 25, 300, 49}}, // beyond the window: to its edge
      {{3, 1, 9, 1}, true, {65, 25, 301, 50}},  // plus the line
      {{4, 2, 4, 3}, false, {130, 50, 194, 99}},
      {{6, 1, 7, 1}, false, {260, 25, 300, 49}}, // the partly shown cell
      {{7, 1, 8, 1}, false, {}},                 // starts past the partly shown cell
      {{3, 2, 2, 2}, false, {}},                 // reversed
  };
  for (const Case& C : Cases) {
    vcl::TRect R{1, 1, 1, 1};
    Grid->GridRectToScreenRect(C.Block, R, C.IncludeLine);
    EXPECT_EQ(R, C.Expected) << C.Block.Left << "," << C.Block.Top << "-" << C.Block.Right << ","
                             << C.Block.Bottom << " line " << C.IncludeLine;
  }
}

TEST_F(LayoutTest, CellRectOfUnionsAndErrors) {
  Client(400, 200);
  Unions().Add({1, 1}, {1, 1}, {2, 2}, true);
  EXPECT_EQ(Grid->CellRect(2, 2), vcl::Rect(65, 25, 194, 74));
  EXPECT_EQ(Grid->CellRect(3, 3), vcl::Rect(195, 75, 259, 99));
  // A union cell without a visible neighbour is drawn alone.
  Unions().Add({3, 1}, {3, 1}, {4, 1}, true);
  Holder().GetCols(4)->SetVisible(false);
  EXPECT_TRUE(Grid->GetCells(3, 1)->GetBelongsToUnion());
  EXPECT_FALSE(Grid->GetCells(3, 1)->GetUnioned());
  EXPECT_EQ(Grid->CellRect(3, 1), vcl::Rect(195, 25, 259, 49));
  EXPECT_THROW(Grid->CellRect(Grid->GetColCount(), 0), EKyInvalidGridOperation);
  EXPECT_THROW(Grid->CellRect(0, -1), EKyInvalidGridOperation);
}

TEST_F(LayoutTest, ExtentFunctionsFallBackToTheDefaults) {
  ColWidth(2, 10);
  EXPECT_EQ(Grid->GetColWidths(2), 10);
  EXPECT_EQ(Grid->GetColWidths(-1), 64);
  EXPECT_EQ(Grid->GetColWidths(5), 64);
  EXPECT_EQ(Grid->GetRowHeights(99), 24);
  Holder().GetCols(1)->SetVisible(false);
  EXPECT_EQ(Grid->GetColWidths(1), 10); // grid column 1 is holder column 2 now
}
