// After a change the window shows what a full repaint of the grid would:
// moves, marks and clicks over merged blocks leave no stale pixels.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "input_fixture.h"
#include "repaint_check.h"

using namespace KyGrids;
using namespace win32;

namespace {

// Ten columns and ten rows, one fixed of each, every cell labelled by its
// identity so that a block drawn over the wrong cells shows.
class StalePixelsTest : public KyTest::InputGridTest {
protected:
  StalePixelsTest() {
    Holder().ChangeSize(10, 10);
    Grid->SetOptions(Grid->GetOptions() + kygoColMoving + kygoRowMoving);
    Grid->SetOnDrawCellText([this](vcl::TObject*, TKyCell* Cell, int, int, TKyGridDrawStates,
                                   vcl::TRect&, std::string& Text, bool&, TAlignment&,
                                   TKyVertAlignment&) {
      Text = "cell " + std::to_string(Ids.emplace(Cell, int(Ids.size())).first->second);
    });
  }
  // A number for each cell as it is first drawn; it stays with the cell
  // wherever a move takes it.
  std::map<const TKyCell*, int> Ids;
  std::string Stale(const std::string& Name) {
    return KyTest::StalePixels(Desktop, Handle(), "stale-" + Name);
  }
  // A right-button drag from heading cell From to the centre of cell To.
  void Drag(TKyGridCoord From, TKyGridCoord To) {
    Press(Center(From.X, From.Y), 1);
    Move(Center(To.X, To.Y));
    Release(Center(To.X, To.Y), 1);
  }
};

} // namespace

TEST_F(StalePixelsTest, AMoveRepaintsEveryBlockItSplitOrChanged) {
  struct Case {
    const char* Name;
    TKyGridCoord From, To; // the union's corners, grid coordinates
    std::function<void()> Move;
  };
  const Case Cases[] = {
      {"MoveColumn splits a block", {1, 2}, {2, 2}, [this] { Grid->MoveColumn(2, 5); }},
      {"a drag splits a block",
       {1, 2},
       {2, 2},
       [this] {
         Drag({2, 0}, {5, 3});
       }},
      {"MoveColumn joins a block", {1, 2}, {1, 3}, [this] { Grid->MoveColumn(5, 2); }},
      {"MoveRow splits a block", {2, 1}, {2, 2}, [this] { Grid->MoveRow(2, 6); }},
      {"a drag splits a row block",
       {2, 1},
       {2, 2},
       [this] {
         Drag({0, 2}, {3, 6});
       }},
      {"MoveColumn inside a block", {1, 3}, {6, 4}, [this] { Grid->MoveColumn(2, 5); }},
  };
  for (const Case& C : Cases) {
    Holder().ChangeSize(10, 10);
    Unions().Clear();
    ShowFocused(700, 300);
    Unions().Add(C.From, C.From, C.To, true);
    Settle();
    C.Move();
    EXPECT_EQ(Stale(C.Name), "") << C.Name;
  }
}

TEST_F(StalePixelsTest, AMoveThatSplitsTheCurrentBlockRepaintsItsOldBands) {
  struct Case {
    const char* Name;
    TKyGridOption Band;
    TKyGridCoord From, To; // the current block
    TKyGridCoord Current;  // on the line that moves away
    bool Cols;
    int MoveFrom, MoveTo;
  };
  // The block's middle line moves away; the band must shrink also across
  // the lines outside the moved span.
  const Case Cases[] = {
      {"rows, row band", kygoShowCurRow, {4, 1}, {5, 3}, {5, 2}, false, 2, 4},
      {"rows, column band", kygoShowCurCol, {4, 1}, {5, 3}, {5, 2}, false, 2, 4},
      {"columns, column band", kygoShowCurCol, {1, 4}, {3, 5}, {2, 5}, true, 2, 4},
      {"columns, row band", kygoShowCurRow, {1, 4}, {3, 5}, {2, 5}, true, 2, 4},
  };
  for (const Case& C : Cases) {
    Holder().ChangeSize(10, 10);
    Unions().Clear();
    Grid->SetOptions(Grid->GetOptions() - kygoShowCurRow - kygoShowCurCol + C.Band);
    ShowFocused(700, 300);
    Unions().Add(C.From, C.From, C.To, true);
    Grid->FocusCell(C.Current.X, C.Current.Y, true);
    Settle();
    if (C.Cols)
      Grid->MoveColumn(C.MoveFrom, C.MoveTo);
    else
      Grid->MoveRow(C.MoveFrom, C.MoveTo);
    EXPECT_EQ(Stale(C.Name), "") << C.Name;
  }
}

