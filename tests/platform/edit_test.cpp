// The one-line edit through key, text and mouse input: its keys and
// selection as a table of cases, multibyte text and caret moves, the
// clipboard and undo, composition, the blinking caret, scrolling and
// right-to-left text.
//
// A case writes the edit's state as its text with '[' where the anchor
// stands and '|' where the caret stands ("a[bc|": "bc" selected from the
// left); without a selection only the caret shows ("ab|c").

#include <random>

#include "controls_fixture.h"
#include "kyplatform/vcl/stdctrls.h"

using namespace win32;
using KyTest::ControlTest;

namespace {

class EditTest : public ControlTest {
protected:
  EditTest() {
    Edit = new vcl::TEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 200, 24);
    Form->Show();
    Edit->SetFocus();
    Desktop.ProcessMessages();
  }
  // Sets the state from the notation.
  void Set(const std::string& State) {
    std::string Text;
    int Anchor = -1, Caret = -1;
    for (char C : State)
      if (C == '[')
        Anchor = int(Text.size());
      else if (C == '|')
        Caret = int(Text.size());
      else
        Text += C;
    Edit->SetText(Text);
    Edit->Select(Anchor < 0 ? Caret : Anchor, Caret);
  }
  std::string State() {
    const std::string& T = Edit->GetText();
    const int Caret = Edit->GetCaretOffset();
    const int Anchor = Edit->GetSelLength() == 0      ? -1
                       : Caret == Edit->GetSelStart() ? Edit->GetSelStart() + Edit->GetSelLength()
                                                      : Edit->GetSelStart();
    std::string Out;
    for (int I = 0; I <= int(T.size()); ++I) {
      if (I == Anchor) Out += '[';
      if (I == Caret) Out += '|';
      if (I < int(T.size())) Out += T[size_t(I)];
    }
    return Out;
  }
  void Tap(int Key, std::initializer_list<int> Modifiers = {}) {
    for (int M : Modifiers)
      Desktop.InjectKey(M, true);
    Desktop.InjectKey(Key, true);
    Desktop.InjectKey(Key, false);
    for (int M : Modifiers)
      Desktop.InjectKey(M, false);
    Desktop.ProcessMessages();
  }
  void Type(const std::string& Text) {
    Desktop.InjectText(Text);
    Desktop.ProcessMessages();
  }
  // A left press and release at client x of the edit, in the middle of its height.
  void ClickAt(int X, bool Shift = false) {
    if (Shift) Desktop.InjectKey(VK_SHIFT, true);
    vcl::TPoint S = Edit->ClientToScreen(vcl::Point(X, 12));
    Desktop.InjectMouseMove(S);
    Desktop.InjectMouseButton(0, true, S);
    Desktop.InjectMouseButton(0, false, S);
    if (Shift) Desktop.InjectKey(VK_SHIFT, false);
    Desktop.ProcessMessages();
  }

  vcl::TEdit* Edit = nullptr;
};

struct TKeyCase {
  const char* Before;
  int Key;
  std::initializer_list<int> Modifiers;
  const char* After;
};

TEST_F(EditTest, KeysMoveTheCaretAndTheSelection) {
  const TKeyCase Cases[] = {
      {"ab|c", VK_LEFT, {}, "a|bc"},
      {"ab|c", VK_RIGHT, {}, "abc|"},
      {"|abc", VK_LEFT, {}, "|abc"},
      {"abc|", VK_RIGHT, {}, "abc|"},
      {"ab|c", VK_LEFT, {VK_SHIFT}, "a|b[c"},
      {"a|b[c", VK_RIGHT, {VK_SHIFT}, "ab|c"},
      {"a[bc|", VK_LEFT, {}, "a|bc"},
      {"a|bc[", VK_RIGHT, {}, "abc|"},
      {"ab|c", VK_HOME, {}, "|abc"},
      {"ab|c", VK_END, {VK_SHIFT}, "ab[c|"},
      {"ab|c", VK_HOME, {VK_SHIFT}, "|ab[c"},
      {"one two| three", VK_LEFT, {VK_CONTROL}, "one |two three"},
      {"one t|wo three", VK_LEFT, {VK_CONTROL}, "one |two three"},
      {"one |two three", VK_LEFT, {VK_CONTROL}, "|one two three"},
      {"o|ne two", VK_RIGHT, {VK_CONTROL}, "one |two"},
      {"one| two", VK_RIGHT, {VK_CONTROL}, "one |two"},
      {"one |two", VK_RIGHT, {VK_CONTROL}, "one two|"},
      {"a,b|", VK_LEFT, {VK_CONTROL}, "a,|b"},
      {"one two|", VK_LEFT, {VK_CONTROL, VK_SHIFT}, "one |two["},
      {"ab|c", VK_BACK, {}, "a|c"},
      {"|abc", VK_BACK, {}, "|abc"},
      {"one two|", VK_BACK, {VK_CONTROL}, "one |"},
      {"a|bc", VK_DELETE, {}, "a|c"},
      {"abc|", VK_DELETE, {}, "abc|"},
      {"|one two", VK_DELETE, {VK_CONTROL}, "|two"},
      {"a[bc|", VK_BACK, {}, "a|"},
      {"a|bc[", VK_DELETE, {}, "a|"},
      {"a|bc", 'A', {VK_CONTROL}, "[abc|"},
      // Multibyte characters: the caret steps over a character whole.
      {"\xC3\xA9|", VK_LEFT, {}, "|\xC3\xA9"},
      {"a|\xC3\xA9", VK_RIGHT, {}, "a\xC3\xA9|"},
      {"\xE6\x97\xA5\xE6\x9C\xAC|", VK_BACK, {}, "\xE6\x97\xA5|"},
      {"|\xF0\x9F\x98\x80x", VK_DELETE, {}, "|x"},
      {"\xF0\x9F\x98\x80|", VK_LEFT, {VK_SHIFT}, "|\xF0\x9F\x98\x80["},
      // A base letter with a combining mark is one character.
      {"e\xCC\x81|", VK_LEFT, {}, "|e\xCC\x81"},
      {"xe\xCC\x81|", VK_BACK, {}, "x|"},
  };
  for (const TKeyCase& C : Cases) {
    Set(C.Before);
    Tap(C.Key, C.Modifiers);
    EXPECT_EQ(State(), C.After) << C.Before << " key " << C.Key;
  }
}

