// Sorting from heading clicks, hiding columns, and the layout kept per file.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "kyplatform/win32/windows.h"
#include "layout_store.h"
#include "viewer_actions.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

using namespace KyGrids;

// The file order of ids is 3, 1, 2, 4, so no expected sort order below matches an unsorted view.
// The address columns share a name before the dot, which gives two heading rows; record 1 has an
// empty score, and Cid and cid differ in letter case only.
const std::string People = "id,name,address.city,address.zip,score\n"
                           "3,Ann,Graz,0041,7.5\n"
                           "1,bob,Lyon,1200,\n"
                           "2,Cid,graz,0100,-1\n"
                           "4,cid,Brno,0009,10\n";

class ViewerSort : public ViewerTest {
protected:
  // The ids of the data rows, top to bottom.
  std::vector<std::string> Ids() const {
    std::vector<std::string> Out;
    // The column is looked up by its file index, so the ids are found wherever column 0 stands in
    // the grid; it must not be hidden, as a hidden column gives -1.
    int Col = View->GridColumnOf(0);
    for (int Row = View->FixedRows(); Row < Grid->GetRowCount(); ++Row)
      Out.push_back(View->CellText(Col, Row));
    return Out;
  }
};

TEST_F(ViewerSort, HeadingClicksSortByTypeAscendingThenDescending) {
  const struct {
    const char* Column;
    int Clicks;
    std::vector<std::string> Ids;
  } Table[] = {
      {"score", 1, {"2", "3", "4", "1"}},       // -1, 7.5, 10, empty last
      {"score", 2, {"4", "3", "2", "1"}},       // empty still last
      {"id", 1, {"1", "2", "3", "4"}},          // by value
      {"name", 1, {"3", "1", "2", "4"}},        // Ann, bob, Cid, cid: letter case second
      {"address.zip", 1, {"4", "3", "2", "1"}}, // codes as texts: 0009 0041 0100 1200
  };
  for (const auto& C : Table) {
    // Opening the file again for each case drops the sort left by the case before, so the clicks
    // count from an unsorted view.
    OpenText("people.csv", People);
    // Nothing bounds this search: a column name in the table must be one from People.
    int F = 0;
    while (View->ColumnName(F) != C.Column)
      ++F;
    // The lowest heading row is clicked, since the row above it holds the merged address block,
    // which stands for two columns.
    for (int I = 0; I < C.Clicks; ++I)
      Click(View->GridColumnOf(F), View->FixedRows() - 1);
    EXPECT_EQ(Ids(), C.Ids) << C.Column << " x" << C.Clicks;
    EXPECT_EQ(View->SortColumn(), F) << C.Column;
    EXPECT_EQ(View->SortDescending(), C.Clicks == 2) << C.Column;
  }
}

TEST_F(ViewerSort, RowNumbersAndTheCornerMarkRows) {
  OpenText("people.csv", People);
  const int F = View->FixedRows();
  // Rows are reported from 1, as the number column shows them: grid row F is 1, F + 3 is 4.
  auto Marked = [&] {
    std::vector<int> Rows;
    for (int Row = F; Row < Grid->GetRowCount(); ++Row)
      if (Grid->GetRows(Row)->GetMarked()) Rows.push_back(Row - F + 1);
    return Rows;
  };
  // The steps build on each other: each starts from the marks and the current row the one before
  // left. The shift click at F + 1 finds row 4 current and so marks 2 to 4; the ctrl click on row
  // 3 then unmarks it but still makes it current.
  const struct {
    const char* Name;
    int Col, Row; // grid cell clicked
    bool Ctrl, Shift;
    std::vector<int> Marked; // row numbers, as the number column shows them
    int Current;             // current row number afterwards
  } Steps[] = {
      {"plain_click_marks_only_it", 0, F + 1, false, false, {2}, 2},
      {"ctrl_toggles_on", 0, F + 3, true, false, {2, 4}, 4},
      {"shift_marks_from_current", 0, F + 1, false, true, {2, 3, 4}, 2},
      {"ctrl_toggles_off", 0, F + 2, true, false, {2, 4}, 3},
      {"plain_click_drops_the_others", 0, F, false, false, {1}, 1},
      {"corner_marks_all", 0, 0, false, false, {1, 2, 3, 4}, 1},
      {"corner_again_marks_none", 0, 0, false, false, {}, 1},
  };
  for (const auto& S : Steps) {
    // The modifiers go down and are processed before the click, and come up again after it, or
    // they would still be held in the next step.
    if (S.Ctrl) Desktop.InjectKey(win32::VK_CONTROL, true);
    if (S.Shift) Desktop.InjectKey(win32::VK_SHIFT, true);
    Desktop.ProcessMessages();
    Click(S.Col, S.Row);
    if (S.Shift) Desktop.InjectKey(win32::VK_SHIFT, false);
    if (S.Ctrl) Desktop.InjectKey(win32::VK_CONTROL, false);
    Desktop.ProcessMessages();
    EXPECT_EQ(Marked(), S.Marked) << S.Name;
    EXPECT_EQ(Grid->GetCurrent().Y - F + 1, S.Current) << S.Name;
  }
}