TEST_F(StalePixelsTest, AUnionWhoseMarkChangesIsRepaintedWhereverItsCellsAre) {
  struct Case {
    const char* Name;
    bool Cols;
    std::function<void()> Change;
  };
  // The union's cells lie in columns (rows) 2 and 6 once the move split it.
  const Case Cases[] = {
      {"marking a row", false, [this] { Grid->GetRows(2)->SetMarked(true); }},
      {"unmarking all rows with numpad minus", false,
       [this] {
         Grid->GetRows(2)->SetMarked(true);
         Settle();
         Tap(VK_SUBTRACT);
       }},
      {"marking a column", true, [this] { Grid->GetCols(2)->SetMarked(true); }},
  };
  for (const Case& C : Cases) {
    Holder().ChangeSize(10, 10);
    Unions().Clear();
    Grid->SetOptions(Grid->GetOptions() - kygoRowsMarking - kygoColsMarking +
                     (C.Cols ? kygoColsMarking : kygoRowsMarking));
    ShowFocused(700, 300);
    if (C.Cols) {
      Unions().Add(GridCoord(2, 2), GridCoord(2, 2), GridCoord(3, 2), true);
      Grid->MoveColumn(3, 6);
    } else {
      Unions().Add(GridCoord(2, 2), GridCoord(2, 2), GridCoord(2, 3), true);
      Grid->MoveRow(3, 6);
    }
    Settle();
    C.Change();
    EXPECT_EQ(Stale(C.Name), "") << C.Name;
  }
}

TEST_F(StalePixelsTest, AClickRepaintsWholeBlocksAcrossTheCurrentBand) {
  struct Case {
    const char* Name;
    TKyGridOption Band;
    TKyGridCoord First, Clicked;
  };
  // The current block covers (4,4)-(5,5); a tall block (7,3)-(7,7) and a
  // wide one (3,7)-(7,7) cross its row and column bands.
  const Case Cases[] = {
      {"onto the block, row band", kygoShowCurRow, {1, 1}, {4, 4}},
      {"off the block, row band", kygoShowCurRow, {4, 4}, {1, 1}},
      {"onto the block, column band", kygoShowCurCol, {1, 1}, {4, 4}},
      {"off the block, column band", kygoShowCurCol, {4, 4}, {1, 1}},
  };
  for (const Case& C : Cases) {
    Holder().ChangeSize(10, 10);
    Unions().Clear();
    Grid->SetOptions(Grid->GetOptions() - kygoShowCurRow - kygoShowCurCol + C.Band);
    ShowFocused(700, 300);
    Unions().Add(GridCoord(4, 4), GridCoord(4, 4), GridCoord(5, 5), true);
    Unions().Add(GridCoord(7, 3), GridCoord(7, 3), GridCoord(7, 7), true);
    Unions().Add(GridCoord(3, 7), GridCoord(3, 7), GridCoord(6, 7), true);
    Grid->FocusCell(C.First.X, C.First.Y, true);
    Settle();
    ASSERT_EQ(Stale(std::string(C.Name) + "-before"), "") << C.Name;
    Click(Center(C.Clicked.X, C.Clicked.Y));
    EXPECT_EQ(Stale(C.Name), "") << C.Name;
  }
}

