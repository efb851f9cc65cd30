// Editing in place through key and mouse input: how an edit starts, the
// keys that commit, move or cancel, refusals, the editor following the
// cell, and the ends an edit comes to before the store changes.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "kyplatform/inspect.h"
#include "kyplatform/vcl/stdctrls.h"
#include "pixel_oracle.h"
#include "repaint_check.h"

using namespace KyGrids;
using namespace win32;

namespace {

// 8 columns by 30 rows, one fixed of each; every cell's text is "c,r" until
// a commit stores another; the recorder writes each edit event.
class EditingTest : public KyTest::InputGridTest {
protected:
  EditingTest() {
    Holder().SetColCount(8);
    Holder().SetRowCount(30);
    Grid->SetOptions(Grid->GetOptions() + kygoEditing);
    Grid->SetOnCanEditCell([this](vcl::TObject*, TKyCell*, int C, int R, bool& CanEdit) {
      Log.push_back("CanEdit(" + Coord(C, R) + ")");
      CanEdit = !(C == LockedCol && R == LockedRow);
    });
    Grid->SetOnGetEditText(
        [this](vcl::TObject*, TKyCell*, int C, int R, std::string& Text) { Text = TextOf(C, R); });
    Grid->SetOnSetEditText(
        [this](vcl::TObject*, TKyCell*, int C, int R, const std::string& Text, bool& Accept) {
          Log.push_back("Set(" + Coord(C, R) + "," + Text + ")");
          Accept = !Refuse;
          if (Accept) Stored[Coord(C, R)] = Text;
        });
    Grid->SetOnEndEdit([this](vcl::TObject*, int C, int R, TKyEditEnd How) {
      static const char* const Names[] = {"Committed", "Cancelled", "RefusedBeforeChange"};
      Log.push_back(std::string("End(") + Coord(C, R) + "," + Names[How] + ")");
    });
    ShowFocused(500, 300);
  }
  static std::string Coord(int C, int R) { return std::to_string(C) + ":" + std::to_string(R); }
  std::string TextOf(int C, int R) {
    auto It = Stored.find(Coord(C, R));
    return It != Stored.end() ? It->second : std::to_string(C) + "," + std::to_string(R);
  }
  void Type(const std::string& Text) {
    Desktop.InjectText(Text);
    Settle();
  }
  std::string EditorText() { return Grid->GetInplaceEdit()->GetText(); }
  vcl::TRect EditorBounds() { return Grid->GetEditControl()->GetBoundsRect(); }
  void Place(int ACol, int ARow) {
    Grid->MoveCurrent(ACol, ARow, true);
    Settle();
  }

  std::vector<std::string> Log;
  std::map<std::string, std::string> Stored;
  bool Refuse = false;
  int LockedCol = -1, LockedRow = -1;
};

TEST_F(EditingTest, F2EditsTheCellTextAndEnterCommitsAndMovesDown) {
  Place(2, 3);
  Tap(VK_F2);
  ASSERT_TRUE(Grid->GetEditing());
  EXPECT_EQ(EditorText(), "2,3");
  EXPECT_EQ(GetFocus(), Grid->GetInplaceEdit()->GetHandle());
  Type("x");
  Tap(VK_RETURN);
  EXPECT_FALSE(Grid->GetEditing());
  EXPECT_EQ(Log, (std::vector<std::string>{"CanEdit(2:3)", "Set(2:3,2,3x)", "End(2:3,Committed)"}));
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 4));
  EXPECT_EQ(GetFocus(), Handle());
}

