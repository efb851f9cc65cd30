// After an edit of the rows the window shows what a full repaint would,
// whether the grid re-laid out and re-placed the focus or could tell that
// nothing shown had moved.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "form_grid_fixture.h"
#include "repaint_check.h"

using namespace KyGrids;

namespace {

// Six columns and forty rows, one fixed of each, in a client that shows
// rows 0..11 whole; every cell is labelled by its identity, so that a row
// drawn where another was shows.
class EditRepaintTest : public KyTest::FormGridTest {
protected:
  EditRepaintTest() {
    Grid->SetOnDrawCellText([this](vcl::TObject*, TKyCell* Cell, int, int, TKyGridDrawStates,
                                   vcl::TRect&, std::string& Text, bool&, TAlignment&,
                                   TKyVertAlignment&) {
      Text = "cell " + std::to_string(Ids.emplace(Cell, int(Ids.size())).first->second);
    });
  }
  std::map<const TKyCell*, int> Ids;
};

struct TEditCase {
  const char* Name;
  int Rows; // rows before the edit
  TScrollStyle Bars;
  bool ShowCurRow;
  int TopRow;
  TKyGridCoord Current;
  std::function<void(TKyCellsHolder&)> Edit;
  // Whether the current cell waits for paint after the edit: false where
  // nothing the focus shows moved and it was left alone.
  bool CurrentPending;
  TKyGridCoord CurrentAfter;
  // A current cell out of view is scrolled back into it.
  int TopRowAfter;
};

} // namespace

TEST_F(EditRepaintTest, EveryEditLeavesTheWindowAsAFullRepaintWould) {
  auto Add = [](TKyCellsHolder& H) { H.AddRow(true); };
  auto InsertAt = [](int Row) { return [Row](TKyCellsHolder& H) { H.InsertRow(Row, true); }; };
  auto HideAt = [](int Row) {
    return [Row](TKyCellsHolder& H) { H.GetRows(Row)->SetVisible(false); };
  };
  auto DeleteAt = [](int Row) { return [Row](TKyCellsHolder& H) { H.DeleteRow(Row); }; };
  const TEditCase Cases[] = {
      {"append, current scrolled out of view", 40, ssBoth, false, 20, {1, 1}, Add, true, {1, 1}, 1},
      {"append beyond the window", 40, ssBoth, false, 1, {1, 1}, Add, false, {1, 1}, 1},
      {"append beyond, no bars", 40, ssNone, false, 1, {1, 1}, Add, false, {1, 1}, 1},
      {"append beyond, current row shown", 40, ssBoth, true, 1, {2, 3}, Add, false, {2, 3}, 1},
      {"append inside the window", 6, ssBoth, false, 1, {1, 1}, Add, false, {1, 1}, 1},
      {"append, current on the last row", 6, ssBoth, false, 1, {1, 5}, Add, true, {1, 5}, 1},
      {"append, current row on the last row", 6, ssBoth, true, 1, {1, 5}, Add, true, {1, 5}, 1},
      {"append that brings the bar", 12, ssBoth, false, 1, {1, 1}, Add, false, {1, 1}, 1},
      {"insert above the window", 40, ssBoth, false, 20, {1, 22}, InsertAt(5), true, {1, 22}, 20},
      {"insert inside the window", 40, ssBoth, false, 1, {1, 1}, InsertAt(3), true, {1, 1}, 1},
      {"insert at the current row", 40, ssBoth, true, 1, {1, 3}, InsertAt(3), true, {1, 3}, 1},
      {"insert beyond the window", 40, ssBoth, false, 1, {1, 1}, InsertAt(30), true, {1, 1}, 1},
      {"insert beyond, no bars", 40, ssNone, true, 1, {1, 2}, InsertAt(30), true, {1, 2}, 1},
      {"hide inside the window", 40, ssBoth, false, 1, {1, 1}, HideAt(2), true, {1, 1}, 1},
      {"hide the current row", 40, ssBoth, true, 1, {1, 2}, HideAt(2), true, {1, 2}, 1},
      {"hide beyond the window", 40, ssBoth, true, 1, {1, 2}, HideAt(30), true, {1, 2}, 1},
      {"hide above the window", 40, ssBoth, false, 20, {1, 25}, HideAt(5), true, {1, 25}, 20},
      {"delete the current last row", 6, ssBoth, false, 1, {1, 5}, DeleteAt(5), true, {1, 4}, 1},
      {"delete beyond the window", 40, ssBoth, false, 1, {1, 11}, DeleteAt(30), true, {1, 11}, 1},
  };
  for (const TEditCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Grid->SetScrollBars(C.Bars);
    Grid->SetOptions(C.ShowCurRow ? Grid->GetOptions() + kygoShowCurRow
                                  : Grid->GetOptions() - kygoShowCurRow);
    Holder().SetVisibleAllRows();
    Holder().ChangeSize(6, C.Rows);
    Show(400, 300);
    SetClientSize(400, 300);
    Grid->MoveCurrent(C.Current.X, C.Current.Y, true);
    Grid->SetTopRow(C.TopRow);
    Settle();
    ASSERT_EQ(KyTest::StalePixels(Desktop, Handle(), "edit-before"), "");
    C.Edit(Holder());
    EXPECT_EQ(Grid->GetCol(), C.CurrentAfter.X);
    EXPECT_EQ(Grid->GetRow(), C.CurrentAfter.Y);
    EXPECT_EQ(Grid->GetTopRow(), C.TopRowAfter);
    EXPECT_EQ(CellPending(C.CurrentAfter.X, C.CurrentAfter.Y), C.CurrentPending);
    EXPECT_EQ(KyTest::StalePixels(Desktop, Handle(), std::string("edit-") + C.Name), "");
  }
}