TEST_F(StalePixelsTest, ADragOrSizingWhoseVectorGoesEndsQuietly) {
  Grid->SetOptions(Grid->GetOptions() + kygoColSizing + kygoRowSizing);
  std::string Log;
  Grid->SetOnColumnMoved([&](vcl::TObject*, int, int) { Log += "ColumnMoved "; });
  Grid->SetOnRowMoved([&](vcl::TObject*, int, int) { Log += "RowMoved "; });
  Grid->SetOnColumnSized([&](vcl::TObject*) { Log += "ColumnSized "; });
  Grid->SetOnRowSized([&](vcl::TObject*) { Log += "RowSized "; });
  struct Case {
    const char* Name;
    int Button;
    vcl::TPoint From, To;
    std::function<void()> Change;
  };
  // Column 3 spans 195..258 with its line at 259; row 3 spans 75..98, line at 99.
  const vcl::TPoint ColHeading{226, 12}, RowHeading{32, 86}, Cell55{356, 136};
  const Case Cases[] = {
      {"moving a column, the count shrinks", 1, ColHeading, Cell55,
       [this] { Holder().ChangeSize(2, 200); }},
      {"moving a column, it is hidden", 1, ColHeading, Cell55,
       [this] { Grid->GetCols(3)->SetVisible(false); }},
      {"moving a column, it is deleted", 1, ColHeading, Cell55, [this] { Holder().DeleteCol(3); }},
      {"moving a row, the count shrinks", 1, RowHeading, Cell55,
       [this] { Holder().ChangeSize(200, 2); }},
      {"moving a row, it is deleted", 1, RowHeading, Cell55, [this] { Holder().DeleteRow(3); }},
      {"moving a row, the program moves a column", 1, RowHeading, Cell55,
       [this] { Grid->MoveColumn(2, 6); }},
      {"moving a column, the program moves it", 1, ColHeading, Cell55,
       [this] { Grid->MoveColumn(3, 1); }},
      {"sizing a column, the count shrinks",
       0,
       {259, 12},
       {290, 12},
       [this] { Holder().ChangeSize(2, 200); }},
      {"sizing a column, it is hidden",
       0,
       {259, 12},
       {290, 12},
       [this] { Grid->GetCols(3)->SetVisible(false); }},
      {"sizing a row, the count shrinks",
       0,
       {32, 99},
       {32, 130},
       [this] { Holder().ChangeSize(200, 2); }},
      {"sizing a row, it is deleted", 0, {32, 99}, {32, 130}, [this] { Holder().DeleteRow(3); }},
  };
  for (const Case& C : Cases) {
    Holder().ChangeSize(10, 10);
    ShowFocused(700, 300);
    Press(C.From, C.Button);
    ASSERT_NE(Grid->GetGridState(), kygsNormal) << C.Name;
    Move(C.To);
    Log.clear();
    C.Change();
    Log.clear();
    EXPECT_NO_THROW(Release(C.To, C.Button)) << C.Name;
    EXPECT_EQ(Log, "") << C.Name << ": nothing is moved or sized in its place";
    EXPECT_EQ(Grid->GetColWidths(1), 64) << C.Name;
    EXPECT_EQ(Grid->GetRowHeights(1), 24) << C.Name;
    EXPECT_EQ(Grid->GetGridState(), kygsNormal) << C.Name;
    EXPECT_EQ(Stale(C.Name), "") << C.Name;
    // No timer is left to carry the drag on.
    Move(vcl::Point(690, 290));
    Desktop.AdvanceTime(300);
    EXPECT_EQ(Grid->GetLeftCol(), 1) << C.Name;
    EXPECT_EQ(Stale(std::string(C.Name) + "-later"), "") << C.Name;
  }
}