// Each key that ends an edit: what it offers and where the focus goes.
TEST_F(EditingTest, KeysThatEndAnEdit) {
  struct TCase {
    const char* Name;
    int Key;
    std::initializer_list<int> Modifiers;
    TKyGridCoord After;
    bool Offered;
  } Cases[] = {
      {"Enter", VK_RETURN, {}, GridCoord(3, 6), true},
      {"Shift+Enter", VK_RETURN, {VK_SHIFT}, GridCoord(3, 4), true},
      {"Tab", VK_TAB, {}, GridCoord(4, 5), true},
      {"Shift+Tab", VK_TAB, {VK_SHIFT}, GridCoord(2, 5), true},
      {"Up", VK_UP, {}, GridCoord(3, 4), true},
      {"Down", VK_DOWN, {}, GridCoord(3, 6), true},
      {"PgDn", VK_NEXT, {}, GridCoord(3, 5 + 10), true},
      {"PgUp", VK_PRIOR, {}, GridCoord(3, 1), true},
      {"Escape", VK_ESCAPE, {}, GridCoord(3, 5), false},
  };
  for (const TCase& C : Cases) {
    Place(3, 5);
    Log.clear();
    Tap(VK_F2);
    ASSERT_TRUE(Grid->GetEditing()) << C.Name;
    Tap(C.Key, C.Modifiers);
    EXPECT_FALSE(Grid->GetEditing()) << C.Name;
    EXPECT_EQ(Grid->GetCurrent(), C.After) << C.Name;
    EXPECT_EQ(Log.size() == 3 && Log[1] == "Set(3:5,3,5)", C.Offered) << C.Name;
    EXPECT_EQ(GetFocus(), Handle()) << C.Name;
    Grid->MoveTopLeft(1, 1);
  }
}

// A text the editor cannot show byte for byte (malformed UTF-8) comes back
// as it was when it is committed unchanged; a line break in it stays.
TEST_F(EditingTest, AnUnchangedCommitGivesBackTheBytesAsTheyWere) {
  const std::string Raw = std::string("caf\xE9 ") + "line\r\nnext";
  Stored[Coord(2, 2)] = Raw;
  Place(2, 2);
  Tap(VK_F2);
  EXPECT_EQ(EditorText(), "caf\xEF\xBF\xBD line\r\nnext");
  Tap(VK_RETURN);
  EXPECT_EQ(TextOf(2, 2), Raw);
  Place(2, 2);
  Tap(VK_F2);
  Type("!");
  Tap(VK_RETURN);
  EXPECT_EQ(TextOf(2, 2), "caf\xEF\xBF\xBD line\r\nnext!");
}

TEST_F(EditingTest, TypingStartsWithTheCharacterInPlaceOfTheText) {
  Place(1, 1);
  Tap('A');
  ASSERT_TRUE(Grid->GetEditing());
  EXPECT_EQ(EditorText(), "a");
  Type("é日");
  EXPECT_EQ(EditorText(), "aé日");
  Tap(VK_RETURN);
  EXPECT_EQ(TextOf(1, 1), "aé日");
}

TEST_F(EditingTest, TextInputStartsAnEditWithItsCharacter) {
  Place(1, 1);
  Type("ü");
  ASSERT_TRUE(Grid->GetEditing());
  EXPECT_EQ(EditorText(), "ü");
}

// Space and the keypad's marking keys keep their meaning; their characters
// start nothing.
TEST_F(EditingTest, TheGridsOwnKeysStartNoEdit) {
  Grid->SetOptions(Grid->GetOptions() + kygoRowsMarking);
  for (int Key : {VK_SPACE, VK_MULTIPLY, VK_ADD, VK_SUBTRACT}) {
    Place(1, 2);
    Tap(Key);
    EXPECT_FALSE(Grid->GetEditing()) << Key;
  }
  Place(1, 2);
  Tap(VK_SPACE);
  EXPECT_TRUE(Grid->GetRows(2)->GetMarked());
  // A key the owner's handler uses up types nothing into a cell either.
  Grid->SetOnKeyDown([](vcl::TObject*, vcl::Word& Key, vcl::TShiftState) {
    if (Key == 'K') Key = 0;
  });
  Tap('K');
  EXPECT_FALSE(Grid->GetEditing());
  Tap('L');
  EXPECT_TRUE(Grid->GetEditing());
}

TEST_F(EditingTest, ARefusedCommitBeepsAndKeepsTheEditorOpen) {
  Place(2, 2);
  Tap(VK_F2);
  Type("!");
  Refuse = true;
  const int Beeps = vcl::BeepCount();
  Tap(VK_RETURN);
  EXPECT_TRUE(Grid->GetEditing());
  EXPECT_EQ(vcl::BeepCount(), Beeps + 1);
  EXPECT_EQ(EditorText(), "2,2!");
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 2));
  // A click elsewhere is refused the same way and does not move the focus.
  Click(Center(4, 4));
  EXPECT_TRUE(Grid->GetEditing());
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 2));
  Refuse = false;
  Click(Center(4, 4));
  EXPECT_FALSE(Grid->GetEditing());
  EXPECT_EQ(TextOf(2, 2), "2,2!");
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(4, 4));
}

