// The viewer's keys through the headless desktop, one case a key: what each
// does, that modifiers are matched exactly, and the wheel with and without
// modifiers. Closing keeps the layout.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kyplatform/inspect.h"
#include "kyplatform/win32/windows.h"
#include "layout_store.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

using namespace KyGrids;
using TPrompt = TViewerForm::TPrompt;

// Bob is the second record and name the second column. Amount and age both start with "a", which
// the jump test needs to have two matches to cycle through.
const std::string Table = "id,name,amount,age,note\n"
                          "1,Ann,10,31,first\n"
                          "2,Bob,20,42,second\n"
                          "3,Cid,30,53,third\n";

// A file of Rows records and Cols columns, "c0".."cN" in the heading.
std::string WideFile(int Rows, int Cols) {
  // WideFile(2, 3) gives the heading c0,c1,c2 and the records 100,101,102 and 200,201,202, so a
  // value tells its record and column.
  std::string Out;
  for (int C = 0; C < Cols; ++C)
    Out += (C ? ",c" : "c") + std::to_string(C);
  Out += '\n';
  for (int R = 1; R <= Rows; ++R) {
    for (int C = 0; C < Cols; ++C)
      Out += (C ? "," : "") + std::to_string(R * 100 + C);
    Out += '\n';
  }
  return Out;
}

class ViewerKeysTable : public ViewerTest {
protected:
  // A fresh form on the table, the current cell on Bob's name.
  void Fresh() {
    NewForm();
    // OpenText also fetches View from the new form, which the next line needs. Grid column 0 holds
    // the record numbers, so name is column 2, and one row below the first record is Bob.
    OpenText("table.csv", Table);
    Grid->FocusCell(2, View->FixedRows() + 1, true);
    Desktop.ProcessMessages();
  }
  int HiddenColumns() const {
    int N = 0;
    // Walks the file's columns, not the grid's, since a hidden one has no grid column and
    // GridColumnOf answers with a negative number.
    for (int F = 0; F < View->FileColumns(); ++F)
      N += View->GridColumnOf(F) < 0 ? 1 : 0;
    return N;
  }
};