TEST_F(EditRepaintTest, TheOwnerIsAskedForTheCurrentCellAfterEveryEdit) {
  Holder().ChangeSize(6, 40);
  Show(400, 300);
  Grid->MoveCurrent(1, 1, true);
  Settle();
  int Asked = 0;
  Grid->SetOnFocusCell([&](vcl::TObject*, TKyCell*, int ACol, int ARow, bool&) {
    EXPECT_EQ(ACol, 1);
    EXPECT_EQ(ARow, 1);
    ++Asked;
  });
  Holder().AddRow(true);
  EXPECT_EQ(Asked, 1);
  Holder().InsertRow(30, true);
  EXPECT_EQ(Asked, 2);
  Holder().GetRows(35)->SetVisible(false);
  EXPECT_EQ(Asked, 3);
  EXPECT_EQ(KyTest::StalePixels(Desktop, Handle(), "edit-asked"), "");
}

// A handler of the new cells that changes an extent while a row is appended:
// the layout after the edit has the new extent, before the next edit too.
TEST_F(EditRepaintTest, ExtentsChangedWhileAppendingAreLaidOut) {
  struct Case {
    const char* Name;
    bool AppendCols; // else rows
    std::function<void(TKyCellsHolder&)> Change;
    TKyGridCoord Cell;
    int Left, Top;
    int VisibleCols, VisibleRows;
    bool Repainted; // the change repaints by itself
  };
  // Extents of 64 by 24 pixels and a line in a client of 400 by 300: 49
  // pixels for row 2 put row 3 at 25 + 25 + 50 and leave room for rows 1 to
  // 10 instead of 11; 99 for column 2 put column 3 at 65 + 65 + 100 and leave
  // room for columns 1 to 4 instead of 1 to 5. Of six columns all fit until
  // then, and the horizontal bar that comes leaves room for rows 1 to 10; of
  // twelve, appended to, the bar is there from the start.
  auto RowHeight = [](TKyCellsHolder& H) { H.SetRowHeights(2, 49); };
  auto RowSize = [](TKyCellsHolder& H) { H.GetRows(2)->SetSize(49); };
  auto ColWidth = [](TKyCellsHolder& H) { H.SetColWidths(2, 99); };
  auto ColSize = [](TKyCellsHolder& H) { H.GetCols(2)->SetSize(99); };
  const Case Cases[] = {
      {"rows, a row's height", false, RowHeight, {1, 3}, 65, 100, 5, 10, true},
      {"rows, a row's own size", false, RowSize, {1, 3}, 65, 100, 5, 10, false},
      {"rows, a column's width", false, ColWidth, {3, 1}, 230, 25, 4, 10, true},
      {"rows, a column's own size", false, ColSize, {3, 1}, 230, 25, 4, 10, false},
      {"columns, a row's height", true, RowHeight, {1, 3}, 65, 100, 5, 10, true},
      {"columns, a row's own size", true, RowSize, {1, 3}, 65, 100, 5, 10, false},
      {"columns, a column's width", true, ColWidth, {3, 1}, 230, 25, 4, 11, true},
      {"columns, a column's own size", true, ColSize, {3, 1}, 230, 25, 4, 11, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Grid->SetOnInitCell(nullptr);
    Holder().ChangeSize(C.AppendCols ? 12 : 6, 40);
    Holder().SetRowHeights(2, 24);
    Holder().SetColWidths(2, 64);
    Show(400, 300);
    Settle();
    auto Append = [&] { C.AppendCols ? Holder().AddCol(true) : Holder().AddRow(true); };
    Append();
    bool Changed = false;
    Grid->SetOnInitCell([&](vcl::TObject*, TKyCell*) {
      if (!std::exchange(Changed, true)) C.Change(Holder());
    });
    Append();
    EXPECT_EQ(Grid->GetVisibleColCount(), C.VisibleCols) << "appended";
    EXPECT_EQ(Grid->GetVisibleRowCount(), C.VisibleRows) << "appended";
    Grid->SetOnInitCell(nullptr);
    Append();
    const vcl::TRect R = Grid->CellRect(C.Cell.X, C.Cell.Y);
    EXPECT_EQ(R.Left, C.Left);
    EXPECT_EQ(R.Top, C.Top);
    EXPECT_EQ(Grid->GetVisibleColCount(), C.VisibleCols) << "appended again";
    EXPECT_EQ(Grid->GetVisibleRowCount(), C.VisibleRows) << "appended again";
    if (C.Repainted) {
      EXPECT_EQ(KyTest::StalePixels(Desktop, Handle(), "appending-extent"), "");
    }
  }
}