TEST_F(StalePixelsTest, ScrollingAndShowingLeaveNoLinesInTheHeadings) {
  struct Case {
    const char* Name;
    std::function<void()> Change;
  };
  const Case Cases[] = {
      {"Ctrl+End", [this] { Tap(VK_END, {VK_CONTROL}); }},
      {"Ctrl+End then Ctrl+Home",
       [this] {
         Tap(VK_END, {VK_CONTROL});
         Settle();
         Tap(VK_HOME, {VK_CONTROL});
       }},
      {"showing a column without a visible fixed column",
       [this] {
         Holder().GetCols(0)->SetVisible(false);
         Holder().GetCols(3)->SetVisible(false);
         Settle();
         Holder().GetCols(3)->SetVisible(true);
       }},
      {"showing a column scrolled right without a visible fixed column",
       [this] {
         Holder().GetCols(0)->SetVisible(false);
         Holder().GetCols(3)->SetVisible(false);
         Settle();
         Tap(VK_END, {VK_CONTROL});
         Settle();
         Holder().GetCols(3)->SetVisible(true);
       }},
  };
  // Scrolled by less than the window, the pixels that stay are moved.
  for (int LineWidth : {1, 2, 3, 4})
    for (const Case& C : Cases) {
      const std::string Name = std::string(C.Name) + ", lines " + std::to_string(LineWidth);
      Holder().ChangeSize(9, 12);
      Holder().SetVisibleAllCols();
      Grid->SetGridLineWidth(LineWidth);
      ShowFocused(400, 200);
      Grid->FocusCell(1, 1, true);
      Settle();
      C.Change();
      EXPECT_EQ(Stale(Name), "") << Name;
    }
}

TEST_F(StalePixelsTest, AScrollRepaintsTheBlocksTheOldTopLeftCellCut) {
  struct Case {
    const char* Name;
    bool Cols;
    int From, To; // left column or top row
  };
  // The block covers columns 2 and 3 of rows 5 and 6: drawn from the cut
  // on, its text and lines would move along with the scroll.
  const Case Cases[] = {
      {"back two columns", true, 3, 1},
      {"on past the block", true, 3, 5},
      {"back two rows", false, 6, 4},
      {"on past the block, rows", false, 6, 8},
  };
  for (const Case& C : Cases) {
    Holder().ChangeSize(12, 14);
    Unions().Clear();
    ShowFocused(300, 150);
    Unions().Add(GridCoord(2, 5), GridCoord(2, 5), GridCoord(3, 6), true);
    if (C.Cols)
      Grid->SetLeftCol(C.From);
    else
      Grid->SetTopRow(C.From);
    Settle();
    ASSERT_EQ(Stale(std::string(C.Name) + "-before"), "") << C.Name;
    if (C.Cols)
      Grid->SetLeftCol(C.To);
    else
      Grid->SetTopRow(C.To);
    EXPECT_EQ(Stale(C.Name), "") << C.Name;
  }
}

TEST_F(StalePixelsTest, AHeadingBlockFromTheFixedIntoScrolledAwayCellsIsRepaintedWhole) {
  struct Case {
    const char* Name;
    bool Cols;
  };
  // Two fixed columns and rows; the heading block reaches from the fixed
  // corner into the first scrollable column (row), which scrolls away.
  for (const Case& C : {Case{"columns", true}, Case{"rows", false}}) {
    Holder().ChangeSize(12, 14);
    Unions().Clear();
    Holder().SetFixedCols(2);
    Holder().SetFixedRows(2);
    ShowFocused(300, 150);
    if (C.Cols)
      Unions().Add(GridCoord(0, 0), GridCoord(0, 0), GridCoord(2, 1), true);
    else
      Unions().Add(GridCoord(0, 0), GridCoord(0, 0), GridCoord(1, 2), true);
    Settle();
    ASSERT_EQ(Stale(std::string(C.Name) + "-before"), "") << C.Name;
    if (C.Cols)
      Grid->SetLeftCol(3);
    else
      Grid->SetTopRow(3);
    EXPECT_EQ(Stale(C.Name), "") << C.Name;
  }
}

TEST_F(StalePixelsTest, ASizeChangeRepaintsItsEndsAlsoScrolledWithoutFixedLines) {
  struct Case {
    const char* Name;
    bool Mirrored;
    bool Cols; // scrolled along the columns and a row added, or the other way
  };
  const Case Cases[] = {
      {"a row added, scrolled right", false, true},
      {"a row added, scrolled right, mirrored", true, true},
      {"a column added, scrolled down", false, false},
      {"a column added, scrolled down, mirrored", true, false},
  };
  for (const Case& C : Cases) {
    Holder().ChangeSize(7, 6);
    Holder().SetFixedCols(0);
    Holder().SetFixedRows(0);
    Grid->SetBiDiMode(C.Mirrored ? vcl::bdRightToLeft : vcl::bdLeftToRight);
    // Three and a half columns with every row, or every column with three
    // and a half rows: the added line is shown.
    if (C.Cols)
      ShowFocused(227, 232);
    else
      ShowFocused(600, 87);
    if (C.Cols)
      Grid->SetLeftCol(3);
    else
      Grid->SetTopRow(2);
    Settle();
    ASSERT_EQ(Stale(std::string(C.Name) + "-before"), "") << C.Name;
    if (C.Cols)
      Holder().ChangeSize(7, 7);
    else
      Holder().ChangeSize(8, 6);
    EXPECT_EQ(Stale(C.Name), "") << C.Name;
  }
}