TEST_F(ViewerKeysTable, EachKeyDoesItsOneThing) {
  // Observe turns whatever a key changes into a string, so prompts, counts, clipboard and
  // visibility fit one table. The expected values rest on the stage Fresh sets: Ctrl+K on name
  // gives 3 fixed columns, those of the number, id and name, where an unfrozen grid has 1.
  const struct {
    const char* Name;
    int Key;
    bool Ctrl, Shift, Alt;
    std::function<std::string()> Observe;
    std::string Expected;
    std::function<void()> Before = nullptr; // sets the stage
  } Cases[] = {
      {"F1 shows the help", win32::VK_F1, false, false, false,
       [this] { return std::string(Form->HelpShown() ? "help" : "none"); }, "help"},
      {"Ctrl+O opens the open prompt", 'O', true, false, false,
       [this] { return std::to_string(int(Form->Prompt())); }, std::to_string(int(TPrompt::Open))},
      {"Ctrl+J opens the jump prompt", 'J', true, false, false,
       [this] { return std::to_string(int(Form->Prompt())); }, std::to_string(int(TPrompt::Jump))},
      {"Ctrl+F opens find", 'F', true, false, false,
       [this] { return std::to_string(int(Form->Prompt())); }, std::to_string(int(TPrompt::Find))},
      {"Ctrl+Shift+F is not Ctrl+F", 'F', true, true, false,
       [this] { return std::to_string(int(Form->Prompt())); }, std::to_string(int(TPrompt::None))},
      {"Ctrl+G opens go to", 'G', true, false, false,
       [this] { return std::to_string(int(Form->Prompt())); }, std::to_string(int(TPrompt::GoTo))},
      {"Ctrl+C copies the current cell", 'C', true, false, false,
       [] { return win32::GetClipboardText(); }, "Bob"},
      {"Ctrl+Shift+C copies the column with its heading", 'C', true, true, false,
       [] { return win32::GetClipboardText(); }, "name\nAnn\nBob\nCid\n"},
      {"Ctrl+Alt+C copies nothing", 'C', true, false, true,
       [] { return win32::GetClipboardText(); }, ""},
      {"Ctrl+A marks every row", 'A', true, false, false,
       [this] { return std::to_string(Grid->GetHolder()->GetMarkedCount()); }, "3"},
      {"Ctrl+H hides the current column", 'H', true, false, false,
       [this] { return std::to_string(HiddenColumns()); }, "1"},
      {"Ctrl+Shift+H shows the hidden columns", 'H', true, true, false,
       [this] { return std::to_string(HiddenColumns()); }, "0",
       [this] { Grid->GetCols(4)->SetVisible(false); }},
      {"Ctrl+K freezes up to the current column", 'K', true, false, false,
       [this] { return std::to_string(Grid->GetFixedCols()); }, "3"},
      {"Ctrl+Shift+K does not freeze", 'K', true, true, false,
       [this] { return std::to_string(Grid->GetFixedCols()); }, "1"},
      {"Ctrl+Shift+W fits every column", 'W', true, true, false,
       [this] { return Form->StatusBar()->GetStatus().Message; }, "columns fitted"},
      {"Ctrl+0 keeps the default font", '0', true, false, false,
       [this] { return std::to_string(Form->FontSize() - Form->DefaultFontSize()); }, "0"},
      {"Ctrl+W closes the window", 'W', true, false, false,
       [this] { return std::string(Form->GetVisible() ? "open" : "closed"); }, "closed"},
      {"Ctrl+Q closes the window", 'Q', true, false, false,
       [this] { return std::string(Form->GetVisible() ? "open" : "closed"); }, "closed"},
      {"Ctrl+Alt+Q does not", 'Q', true, false, true,
       [this] { return std::string(Form->GetVisible() ? "open" : "closed"); }, "open"},
  };
  for (const auto& C : Cases) {
    // A new form for each case keeps one key's effect out of the next. The clipboard lies outside
    // the form and has to be emptied by itself, or the case that copies nothing would see an
    // earlier copy.
    Fresh();
    win32::SetClipboardText("");
    if (C.Before) {
      C.Before();
      // Without this check a key that does nothing could pass. For Ctrl+Shift+H the stage hides
      // one column, so the count is 1 before the key and 0 after it.
      ASSERT_NE(C.Observe(), C.Expected) << C.Name << ": the stage already shows it";
    }
    Press(C.Key, C.Ctrl, C.Shift, C.Alt);
    EXPECT_EQ(C.Observe(), C.Expected) << C.Name;
  }
}

TEST_F(ViewerKeysTable, TheHelpClosesWithEscapeF1OrAClickAndListsEveryKey) {
  Fresh();
  // Zero stands for a click on the help instead of a key. F1 is in the list because it both opens
  // and closes the help.
  for (int Closer : {int(win32::VK_ESCAPE), int(win32::VK_F1), 0}) {
    Press(win32::VK_F1);
    ASSERT_TRUE(Form->HelpShown());
    if (Closer) {
      Press(Closer);
    } else {
      vcl::TPoint At{10, 10};
      win32::ClientToScreen(Form->Help()->GetHandle(), &At);
      Desktop.InjectMouseButton(0, true, At);
      Desktop.InjectMouseButton(0, false, At);
      Desktop.ProcessMessages();
    }
    EXPECT_FALSE(Form->HelpShown()) << Closer;
  }
  // Every key of the table is drawn, with its keys.
  Press(win32::VK_F1);
  // Invalidate only asks for a paint; the message loop carries it out. Both have to happen between
  // start and stop, or the help's texts would not be recorded.
  win32::StartDrawTextRecord();
  Form->Help()->Invalidate();
  Desktop.ProcessMessages();
  win32::StopDrawTextRecord();
  std::vector<std::string> Drawn;
  for (const auto& R : win32::DrawTextRecords())
    Drawn.push_back(R.Text);
  win32::ClearDrawTextRecords();
  // The comparison is with whole drawn strings, so the keys and their description must each be
  // drawn as a text of their own.
  for (const THelpLine& L : HelpLines()) {
    EXPECT_NE(std::find(Drawn.begin(), Drawn.end(), L.Keys), Drawn.end()) << L.Keys;
    EXPECT_NE(std::find(Drawn.begin(), Drawn.end(), L.What), Drawn.end()) << L.What;
  }
  // HelpText is checked apart from the drawing, here by substring, for a sample of the keys.
  for (const char* Keys : {"Ctrl+Q", "Ctrl+Shift+W", "Ctrl+K", "F1", "Shift+wheel"})
    EXPECT_NE(HelpText().find(Keys), std::string::npos) << Keys;
}

