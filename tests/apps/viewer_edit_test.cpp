// Editing in the viewer: the grid shows the edits wherever a sort puts their
// rows, undo and redo find them after a sort and with rows hidden, the keys
// save, paste, add and delete rows, and unsaved edits are asked about.

#include <fstream>
#include <random>
#include <sstream>

#include "csv_fixtures.h"
#include "kyplatform/win32/windows.h"
#include "script.h"
#include "status_line.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

using namespace std::string_literals;

// Drives the viewer through keys, typed text and script steps, then checks the cells the grid
// shows, the status line and the bytes of the saved file. Sorts, filters, additions and deletions
// move rows, so the tests look a row up by its id again after such a step instead of keeping its
// number. A plain save must keep file order whatever the view shows; only the save of the view as
// shown follows the sort and the hidden columns. The last test mixes random edits with commands
// and must get the first bytes back by undoing everything.
class ViewerEdit : public ViewerTest {
protected:
  std::string OnDisk(const std::string& Name) const {
    // Binary mode keeps each \r\n as it is on disk; text mode on Windows would fold it to \n and
    // hide a changed line ending.
    std::ifstream In(ScratchPath(Name), std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }
  // The grid row that shows the record whose id column holds Id.
  int RowOfId(const std::string& Id) const {
    for (int R = View->FixedRows(); R < Grid->GetRowCount(); ++R)
      if (View->CellText(1, R) == Id) return R;
    // Also the answer for a row that a filter or a deletion took out of the grid, so tests use -1
    // to check that a row is gone.
    return -1;
  }
  std::string Status() const { return Form->StatusBar()->GetStatus().Edits; }
  std::string Message() const { return Form->StatusBar()->GetStatus().Message; }
  void Steps(const std::string& Script) {
    // Each refused step becomes a failure here, so tests that expect a refusal call RunScript
    // themselves.
    const std::vector<std::string> Errors = RunScript(*Form, Script);
    for (const std::string& E : Errors)
      ADD_FAILURE() << E;
  }
  const std::string File = "id,name,score\r\n1,ann,30\r\n2,bob,10\r\n3,cy,20\r\n";
};

// The grid's cells give the writer the same places as the file: padded
// cells of short records add nothing, whatever the view did.
TEST_F(ViewerEdit, SavesWithoutAndWithAnEditAreExactForEveryFixture) {
  for (const TSaveFixture& F : SaveFixtures()) {
    OpenText(F.File, F.Bytes);
    Form->SortBy(0, true);
    Press('S', true);
    EXPECT_EQ(OnDisk(F.File), F.Bytes) << F.Name;
    // The edit names its record in the file, not a grid row, so the descending sort above cannot
    // send it to the wrong place.
    Form->Edits()->Model().SetField(TRowId::Record(F.Record), F.Col, "Z");
    Press('S', true);
    EXPECT_EQ(OnDisk(F.File), F.Edited) << F.Name;
  }
}

TEST_F(ViewerEdit, UndoAndRedoFindTheirCellsAfterASort) {
  OpenText("a.csv", File);
  Steps("edit 1 name Anna");
  // SortBy counts file columns from 0 but CellText counts grid columns from 1: score is 2 here and
  // 3 there, and 2 in CellText is name.
  Form->SortBy(2, false); // by score: bob, cy, ann
  ASSERT_EQ(RowOfId("1"), View->FixedRows() + 2);
  EXPECT_EQ(View->CellText(2, RowOfId("1")), "Anna") << "the edit moved with its row";
  EXPECT_EQ(Status(), "1 edit not saved");
  Press('Z', true);
  EXPECT_EQ(View->CellText(2, RowOfId("1")), "ann");
  // The undone edit leaves nothing to save, so the count disappears instead of reading 0.
  EXPECT_EQ(Status(), "");
  Form->SortBy(2, true);
  Press('Y', true);
  EXPECT_EQ(View->CellText(2, RowOfId("1")), "Anna");
  EXPECT_EQ(RowOfId("1"), View->FixedRows() + 0);
  Press('S', true);
  EXPECT_EQ(OnDisk("a.csv"), "id,name,score\r\n1,Anna,30\r\n2,bob,10\r\n3,cy,20\r\n")
      << "file order on disk, whatever the view's";
  EXPECT_EQ(Message(), "saved a.csv (1 edit)");
  EXPECT_EQ(Status(), "");
}

TEST_F(ViewerEdit, TypingEditsTheCellInPlaceAndMarksIt) {
  OpenText("a.csv", File);
  Grid->FocusCell(2, RowOfId("2"), true);
  Desktop.InjectText("Bo");
  Desktop.ProcessMessages();
  EXPECT_TRUE(Grid->GetEditing()) << "a typed character starts an edit";
  Press(win32::VK_RETURN);
  EXPECT_FALSE(Grid->GetEditing());
  EXPECT_EQ(View->CellText(2, RowOfId("2")), "Bo");
  EXPECT_EQ(Grid->GetCurrent().Y, RowOfId("3")) << "Enter commits and moves down";
  EXPECT_EQ(Status(), "1 edit not saved");
  Press(win32::VK_F2);
  ASSERT_TRUE(Grid->GetEditing());
  EXPECT_EQ(Grid->GetInplaceEdit()->GetText(), "cy") << "F2 edits the cell's own text";
  // Esc drops the open editor without a change, so the count below stays at the one edit made to
  // bob.
  Press(win32::VK_ESCAPE);
  EXPECT_EQ(View->CellText(2, RowOfId("3")), "cy");
  EXPECT_EQ(Status(), "1 edit not saved");

  // The corner mark: the edited cell's upper right pixels, not the others'.
  Desktop.ProcessMessages();
  win32::TSurface S;
  win32::ComposeWindow(Grid->GetHandle(), &S);
  win32::TPoint Client{0, 0};
  win32::ClientToScreen(Grid->GetHandle(), &Client);
  win32::TRect Window{};
  win32::GetWindowRect(Grid->GetHandle(), &Window);
  // CellRect counts from the client area, but the picture starts at the window's corner, so the
  // distance between the two origins is added. The point lies 3 pixels in from the cell's right
  // edge and 1 below its top, and the mask keeps the 24 colour bits.
  auto Corner = [&](int ARow) {
    const vcl::TRect R = Grid->CellRect(2, ARow);
    return S.Pixel(Client.X - Window.Left + R.Right - 3, Client.Y - Window.Top + R.Top + 1) &
           0xFFFFFF;
  };
  EXPECT_EQ(Corner(RowOfId("2")), 0xFFA500u);
  EXPECT_NE(Corner(RowOfId("1")), 0xFFA500u);
  Press('S', true);
  Desktop.ProcessMessages();
  win32::ComposeWindow(Grid->GetHandle(), &S);
  EXPECT_NE(Corner(RowOfId("2")), 0xFFA500u) << "saved: no longer marked";

  // A prompt takes what is typed; no edit starts.
  Press('F', true);
  Desktop.InjectText("an");
  Desktop.ProcessMessages();
  EXPECT_FALSE(Grid->GetEditing());
  EXPECT_EQ(Form->StatusBar()->GetStatus().Input, "an");
}

TEST_F(ViewerEdit, ASaveTakesTheTextStillInTheEditor) {
  OpenText("a.csv", File);
  Grid->FocusCell(2, RowOfId("2"), true);
  Desktop.InjectText("Bo");
  Desktop.ProcessMessages();
  ASSERT_TRUE(Grid->GetEditing());
  // No Enter comes first, so the save itself has to commit the open editor before it writes.
  Press('S', true);
  EXPECT_FALSE(Grid->GetEditing());
  EXPECT_EQ(OnDisk("a.csv"), "id,name,score\r\n1,ann,30\r\n2,Bo,10\r\n3,cy,20\r\n");
  EXPECT_EQ(Status(), "");
}

TEST_F(ViewerEdit, WhileLoadingEditsWaitAndASaveComesAfter) {
  std::string Big = "id,name\n";
  for (int I = 0; I < 300000; ++I)
    Big += std::to_string(I) + ",n" + std::to_string(I) + "\n";
  // The unnamed stream is closed at the end of this statement, so the whole file is on disk before
  // Open reads it.
  std::ofstream(ScratchPath("big.csv"), std::ios::binary) << Big;
  Form->Open(ScratchPath("big.csv"));
  Form->Show();
  ASSERT_TRUE(Form->Loading());
  EXPECT_EQ(RunScript(*Form, "edit 1 name x"), std::vector<std::string>{"step 1: still loading"});
  Form->Execute(TCommand::Save);
  EXPECT_EQ(Message(), "still loading: saving when the file is read");
  // Unlike the save, which is put off until the file is read, an undo during the load is turned
  // away.
  Form->Execute(TCommand::Undo);
  EXPECT_EQ(Message(), "still loading: editing waits until the file is read");
  Form->Execute(TCommand::Save);
  Form->FinishLoading();
  EXPECT_EQ(Message(), "saved big.csv (0 edits)");
  EXPECT_EQ(OnDisk("big.csv"), Big);
}

TEST_F(ViewerEdit, UndoReachesRowsThatAreHidden) {
  OpenText("a.csv", File);
  Steps("edit 2 score 11; edit 3 score 21");
  // Rows out of view, as a filter leaves them.
  const int Bob = RowOfId("2");
  Grid->GetRows(Bob)->SetVisible(false);
  Press('Z', true);
  Press('Z', true);
  EXPECT_EQ(Status(), "");
  // The holder still counts hidden rows, so bob, the second record, is found at offset 1 although
  // the grid's own numbering skips him.
  Grid->GetHolder()->GetRows(Grid->GetHolder()->GetFixedRows() + 1)->SetVisible(true);
  EXPECT_EQ(View->CellText(3, RowOfId("2")), "10");
  // Redo takes back the last undo, which was bob's score. The edit of cy stays undone, so the file
  // gets 11 for bob and 20 for cy.
  Press('Y', true);
  Grid->GetRows(RowOfId("3"))->SetVisible(false);
  Press('S', true);
  EXPECT_EQ(OnDisk("a.csv"), "id,name,score\r\n1,ann,30\r\n2,bob,11\r\n3,cy,20\r\n");
}

TEST_F(ViewerEdit, UndoAndRedoWorkAcrossAFilter) {
  OpenText("a.csv", File);
  Steps("edit 2 score 11; delrow 3; filter name != ann");
  EXPECT_EQ(RowOfId("1"), -1);
  EXPECT_EQ(RowOfId("3"), -1) << "a deleted row stays out under a filter";
  Steps("filter name = zed");
  // Filters are not edits: undo passes over them and goes straight to the latest change.
  Press('Z', true); // the deletion, while the filter shows nothing
  Press('Z', true); // bob's score
  EXPECT_EQ(Status(), "");
  Steps("filter");
  ASSERT_NE(RowOfId("2"), -1);
  EXPECT_EQ(View->CellText(3, RowOfId("2")), "10");
  EXPECT_NE(RowOfId("3"), -1);
  Press('Y', true);
  Press('Y', true);
  Steps("filter name = bob");
  EXPECT_EQ(View->CellText(3, RowOfId("2")), "11");
  Press('S', true);
  EXPECT_EQ(OnDisk("a.csv"), "id,name,score\r\n1,ann,30\r\n2,bob,11\r\n");
}

TEST_F(ViewerEdit, AFilterSeesTheEditedTexts) {
  OpenText("a.csv", File);
  // Now bob stands in record 3 and cy nowhere. A filter that read the file's own texts would find
  // 2 for bob and 3 for cy.
  Steps("edit 2 name zed; edit 3 name bob");
  const struct {
    const char* Filter;
    std::vector<std::string> Ids;
  } Cases[] = {
      {"name = zed", {"2"}}, {"name = bob", {"3"}}, {"zed", {"2"}}, {"bob", {"3"}}, {"cy", {}}};
  for (const auto& C : Cases) {
    Steps(std::string("filter ") + C.Filter);
    std::vector<std::string> Ids;
    for (int R = View->FixedRows(); R < Grid->GetRowCount(); ++R)
      Ids.push_back(View->CellText(1, R));
    EXPECT_EQ(Ids, C.Ids) << C.Filter;
  }
}

TEST_F(ViewerEdit, RowsAddedAndDeletedThroughKeysLandInFileOrder) {
  OpenText("a.csv", File);
  Form->SortBy(2, false); // bob, cy, ann
  Grid->FocusCell(2, RowOfId("2"), true);
  Press(win32::VK_OEM_PLUS, true);
  EXPECT_EQ(Grid->GetCurrent().Y, RowOfId("2") + 1) << "the new row is current, below";
  // The tab moves on to the next column, so 9 lands in id and new in name; the line break at the
  // end adds no third cell.
  win32::SetClipboardText("9\tnew\n");
  // The paste starts at the current cell, and the new row was made with the name column current,
  // so the focus has to move to id first.
  Grid->FocusCell(1, Grid->GetCurrent().Y, true);
  Press('V', true);
  EXPECT_EQ(Message(), "pasted 2 cells");
  // An added row is copied and found like the others.
  Grid->GetRows(RowOfId("9"))->SetMarked(true);
  Press('C', true);
  EXPECT_EQ(Form->Copied(), "id\tname\tscore\n9\tnew\t\n");
  Grid->GetHolder()->ClearMark();
  Grid->FocusCell(1, RowOfId("1"), true);
  Press('F', true);
  Form->SetPromptInput("new");
  Press(win32::VK_RETURN);
  Press(win32::VK_ESCAPE);
  EXPECT_EQ(Grid->GetCurrent().Y, RowOfId("9"));
  Grid->FocusCell(1, RowOfId("3"), true);
  Press(win32::VK_SUBTRACT, true);
  EXPECT_EQ(Message(), "1 row deleted");
  EXPECT_EQ(RowOfId("3"), -1);
  // The added row, its two pasted cells and the deleted row make four, although undo takes the
  // paste back as one step.
  EXPECT_EQ(Status(), "4 edits not saved");
  EXPECT_EQ(Form->StatusBar()->GetStatus().Rows, 3) << "one added, one deleted";
  Press('A', true);
  EXPECT_EQ(Form->StatusBar()->GetStatus().Marked, 2) << "the records there are";
  Grid->GetHolder()->ClearMark();
  Press('S', true);
  // The added row follows bob, below whom it was made, and its empty score still gets a separator.
  EXPECT_EQ(OnDisk("a.csv"), "id,name,score\r\n1,ann,30\r\n2,bob,10\r\n9,new,\r\n");
  Press('Z', true); // the deletion
  EXPECT_NE(RowOfId("3"), -1);
  EXPECT_EQ(View->CellText(2, RowOfId("3")), "cy");
  Press('Z', true); // the paste, one step
  Press('Z', true); // the added row
  EXPECT_EQ(RowOfId("9"), -1);
  // The undo steps reach back past the earlier save, so this one must restore the added, pasted
  // and deleted rows on disk.
  Press('S', true);
  EXPECT_EQ(OnDisk("a.csv"), File);
}

TEST_F(ViewerEdit, UnsavedEditsAreAskedAboutBeforeTheyGo) {
  OpenText("a.csv", File);
  Steps("edit 1 name x; edit 2 name y; edit 3 name z");
  Press('Q', true);
  EXPECT_TRUE(Form->GetVisible());
  EXPECT_EQ(Message(), "3 edits not saved: Ctrl+S saves, Ctrl+Q again quits");
  // F5 does not answer the question Ctrl+Q asked; it asks its own, and only a second F5 goes
  // ahead.
  Press(win32::VK_F5);
  EXPECT_EQ(Message(), "3 edits not saved: Ctrl+S saves, F5 again reads the file again");
  Press(win32::VK_F5);
  Form->FinishLoading();
  View = Form->View(); // a new view of the file read again
  EXPECT_EQ(View->CellText(2, RowOfId("1")), "ann") << "read again, the edits gone";
  Steps("edit 1 name x");
  Press('Q', true);
  Press(win32::VK_DOWN);
  Press('Q', true);
  EXPECT_TRUE(Form->GetVisible()) << "another key between asks again";
  Press('W', true);
  EXPECT_FALSE(Form->GetVisible()) << "Ctrl+W answers as Ctrl+Q does";
  EXPECT_EQ(OnDisk("a.csv"), File);
}

TEST_F(ViewerEdit, FieldsATabSeparatedFileCannotHoldAreRefused) {
  OpenText("a.tsv", "id\tname\n1\tann\n");
  // The doubled backslashes hand the script \t and \n, which the steps turn into a real tab and
  // line break. Step 2 is reported too, so a refused step does not end the script.
  const std::vector<std::string> Errors = RunScript(*Form, "edit 1 name a\\tb; edit 1 id x\\ny");
  EXPECT_EQ(Errors, (std::vector<std::string>{
                        "step 1: a tab-separated file cannot hold a tab in a field",
                        "step 2: a tab-separated file cannot hold a line break in a field"}));
  EXPECT_EQ(Status(), "");
  Steps("edit 1 name \"q\"; save");
  // The quotes belong to the value: each is doubled and the field gets an outer pair, which gives
  // three on each side of q.
  EXPECT_EQ(OnDisk("a.tsv"), "id\tname\n1\t\"\"\"q\"\"\"\n");
}

TEST_F(ViewerEdit, SavingAsAndAsShownGoThroughTheStatusLine) {
  OpenText("a.csv", File);
  Steps("edit 2 name Bo; hide score; sort name desc");
  Press('S', true, true);
  // The path goes in one character at a time, so the prompt passes through every unfinished path
  // before Enter.
  for (char C : ScratchPath("b.csv"))
    Form->SetPromptInput(Form->StatusBar()->GetStatus().Input + C);
  Press(win32::VK_RETURN);
  EXPECT_EQ(Message(), "saved b.csv (1 edit)");
  EXPECT_EQ(Form->StatusBar()->GetStatus().File, "b.csv") << "the file saves go to now";
  EXPECT_EQ(OnDisk("b.csv"), "id,name,score\r\n1,ann,30\r\n2,Bo,10\r\n3,cy,20\r\n");
  EXPECT_EQ(OnDisk("a.csv"), File);
  Press('S', false, false, true);
  Form->SetPromptInput(ScratchPath("v.csv"));
  Press(win32::VK_RETURN);
  // Only the shown columns are written, in the shown order. Bo stands between cy and ann, so the
  // sort does not set capitals apart.
  EXPECT_EQ(OnDisk("v.csv"), "id,name\r\n3,cy\r\n2,Bo\r\n1,ann\r\n");
  // Row 1 is counted in the sorted view, so it is cy whose id changes from 3 to 7. The save goes
  // to b.csv, not to v.csv, which was written in between as a view.
  Steps("edit 1 id 7; save");
  EXPECT_EQ(OnDisk("b.csv"), "id,name,score\r\n1,ann,30\r\n2,Bo,10\r\n7,cy,20\r\n")
      << "Ctrl+S goes where the last save went";
}

} // namespace
} // namespace kydemo