TEST_F(StalePixelsTest, AMoveFromScrolledAwayLinesRepaintsWhatFollowsItsShownPart) {
  for (bool Cols : {true, false}) {
    Holder().ChangeSize(10, 20);
    ShowFocused(400, 200);
    // Line 3, shown first, is wider than line 1, which takes its place.
    if (Cols) {
      Grid->SetColWidths(1, 30);
      Grid->SetColWidths(3, 100);
      Grid->SetLeftCol(3);
    } else {
      Grid->SetRowHeights(1, 10);
      Grid->SetRowHeights(3, 50);
      Grid->SetTopRow(3);
    }
    Settle();
    const std::string Name = Cols ? "columns" : "rows";
    ASSERT_EQ(Stale(Name + "-before"), "") << Name;
    if (Cols)
      Grid->MoveColumn(1, 3);
    else
      Grid->MoveRow(1, 3);
    EXPECT_EQ(Stale(Name), "") << Name;
  }
}

TEST_F(StalePixelsTest, ASizeChangeThatTakesTheCurrentBlocksColumnsRepaintsItsOldBand) {
  for (TKyGridOption Band : {kygoShowCurRow, kygoShowCurCol}) {
    Holder().ChangeSize(10, 10);
    Unions().Clear();
    Grid->SetOptions(Grid->GetOptions() - kygoShowCurRow - kygoShowCurCol + Band);
    ShowFocused(700, 300);
    // The current block stands in the last column (row): rows 2 to 5 of
    // column 9, or columns 2 to 5 of row 9.
    const bool Rows = Band == kygoShowCurRow;
    if (Rows)
      Unions().Add(GridCoord(9, 2), GridCoord(9, 2), GridCoord(9, 5), true);
    else
      Unions().Add(GridCoord(2, 9), GridCoord(2, 9), GridCoord(5, 9), true);
    Grid->FocusCell(Rows ? 9 : 5, Rows ? 5 : 9, true);
    Settle();
    const std::string Name = Rows ? "row band" : "column band";
    ASSERT_EQ(Stale(Name + "-before"), "") << Name;
    if (Rows)
      Holder().ChangeSize(9, 10);
    else
      Holder().ChangeSize(10, 9);
    EXPECT_EQ(Stale(Name), "") << Name;
  }
}

TEST_F(StalePixelsTest, ASizeChangeThatTakesTheTopLeftCellRepaintsWhatWasDrawnFromIt) {
  // One column wider than the client area, which the vertical bar takes
  // whole; the top row goes with the size change, and with the bar gone
  // the grid is drawn once from the old top row before it moves back.
  Grid->SetOptions(Grid->GetOptions() + kygoShowCurCol + kygoShowCurRow);
  Holder().ChangeSize(1, 26);
  Holder().SetFixedCols(0);
  Form->Show();
  Grid->SetBounds(0, 0, 9, 290);
  Grid->SetFocus();
  Grid->MoveCurrent(0, 4, true);
  Scroll(SB_HORZ, SB_BOTTOM);
  Settle();
  ASSERT_EQ(Grid->GetClientWidth(), 0);
  ASSERT_EQ(Grid->GetTopRow(), 1);
  ASSERT_EQ(Stale("top row taken-before"), "");
  Holder().ChangeSize(1, 1);
  EXPECT_EQ(Stale("top row taken"), "");
}