TEST_F(EditingTest, NoEditWhereItIsRefusedOrOnAFixedCell) {
  LockedCol = 2;
  LockedRow = 2;
  Place(2, 2);
  Tap(VK_F2);
  EXPECT_FALSE(Grid->GetEditing());
  // A program may make a fixed cell current; it is still not edited.
  Grid->MoveCurrent(0, 3, false);
  EXPECT_FALSE(Grid->StartEdit());
  Grid->SetOptions(Grid->GetOptions() - kygoEditing);
  Place(3, 3);
  EXPECT_FALSE(Grid->StartEdit());
}

TEST_F(EditingTest, DoubleClickEditsTheCellClicked) {
  DoubleClick(Center(3, 2));
  ASSERT_TRUE(Grid->GetEditing());
  EXPECT_EQ(Grid->GetEditCell(), GridCoord(3, 2));
  EXPECT_EQ(EditorText(), "3,2");
}

TEST_F(EditingTest, TheEditorCoversTheCellAndFollowsScrolling) {
  Place(2, 3);
  Tap(VK_F2);
  EXPECT_EQ(EditorBounds(), Grid->BoxRect(2, 3, 2, 3));
  Grid->MoveTopLeft(1, 2);
  Settle();
  EXPECT_EQ(EditorBounds(), Grid->BoxRect(2, 3, 2, 3));
  EXPECT_TRUE(Grid->GetEditing());
  // Scrolled out of view, the editor waits outside and keeps the keyboard.
  Grid->MoveTopLeft(1, 10);
  Settle();
  EXPECT_LT(EditorBounds().Bottom, 0);
  EXPECT_EQ(GetFocus(), Grid->GetInplaceEdit()->GetHandle());
  Grid->MoveTopLeft(1, 1);
  Settle();
  EXPECT_EQ(EditorBounds(), Grid->BoxRect(2, 3, 2, 3));
}

// A press on a heading's sizing line commits first; the sizing then runs
// as without an edit.
TEST_F(EditingTest, SizingAColumnWithTheMouseCommitsFirst) {
  Grid->SetOptions(Grid->GetOptions() + kygoColSizing);
  Place(2, 3);
  Tap(VK_F2);
  Type("w");
  const vcl::TRect Heading = Grid->CellRect(2, 0);
  const int Width = Grid->GetColWidths(2);
  Press(vcl::Point(Heading.Right, Heading.Top + 5));
  EXPECT_FALSE(Grid->GetEditing());
  EXPECT_EQ(TextOf(2, 3), "2,3w");
  Move(vcl::Point(Heading.Right + 30, Heading.Top + 5));
  Release(vcl::Point(Heading.Right + 30, Heading.Top + 5));
  EXPECT_EQ(Grid->GetColWidths(2), Width + 30);
}

TEST_F(EditingTest, TheEditorCoversAMergedBlock) {
  Unions().Add(GridCoord(2, 2), GridCoord(2, 2), GridCoord(3, 4), true);
  Place(2, 2);
  Tap(VK_F2);
  EXPECT_EQ(EditorBounds(), Grid->BoxRect(2, 2, 3, 4));
}