namespace kydemo {
namespace {

// Every command of the viewer between random edits: none may reach a row the
// edits took out of the grid, and undoing every edit saves the file as it was.
TEST_F(ViewerEdit, CommandsBetweenRandomEditsLeaveTheFileWhole) {
  // Uneven on purpose: a quoted comma in a short record, a record with a field too many and an
  // empty line, all of which must come back byte for byte.
  const std::string Bytes =
      "id,name,score\r\n1,ann,30\r\n2,\"b,ob\"\r\n3,cy,20,x\r\n\r\n4,dee,5\r\n";
  const char* Commands[] = {"sort score", "sort name desc", "filter name != cy", "filter",
                            "key ctrl+a", "key ctrl+c",     "key ctrl+i",        "find e",
                            "hide score", "showall",        "key ctrl+shift+w",  "goto 2",
                            "key ctrl+k", "key down",       "key ctrl+shift+c",  "mark 1-2"};
  for (unsigned Seed = 1; Seed <= 60; ++Seed) {
    OpenText("r.csv", Bytes);
    std::mt19937 Rng(Seed);
    // N must not be 0, since it divides; callers therefore pass std::max(Rows, 1) or Rows + 1 when
    // a filter or deletions may have left no rows.
    auto Pick = [&](int N) { return int(Rng() % unsigned(N)); };
    std::string Done;
    for (int Step = 0; Step < 30; ++Step) {
      // Read anew at each step, because the step before may have added, deleted or filtered rows.
      const int Rows = int(Form->StatusBar()->GetStatus().Rows);
      std::string S;
      // Of the six numbers, 4 and 5 both fall to default, so about a third of the steps are
      // commands and the rest are edits, undos or redos.
      switch (Pick(6)) {
      case 0:
        // The step number keeps the texts apart, and half of them get a comma, such as v7,q, which
        // the writer must quote.
        S = "edit " + std::to_string(1 + Pick(std::max(Rows, 1))) + " " +
            std::vector<std::string>{"id", "name", "score"}[size_t(Pick(3))] + " v" +
            std::to_string(Step) + (Pick(2) ? ",q" : "");
        break;
      case 1:
        S = "addrow " + std::to_string(Pick(Rows + 1));
        break;
      case 2:
        S = "delrow " + std::to_string(1 + Pick(std::max(Rows, 1)));
        break;
      case 3:
        S = Pick(2) ? "undo" : "redo";
        break;
      default:
        S = Commands[Pick(int(std::size(Commands)))];
      }
      // Noted before the step runs, so a failure message ends with the step that caused it.
      Done += S + "; ";
      try {
        RunScript(*Form, S); // a step may be refused (no such row); none may break
      } catch (const std::exception& E) {
        FAIL() << "seed " << Seed << ": " << E.what() << " after " << Done;
      }
      // A prompt left open would take the keys of the following steps, so it is closed first.
      if (Form->Prompt() != TViewerForm::TPrompt::None) Press(win32::VK_ESCAPE);
    }
    // Undone in the model itself until nothing is left, whatever filter, sort or hidden column the
    // steps left in the view.
    while (Form->Edits()->Model().CanUndo())
      Form->Edits()->Model().Undo();
    Press('S', true);
    ASSERT_EQ(OnDisk("r.csv"), Bytes) << "seed " << Seed << ": " << Done;
  }
}

} // namespace
} // namespace kydemo