TEST_F(ViewerKeysTable, ClosingKeepsTheLayout) {
  for (int Closer : {int('Q'), int('W')}) {
    NewForm();
    // The place belongs to the form, so it is set again after NewForm and before the file opens.
    Form->SetLayoutPlace([&](const std::string& File) { return File + ".layout"; });
    OpenText("table.csv", Table);
    // The width depends on the closing key: 'Q' is 81 and gives 95, 'W' is 87 and gives 94. The
    // layout kept in the first round therefore can't pass for that of the second.
    Grid->SetColWidths(2, 91 + Closer % 7);
    Press(Closer, true);
    ASSERT_FALSE(Form->GetVisible());
    TLayout Kept;
    std::string Error;
    ASSERT_TRUE(TLayoutStore(ScratchPath("table.csv.layout")).Load(Kept, Error)) << Error;
    // The layout counts file columns from 0, without the number column, so grid column 2 is entry
    // 1 here.
    EXPECT_EQ(Kept.Columns.at(1).Width, 91 + Closer % 7) << char(Closer);
  }
}

TEST_F(ViewerKeysTable, FrozenColumnsAreFixedAndKeptInTheLayout) {
  Form->SetLayoutPlace([&](const std::string& File) { return File + ".layout"; });
  OpenText("table.csv", Table);
  const int F = View->FixedRows();
  // Freezing at grid column 3 fixes four columns, the number column and three of the file. The
  // current cell can't stay in a fixed column, so it moves on to column 4 in the same row.
  Grid->FocusCell(3, F + 2, true); // amount of Cid
  Press('K', true);
  EXPECT_EQ(Grid->GetFixedCols(), 4);
  EXPECT_EQ(Grid->GetCurrent().X, 4) << "the first scrollable column";
  EXPECT_EQ(Grid->GetCurrent().Y, F + 2) << "the record stays";
  EXPECT_EQ(Form->StatusBar()->GetStatus().Message, "3 columns frozen");
  Form->SaveLayout();
  // Opening the file again has to bring the frozen columns back from the layout just saved. The
  // next Ctrl+K then finds columns frozen and releases them, leaving the number column as the one
  // fixed.
  Form->Open(ScratchPath("table.csv"));
  Form->FinishLoading();
  EXPECT_EQ(Grid->GetFixedCols(), 4) << "restored";
  Press('K', true);
  EXPECT_EQ(Grid->GetFixedCols(), 1);
  EXPECT_EQ(Form->StatusBar()->GetStatus().Message, "columns unfrozen");
  // The last shown column stays scrollable.
  Grid->FocusCell(5, F, true);
  Press('K', true);
  EXPECT_EQ(Grid->GetFixedCols(), 1);
  EXPECT_EQ(Form->StatusBar()->GetStatus().Message, "the last column stays scrollable");
}

TEST_F(ViewerKeysTable, JumpGoesToColumnsByTheStartOfTheirNamesAndTabCycles) {
  Fresh();
  Press('J', true);
  // The steps build on each other, as the prompt keeps what was typed: "A", then "AM", then "AMX".
  // Tab and Up move among the matches without changing the text. The count is shown while several
  // columns match, and a text without a match leaves the current cell on column 3.
  const struct {
    const char* Typed; // appended, or a key's name
    int Col;
    const char* Message;
  } Steps[] = {
      {"A", 3, "amount (1 of 2)"},   // amount, age
      {"Tab", 4, "age (2 of 2)"},    // next
      {"Tab", 3, "amount (1 of 2)"}, // round again
      {"Up", 4, "age (2 of 2)"},     // back
      {"M", 3, "amount"},            // "am"
      {"X", 3, "no column starts with amx"},
  };
  for (const auto& S : Steps) {
    const std::string T = S.Typed;
    if (T == "Tab")
      Press(win32::VK_TAB);
    else if (T == "Up")
      Press(win32::VK_UP);
    else
      Press(T[0]);
    EXPECT_EQ(Grid->GetCurrent().X, S.Col) << S.Typed;
    EXPECT_EQ(Form->StatusBar()->GetStatus().Message, S.Message) << S.Typed;
    EXPECT_EQ(Grid->GetCurrent().Y, View->FixedRows() + 1) << "the row stays";
  }
  Press(win32::VK_RETURN);
  EXPECT_EQ(Form->Prompt(), TPrompt::None);
}