TEST_F(StalePixelsTest, AProgramsChangeDuringADragKeepsItsIndicator) {
  Grid->SetOptions(Grid->GetOptions() + kygoColSizing + kygoRowSizing);
  struct Case {
    const char* Name;
    int Button;
    vcl::TPoint From, To;
  };
  // Column 3 spans 195..258 with its line at 259; row 3 spans 75..98, line at 99.
  const Case Drags[] = {
      {"moving a column", 1, {226, 12}, {356, 136}},
      {"moving a row", 1, {32, 86}, {356, 136}},
      {"sizing a column", 0, {259, 12}, {290, 12}},
      {"sizing a row", 0, {32, 99}, {32, 130}},
  };
  const std::pair<const char*, std::function<void()>> Changes[] = {
      {"a column width", [this] { Grid->SetColWidths(2, 100); }},
      {"a row height", [this] { Grid->SetRowHeights(2, 40); }},
      {"a sort",
       [this] {
         Holder().Sort(
             [](void* X, void* Y) {
               return static_cast<TKyCellsVector*>(Y)->GetHolderIndex() -
                      static_cast<TKyCellsVector*>(X)->GetHolderIndex();
             },
             true);
       }},
      {"a scroll", [this] { Grid->MoveTopLeft(2, 2); }},
      {"a scroll back", [this] { Grid->MoveTopLeft(1, 1); }},
      // Painted with the highlight's brush, which the canvas keeps after.
      {"a new current cell", [this] { Grid->MoveCurrent(2, 2, true); }},
      {"a column inserted", [this] { Holder().InsertCol(2, true); }},
  };
  for (const Case& D : Drags)
    for (const auto& [What, Change] : Changes) {
      const std::string Name = std::string(D.Name) + ", " + What;
      Holder().ChangeSize(10, 10);
      for (int I = 0; I < 10; ++I) {
        Grid->SetColWidths(I, 64);
        Grid->SetRowHeights(I, 24);
      }
      ShowFocused(400, 200);
      Grid->MoveTopLeft(std::string(What) == "a scroll back" ? 2 : 1, 1);
      Settle();
      Press(D.From, D.Button);
      ASSERT_NE(Grid->GetGridState(), kygsNormal) << Name;
      Move(D.To);
      Change();
      Settle();
      Release(D.To, D.Button);
      EXPECT_EQ(Grid->GetGridState(), kygsNormal) << Name;
      EXPECT_EQ(Stale(Name), "") << Name;
    }
}

TEST_F(StalePixelsTest, AMoveFromAFixedCurrentCellRepaintsItsOldBands) {
  Grid->SetOptions(Grid->GetOptions() + kygoShowCurCol + kygoShowCurRow);
  ShowFocused(700, 300);
  // A program may make a cell of the fixed column current.
  Grid->MoveCurrent(0, 4, true);
  Settle();
  ASSERT_EQ(Stale("fixed current-before"), "");
  Grid->MoveCurrent(0, 7, true);
  EXPECT_EQ(Stale("fixed current"), "");
}

TEST_F(StalePixelsTest, AUnionChangedUnderAMoveIndicatorKeepsTheIndicator) {
  struct Case {
    const char* Name;
    vcl::TPoint Heading;   // the pressed heading, over which the drag stays
    TKyGridCoord From, To; // the union's corners, under the indicator
  };
  // Row 3 spans 75..98, so its indicator lies at 75; column 3 spans
  // 195..258, its indicator at 195.
  const Case Cases[] = {
      {"moving a row, union added", {10, 87}, {1, 2}, {2, 4}},
      {"moving a column, union added", {226, 12}, {2, 1}, {4, 2}},
  };
  for (const Case& C : Cases)
    for (bool Disable : {false, true}) {
      const std::string Name = std::string(C.Name) + (Disable ? " and disabled" : "");
      Holder().ChangeSize(10, 10);
      Unions().Clear();
      ShowFocused(400, 200);
      Settle();
      Press(C.Heading, 1);
      ASSERT_NE(Grid->GetGridState(), kygsNormal) << Name;
      Unions().Add(C.From, C.From, C.To, true);
      if (Disable) {
        Settle();
        Unions().GetUnions(0)->SetEnabled(false);
      }
      Settle();
      Release(C.Heading, 1);
      EXPECT_EQ(Grid->GetGridState(), kygsNormal) << Name;
      EXPECT_EQ(Stale(Name), "") << Name;
    }
}