// Every change of the store ends the edit first: no edit event fires while
// the store changes, and a refusal at that moment cancels.
TEST_F(EditingTest, AChangeOfTheStoreEndsTheEditFirst) {
  struct TCase {
    const char* Name;
    std::function<void(TKyGrid&)> Change;
  } Cases[] = {
      {"hide a row", [](TKyGrid& G) { G.GetRows(5)->SetVisible(false); }},
      {"delete a column", [](TKyGrid& G) { G.GetHolder()->DeleteCol(6); }},
      {"size a column", [](TKyGrid& G) { G.SetColWidths(1, G.GetColWidths(1) + 7); }},
      {"sort",
       [](TKyGrid& G) {
         std::vector<uint64_t> Keys(size_t(G.GetHolder()->GetRowCount()), 0);
         G.GetHolder()->Sort(Keys, true);
       }},
  };
  for (bool Refusing : {false, true})
    for (const TCase& C : Cases) {
      Place(2, 2);
      Tap(VK_F2);
      ASSERT_TRUE(Grid->GetEditing()) << C.Name;
      Type("z");
      Refuse = Refusing;
      Log.clear();
      bool ChangingSeen = false;
      Grid->SetOnFreeCell([&](vcl::TObject*, TKyCell*) { ChangingSeen = Grid->GetEditing(); });
      C.Change(*Grid);
      Grid->SetOnFreeCell(nullptr);
      EXPECT_FALSE(Grid->GetEditing()) << C.Name;
      EXPECT_FALSE(ChangingSeen) << C.Name;
      const std::string End = Refusing ? "End(2:2,RefusedBeforeChange)" : "End(2:2,Committed)";
      EXPECT_EQ(Log, (std::vector<std::string>{"Set(2:2,2,2z)", End})) << C.Name;
      Refuse = false;
      Stored.clear();
    }
}

TEST_F(EditingTest, AnEditHandlerCannotChangeTheStore) {
  Grid->SetOnSetEditText([](vcl::TObject* Sender, TKyCell*, int, int, const std::string&, bool&) {
    static_cast<TKyGrid*>(Sender)->GetHolder()->DeleteRow(5);
  });
  Place(2, 2);
  Tap(VK_F2);
  EXPECT_THROW(Grid->CommitEdit(), EKyInvalidGridOperation);
  EXPECT_EQ(Grid->GetRowCount(), 30);
}

TEST_F(EditingTest, FocusLeavingCommits) {
  Place(2, 2);
  Tap(VK_F2);
  Type("q");
  vcl::TEdit Other(nullptr);
  Other.SetParent(Form.get());
  Other.SetFocus();
  Settle();
  EXPECT_FALSE(Grid->GetEditing());
  EXPECT_EQ(TextOf(2, 2), "2,2q");
  EXPECT_EQ(KyTest::GridStalePixels(Desktop, *Grid), "");
  // Refused, the editor stays open without the keyboard, and takes it back.
  Grid->SetFocus();
  Tap(VK_F2);
  Refuse = true;
  Other.SetFocus();
  Settle();
  EXPECT_TRUE(Grid->GetEditing());
  EXPECT_EQ(KyTest::GridStalePixels(Desktop, *Grid), "");
  Grid->GetEditControl()->SetFocus();
  Settle();
  EXPECT_EQ(KyTest::GridStalePixels(Desktop, *Grid), "");
  Refuse = false;
  Tap(VK_RETURN);
  EXPECT_FALSE(Grid->GetEditing());
}

TEST_F(EditingTest, TheGridGoingAwayEndsTheEditQuietly) {
  Place(2, 2);
  Tap(VK_F2);
  Type("q");
  Grid.reset();
  EXPECT_EQ(Log, (std::vector<std::string>{"CanEdit(2:2)"}));
}

TEST_F(EditingTest, AClickOnTheScrollBarScrollsTheEditorAlong) {
  Place(2, 2);
  Tap(VK_F2);
  vcl::TRect R;
  GetWindowRect(Handle(), &R);
  const vcl::TPoint Arrow{R.Right - 4, R.Bottom - GetSystemMetrics(SM_CYHSCROLL) - 4};
  Desktop.InjectMouseMove(Arrow);
  Desktop.InjectMouseButton(0, true, Arrow);
  Desktop.InjectMouseButton(0, false, Arrow);
  Settle();
  EXPECT_EQ(Grid->GetTopRow(), 2);
  EXPECT_TRUE(Grid->GetEditing());
  EXPECT_EQ(EditorBounds(), Grid->BoxRect(2, 2, 2, 2));
}

TEST_F(EditingTest, ACompositionStartsAnEditThatShowsIt) {
  Place(2, 2);
  Desktop.InjectComposition("\xE3\x81\xAB", 3);
  Settle();
  ASSERT_TRUE(Grid->GetEditing());
  EXPECT_EQ(Grid->GetInplaceEdit()->GetComposition(), "\xE3\x81\xAB");
  Desktop.InjectComposition("", 0);
  Type("\xE6\x97\xA5");
  EXPECT_EQ(EditorText(), "\xE6\x97\xA5");
  EXPECT_EQ(Grid->GetInplaceEdit()->GetComposition(), "");
}

