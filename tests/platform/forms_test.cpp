// Forms: activation, the active control, tab order, dialog keys, the
// designer and the application loop.

#include "controls_fixture.h"

using namespace vcl;
using namespace win32;
using KyTest::ControlTest;
using KyTest::Lines;
using KyTest::TProbe;

namespace {

// Three tab-stop probes side by side on the form.
class FormTest : public ControlTest {
protected:
  // Creation order sets the tab order: A is 0, B is 1, C is 2. The form is still hidden at this
  // point, so a test has to call Show before the window focus can go to a probe.
  FormTest() {
    A = Probe("A", Rect(10, 10, 60, 40));
    B = Probe("B", Rect(70, 10, 120, 40));
    C = Probe("C", Rect(130, 10, 180, 40));
  }
  TProbe *A, *B, *C;
};

TEST_F(FormTest, GetParentFormWalksUpToTheTopForm) {
  TProbe* Inner = Probe("I", Rect(0, 0, 10, 10), C);
  EXPECT_EQ(GetParentForm(Inner), Form.get());
  EXPECT_EQ(GetParentForm(Form.get()), Form.get());
  // With neither owner nor parent the walk finds no form and CanFocus is false. SetFocus still
  // works on such a window, so a false CanFocus does not stop it here.
  TProbe Loose(nullptr, nullptr, "L", Rect(0, 0, 10, 10));
  EXPECT_EQ(GetParentForm(&Loose), nullptr);
  EXPECT_FALSE(Loose.CanFocus());
  // Without a form the window itself takes the focus.
  Loose.SetFocus();
  EXPECT_TRUE(Loose.Focused());
}

TEST_F(FormTest, ShowActivatesTheFormAndFocusesTheFirstTabStop) {
  A->SetTabStop(false);
  int Activations = 0;
  Form->SetOnActivate([&](TObject*) { ++Activations; });
  EXPECT_FALSE(Form->GetActive());
  Form->Show();
  EXPECT_TRUE(Form->GetActive());
  EXPECT_EQ(Activations, 1);
  EXPECT_EQ(Form->GetActiveControl(), B);
  EXPECT_TRUE(B->Focused());
  EXPECT_EQ(Take(), (Lines{"B.Enter"}));
  C->SetFocus();
  EXPECT_EQ(Take(), (Lines{"B.Exit", "C.Enter"}));
  EXPECT_EQ(Form->GetActiveControl(), C);
  EXPECT_THROW(Form->SetActiveControl(Form.get()), EInvalidOperation);
}

TEST_F(FormTest, AnotherFormTakesTheActivationButNotTheActiveControl) {
  Form->Show();
  TForm Other(nullptr);
  int Deactivations = 0;
  Form->SetOnDeactivate([&](TObject*) { ++Deactivations; });
  Other.Show();
  EXPECT_FALSE(Form->GetActive());
  EXPECT_TRUE(Other.GetActive());
  EXPECT_EQ(Deactivations, 1);
  // The record of the active control outlives the loss of the window focus: A stays noted while
  // Other is active, and showing the form again gives A the focus back. Two activations therefore
  // log a single A.Enter.
  EXPECT_EQ(Form->GetActiveControl(), A);
  Form->Show();
  EXPECT_TRUE(A->Focused());
  EXPECT_EQ(Take(), (Lines{"A.Enter"})); // leaving the form is no exit
}

TEST_F(FormTest, DialogKeysMoveTheFocusUnlessTheControlAsksForThem) {
  struct Case {
    const char* Name;
    LRESULT DlgCode;
    bool WantSpecial;
    std::vector<int> Keys; // modifiers first, pressed in order, released in reverse
    TProbe* FocusAfter;
    Lines Seen; // by B, which has the focus at the start
  };
  // DLGC_WANTTAB keeps Tab but not the arrows, so the left arrow still moves back to A. Shift
  // alone moves nothing: B sees it as key 16 before Tab takes the focus away. Q gives key code 81
  // but character 113, a small q, because Shift is up.
  const Case Cases[] = {
      {"Tab moves on", 0, false, {VK_TAB}, C, {}},
      {"Shift+Tab moves back", 0, false, {VK_SHIFT, VK_TAB}, A, {"B.KeyDown 16 Shift"}},
      {"Tab wanted", DLGC_WANTTAB, false, {VK_TAB}, B, {"B.KeyDown 9 -", "B.KeyPress 9"}},
      {"Tab wanted specially", 0, true, {VK_TAB}, B, {"B.KeyDown 9 -", "B.KeyPress 9"}},
      {"arrow moves on", 0, false, {VK_DOWN}, C, {}},
      {"arrow back", DLGC_WANTTAB, false, {VK_LEFT}, A, {}},
      {"arrow wanted", DLGC_WANTARROWS, false, {VK_RIGHT}, B, {"B.KeyDown 39 -"}},
      {"all keys wanted", DLGC_WANTALLKEYS, false, {VK_TAB}, B, {"B.KeyDown 9 -", "B.KeyPress 9"}},
      {"Return is the control's", 0, false, {VK_RETURN}, B, {"B.KeyDown 13 -", "B.KeyPress 13"}},
      {"letters are the control's", 0, false, {'Q'}, B, {"B.KeyDown 81 -", "B.KeyPress 113"}},
  };
  Form->Show();
  for (const Case& Cs : Cases) {
    B->SetFocus();
    B->DlgCode = Cs.DlgCode;
    B->WantSpecial = Cs.WantSpecial;
    Take();
    for (int K : Cs.Keys)
      Desktop.InjectKey(K, true);
    // For Shift+Tab the order is 16 down, 9 down, 9 up, 16 up. If Shift stayed down, the next row
    // would start with it held and its Tab would go backwards.
    for (auto It = Cs.Keys.rbegin(); It != Cs.Keys.rend(); ++It)
      Desktop.InjectKey(*It, false);
    Desktop.ProcessMessages();
    EXPECT_EQ(Form->GetActiveControl(), Cs.FocusAfter) << Cs.Name;
    Lines SeenByB;
    // Only B's key lines are compared with Seen, but KeyPress is looked for in every line: the
    // character of a used Tab could otherwise land in the control that has just received the
    // focus.
    for (const std::string& L : Take()) {
      if (L.rfind("B.Key", 0) == 0) SeenByB.push_back(L);
      // A key the form used types nothing anywhere.
      if (Cs.FocusAfter != B) {
        EXPECT_EQ(L.find("KeyPress"), std::string::npos) << Cs.Name << L;
      }
    }
    EXPECT_EQ(SeenByB, Cs.Seen) << Cs.Name;
  }
}

TEST_F(FormTest, TabOrderSkipsWhatCannotTakeTheFocusAndWraps) {
  C->SetTabOrder(0); // C, A, B
  EXPECT_EQ(C->GetTabOrder(), 0);
  EXPECT_EQ(B->GetTabOrder(), 2);
  Form->Show();
  EXPECT_EQ(Form->GetActiveControl(), C);
  // From C the search meets A first, finds it disabled and goes on to B. From B it runs off the
  // end of the order and comes round to C.
  A->SetEnabled(false);
  Key(VK_TAB);
  EXPECT_EQ(Form->GetActiveControl(), B);
  Key(VK_TAB);
  EXPECT_EQ(Form->GetActiveControl(), C);
  A->SetEnabled(true);
  A->SetVisible(false);
  B->SetTabStop(false);
  Key(VK_TAB);
  EXPECT_EQ(Form->GetActiveControl(), C); // nothing else can take it
}

TEST_F(FormTest, ADestroyedActiveControlLeavesNoReference) {
  Form->Show();
  EXPECT_EQ(Form->GetActiveControl(), A);
  delete A;
  EXPECT_EQ(Form->GetActiveControl(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  B->SetFocus();
  Key(VK_TAB);
  EXPECT_EQ(Form->GetActiveControl(), C);
  TProbe* Inner = Probe("I", Rect(0, 0, 10, 10), C);
  Inner->SetFocus();
  // The active control is Inner and not C itself, so the form has to clear its record for anything
  // inside the control that leaves.
  C->SetParent(nullptr); // taken off the form with the focused control inside
  EXPECT_EQ(Form->GetActiveControl(), nullptr);
  delete C;
}

TEST_F(FormTest, HidingOrDisablingTheFocusedControlGivesTheKeysToTheForm) {
  Form->Show();
  // Deleting the focused control leaves the focus nowhere, but hiding it passes the focus to the
  // form's own window. Tab pressed there still finds B, the first control able to take it.
  A->SetVisible(false);
  EXPECT_EQ(GetFocus(), Form->GetWindowHandle());
  EXPECT_EQ(Form->GetActiveControl(), nullptr);
  Take();
  Key(VK_TAB);
  EXPECT_EQ(Form->GetActiveControl(), B);
  B->SetEnabled(false);
  EXPECT_EQ(GetFocus(), Form->GetWindowHandle());
  EXPECT_EQ(Form->GetActiveControl(), nullptr);
  C->SetVisible(false); // not focused: nothing moves
  EXPECT_EQ(GetFocus(), Form->GetWindowHandle());
}

TEST_F(FormTest, AHiddenFormRemembersTheControlToFocus) {
  // On a hidden form SetFocus only records the active control. Show then turns the record into
  // window focus, so C gets it and not A, the first tab stop.
  C->SetFocus();
  EXPECT_EQ(Form->GetActiveControl(), C);
  EXPECT_EQ(GetFocus(), nullptr);
  Form->Show();
  EXPECT_TRUE(C->Focused());
}

TEST_F(FormTest, TheDesignerGetsTheMouseUnlessTheControlClaimsIt) {
  struct TDesigner : IDesignerHook {
    int Modifications = 0;
    int Mice = 0;
    void Modified() override { ++Modifications; }
    void DesignMouse(TControl*, TMessage&) override { ++Mice; }
  } Designer;
  EXPECT_EQ(Form->GetDesigner(), nullptr);
  Form->SetDesigner(&Designer);
  GetParentForm(B)->GetDesigner()->Modified();
  EXPECT_EQ(Designer.Modifications, 1);
  int Downs = 0;
  A->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { ++Downs; });
  Form->Show();
  Click(Point(20, 20)); // at run time the control has it
  EXPECT_EQ(Downs, 1);
  Form->SetDesigning(true);
  // A second between two clicks at the same point keeps them from pairing up as a double click.
  Clock().MoveClockTo(1000);
  Click(Point(20, 20));
  EXPECT_EQ(Downs, 1);
  EXPECT_EQ(Designer.Mice, 3); // move, press, release
  A->ClaimDesignHits = true;
  Clock().MoveClockTo(2000);
  Click(Point(20, 20));
  EXPECT_EQ(Downs, 2);
}

TEST_F(FormTest, TheApplicationRunsTheLoopUntilTerminated) {
  TApplication App;
  EXPECT_EQ(TApplication::Current(), &App);
  App.SetMainForm(Form.get());
  int Ticks = 0;
  // The injected key makes tick 1, whose handler posts the key for tick 2, which posts the one for
  // tick 3. That one terminates the application and posts nothing, so exactly three ticks are
  // counted.
  B->SetOnKeyDown([&](TObject*, Word&, TShiftState) {
    if (++Ticks == 3)
      App.Terminate();
    else
      PostMessageA(B->GetHandle(), WM_KEYDOWN, 'Z', 0);
  });
  B->SetFocus(); // the form is hidden: B gets the focus when it comes up
  Desktop.InjectKey('Z', true);
  App.Run();
  EXPECT_TRUE(Form->GetVisible());
  EXPECT_TRUE(App.GetTerminated());
  EXPECT_EQ(Ticks, 3);
}

TEST_F(FormTest, RunEndsWhenNothingCanHappenAnyMore) {
  TApplication App;
  // With no input queued, Run has to return by itself. The one paint of A shows that the form came
  // up and was drawn before that.
  App.SetMainForm(Form.get());
  App.Run();
  EXPECT_TRUE(App.GetTerminated());
  EXPECT_EQ(A->Paints, 1);
}

} // namespace

TEST_F(FormTest, AFormOverAnotherIsOwnedByItStaysInFrontAndGoesWithIt) {
  // A TColor keeps red in its low byte, while a surface pixel keeps blue there. The form's
  // 0x000000FF is therefore read back as 0x00FF0000, and the other form's colours swap the
  // opposite way.
  Form->SetColor(TColor(0x000000FF));
  Form->Show();
  auto* Over = new TForm(Form.get());
  Over->SetPopupParent(Form.get());
  Over->SetColor(TColor(0x00FF0000));
  // Relative to the form this covers columns 20 to 69 and rows 30 to 69. The pixel at column 35,
  // row 45 lies inside it and the one at 5,5 outside, which is what the colour checks below rely
  // on.
  Over->SetBounds(Form->GetLeft() + 20, Form->GetTop() + 30, 50, 40);
  Over->Show();
  Desktop.ProcessMessages();
  const HWND Main = Form->GetHandle(), Owned = Over->GetHandle();
  EXPECT_EQ(GetWindow(Owned, GW_OWNER), Main);
  EXPECT_EQ(GetParent(Owned), nullptr) << "an owned window is top-level";
  EXPECT_EQ(GetWindow(Main, GW_OWNER), nullptr);
  EXPECT_TRUE(Over->GetActive());
  // Raising the owner keeps what it owns in front.
  Desktop.Access().Raise(Main);
  EXPECT_EQ(Desktop.Access().TopLevelWindows().back(), Owned);
  TSurface Seen;
  ASSERT_TRUE(ComposeWindowOnScreen(Main, &Seen));
  EXPECT_EQ(Seen.Row(5)[5], 0x00FF0000u) << "the owner's own colour beside the owned window";
  EXPECT_EQ(Seen.Row(45)[35], 0x000000FFu) << "the owned window drawn over its owner";
  TSurface Alone;
  ASSERT_TRUE(ComposeWindow(Main, &Alone));
  EXPECT_EQ(Alone.Row(45)[35], 0x00FF0000u);
  // Hidden, it gives the activation back to its owner; shown, it takes it.
  Over->Hide();
  EXPECT_TRUE(Form->GetActive());
  Over->Show();
  EXPECT_TRUE(Over->GetActive());
  // The owned window goes with its owner's window, before it.
  Form->DestroyHandle();
  EXPECT_FALSE(IsWindow(Owned));
  EXPECT_FALSE(Over->HandleAllocated());
}
