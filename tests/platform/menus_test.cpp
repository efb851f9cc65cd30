// Context requests and popup menus: from the right button and the keys, the
// control's event first, the menu or the parent's after; picking an item.

#include "controls_fixture.h"
#include "kyplatform/vcl/menus.h"

using namespace vcl;
using KyTest::ControlTest;
using KyTest::Lines;
using KyTest::TProbe;

namespace {

// P lies inside Panel, so a context request that P leaves alone has a parent to go to. Requests
// and item clicks are written to the same log, which lets a test check their order as well as
// their number.
struct MenuTest : ControlTest {
  MenuTest() {
    Menu = new TPopupMenu(Form.get());
    for (const char* Caption : {"Copy", "Hidden", "Disabled", "Paste"}) {
      auto* Item = new TMenuItem(Form.get());
      Item->SetCaption(Caption);
      // Caption is captured as a pointer, which stays valid because it points to a string literal.
      // The click handlers outlive the loop.
      Item->SetOnClick(
          [this, Caption](TObject*) { Log.push_back(std::string("Click ") + Caption); });
      Menu->GetItems()->Add(Item);
    }
    Menu->GetItems()->GetItems(1)->SetVisible(false);
    Menu->GetItems()->GetItems(2)->SetEnabled(false);
    Panel = Probe("Panel", Rect(0, 0, 200, 150));
    P = Probe("P", Rect(10, 10, 110, 60), Panel);
    for (TProbe* C : {Panel, P})
      C->SetOnContextPopup([this, C](TObject*, const TPoint& At, bool& Handled) {
        Log.push_back(C->GetName() + "Context " + std::to_string(At.X) + "," +
                      std::to_string(At.Y));
        // While HandleIn is null no control claims the request. Otherwise only the control it
        // names does, and its menu must then stay shut.
        Handled = HandleIn == C;
      });
    Panel->SetName("Panel");
    P->SetName("P");
    Form->Show();
  }
  // FormPos is in the form's client coordinates, and button 1 is the right one. Showing a menu
  // does not block: ProcessMessages returns with the menu still up, so the caller can look at it
  // and click on it.
  void RightClick(TPoint FormPos) {
    const TPoint S = Form->ClientToScreen(FormPos);
    Desktop.InjectMouseMove(S);
    Desktop.InjectMouseButton(1, true, S);
    Desktop.InjectMouseButton(1, false, S);
    Desktop.ProcessMessages();
  }
  // The captions on show, or "closed".
  std::string Shown() {
    // The menu may have no window yet, or one that is hidden. An open menu needs both the
    // control's own flag and the window system to call it visible.
    TPopupWindow* W = Menu->GetWindow();
    if (!W || !W->GetVisible() || !win32::IsWindowVisible(W->GetHandle())) return "closed";
    std::string S;
    for (TMenuItem* I : W->GetShownItems())
      S += (S.empty() ? "" : " ") + I->GetCaption();
    return S;
  }
  // A left click on row Row of the shown menu.
  void Pick(int Row) {
    // The menu must be open, as W is used unchecked. Rows count only the shown items: Hidden has
    // no row, so row 1 is Disabled and row 2 is Paste, although Paste is item 3.
    TPopupWindow* W = Menu->GetWindow();
    TRect R = W->ItemRect(Row);
    const TPoint S = W->ClientToScreen(Point(R.Left + 5, (R.Top + R.Bottom) / 2));
    Desktop.InjectMouseButton(0, true, S);
    Desktop.InjectMouseButton(0, false, S);
    Desktop.ProcessMessages();
  }
  TPopupMenu* Menu = nullptr;
  TProbe* Panel = nullptr;
  TProbe* P = nullptr;
  TControl* HandleIn = nullptr;
};

TEST_F(MenuTest, ARightClickAsksTheControlThenPopsUpItsMenuWhereTheMouseIs) {
  P->SetPopupMenu(Menu);
  RightClick({30, 20});
  // The event gets the point in the control's own coordinates: P starts at 10,10, so 30,20 on the
  // form becomes 20,10. The menu itself is placed in screen coordinates.
  EXPECT_EQ(TakeReported(), (Lines{"PContext 20,10"}));
  EXPECT_EQ(Shown(), "Copy Disabled Paste");
  const TPoint S = Form->ClientToScreen({30, 20});
  EXPECT_EQ(Menu->GetWindow()->GetBoundsRect().Left, S.X);
  EXPECT_EQ(Menu->GetWindow()->GetBoundsRect().Top, S.Y);
  EXPECT_EQ(Menu->GetPopupComponent(), P);
  Pick(1); // disabled: nothing happens, the menu stays
  EXPECT_EQ(Shown(), "Copy Disabled Paste");
  Pick(2);
  EXPECT_EQ(TakeReported(), (Lines{"Click Paste"}));
  EXPECT_EQ(Shown(), "closed");
  EXPECT_EQ(win32::GetCapture(), nullptr);
}

TEST_F(MenuTest, TheRequestGoesToTheParentWhenTheControlLeavesItAlone) {
  // Events lists the controls asked, innermost first. A control without a menu passes the request
  // on, and Panel, at the form's origin, sees the same click as 30,20. In the row handled by P
  // both controls have a menu, yet Panel is not even asked.
  struct Case {
    const char* Name;
    TPopupMenu* OnP;
    TPopupMenu* OnPanel;
    TControl* Handles;
    Lines Events;
    const char* Menu;
  } Cases[] = {
      {"the control's menu", Menu, nullptr, nullptr, {"PContext 20,10"}, "Copy Disabled Paste"},
      {"handled by the control", Menu, Menu, P, {"PContext 20,10"}, "closed"},
      {"no menu: the parent's",
       nullptr,
       Menu,
       nullptr,
       {"PContext 20,10", "PanelContext 30,20"},
       "Copy Disabled Paste"},
      {"nobody has one",
       nullptr,
       nullptr,
       nullptr,
       {"PContext 20,10", "PanelContext 30,20"},
       "closed"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    P->SetPopupMenu(C.OnP);
    Panel->SetPopupMenu(C.OnPanel);
    HandleIn = C.Handles;
    RightClick({30, 20});
    EXPECT_EQ(TakeReported(), C.Events);
    EXPECT_EQ(Shown(), C.Menu);
    // A menu left open would take part in the next row's click. The call is also made after rows
    // that end with the menu closed.
    Menu->CloseUp();
  }
}

TEST_F(MenuTest, ShiftF10AndTheMenuKeyOpenTheMenuOnTheMiddleOfTheControl) {
  P->SetPopupMenu(Menu);
  P->SetFocus();
  struct Case {
    const char* Name;
    std::function<void()> Keys;
  } Cases[] = {
      {"Shift+F10",
       [&] {
         Desktop.InjectKey(win32::VK_SHIFT, true);
         Key(win32::VK_F10);
         Desktop.InjectKey(win32::VK_SHIFT, false);
         Desktop.ProcessMessages();
       }},
      {"the menu key", [&] { Key(win32::VK_APPS); }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Take();
    C.Keys();
    // A request from the keyboard has no mouse position, and the event shows that as -1,-1. The
    // menu then opens at the control's middle, 50,25 for P, which is 100 wide and 50 high.
    EXPECT_EQ(TakeReported(), Lines{"PContext -1,-1"});
    EXPECT_EQ(Shown(), "Copy Disabled Paste");
    const TPoint Middle = P->ClientToScreen({50, 25});
    EXPECT_EQ(Menu->GetWindow()->GetLeft(), Middle.X);
    EXPECT_EQ(Menu->GetWindow()->GetTop(), Middle.Y);
    Menu->CloseUp();
  }
  // F10 alone is no request.
  Take();
  Key(win32::VK_F10);
  EXPECT_EQ(Shown(), "closed");
}

TEST_F(MenuTest, APressOutsideOrEscapeClosesAndNothingIsClicked) {
  P->SetPopupMenu(Menu);
  RightClick({30, 20});
  ASSERT_NE(Shown(), "closed");
  const TPoint Outside = Form->ClientToScreen({250, 180});
  Desktop.InjectMouseButton(0, true, Outside);
  Desktop.InjectMouseButton(0, false, Outside);
  Desktop.ProcessMessages();
  EXPECT_EQ(Shown(), "closed");
  RightClick({30, 20});
  ASSERT_NE(Shown(), "closed");
  // The key is handed straight to the menu's window here, without passing through the keyboard
  // input or the focus.
  Menu->GetWindow()->Perform(win32::WM_KEYDOWN, win32::VK_ESCAPE, 0);
  EXPECT_EQ(Shown(), "closed");
  EXPECT_EQ(TakeReported(), (Lines{"PContext 20,10", "PContext 20,10"})) << "no item clicked";
}

TEST_F(MenuTest, TheKeysWorkAShownMenuAndReachNothingElse) {
  TApplication App;
  P->SetPopupMenu(Menu);
  P->SetFocus();
  RightClick({30, 20});
  Take();
  // Hot is a row, not an item index, and each step starts from the row the last one left: 0, 2, 0,
  // 2, and still 2 after the letter. Return below therefore picks Paste.
  struct Case {
    int Key;
    int Hot;
    const char* Shown;
  } Cases[] = {
      {win32::VK_DOWN, 0, "Copy Disabled Paste"},
      {win32::VK_DOWN, 2, "Copy Disabled Paste"}, // the disabled row is passed over
      {win32::VK_DOWN, 0, "Copy Disabled Paste"}, // round the end
      {win32::VK_UP, 2, "Copy Disabled Paste"},
      {'A', 2, "Copy Disabled Paste"},
  };
  for (const Case& C : Cases) {
    Key(C.Key);
    EXPECT_EQ(Menu->GetWindow()->GetHotRow(), C.Hot) << C.Key;
    EXPECT_EQ(Shown(), C.Shown);
  }
  EXPECT_EQ(Take(), Lines{}) << "no key reached the focused control";
  Key(win32::VK_RETURN);
  EXPECT_EQ(TakeReported(), Lines{"Click Paste"});
  EXPECT_EQ(Shown(), "closed");
  Key('A');
  EXPECT_EQ(Take(), (Lines{"P.KeyDown 65 -", "P.KeyPress 97"}))
      << "closed, the keys go to the control again";
  RightClick({30, 20});
  Key(win32::VK_ESCAPE);
  EXPECT_EQ(Shown(), "closed");
}

TEST_F(MenuTest, AfterAClickOnTheMenuTheKeysGoWhereTheyWentBefore) {
  P->SetPopupMenu(Menu);
  P->SetFocus();
  const struct {
    const char* Name;
    std::function<void()> Close;
  } Cases[] = {
      {"an item picked", [&] { Pick(0); }},
      {"a press on the disabled item, then outside",
       [&] {
         // This click leaves the menu open, so a press elsewhere is needed to close it. That press
         // lands on the form outside P, and P must keep the focus all the same.
         Pick(1);
         EXPECT_EQ(win32::GetActiveWindow(), Form->GetHandle()) << "the menu is never active";
         const TPoint Outside = Form->ClientToScreen({250, 180});
         Desktop.InjectMouseButton(0, true, Outside);
         Desktop.InjectMouseButton(0, false, Outside);
         Desktop.ProcessMessages();
       }},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    RightClick({30, 20});
    ASSERT_NE(Shown(), "closed");
    C.Close();
    EXPECT_EQ(Shown(), "closed");
    EXPECT_EQ(win32::GetFocus(), P->GetHandle());
    Take();
    Key('A');
    EXPECT_EQ(Take(), (Lines{"P.KeyDown 65 -", "P.KeyPress 97"}));
  }
}

TEST_F(MenuTest, NeitherControlNorMenuKeepsAPointerToWhatWasDestroyed) {
  P->SetPopupMenu(Menu);
  RightClick({30, 20});
  // An item that goes while the menu shows closes it.
  delete Menu->GetItems()->GetItems(3);
  EXPECT_EQ(Shown(), "closed");
  EXPECT_EQ(Menu->GetItems()->GetCount(), 3);
  // The menu remembers the control it was opened for, and that control dies first here. Further
  // down the menu dies before Panel, so the link is tested from both ends. The fixture's own P and
  // Menu dangle afterwards and must not be used again.
  delete P;
  EXPECT_EQ(Menu->GetPopupComponent(), nullptr);
  Panel->SetPopupMenu(Menu);
  delete Menu;
  EXPECT_EQ(Panel->GetPopupMenu(), nullptr);
}

} // namespace