// While editing, Ctrl with A, C, V, X and Z act on the editor's text, not
// on the grid's marks or the clipboard's copy of cells.
TEST_F(EditingTest, CtrlKeysActOnTheEditorsText) {
  Grid->SetOptions(Grid->GetOptions() + kygoCellsMarking);
  Place(2, 2);
  Tap(VK_F2);
  Tap('A', {VK_CONTROL});
  EXPECT_EQ(Grid->GetInplaceEdit()->GetSelText(), "2,2");
  EXPECT_EQ(Grid->GetMarkedCount(), 0);
  Tap('X', {VK_CONTROL});
  EXPECT_EQ(EditorText(), "");
  EXPECT_EQ(GetClipboardText(), "2,2");
  Tap('V', {VK_CONTROL});
  Tap('V', {VK_CONTROL});
  EXPECT_EQ(EditorText(), "2,22,2");
  Tap('Z', {VK_CONTROL});
  EXPECT_EQ(EditorText(), "2,2");
  Tap('C', {VK_CONTROL});
  Tap(VK_RETURN);
  EXPECT_EQ(TextOf(2, 2), "2,2");
}

// Keys the editor does not use and that type nothing reach the owner's
// handler; those it uses and typing keys do not.
TEST_F(EditingTest, KeysTheEditorLeavesReachTheOwnersHandler) {
  std::vector<int> Seen;
  Grid->SetOnKeyDown([&](vcl::TObject*, vcl::Word& Key, vcl::TShiftState) {
    if (Key != VK_CONTROL && Key != VK_SHIFT && Key != VK_MENU) Seen.push_back(Key);
  });
  Place(2, 2);
  Tap(VK_F2);
  Seen.clear();
  Tap('S', {VK_CONTROL});
  Tap(VK_F5);
  Tap('C', {VK_CONTROL});
  Tap('Q');
  Tap(VK_LEFT);
  EXPECT_EQ(Seen, (std::vector<int>{'S', VK_F5}));
  EXPECT_TRUE(Grid->GetEditing());
  EXPECT_EQ(EditorText(), "2,2q");
}

TEST_F(EditingTest, TheEditorFollowsTheWindowsSizeAndARightToLeftLayout) {
  Place(3, 3);
  Tap(VK_F2);
  SetClientSize(300, 200);
  EXPECT_TRUE(Grid->GetEditing());
  EXPECT_EQ(EditorBounds(), Grid->BoxRect(3, 3, 3, 3));
  // Narrower than the cell's right edge: the editor covers what shows of it.
  SetClientSize(230, 200);
  EXPECT_EQ(EditorBounds(), vcl::Rect(Grid->BoxRect(3, 3, 3, 3).Left, Grid->BoxRect(3, 3, 3, 3).Top,
                                      230, Grid->BoxRect(3, 3, 3, 3).Bottom));
  Grid->CancelEdit();
  Grid->SetBiDiMode(vcl::bdRightToLeft);
  Settle();
  Place(2, 3);
  Tap(VK_F2);
  EXPECT_EQ(EditorBounds(), Grid->BoxRect(2, 3, 2, 3));
  EXPECT_GT(EditorBounds().Left, Grid->BoxRect(3, 3, 3, 3).Left);
}

TEST_F(EditingTest, TheEditorFollowsAChangeOfLayoutDirectionDuringTheEdit) {
  Place(2, 3);
  Tap(VK_F2);
  for (vcl::TBiDiMode Mode : {vcl::bdRightToLeft, vcl::bdLeftToRight}) {
    Grid->SetBiDiMode(Mode);
    Settle();
    EXPECT_TRUE(Grid->GetEditing());
    EXPECT_EQ(EditorBounds(), Grid->BoxRect(2, 3, 2, 3)) << (Mode == vcl::bdRightToLeft);
  }
}