TEST_F(EditTest, TheClipboardAndUndo) {
  const TKeyCase Cases[] = {
      {"a[bc|", 'X', {VK_CONTROL}, "a|"},        {"x|", 'V', {VK_CONTROL}, "xbc|"},
      {"[xy|z", 'C', {VK_CONTROL}, "[xy|z"},     {"|", VK_INSERT, {VK_SHIFT}, "xy|"},
      {"[12|3", VK_DELETE, {VK_SHIFT}, "|3"},    {"ab|", VK_INSERT, {VK_SHIFT}, "ab12|"},
      {"[ok|", VK_INSERT, {VK_CONTROL}, "[ok|"}, {"a[b|c", 'V', {VK_CONTROL}, "aok|c"},
  };
  for (const TKeyCase& C : Cases) {
    Set(C.Before);
    Tap(C.Key, C.Modifiers);
    EXPECT_EQ(State(), C.After) << C.Before << " key " << C.Key;
  }
  // A pasted text keeps its first line only.
  SetClipboardText("one\r\ntwo");
  Set("|");
  Tap('V', {VK_CONTROL});
  EXPECT_EQ(State(), "one|");
  EXPECT_EQ(GetClipboardText(), "one\r\ntwo");
}

TEST_F(EditTest, UndoTakesBackTypingAsOneStepAndEachOtherChange) {
  Set("ab|");
  Type("xyz");
  Tap(VK_LEFT);
  Tap(VK_BACK);
  EXPECT_EQ(State(), "abx|z");
  Tap('Z', {VK_CONTROL});
  EXPECT_EQ(State(), "abxy|z");
  Tap('Z', {VK_CONTROL});
  EXPECT_EQ(State(), "ab|");
  EXPECT_FALSE(Edit->CanUndo());
  Tap('Z', {VK_CONTROL});
  EXPECT_EQ(State(), "ab|");
}

TEST_F(EditTest, MultibyteTextArrivesWholeByEveryRoad) {
  Set("|");
  Type("\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80");
  EXPECT_EQ(State(), "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80|");
  // A sender that writes one WM_CHAR a byte.
  Set("|");
  for (char B : std::string("\xE6\x9C\xAC!"))
    SendMessageA(Edit->GetHandle(), WM_CHAR, WPARAM(uint8_t(B)), 1);
  EXPECT_EQ(State(), "\xE6\x9C\xAC!|");
  // Malformed bytes and NUL read as U+FFFD; control characters type nothing.
  Set("|");
  SendMessageA(Edit->GetHandle(), WM_UNICHAR, 0x7, 1);
  SendMessageA(Edit->GetHandle(), WM_UNICHAR, 0xD800, 1);
  EXPECT_EQ(State(), "\xEF\xBF\xBD|");
  Edit->SetText(std::string("a\xFF", 2) + std::string(1, '\0') + "b\nnext");
  EXPECT_EQ(Edit->GetText(), "a\xEF\xBF\xBD\xEF\xBF\xBD"
                             "b\nnext");
  // Keys typed through the keyboard.
  Set("|");
  Tap('H', {VK_SHIFT});
  Tap('I');
  EXPECT_EQ(State(), "Hi|");
}