TEST_F(StalePixelsTest, EnlargingASingleColumnScrolledToItsEndsRepaintsWhatTheBarsMoved) {
  // A single column scrolled by pixels and the last row on top: the larger
  // window pulls both back, and the grid's pixels must not move twice.
  Grid->SetOptions(Grid->GetOptions() + kygoShowCurRow);
  Holder().ChangeSize(1, 11);
  Form->Show();
  Grid->SetBounds(0, 0, 60, 60);
  Grid->SetFocus();
  Scroll(SB_HORZ, SB_LINEDOWN);
  Scroll(SB_VERT, SB_BOTTOM);
  Settle();
  ASSERT_GT(Grid->GetTopRow(), 1);
  ASSERT_EQ(Stale("column end-before"), "");
  Grid->SetBounds(0, 0, 484, 469);
  EXPECT_EQ(Grid->GetTopRow(), 1);
  EXPECT_EQ(Stale("column end"), "");
}

TEST_F(StalePixelsTest, ASingleColumnScrolledByPixelsThatGetsMoreColumnsDrawsThemFromTheirStarts) {
  // The pixel offset of a lone column wider than the window: with more
  // columns the grid scrolls whole columns, and the last one ends where the
  // background begins.
  struct Case {
    const char* Name;
    std::function<void()> MoreColumns;
  };
  const Case Cases[] = {
      {"a size change", [this] { Holder().ChangeSize(12, 39); }},
      {"an inserted column", [this] { Holder().InsertCol(1, true); }},
      {"a shown column", [this] { Holder().SetVisibleAllCols(); }},
  };
  for (const Case& C : Cases) {
    const std::string Name = C.Name;
    Holder().SetVisibleAllCols();
    Holder().ChangeSize(2, 11);
    Holder().SetFixedCols(0);
    Holder().GetCols(1)->SetVisible(false);
    Form->Show();
    Grid->SetBounds(0, 0, 60, 60);
    Grid->SetFocus();
    Scroll(SB_HORZ, SB_LINEDOWN);
    Settle();
    ASSERT_EQ(Grid->GetColCount(), 1) << Name;
    ASSERT_EQ(Stale(Name + "-before"), "") << Name;
    C.MoreColumns();
    Grid->SetBounds(0, 0, 484, 469);
    Scroll(SB_HORZ, SB_BOTTOM);
    EXPECT_EQ(Stale(Name), "") << Name;
  }
}

TEST_F(StalePixelsTest, ASizeChangeThatTakesAUnionsMainCellRepaintsItsCellsOutsideBlocks) {
  // Cells of a union outside any block are drawn with the main cell's text;
  // the size change takes the main cell, at (4,3) before Split, and the
  // partial repaint after it starts at the first column that went.
  struct Case {
    const char* Name;
    TKyGridCoord From;           // the union's top-left corner; its bottom-right is the main cell
    std::function<void()> Split; // leaves the union's cells outside blocks
    int Cols;                    // the size change keeps these columns
  };
  const Case Cases[] = {
      {"its main cell's column and row moved away",
       {3, 2},
       [this] {
         Grid->MoveColumn(4, 8);
         Grid->MoveRow(3, 8);
       },
       8},
      {"the fixed boundary through it", {2, 2}, [this] { Holder().SetFixedCols(3); }, 4},
  };
  for (const Case& C : Cases) {
    const std::string Name = C.Name;
    Unions().Clear();
    Holder().ChangeSize(10, 10);
    Holder().SetFixedCols(1);
    ShowFocused(700, 300);
    Unions().Add(GridCoord(4, 3), C.From, GridCoord(4, 3), true);
    C.Split();
    Settle();
    ASSERT_EQ(Unions().GetUnions(0)->GetGridUnionsCount(), 0) << Name;
    ASSERT_EQ(Stale(Name + "-before"), "") << Name;
    Holder().ChangeSize(C.Cols, 10);
    ASSERT_EQ(Unions().GetUnionsCount(), 1) << Name;
    EXPECT_EQ(Stale(Name), "") << Name;
  }
}