TEST_F(ViewerSort, CurrentRecordStaysCurrentAndTextsStayAsTheyAre) {
  OpenText("people.csv", People);
  const int F = View->FixedRows();
  Grid->FocusCell(2, F + 1, true); // bob
  SortRows(*View, 4, false);
  EXPECT_EQ(View->CellText(2, Grid->GetCurrent().Y), "bob");
  // Sorted by score, bob's empty value goes last, so the current row moves from F + 1 to F + 3
  // along with its record.
  EXPECT_EQ(Grid->GetCurrent().Y, F + 3);
  // Zip codes keep their zeros whatever the order.
  EXPECT_EQ(View->CellText(View->GridColumnOf(3), F), "0100");
}

TEST_F(ViewerSort, HideCurrentColumnAndShowAll) {
  OpenText("people.csv", People);
  Grid->FocusCell(2, View->FixedRows(), true);
  Key('H', true);
  // Six grid columns, the row numbers and five from the file, less the hidden one.
  EXPECT_EQ(Grid->GetColCount(), 5);
  EXPECT_EQ(View->GridColumnOf(1), -1);
  // The merged heading follows the columns that remain.
  Grid->FocusCell(2, View->FixedRows(), true);
  // With name hidden, grid column 2 is now address.city; hiding it too leaves address.zip alone,
  // with nothing to merge its upper heading with.
  Key('H', true);
  EXPECT_EQ(View->GridColumnOf(2), -1);
  EXPECT_FALSE(Grid->GetCells(View->GridColumnOf(3), 0)->GetUnioned());
  Key('H', true, true);
  EXPECT_EQ(Grid->GetColCount(), 6);
  TKyCell* City = Grid->GetCells(View->GridColumnOf(2), 0);
  ASSERT_TRUE(City->GetUnioned());
  TKyGridRect R = City->GetGridUnion()->GridRect();
  EXPECT_EQ(R.Left, 3);
  EXPECT_EQ(R.Right, 4);
}

TEST(LayoutText, ReadsWhatItWritesAndNamesTheBadLine) {
  // The names hold spaces, a backslash and a line break, which a format of one line per column
  // must escape to read back equal.
  TLayout L{{{"id", 40, true}, {"a name with spaces", 120, false}, {"back\\slash\nnl", 0, true}},
            "id",
            true,
            "no",
            0,
            0,
            "category = tango and note ~ \"a\\\\b\""};
  TLayout Back;
  std::string Error;
  ASSERT_TRUE(ReadLayout(WriteLayout(L), Back, Error)) << Error;
  EXPECT_EQ(Back, L);
  const struct {
    const char* Text;
    const char* Error;
  } Bad[] = {
      {"", "line 1: not a layout file"},
      {"kygrid-demo layout 2\n", "line 1: not a layout file"},
      {"kygrid-demo layout 1\ncolumn x 1 id\n", "line 2: a column needs a width and 0 or 1"},
      {"kygrid-demo layout 1\ncolumn 10 2 id\n", "line 2: a column needs a width and 0 or 1"},
      {"kygrid-demo layout 1\ncolumn -5 1 id\n", "line 2: a column needs a width and 0 or 1"},
      {"kygrid-demo layout 1\n\ncolum 10 1 id\n", "line 3: unknown line \"colum\""},
      {"kygrid-demo layout 1\nsort up id\n", "line 2: a sort is asc or desc"},
      {"kygrid-demo layout 1\nheading maybe\n", "line 2: a heading is yes or no"},
  };
  for (const auto& B : Bad) {
    TLayout Kept = L;
    EXPECT_FALSE(ReadLayout(B.Text, Kept, Error)) << B.Text;
    EXPECT_EQ(Error, B.Error) << B.Text;
    EXPECT_EQ(Kept, L) << B.Text;
  }
}

