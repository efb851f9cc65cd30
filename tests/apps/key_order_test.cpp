// Where a key goes: an open prompt before an overlay, an overlay before the
// viewer's commands, the commands before the grid; and no command of the
// viewer takes a key that types a character.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "key_order.h"
#include "kyplatform/win32/windows.h"
#include "viewer_fixture.h"
#include "viewer_keys.h"

namespace kydemo {
namespace {

using namespace KyGrids;
using TPrompt = TViewerForm::TPrompt;

// Each fake taker writes its name into Asked and takes one key, so the test sees both who was
// asked and who took it. Asking stops at the first that takes the key; Grid is the answer when
// none does.
TEST(KeyOrder, AsksTheTakersThatAreThereInTheirOrder) {
  TKeyOrder Order;
  std::string Asked;
  bool PromptOpen = false;
  std::vector<vcl::Word> TakenBy(5, 0); // per taker: the key it takes
  // Name and Index are copied because they end when Taker returns. Asked and TakenBy are held by
  // reference, so the keys assigned further down are the ones read at each press.
  auto Taker = [&](const char* Name, int Index) {
    return [&, Name, Index](vcl::Word Key, vcl::TShiftState) {
      Asked += Name;
      return TakenBy[size_t(Index)] == Key;
    };
  };
  // Added out of order; asked in the order of their kinds, two overlays in
  // the order they came.
  Order.Add(
      TKeyTaker::Viewer, [] { return true; }, Taker("V", 3));
  Order.Add(
      TKeyTaker::Overlay, [] { return true; }, Taker("O", 2));
  Order.Add(
      TKeyTaker::Prompt, [&] { return PromptOpen; }, Taker("P", 1));
  Order.Add(
      TKeyTaker::Overlay, [] { return true; }, Taker("o", 4));
  // This editor is never there, so "E" must not turn up in Asked and the key 'E' ends at the grid.
  Order.Add(
      TKeyTaker::Editor, [] { return false; }, Taker("E", 0));
  TakenBy = {'E', 'P', 'O', 'V', 'o'};
  // With a prompt, 'O' asks P, then O, and stops: "PO". Without one, 'P' is offered to O, o and V,
  // none takes it, and it goes to the grid.
  const struct {
    bool Prompt;
    vcl::Word Key;
    const char* Asked;
    TKeyTaker Taker;
  } Cases[] = {
      {false, 'X', "OoV", TKeyTaker::Grid},   {true, 'X', "POoV", TKeyTaker::Grid},
      {true, 'P', "P", TKeyTaker::Prompt},    {false, 'P', "OoV", TKeyTaker::Grid},
      {true, 'O', "PO", TKeyTaker::Overlay},  {true, 'o', "POo", TKeyTaker::Overlay},
      {true, 'V', "POoV", TKeyTaker::Viewer}, {false, 'E', "OoV", TKeyTaker::Grid},
  };
  for (const auto& C : Cases) {
    PromptOpen = C.Prompt;
    Asked.clear();
    EXPECT_EQ(Order.KeyDown(C.Key, {}), C.Taker) << char(C.Key) << " prompt " << C.Prompt;
    EXPECT_EQ(Asked, C.Asked) << char(C.Key) << " prompt " << C.Prompt;
  }
}

// Every key that types a character on some keyboard: letters, digits, the
// space, the numeric keypad and the punctuation keys.
std::vector<int> CharacterKeys() {
  std::vector<int> Keys = {win32::VK_SPACE};
  for (int K = '0'; K <= '9'; ++K)
    Keys.push_back(K);
  for (int K = 'A'; K <= 'Z'; ++K)
    Keys.push_back(K);
  for (int K = win32::VK_NUMPAD0; K <= win32::VK_DIVIDE; ++K)
    Keys.push_back(K);
  for (int K = 0xBA; K <= 0xC0; ++K)
    Keys.push_back(K);
  for (int K = 0xDB; K <= 0xDF; ++K)
    Keys.push_back(K);
  Keys.push_back(0xE2);
  return Keys;
}

TEST(ViewerKeyAudit, NoCommandTakesAKeyThatTypesACharacter) {
  // Plain, with Shift, and with Ctrl+Alt (AltGr on many keyboards) a
  // character key types; only Ctrl or Alt without the other make a command.
  const vcl::TShiftState Typing[] = {
      {}, {vcl::ssShift}, {vcl::ssCtrl, vcl::ssAlt}, {vcl::ssCtrl, vcl::ssAlt, vcl::ssShift}};
  // A binding added on one of these keys with one of these modifiers fails here. std::hex stays in
  // force within a message, so the modifiers are printed in hex too.
  for (int Key : CharacterKeys())
    for (const vcl::TShiftState& Shift : Typing) {
      EXPECT_EQ(FindBinding(vcl::Word(Key), Shift), nullptr)
          << "key 0x" << std::hex << Key << " with modifiers " << int(Shift.ToBits());
      EXPECT_TRUE(TypesCharacter(vcl::Word(Key), Shift))
          << "key 0x" << std::hex << Key << " with modifiers " << int(Shift.ToBits());
    }
  // The other side of the rule: Ctrl alone or Alt alone stops a letter from typing, Alt even with
  // Shift held.
  EXPECT_FALSE(TypesCharacter('L', {vcl::ssCtrl}));
  EXPECT_FALSE(TypesCharacter('L', {vcl::ssAlt, vcl::ssShift}));
  EXPECT_FALSE(TypesCharacter(win32::VK_F5, {}));
  EXPECT_FALSE(TypesCharacter(win32::VK_DOWN, {}));
}

const std::string Table = "id,name,city\n"
                          "1,Ann,Graz\n"
                          "2,Bob,Lyon\n"
                          "3,Cid,Graz\n";

class ViewerKeyOrder : public ViewerTest {
protected:
  // A new form for each case, so no filter, mark or prompt carries over. The cursor starts on the
  // second record, which leaves a row above and one below for the arrow keys.
  void Fresh() {
    NewForm();
    OpenText("table.csv", Table);
    Grid->FocusCell(2, View->FixedRows() + 1, true);
    Desktop.ProcessMessages();
  }
  // Row numbers count the fixed heading row, so the first record is row 1, while "shown" leaves it
  // out. Typed text is added only when there is some; a single typed space therefore ends the line
  // with two spaces.
  std::string State() const {
    std::string S = Form->Prompt() == TPrompt::None ? "-" : "prompt";
    S += Form->HelpShown() ? " help" : "";
    S += " row " + std::to_string(Grid->GetCurrent().Y) + " col " +
         std::to_string(Grid->GetCurrent().X);
    S += " shown " + std::to_string(Grid->GetRowCount() - View->FixedRows());
    S += " marked " + std::to_string(Grid->GetHolder()->GetMarkedCount());
    const std::string Input = Form->StatusBar()->GetStatus().Input;
    return Input.empty() ? S : S + " typed " + Input;
  }
};

TEST_F(ViewerKeyOrder, APromptThenAnOverlayThenTheViewerThenTheGrid) {
  enum TStage { Plain, Prompt, Help, PromptOverHelp };
  // Every case starts at row 2, col 2. Under a prompt, Down leaves the row at 2 because the prompt
  // takes it, while Right is left to the grid and gives col 3.
  const struct {
    const char* Name;
    TStage Stage;
    int Key;
    bool Ctrl, Shift;
    const char* After;
  } Cases[] = {
      {"the grid moves", Plain, win32::VK_DOWN, false, false, "- row 3 col 2 shown 3 marked 0"},
      {"the grid marks", Plain, win32::VK_SPACE, false, false, "- row 2 col 2 shown 3 marked 1"},
      {"the viewer filters", Plain, 'L', true, false, "- row 1 col 2 shown 1 marked 0"},
      {"the prompt steps", Prompt, win32::VK_DOWN, false, false,
       "prompt row 2 col 2 shown 3 marked 0"},
      {"the prompt types", Prompt, 'X', false, false,
       "prompt row 2 col 2 shown 3 marked 0 typed x"},
      {"the prompt types a space", Prompt, win32::VK_SPACE, false, false,
       "prompt row 2 col 2 shown 3 marked 0 typed  "},
      {"the prompt types the keypad's plus", Prompt, win32::VK_ADD, false, false,
       "prompt row 2 col 2 shown 3 marked 0 typed +"},
      {"the prompt holds back commands", Prompt, 'L', true, false,
       "prompt row 2 col 2 shown 3 marked 0"},
      {"keys the prompt leaves move the grid", Prompt, win32::VK_RIGHT, false, false,
       "prompt row 2 col 3 shown 3 marked 0"},
      {"the prompt closes first", PromptOverHelp, win32::VK_ESCAPE, false, false,
       "- help row 2 col 2 shown 3 marked 0"},
      {"then the help", Help, win32::VK_ESCAPE, false, false, "- row 2 col 2 shown 3 marked 0"},
      {"the help leaves commands to the viewer", Help, 'L', true, false,
       "- help row 1 col 2 shown 1 marked 0"},
      {"and moves to the grid", Help, win32::VK_UP, false, false,
       "- help row 1 col 2 shown 3 marked 0"},
  };
  for (const auto& C : Cases) {
    Fresh();
    // The help opens before the prompt, so PromptOverHelp has the prompt on top and one Escape
    // leaves the help showing.
    if (C.Stage == Help || C.Stage == PromptOverHelp) Press(win32::VK_F1);
    if (C.Stage == Prompt || C.Stage == PromptOverHelp) Press('L', true, true);
    Press(C.Key, C.Ctrl, C.Shift);
    EXPECT_EQ(State(), C.After) << C.Name;
  }
}

TEST_F(ViewerKeyOrder, NoKeyThatTypesReachesTheGridUnderAPrompt) {
  Fresh();
  Press('L', true, true);
  const std::string Before = "prompt row 2 col 2 shown 3 marked 0";
  for (int Key : CharacterKeys())
    for (bool Shift : {false, true}) {
      Press(Key, false, Shift);
      // The same prompt stays open through the loop and its text grows, so that part is cut off
      // before comparing. With nothing typed, find gives npos and substr keeps the whole line.
      std::string S = State();
      S = S.substr(0, S.find(" typed"));
      EXPECT_EQ(S, Before) << "key 0x" << std::hex << Key << (Shift ? " with Shift" : "");
    }
}

} // namespace
} // namespace kydemo