TEST_F(ViewerKeysTable, TheWheelScrollsThreeRowsSidewaysWithShiftAndSizesTheFontWithCtrl) {
  // 200 records and 30 columns are more than the window holds, so both directions have room to
  // scroll.
  OpenText("wide.csv", WideFile(200, 30));
  const int F = View->FixedRows();
  const TKyGridCoord Current = Grid->GetCurrent();
  const int Font = Form->DefaultFontSize();
  // Each step starts where the last one ended and states the whole expected position. One notch is
  // three rows, F to F + 3 to F + 6, or one column with Shift. A turn that scrolls must leave the
  // font alone, and one that sizes the font must not scroll.
  const struct {
    const char* Name;
    int Notches;
    bool Ctrl, Shift;
    int TopRow, LeftCol, FontSize;
  } Steps[] = {
      {"down", 1, false, false, F + 3, 1, Font},
      {"down again", 1, false, false, F + 6, 1, Font},
      {"up", -1, false, false, F + 3, 1, Font},
      {"up past the top", -1, false, false, F, 1, Font},
      {"up at the top", -1, false, false, F, 1, Font},
      {"shift down: right", 1, false, true, F, 2, Font},
      {"shift down again", 1, false, true, F, 3, Font},
      {"shift up: left", -1, false, true, F, 2, Font},
      {"ctrl up: larger", -1, true, false, F, 2, Font + 1},
      {"ctrl up again", -1, true, false, F, 2, Font + 2},
      {"ctrl down: smaller", 1, true, false, F, 2, Font + 1},
  };
  for (const auto& S : Steps) {
    Wheel(S.Notches, S.Ctrl, S.Shift);
    EXPECT_EQ(Grid->GetTopRow(), S.TopRow) << S.Name;
    EXPECT_EQ(Grid->GetLeftCol(), S.LeftCol) << S.Name;
    EXPECT_EQ(Form->FontSize(), S.FontSize) << S.Name;
    EXPECT_EQ(Grid->GetCurrent().X, Current.X) << S.Name << ": the current cell stays";
    EXPECT_EQ(Grid->GetCurrent().Y, Current.Y) << S.Name << ": the current cell stays";
  }
  // The steps end one size above the default font, so rows must still be higher than the 22 pixels
  // checked after Ctrl+0.
  EXPECT_GT(Grid->GetDefaultRowHeight(), 22) << "rows grow with the font";
  Press('0', true);
  EXPECT_EQ(Form->FontSize(), Font);
  EXPECT_EQ(Grid->GetDefaultRowHeight(), 22);
  // The end of the file holds the view; Ctrl+Shift leaves the wheel to the grid.
  for (int I = 0; I < 100; ++I)
    Wheel(1);
  // A hundred notches ask for 300 rows where the file has 200, so the view must stop with the last
  // row at its bottom edge.
  EXPECT_EQ(Grid->GetTopRow(), Grid->GetRowCount() - Grid->GetVisibleRowCount());
  Wheel(1, true, true);
  EXPECT_EQ(Grid->GetCurrent().X, Current.X + 1) << "the grid's own: one column on";
}

TEST_F(ViewerKeysTable, TheFontSizeIsKeptInTheLayout) {
  Form->SetLayoutPlace([&](const std::string& File) { return File + ".layout"; });
  OpenText("table.csv", Table);
  // Two notches away from the user make the font two sizes larger, so a reopened file that fell
  // back to the default size would be noticed.
  Wheel(-1, true);
  Wheel(-1, true);
  const int Size = Form->FontSize();
  Form->SaveLayout();
  Form->Open(ScratchPath("table.csv"));
  Form->FinishLoading();
  EXPECT_EQ(Form->FontSize(), Size);
  // The form's number alone is not enough: the font the grid draws its cells with must have the
  // restored size too.
  EXPECT_EQ(Grid->GetFonts()->GetFont(kyfDefaultCellFont1NotMark)->GetSize(), Size);
}

} // namespace
} // namespace kydemo