TEST_F(ViewerSort, LayoutRestoredWhenTheFileOpensAgain) {
  TLayoutStore Store(ScratchPath("layouts/people.layout"));
  // The place is set before the file opens, because opening is what reads the layout; each new
  // form needs it set again.
  Form->SetLayoutPlace([&](const std::string&) { return Store.Path(); });
  OpenText("people.csv", People);
  TKyCellsHolder* H = Grid->GetHolder();
  H->DoMoveColumn(5, 1); // score first
  // The numbers here and below are file columns unless looked up: 1 is name, 2 is address.city, 4
  // is score. After the move, name stands in grid column 3.
  Grid->SetColWidths(View->GridColumnOf(1), 133);
  View->ColumnVector(2)->SetVisible(false);
  SortRows(*View, 1, true);
  const TLayout Saved = CaptureLayout(*View);
  Form->SaveLayout();

  NewForm();
  Form->SetLayoutPlace([&](const std::string&) { return Store.Path(); });
  OpenText("people.csv", People);
  EXPECT_EQ(CaptureLayout(*View), Saved);
  EXPECT_EQ(View->FileColumnOf(1), 4);
  EXPECT_EQ(Grid->GetColWidths(View->GridColumnOf(1)), 133);
  EXPECT_EQ(View->GridColumnOf(2), -1);
  // Name descending puts cid before Cid, the reverse of the ascending order, where letter case
  // decides between equals.
  EXPECT_EQ(View->CellText(View->GridColumnOf(1), View->FixedRows()), "cid");

  // A damaged layout is not used and says so.
  NewForm();
  Form->SetLayoutPlace([&](const std::string&) { return Store.Path(); });
  std::ofstream(Store.Path()) << "kygrid-demo layout 1\nwidth 5\n";
  OpenText("people.csv", People);
  // One unknown line rejects the whole layout: the columns stand in file order again, with id
  // first.
  EXPECT_EQ(View->FileColumnOf(1), 0);
  EXPECT_NE(Form->StatusBar()->GetStatus().Problem.find("line 2: unknown line"), std::string::npos);
}

} // namespace
} // namespace kydemo

namespace kydemo {
namespace {

TEST_F(ViewerSort, ARestoredSortKeepsTheCurrentRowInView) {
  TLayoutStore Store(ScratchPath("ids.layout"));
  // The layout is written by hand, so the sort comes from opening the file and not from a click.
  std::ofstream(Store.Path()) << "kygrid-demo layout 1\nsort desc id\n";
  Form->SetLayoutPlace([&](const std::string&) { return Store.Path(); });
  std::string Text = "id,name\n";
  for (int I = 1; I <= 200; ++I)
    Text += std::to_string(I) + ",n" + std::to_string(I) + "\n";
  OpenText("ids.csv", Text);
  const int Current = Grid->GetCurrent().Y;
  EXPECT_EQ(View->CellText(View->GridColumnOf(0), Current), "1")
      << "the first record stays current";
  // Descending by id, record 1 lands on the last of the 200 rows, 199 below the first, so the grid
  // has to scroll to keep it in view.
  EXPECT_EQ(Current, View->FixedRows() + 199);
  EXPECT_GE(Current, Grid->GetTopRow());
  EXPECT_LT(Current, Grid->GetTopRow() + Grid->GetVisibleRowCount());
}

} // namespace
} // namespace kydemo