TEST_F(EditTest, ACompositionShowsAtTheCaretUntilItsTextArrives) {
  Set("ab|c");
  Desktop.InjectComposition("\xE3\x81\xAB\xE3\x81\xBB", 3);
  Desktop.ProcessMessages();
  EXPECT_EQ(Edit->GetComposition(), "\xE3\x81\xAB\xE3\x81\xBB");
  EXPECT_EQ(State(), "ab|c");
  const int CaretWithComposition = Edit->GetCaretX();
  Desktop.InjectComposition("", 0);
  Type("\xE6\x97\xA5");
  EXPECT_EQ(Edit->GetComposition(), "");
  EXPECT_EQ(State(), "ab\xE6\x97\xA5|c");
  EXPECT_GT(CaretWithComposition, 0);
}

TEST_F(EditTest, TheCaretBlinksWhileFocusedAndShowsAgainAfterAKey) {
  Set("abc|");
  EXPECT_TRUE(Edit->GetCaretShown());
  Desktop.AdvanceTime(vcl::TEdit::KCaretBlinkTime);
  EXPECT_FALSE(Edit->GetCaretShown());
  Desktop.AdvanceTime(vcl::TEdit::KCaretBlinkTime);
  EXPECT_TRUE(Edit->GetCaretShown());
  Desktop.AdvanceTime(vcl::TEdit::KCaretBlinkTime);
  EXPECT_FALSE(Edit->GetCaretShown());
  Tap(VK_LEFT);
  EXPECT_TRUE(Edit->GetCaretShown());
  vcl::TEdit Other(Form.get());
  Other.SetParent(Form.get());
  Other.SetFocus();
  Desktop.ProcessMessages();
  EXPECT_FALSE(Edit->GetCaretShown());
  Desktop.AdvanceTime(vcl::TEdit::KCaretBlinkTime * 3);
  EXPECT_FALSE(Edit->GetCaretShown());
}

TEST_F(EditTest, TheMousePlacesTheCaretAndSelects) {
  Set("one two three|");
  const std::vector<int> Stops = Edit->GetCaretStops();
  ASSERT_EQ(Stops.size(), 14u);
  ClickAt(vcl::TEdit::KMargin);
  EXPECT_EQ(State(), "|one two three");
  ClickAt(190);
  EXPECT_EQ(State(), "one two three|");
  Desktop.AdvanceTime(1000);
  ClickAt(vcl::TEdit::KMargin + 1, true);
  EXPECT_EQ(State(), "|one two three[");
  // A drag selects from the press to the release.
  Desktop.AdvanceTime(1000);
  vcl::TPoint From = Edit->ClientToScreen(vcl::Point(vcl::TEdit::KMargin, 12));
  vcl::TPoint To = Edit->ClientToScreen(vcl::Point(190, 12));
  Desktop.InjectMouseMove(From);
  Desktop.InjectMouseButton(0, true, From);
  Desktop.InjectMouseMove(To);
  Desktop.InjectMouseButton(0, false, To);
  Desktop.ProcessMessages();
  EXPECT_EQ(State(), "[one two three|");
}

TEST_F(EditTest, ADoubleClickSelectsAWord) {
  Set("one two three|");
  Edit->SetSelStart(5);
  const int X = Edit->GetCaretX();
  Desktop.AdvanceTime(1000);
  vcl::TPoint S = Edit->ClientToScreen(vcl::Point(X, 12));
  Desktop.InjectMouseMove(S);
  for (int I = 0; I < 2; ++I) {
    Desktop.InjectMouseButton(0, true, S);
    Desktop.InjectMouseButton(0, false, S);
  }
  Desktop.ProcessMessages();
  EXPECT_EQ(Edit->GetSelText(), "two ");
}

TEST_F(EditTest, ALongTextScrollsToKeepTheCaretInView) {
  Edit->SetWidth(60);
  Set("|");
  Type("a long text that is much wider than the edit");
  EXPECT_GT(Edit->GetScrollX(), 0);
  const int Right = Edit->GetClientWidth() - vcl::TEdit::KMargin;
  EXPECT_LE(Edit->GetCaretX(), Right);
  EXPECT_GE(Edit->GetCaretX(), Right - 2);
  Tap(VK_HOME);
  EXPECT_EQ(Edit->GetScrollX(), 0);
  EXPECT_EQ(Edit->GetCaretX(), vcl::TEdit::KMargin);
  Tap(VK_END);
  EXPECT_LE(Edit->GetCaretX(), Right);
  // Deleting the end brings the text back so no room is left empty.
  for (int I = 0; I < 8; ++I)
    Tap(VK_BACK, {VK_CONTROL});
  EXPECT_EQ(Edit->GetScrollX(), 0);
}

