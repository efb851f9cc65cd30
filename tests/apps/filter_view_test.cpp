// The filter in the viewer: rows hidden through the grid's visibility, the
// prompt, Ctrl+L, the status line, and what survives filtering and clearing
// (marks, the sort, the current record, the layout).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kyplatform/vcl/menus.h"
#include "kyplatform/win32/windows.h"
#include "layout_store.h"
#include "script.h"
#include "status_line.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

using namespace KyGrids;

// The ids run from 1 in file order, so record R has id R + 1. Graz stands in 1, 3 and 5, Lyon in 2
// and 6, Wien in 4.
const std::string Towns = "id,city,amount\n"
                          "1,Graz,5\n"
                          "2,Lyon,7\n"
                          "3,Graz,1\n"
                          "4,Wien,9\n"
                          "5,Graz,3\n"
                          "6,Lyon,2\n";

class ViewerFilter : public ViewerTest {
protected:
  const TStatus& Status() const { return Form->StatusBar()->GetStatus(); }
  std::string Line() const { return StatusText(Status()); }
  // The ids of the rows the grid shows, top to bottom.
  std::string ShownIds() const {
    std::string Out;
    // The heading rows are skipped, and the id column is looked up through GridColumnOf, so the
    // list is right even after columns have been moved.
    for (int Row = View->FixedRows(); Row < Grid->GetRowCount(); ++Row)
      Out += (Out.empty() ? "" : " ") + View->CellText(View->GridColumnOf(0), Row);
    return Out;
  }
  std::string CurrentId() const {
    if (!Grid->HasCurrentCell()) return "none";
    return View->CellText(View->GridColumnOf(0), Grid->GetCurrent().Y);
  }
  // Types a filter into its prompt and presses Enter.
  void TypeFilter(const std::string& Text) {
    // The third argument separates the prompt from Ctrl+L, which filters by the current value at
    // once.
    Key('L', true, true);
    EXPECT_EQ(Form->Prompt(), TViewerForm::TPrompt::Filter);
    // This replaces the whole input. The prompt opens with the filter in force already in it, and
    // that text must not be kept.
    Form->SetPromptInput(Text);
    Key(win32::VK_RETURN);
  }
  // A right click in the middle of a cell, as the mouse makes it.
  void RightClick(int ACol, int ARow) {
    vcl::TRect R = Grid->CellRect(ACol, ARow);
    win32::TPoint P{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    // The mouse is injected in screen coordinates, while CellRect gives them relative to the grid.
    // Button 1 is the right one; button 0 is used to pick from the menu.
    win32::ClientToScreen(Grid->GetHandle(), &P);
    Desktop.InjectMouseMove(P);
    Desktop.InjectMouseButton(1, true, P);
    Desktop.InjectMouseButton(1, false, P);
    Desktop.ProcessMessages();
  }
  // The heading menu's items on show, disabled ones in brackets; "closed".
  std::string MenuShown() {
    vcl::TPopupWindow* W = Form->HeadingMenu().Menu()->GetWindow();
    // A menu that has no window yet and one whose window is hidden both count as closed.
    if (!W || !W->GetVisible()) return "closed";
    std::string S;
    for (vcl::TMenuItem* I : W->GetShownItems())
      S += (S.empty() ? "" : " | ") +
           (I->GetEnabled() ? I->GetCaption() : "[" + I->GetCaption() + "]");
    return S;
  }
  // Rows count from 0 over the items on show, and a disabled item takes a row as well: clearing is
  // row 2 and the summary row 3, whether or not there is a filter to clear.
  void PickMenuRow(int Row) {
    vcl::TPopupWindow* W = Form->HeadingMenu().Menu()->GetWindow();
    const vcl::TRect R = W->ItemRect(Row);
    const vcl::TPoint S = W->ClientToScreen(vcl::Point(R.Left + 5, (R.Top + R.Bottom) / 2));
    Desktop.InjectMouseButton(0, true, S);
    Desktop.InjectMouseButton(0, false, S);
    Desktop.ProcessMessages();
  }
  // Only shown rows are searched, so an id that is filtered out leaves the current cell where it
  // was. The current column is kept.
  void GoToId(int Id) {
    for (int Row = View->FixedRows(); Row < Grid->GetRowCount(); ++Row)
      if (View->CellText(View->GridColumnOf(0), Row) == std::to_string(Id))
        Grid->FocusCell(Grid->GetCurrent().X, Row, true);
  }
};

TEST_F(ViewerFilter, HidesTheRowsItDoesNotKeepAndSaysHowMany) {
  OpenText("towns.csv", Towns);
  TypeFilter("city=Graz");
  EXPECT_EQ(Form->Prompt(), TViewerForm::TPrompt::None);
  EXPECT_EQ(ShownIds(), "1 3 5");
  EXPECT_EQ(Grid->GetRowCount(), 4) << "the heading row stays";
  EXPECT_TRUE(Grid->GetRows(0)->GetVisible());
  // The filter is shown in its written form, with the spaces that were not typed.
  EXPECT_NE(Line().find("towns.csv  |  3 of 6 rows (filter: city = Graz)"), std::string::npos)
      << Line();
  // The prompt opens with the filter in force; emptied, it shows every row.
  Key('L', true, true);
  EXPECT_EQ(Status().Input, "city = Graz");
  Form->SetPromptInput("");
  Key(win32::VK_RETURN);
  EXPECT_EQ(ShownIds(), "1 2 3 4 5 6");
  EXPECT_NE(Line().find("towns.csv  |  6 x 3"), std::string::npos) << Line();
}

TEST_F(ViewerFilter, EscapeKeepsTheFilterThatWasInForce) {
  OpenText("towns.csv", Towns);
  TypeFilter("city = Lyon");
  Key('L', true, true);
  Form->SetPromptInput("city = Graz");
  Key(win32::VK_ESCAPE);
  EXPECT_EQ(Form->Prompt(), TViewerForm::TPrompt::None);
  EXPECT_EQ(ShownIds(), "2 6");
}

TEST_F(ViewerFilter, AMalformedFilterHidesNothingAndSaysWhy) {
  OpenText("towns.csv", Towns);
  TypeFilter("amt > 3");
  EXPECT_EQ(ShownIds(), "1 2 3 4 5 6");
  EXPECT_EQ(Form->Prompt(), TViewerForm::TPrompt::Filter) << "the prompt stays to mend it";
  EXPECT_EQ(Status().Message,
            "not a filter: no column \"amt\"; to find the text, put it in quotes");
  // The failed filter left the prompt open, so it is closed before TypeFilter opens it again.
  Key(win32::VK_ESCAPE);
  // With a filter in force, a malformed one leaves it as it was.
  TypeFilter("amount > 4");
  TypeFilter("amount > ");
  EXPECT_EQ(Status().Message, "not a filter: a number is needed after >");
  // The amounts above 4 are 5, 7 and 9, in records 1, 2 and 4.
  EXPECT_EQ(ShownIds(), "1 2 4");
}

TEST_F(ViewerFilter, TheCurrentRecordStaysOrGivesWayToTheNearestKeptOne) {
  OpenText("towns.csv", Towns);
  GoToId(3);
  TypeFilter("city = Graz");
  EXPECT_EQ(CurrentId(), "3");
  // Row 0 is the heading, row 1 shows id 1 and row 2 shows id 3.
  EXPECT_EQ(Grid->GetCurrent().Y, 2);
  // Record 2 is hidden by the next one; the nearest kept record is below.
  TypeFilter("");
  GoToId(4);
  TypeFilter("city = Graz");
  // Records 3 and 5 are equally near to 4, and the one below wins.
  EXPECT_EQ(CurrentId(), "5");
  // Above when nothing below is kept.
  TypeFilter("");
  GoToId(6);
  TypeFilter("city = Graz");
  EXPECT_EQ(CurrentId(), "5");
  // Clearing keeps the current record, wherever it stands then.
  TypeFilter("");
  EXPECT_EQ(CurrentId(), "5");
  EXPECT_EQ(Grid->GetCurrent().Y, 5);
}

TEST_F(ViewerFilter, NothingKeptLeavesNoCurrentCellUntilCleared) {
  OpenText("towns.csv", Towns);
  TypeFilter("zzz");
  EXPECT_FALSE(Grid->HasCurrentCell());
  // Only the heading row is left.
  EXPECT_EQ(Grid->GetRowCount(), 1);
  EXPECT_NE(Line().find("0 of 6 rows (filter: zzz)"), std::string::npos) << Line();
  // Keys and Ctrl+L find nothing to act on.
  Key(win32::VK_DOWN);
  Key('L', true);
  EXPECT_EQ(Status().Message, "no cell to filter by");
  TypeFilter("");
  EXPECT_TRUE(Grid->HasCurrentCell());
  EXPECT_EQ(ShownIds(), "1 2 3 4 5 6");
}

TEST_F(ViewerFilter, CtrlLKeepsTheCurrentValueBesidesTheFilter) {
  OpenText("towns.csv", Towns);
  GoToId(2);
  Grid->FocusCell(View->GridColumnOf(1), Grid->GetCurrent().Y, true);
  Key('L', true);
  EXPECT_EQ(ShownIds(), "2 6");
  GoToId(6);
  // The second value comes from another column: the amount of record 6 is 2. Record 2 has 7 and
  // drops out, although it has the same city.
  Grid->FocusCell(View->GridColumnOf(2), Grid->GetCurrent().Y, true);
  Key('L', true);
  EXPECT_EQ(ShownIds(), "6");
  EXPECT_NE(Line().find("1 of 6 rows (filter: city = Lyon and amount = 2)"), std::string::npos)
      << Line();
}

TEST_F(ViewerFilter, MarksTheSortAndTheColumnsSurviveFilteringAndClearing) {
  OpenText("towns.csv", Towns);
  Form->SortBy(2, true);
  // With true the largest comes first: 9, 7, 5, 3, 2, 1.
  EXPECT_EQ(ShownIds(), "4 2 1 5 6 3");
  GoToId(4);
  Grid->GetRows(Grid->GetCurrent().Y)->SetMarked(true);
  GoToId(3);
  Grid->GetRows(Grid->GetCurrent().Y)->SetMarked(true);
  // The columns as the user left them: moved, sized, one hidden.
  Grid->GetHolder()->DoMoveColumn(View->ColumnVector(2)->GetHolderIndex(), 1);
  Grid->SetColWidths(View->GridColumnOf(0), 97);
  // The hidden column is the city, which the filter below uses: a condition does not need its
  // column on show.
  View->ColumnVector(1)->SetVisible(false);
  // Taken after the columns were changed and before any filter, so both later comparisons are
  // against the user's own arrangement.
  const TLayout Columns = CaptureLayout(*View);
  TypeFilter("city = Graz");
  EXPECT_EQ(ShownIds(), "1 5 3");
  // Record 3 is marked and shown; record 4 is marked but in Wien, so it is counted apart.
  EXPECT_NE(Line().find("1 marked (1 more filtered out)"), std::string::npos) << Line();
  EXPECT_TRUE(CaptureLayout(*View) == Columns) << "filtering kept the columns";
  // Copying takes the marked rows the filter shows.
  Key('C', true);
  // One data row, for record 3. The amount comes before the id because it was moved there, and the
  // hidden city is left out.
  EXPECT_EQ(Form->Copied(), "amount\tid\n1\t3\n");
  // A sort under a filter keeps it.
  Form->SortBy(2, false);
  EXPECT_EQ(ShownIds(), "3 5 1");
  // The first order is restored under the filter, so that after clearing the list can be compared
  // with the one at the start.
  Form->SortBy(2, true);
  TypeFilter("");
  EXPECT_EQ(ShownIds(), "4 2 1 5 6 3");
  EXPECT_TRUE(CaptureLayout(*View) == Columns) << "clearing kept the columns";
  EXPECT_NE(Line().find("2 marked"), std::string::npos) << Line();
  // These are record numbers from 0, so 3 and 2 are the ids 4 and 3 marked above.
  EXPECT_TRUE(View->RecordRow(3)->GetMarked());
  EXPECT_TRUE(View->RecordRow(2)->GetMarked());
}

TEST_F(ViewerFilter, CtrlAMarksTheShownRowsOnly) {
  OpenText("towns.csv", Towns);
  TypeFilter("city = Lyon");
  Key('A', true);
  TypeFilter("");
  std::string Marked;
  // The loop goes over records and not over grid rows, so a wrongly marked hidden record would be
  // found. The digits are put together without a space: "26" means the ids 2 and 6.
  for (int64_t R = 0; R < View->Records(); ++R)
    if (View->RecordRow(R)->GetMarked()) Marked += std::to_string(R + 1);
  EXPECT_EQ(Marked, "26");
}

TEST_F(ViewerFilter, TheLayoutKeepsTheFilter) {
  std::string Layout = ScratchPath("towns.layout");
  // The lambda refers to the variable, so giving Layout another path below changes where the next
  // Open looks.
  Form->SetLayoutPlace([&](const std::string&) { return Layout; });
  OpenText("towns.csv", Towns);
  TypeFilter("city = \"Graz\" and amount < 4");
  Form->SaveLayout();
  std::ifstream In(Layout);
  std::stringstream Text;
  Text << In.rdbuf();
  // The line breaks on both sides make this a match of a whole line. The quotes typed around Graz
  // are gone, since the value does not need them.
  EXPECT_NE(Text.str().find("\nfilter city = Graz and amount < 4\n"), std::string::npos)
      << Text.str();
  Form->Open(ScratchPath("towns.csv"));
  Form->FinishLoading();
  Desktop.ProcessMessages();
  // The view is fetched again after the file has been opened once more, because the helpers read
  // the grid through this pointer.
  View = Form->View();
  EXPECT_EQ(ShownIds(), "3 5");
  // A layout filter that no longer fits the file's columns is not used.
  Layout = ScratchPath("renamed.layout");
  // This layout names a column "town", while the file still calls it "city".
  std::ofstream(Layout) << "kygrid-demo layout 1\nfilter town = Graz\n";
  Form->Open(ScratchPath("towns.csv"));
  Form->FinishLoading();
  View = Form->View();
  EXPECT_EQ(ShownIds(), "1 2 3 4 5 6");
  EXPECT_EQ(Status().Problem,
            "layout's filter not used: no column \"town\"; to find the text, put it in quotes");
}

TEST_F(ViewerFilter, TheHeadingMenuFiltersByItsColumnAndClears) {
  OpenText("towns.csv", Towns);
  // The menu takes its value from the current record, so this decides that the city will be Lyon.
  GoToId(6);
  const int City = View->GridColumnOf(1), Amount = View->GridColumnOf(2);
  RightClick(City, 3);
  EXPECT_EQ(MenuShown(), "closed") << "a data cell has no heading menu";
  RightClick(City, 0);
  EXPECT_EQ(MenuShown(), "Filter\xE2\x80\xA6 | Filter to the current value | [Clear filter] | "
                         "Summary (Ctrl+I) | Frequency table (Ctrl+Shift+F)");
  // The clicked heading's column, the current record's value.
  PickMenuRow(1);
  EXPECT_EQ(ShownIds(), "2 6");
  RightClick(Amount, 0);
  PickMenuRow(0);
  EXPECT_EQ(Form->Prompt(), TViewerForm::TPrompt::Filter);
  // The prompt keeps the condition in force and adds the start of another for the clicked column,
  // so only the value has to be typed.
  EXPECT_EQ(Status().Input, "city = Lyon and amount = ");
  EXPECT_EQ(win32::GetFocus(), Grid->GetHandle()) << "the grid has the keys again";
  Form->SetPromptInput(Status().Input + "7");
  Key(win32::VK_RETURN);
  EXPECT_EQ(ShownIds(), "2");
  RightClick(Amount, 0);
  EXPECT_EQ(MenuShown(),
            "Filter\xE2\x80\xA6 | Filter to the current value | Clear filter | Summary (Ctrl+I) | "
            "Frequency table (Ctrl+Shift+F)");
  PickMenuRow(2);
  EXPECT_EQ(ShownIds(), "1 2 3 4 5 6");
}

TEST_F(ViewerFilter, TheHeadingMenuOpensTheColumnsSummaryOverTheFilteredRows) {
  OpenText("towns.csv", Towns);
  TypeFilter("city = Graz");
  RightClick(View->GridColumnOf(2), 0);
  PickMenuRow(3);
  ASSERT_TRUE(Form->SummaryShown());
  EXPECT_EQ(Form->Summary()->Column(), "amount");
  EXPECT_EQ(Form->Summary()->Summary().Rows, 3) << "only the rows the filter keeps";
  EXPECT_EQ(Form->Summary()->Summary().Mean, 3) << "5, 1 and 3";
  // Another filter that keeps as many rows, other ones: 5, 7 and 9.
  TypeFilter("amount > 4");
  // The count is 3 again, so a summary refreshed only when the number of rows changes would still
  // show a mean of 3 here.
  EXPECT_EQ(Form->Summary()->Summary().Rows, 3);
  EXPECT_EQ(Form->Summary()->Summary().Mean, 7) << "5, 7 and 9";
  // Clearing the filter brings every row back into the figures.
  RightClick(View->GridColumnOf(2), 0);
  PickMenuRow(2);
  EXPECT_EQ(Form->Summary()->Summary().Rows, 6);
}

TEST_F(ViewerFilter, WhileTheFileLoadsAFilterWaitsForTheEndAndSaysSo) {
  // More records than the reader hands over before the window takes some.
  constexpr int Records = 150000;
  std::string Bytes = "id,kind\n";
  // The kinds are mere labels: every third id is "odd", whether its number is even or not.
  for (int I = 1; I <= Records; ++I)
    Bytes += std::to_string(I) + (I % 3 == 0 ? ",odd\n" : ",even\n");
  OpenStillLoading("big.csv", Bytes);
  // If loading had already ended, the filter would apply at once and nothing below would test the
  // waiting.
  ASSERT_TRUE(Form->Loading()) << "the file must still be loading for this test";
  ASSERT_TRUE(Form->SetFilterText("kind = odd"));
  EXPECT_EQ(Status().Message, "filtering when loaded");
  EXPECT_EQ(Status().Filter, "");
  EXPECT_EQ(Grid->GetRowCount() - View->FixedRows(), View->Records()) << "nothing hidden yet";
  // The sort asked for now waits beside the filter instead of replacing it, as the message shows.
  Form->SortBy(0, true);
  EXPECT_EQ(Status().Message, "sorting and filtering when loaded");
  // The loop is bounded, so a load that never ends fails the assertion after it instead of hanging
  // the test.
  for (int I = 0; I < 100000 && Form->Loading(); ++I) {
    Desktop.AdvanceTime(10);
    Desktop.ProcessMessages();
  }
  ASSERT_FALSE(Form->Loading());
  EXPECT_EQ(Status().Shown, Records / 3);
  EXPECT_EQ(Status().Filter, "kind = odd");
  EXPECT_EQ(Status().Message, "");
  // The ids are sorted as numbers, largest first. Sorted as text, 99999 would be on top, and it is
  // a multiple of 3 too.
  EXPECT_EQ(View->CellText(View->GridColumnOf(0), View->FixedRows()), "150000");
  EXPECT_EQ(View->CellText(View->GridColumnOf(0), View->FixedRows() + 1), "149997");
}

TEST_F(ViewerFilter, AScriptStepFiltersAndAloneClears) {
  OpenText("towns.csv", Towns);
  // RunScript returns the messages of the steps that failed, so an empty list means that the step
  // worked.
  EXPECT_EQ(RunScript(*Form, "filter city = Graz and amount < 4"), std::vector<std::string>{});
  EXPECT_EQ(ShownIds(), "3 5");
  EXPECT_EQ(RunScript(*Form, "filter town = Graz"),
            std::vector<std::string>{
                "step 1: not a filter: no column \"town\"; to find the text, put it in quotes"});
  // The failed step left the earlier filter in force.
  EXPECT_EQ(ShownIds(), "3 5");
  EXPECT_EQ(RunScript(*Form, "filter"), std::vector<std::string>{});
  EXPECT_EQ(ShownIds(), "1 2 3 4 5 6");
}

TEST_F(ViewerFilter, ReadingTheFileAgainKeepsTheFilter) {
  OpenText("towns.csv", Towns);
  TypeFilter("city != Graz");
  Key(win32::VK_F5);
  Form->FinishLoading();
  View = Form->View();
  EXPECT_EQ(ShownIds(), "2 4 6");
  EXPECT_EQ(Status().Filter, "city != Graz");
}

TEST_F(ViewerFilter, TheStatusLineShowsAFilterOnOneLineAndNotAllOfALongOne) {
  OpenText("notes.csv", "id,note\n1,\"two\nlines\"\n2,plain\n");
  Grid->FocusCell(View->GridColumnOf(1), View->FixedRows(), true);
  Key('L', true);
  EXPECT_EQ(ShownIds(), "1");
  // The line break inside the value is shown as a sign, so the status line stays on one line.
  EXPECT_EQ(Status().Filter, "note = \"two\xE2\x8F\x8Elines\"");
  std::vector<std::string> Many;
  for (int I = 0; I < 100; ++I)
    Many.push_back("value number " + std::to_string(I));
  // The only value that matches a record comes last, far behind the point where the shown text is
  // cut. Row 2 still appears, so only the text is shortened and not the filter.
  Many.push_back("plain");
  ASSERT_TRUE(Form->SetFilter(TFilter::OneOf(1, Many)));
  EXPECT_EQ(ShownIds(), "2");
  EXPECT_LE(Status().Filter.size(), 210u);
  // The ellipsis takes three bytes in UTF-8, hence the last three bytes of the text.
  EXPECT_EQ(Status().Filter.substr(Status().Filter.size() - 3), "\xE2\x80\xA6");
}

// Plain text is looked for in the file's bytes from each record's start;
// hits in a quoted first field and at a record's first byte count.
TEST_F(ViewerFilter, PlainTextFindsRecordsWhereverTheirFieldsHoldIt) {
  OpenText("quoted.csv",
           "name,city\n\"Graz, Ann\",x\nBob,\"in graz\"\nCid,Lyon\n\"Dee\",GRAZ\ngrazia,y\n");
  TypeFilter("graz");
  // The first column holds names here, so ShownIds lists those. Each of the four has the needle
  // somewhere else: inside quotes at the start, in a quoted second field, in capitals, and at the
  // first byte of a record.
  EXPECT_EQ(ShownIds(), "Graz, Ann Bob Dee grazia");
  TypeFilter("lyon");
  EXPECT_EQ(ShownIds(), "Cid");
}

TEST_F(ViewerFilter, AFilterKeepingEveryRowLeftShowsTheRowsAnEarlierOneHid) {
  OpenText("towns.csv", Towns);
  TypeFilter("city = Graz");
  GoToId(1);
  // This hides the row of record 1 by hand, on top of what the filter hides.
  Key(win32::VK_OEM_MINUS, true);
  EXPECT_EQ(ShownIds(), "3 5");
  TypeFilter("id != 99");
  // The new filter keeps every record it is asked about, so 2, 4 and 6 must be shown again
  // although nothing is newly hidden. Record 1 stays away, because the user hid it, and the status
  // line counts 5 rows in all instead of 6.
  EXPECT_EQ(ShownIds(), "2 3 4 5 6");
  EXPECT_NE(Line().find("5 of 5 rows (filter: id != 99)"), std::string::npos) << Line();
}

} // namespace
} // namespace kydemo
