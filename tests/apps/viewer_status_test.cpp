// What the status line says after the viewer's actions: each answer shows
// while it is true and goes with the next key or click.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kyplatform/inspect.h"
#include "kyplatform/win32/windows.h"
#include "status_line.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

// Graz stands in the first and third records with different case, so a search that ignores case
// has two hits before it wraps.
const std::string People = "id,name,city\n"
                           "3,Ann,Graz\n"
                           "1,bob,Lyon\n"
                           "2,Cid,graz\n";

class ViewerStatus : public ViewerTest {
protected:
  const TStatus& Status() const { return Form->StatusBar()->GetStatus(); }
  std::string Line() const { return StatusText(Status()); }
  void Type(const std::string& Text) {
    // Letter keys have the codes of the capitals, so 'g' is sent as 'G', without Shift. Other
    // characters go through unchanged, which is right for digits.
    for (char C : Text)
      Key(C >= 'a' && C <= 'z' ? C - 'a' + 'A' : C);
  }
};

TEST_F(ViewerStatus, FindAnswersWhileItsPromptIsOpen) {
  OpenText("people.csv", People);
  Key('F', true);
  Type("graz");
  // The first Enter finds Ann's Graz, the second Cid's graz, and the third comes round to Ann's
  // again and says so. The last step adds "x" to the text still in the prompt, making "grazx".
  const struct {
    const char* Typed; // before Enter
    const char* Line;
  } Steps[] = {
      {"", "Find (Enter: next, Esc: done): graz"},
      {"", "Find (Enter: next, Esc: done): graz"},
      {"", "Find (Enter: next, Esc: done): graz  |  wrapped to the top"},
      {"x", "Find (Enter: next, Esc: done): grazx  |  \"grazx\" not found"},
  };
  for (const auto& S : Steps) {
    Type(S.Typed);
    Key(win32::VK_RETURN);
    EXPECT_EQ(Line(), S.Line) << S.Typed;
  }
  // Backspace edits the text, so the "not found" answer no longer belongs to what the prompt
  // shows.
  Key(win32::VK_BACK);
  EXPECT_EQ(Status().Message, "") << "typing ends the last answer";
}

TEST_F(ViewerStatus, AnAnswerGoesWithTheNextKeyOrClick) {
  OpenText("people.csv", People);
  const int Fixed = View->FixedRows();
  const struct {
    const char* Name;
    std::function<void()> Act;
    const char* Message;
  } Table[] = {
      {"go_to_a_missing_row",
       [this] {
         Key('G', true);
         Type("9");
         Key(win32::VK_RETURN);
       },
       "no row 9"},
      {"copy_of_the_current_cell", [this] { Key('C', true); }, "copied the cell"},
      {"copy_of_all_rows",
       [this] {
         Key('A', true);
         Key('C', true);
       },
       "copied 3 rows"},
  };
  // Each action runs twice, since a key and a click must each clear its answer and the first of
  // them leaves nothing for the other to clear.
  for (const auto& C : Table) {
    C.Act();
    EXPECT_EQ(Status().Message, C.Message) << C.Name;
    Key(win32::VK_DOWN);
    EXPECT_EQ(Status().Message, "") << C.Name << ": after a key";
    C.Act();
    Click(View->GridColumnOf(1), Fixed);
    EXPECT_EQ(Status().Message, "") << C.Name << ": after a click";
    // The cases share one form. A row left marked would make Ctrl+C copy rows where a later case
    // expects the cell.
    Grid->GetHolder()->ClearMark();
  }
}

TEST_F(ViewerStatus, HiddenColumnsAreCountedAndNamed) {
  OpenText("people.csv", People);
  Grid->FocusCell(View->GridColumnOf(1), View->FixedRows(), true);
  Key('H', true);
  EXPECT_EQ(Status().Hidden, (std::vector<std::string>{"name"}));
  // The separators on both sides check that the hidden columns form a part of their own within the
  // line.
  EXPECT_NE(Line().find("  |  1 hidden: name  |  "), std::string::npos) << Line();
  Key('H', true, true);
  EXPECT_EQ(Status().Hidden, std::vector<std::string>{});
}

TEST_F(ViewerStatus, ModifiersAreMatchedExactly) {
  OpenText("people.csv", People);
  // The last entry has no modifiers at all: a plain F must not open find.
  const struct {
    int Key;
    bool Ctrl, Shift;
    const char* Prompt;
  } Table[] = {{'F', true, true, ""}, {'G', true, true, ""}, {'F', false, false, ""}};
  for (const auto& C : Table) {
    Key(C.Key, C.Ctrl, C.Shift);
    EXPECT_EQ(Status().Prompt, C.Prompt) << char(C.Key) << C.Ctrl << C.Shift;
  }
  Key('A', true, true);
  EXPECT_EQ(Status().Marked, 0) << "Ctrl+Shift+A is not Ctrl+A";
}

TEST_F(ViewerStatus, AFileWithoutRecordsShowsNoRowAndMarksNothing) {
  OpenText("heading.csv", "id,name\n");
  EXPECT_EQ(View->Records(), 0);
  // Rows are numbered from 1 in the status, so 0 means there is no current row.
  EXPECT_EQ(Status().Row, 0);
  EXPECT_NE(Line().find("0 records, 2 columns"), std::string::npos) << Line();
  EXPECT_FALSE(Grid->HasCurrentCell());
  Key('A', true);
  EXPECT_EQ(Status().Marked, 0);
  // Space marks the current row, of which there is none; a click where the
  // first record would stand finds no cell.
  Key(win32::VK_SPACE);
  // Click needs the rectangle of a cell, and there is no record to take one from, so this one goes
  // by client coordinates.
  ClickGrid({60, 70});
  Key(win32::VK_SPACE);
  EXPECT_EQ(Status().Marked, 0);
  EXPECT_FALSE(Grid->HasCurrentCell());
  Key('C', true);
  EXPECT_EQ(Status().Message, "nothing to copy");
  // No row draws a number or a current cell.
  win32::StartDrawTextRecord();
  // The whole grid is repainted while texts are recorded, so a number drawn for an absent first
  // row would turn up as "1".
  Grid->Invalidate();
  Desktop.ProcessMessages();
  win32::StopDrawTextRecord();
  for (const auto& R : win32::DrawTextRecords())
    EXPECT_NE(R.Text, "1") << "a row number for a row that is not there";
  win32::ClearDrawTextRecords();
}

} // namespace
} // namespace kydemo