// Hebrew after Latin: the Hebrew characters' carets run from right to left,
// and each stands between characters.
TEST_F(EditTest, RightToLeftTextPutsCaretsFromTheRight) {
  const std::string Hebrew = "\xD7\x90\xD7\x91\xD7\x92"; // alef bet gimel
  Set(std::string("ab ") + Hebrew + "|");
  const std::vector<int> Stops = Edit->GetCaretStops();
  ASSERT_EQ(Stops, (std::vector<int>{0, 1, 2, 3, 5, 7, 9}));
  std::vector<int> X;
  for (int Offset : Stops) {
    Edit->SetSelStart(Offset);
    X.push_back(Edit->GetCaretX());
  }
  EXPECT_LT(X[0], X[1]);
  EXPECT_LT(X[1], X[2]);
  // Within the Hebrew word each next character stands left of the one before.
  EXPECT_GT(X[4], X[5]);
  // The arrows go by the text's order.
  Tap(VK_LEFT);
  EXPECT_EQ(Edit->GetCaretOffset(), 7);
}

// Whatever keys and text come, the caret and the anchor stand on stops,
// which lie between whole UTF-8 characters.
TEST_F(EditTest, ACaretNeverStandsInsideACharacter) {
  const char* const Pieces[] = {
      "a",         " ",        "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80",
      "e\xCC\x81", "\xD7\x90", ",",        "\xEF\xAC\x81"};
  const int Keys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_BACK, VK_DELETE, 'A', 'Z'};
  std::mt19937 Random(27);
  for (int Round = 0; Round < 300; ++Round) {
    if (Random() % 3 == 0) {
      std::string T;
      for (int I = int(Random() % 4); I >= 0; --I)
        T += Pieces[Random() % std::size(Pieces)];
      Type(T);
    } else {
      std::vector<int> Mods;
      if (Random() % 2) Mods.push_back(VK_SHIFT);
      if (Random() % 3 == 0) Mods.push_back(VK_CONTROL);
      const int Key = Keys[Random() % std::size(Keys)];
      for (int M : Mods)
        Desktop.InjectKey(M, true);
      Desktop.InjectKey(Key, true);
      Desktop.InjectKey(Key, false);
      for (int M : Mods)
        Desktop.InjectKey(M, false);
      Desktop.ProcessMessages();
    }
    const std::string& T = Edit->GetText();
    const std::vector<int> Stops = Edit->GetCaretStops();
    const int Ends[] = {Edit->GetSelStart(), Edit->GetSelStart() + Edit->GetSelLength()};
    for (int E : Ends) {
      ASSERT_TRUE(std::find(Stops.begin(), Stops.end(), E) != Stops.end())
          << "round " << Round << " offset " << E << " in " << T;
      ASSERT_TRUE(E == int(T.size()) || (uint8_t(T[size_t(E)]) & 0xC0) != 0x80)
          << "round " << Round << " offset " << E << " in " << T;
    }
  }
}

// The picture: the selection in the highlight colour while focused, the
// caret a line of the text colour that comes and goes.
TEST_F(EditTest, TheSelectionAndTheCaretShow) {
  auto PixelAt = [this](int X, int Y) {
    Edit->Update();
    const TSurface* S = GetWindowSurface(Edit->GetHandle());
    const TPoint O = GetClientOrigin(Edit->GetHandle());
    return S->Pixel(O.X + X, O.Y + Y);
  };
  auto CountIn = [&](int X0, int X1, uint32_t Color) {
    int N = 0;
    for (int X = X0; X < X1; ++X)
      for (int Y = 2; Y < 22; ++Y)
        N += PixelAt(X, Y) == Color;
    return N;
  };
  const uint32_t Highlight = ColorRefToPixel(GetSysColor(COLOR_HIGHLIGHT));
  const uint32_t Text = ColorRefToPixel(GetSysColor(COLOR_WINDOWTEXT));
  Set("wide text|");
  const int End = Edit->GetCaretX();
  EXPECT_EQ(CountIn(0, 200, Highlight), 0);
  Tap('A', {VK_CONTROL});
  // The selection's box is mostly highlight, its glyphs aside.
  EXPECT_GT(CountIn(vcl::TEdit::KMargin, End, Highlight), (End - vcl::TEdit::KMargin) * 20 / 2);
  Set("wide text|");
  ASSERT_TRUE(Edit->GetCaretShown());
  EXPECT_GE(CountIn(End, End + 1, Text), 10);
  Desktop.AdvanceTime(vcl::TEdit::KCaretBlinkTime);
  ASSERT_FALSE(Edit->GetCaretShown());
  EXPECT_EQ(CountIn(End, End + 1, Text), 0);
}

} // namespace