TEST_F(EditingTest, ThePixelsAreRightAfterEachEditingStep) {
  auto Clean = [this](const char* Step) {
    EXPECT_EQ(KyTest::GridStalePixels(Desktop, *Grid), "") << Step;
    if (Grid->GetEditing()) {
      EXPECT_EQ(KyTest::StalePixels(Desktop, Grid->GetEditControl()->GetHandle(), "stale-edit"), "")
          << Step;
    }
  };
  Place(2, 2);
  Tap(VK_F2);
  Clean("start");
  Type("abc");
  Clean("typed");
  Tap(VK_LEFT, {VK_SHIFT});
  Clean("selected");
  Desktop.AdvanceTime(int(vcl::TEdit::KCaretBlinkTime));
  Clean("blinked");
  Grid->MoveTopLeft(1, 2);
  Clean("scrolled");
  Tap(VK_TAB);
  Clean("committed");
  Tap('Q');
  Tap(VK_ESCAPE);
  Clean("cancelled");
}

// An editor of the application's: the grid places, shows and ends it, and
// leaves it the keys it claims.
class TListEditor : public TKyCellEditor {
public:
  explicit TListEditor(vcl::TComponent* Owner) : Control(new vcl::TEdit(Owner)) {}
  vcl::TWinControl* GetControl() override { return Control; }
  std::string GetEditText() override { return Control->GetText(); }
  void SetEditText(const std::string& Text, bool Typed) override {
    Control->SetText(Typed ? Text : "[" + Text + "]");
  }
  bool ClaimsKey(vcl::Word Key, vcl::TShiftState) override {
    if (Key != VK_DOWN) return false;
    Control->SetText(Control->GetText() + "v");
    return true;
  }
  vcl::TEdit* Control;
};

TEST_F(EditingTest, AnApplicationsEditorIsPlacedShownAndEnded) {
  TListEditor List(Form.get());
  Grid->SetOnGetCellEditor([&](vcl::TObject*, TKyCell*, int C, int, TKyCellEditor*& Editor) {
    if (C == 3) Editor = &List;
  });
  Place(3, 2);
  Tap(VK_F2);
  ASSERT_TRUE(Grid->GetEditing());
  EXPECT_EQ(Grid->GetEditControl(), List.Control);
  EXPECT_EQ(List.Control->GetParent(), Grid.get());
  EXPECT_EQ(List.Control->GetBoundsRect(), Grid->BoxRect(3, 2, 3, 2));
  EXPECT_EQ(List.Control->GetText(), "[3,2]");
  Tap(VK_DOWN);
  EXPECT_TRUE(Grid->GetEditing());
  EXPECT_EQ(List.Control->GetText(), "[3,2]v");
  Tap(VK_RETURN);
  EXPECT_FALSE(Grid->GetEditing());
  EXPECT_FALSE(List.Control->GetVisible());
  EXPECT_EQ(TextOf(3, 2), "[3,2]v");
  // Another column edits in the grid's own editor.
  Place(4, 2);
  Tap(VK_F2);
  EXPECT_EQ(Grid->GetEditControl(), Grid->GetInplaceEdit());
  Tap(VK_ESCAPE);
  // The application's control destroyed while it edits cancels the edit.
  Place(3, 4);
  Tap(VK_F2);
  Log.clear();
  delete List.Control;
  EXPECT_FALSE(Grid->GetEditing());
  EXPECT_EQ(Grid->GetEditControl(), nullptr);
  EXPECT_EQ(Log, (std::vector<std::string>{"End(3:4,Cancelled)"}));
  Grid->SetOnGetCellEditor(nullptr);
  Place(3, 5);
  Tap(VK_F2);
  EXPECT_EQ(Grid->GetEditControl(), Grid->GetInplaceEdit());
}

// The grid going away leaves the application's control to the application,
// unhooked, even while it edits.
TEST_F(EditingTest, TheGridGoingAwayLeavesTheApplicationsControl) {
  TListEditor List(Form.get());
  Grid->SetOnGetCellEditor(
      [&](vcl::TObject*, TKyCell*, int, int, TKyCellEditor*& Editor) { Editor = &List; });
  Place(3, 2);
  Tap(VK_F2);
  ASSERT_EQ(Grid->GetEditControl(), List.Control);
  Grid.reset();
  EXPECT_EQ(List.Control->GetParent(), nullptr);
  EXPECT_FALSE(List.Control->GetWindowProc());
  List.Control->SetText("still here");
  EXPECT_EQ(List.Control->GetText(), "still here");
}

} // namespace
