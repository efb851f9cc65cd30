// Hints: shown after the mouse rests on a control, hidden by input, by time
// and by leaving it; ShowHint comes from the parent unless set.

#include "controls_fixture.h"

using namespace vcl;
using KyTest::ControlTest;
using KyTest::TProbe;

namespace {

// Two probes side by side on a shown form, each with its own hint text. ShowHint is left alone
// here, so each test decides where it comes from. App is a member of this struct and is therefore
// destroyed before the base fixture that it works with.
struct HintTest : ControlTest {
  HintTest() {
    Form->Show();
    A = Probe("A", Rect(10, 10, 110, 60));
    B = Probe("B", Rect(150, 10, 250, 60));
    A->SetHint("Totals of the column");
    B->SetHint("Second");
  }
  // Takes a position in the form's client area; the injected move has no effect on the controls
  // until the messages are processed.
  void MoveTo(TPoint ClientPos) {
    Desktop.InjectMouseMove(Form->ClientToScreen(ClientPos));
    Desktop.ProcessMessages();
  }
  // Advances the desktop's clock first and pumps afterwards, so timers that have come due in Ms
  // are handled before the next check.
  void Wait(int Ms) {
    Desktop.AdvanceTime(Ms);
    Desktop.ProcessMessages();
  }
  // The hint on the screen, or "none".
  std::string Shown() {
    THintWindow* W = App.GetHintWindow();
    // A hint counts as shown only if the window exists, is marked visible and is visible to win32
    // as well; the null test must come first.
    if (!W || !W->GetVisible() || !win32::IsWindowVisible(W->GetHandle())) return "none";
    return W->GetCaption();
  }
  TApplication App;
  TProbe* A = nullptr;
  TProbe* B = nullptr;
};

TEST_F(HintTest, AHintShowsAfterTheMouseRestsAndHidesByTimeInputOrLeaving) {
  Form->SetShowHint(true);
  EXPECT_TRUE(A->GetShowHint()) << "taken from the form";
  struct Case {
    const char* Name;
    std::function<void()> Then;
    const char* After;
  } Cases[] = {
      {"the hide pause ends it", [&] { Wait(2500); }, "none"},
      {"a press ends it",
       [&] {
         Desktop.InjectMouseButton(0, true, Form->ClientToScreen({20, 20}));
         Desktop.ProcessMessages();
       },
       "none"},
      {"a key ends it", [&] { Key(win32::VK_DOWN); }, "none"},
      {"moving within the control keeps it",
       [&] {
         MoveTo({60, 30});
       },
       "Totals of the column"},
      {"another control's hint waits for its pause",
       [&] {
         MoveTo({160, 20});
       },
       "none"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The previous case may have left the mouse on A or B, so it goes back to bare form and the
    // next move is a fresh entry into A.
    MoveTo({5, 5}); // the form, which has no hint
    MoveTo({20, 20});
    // The pause lies between 400 and 500 ms: nothing at 400, the hint after 100 more.
    Wait(400);
    EXPECT_EQ(Shown(), "none") << "before the pause";
    Wait(100);
    ASSERT_EQ(Shown(), "Totals of the column");
    TPoint Cursor;
    win32::GetCursorPos(&Cursor);
    EXPECT_EQ(App.GetHintWindow()->GetLeft(), Cursor.X);
    // The hint's top is 20 pixels below the cursor position.
    EXPECT_EQ(App.GetHintWindow()->GetTop(), Cursor.Y + 20);
    C.Then();
    EXPECT_EQ(Shown(), C.After);
    // Ends the press made by the second case; the other cases get the same release without having
    // pressed.
    Desktop.InjectMouseButton(0, false, Form->ClientToScreen({20, 20}));
    Desktop.ProcessMessages();
  }
  // After the pause on the other control, its own hint.
  MoveTo({160, 20});
  Wait(500);
  EXPECT_EQ(Shown(), "Second");
}

TEST_F(HintTest, NoHintWithoutShowHintOrText) {
  struct Case {
    const char* Name;
    std::function<void()> Setup;
  } Cases[] = {
      {"ShowHint off", [&] { A->SetShowHint(false); }},
      {"no text",
       [&] {
         A->SetShowHint(true);
         A->SetHint("");
       }},
      {"hints off for the application",
       [&] {
         A->SetShowHint(true);
         App.SetShowHint(false);
       }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Settings carry over from case to case, so the later two turn A's ShowHint back on after the
    // first has turned it off.
    C.Setup();
    MoveTo({5, 5});
    MoveTo({20, 20});
    // 600 ms is more than the 500 after which a hint does appear in the test above.
    Wait(600);
    EXPECT_EQ(Shown(), "none");
  }
}

TEST_F(HintTest, AControlDestroyedWhileItsHintIsDueShowsNothing) {
  A->SetShowHint(true);
  MoveTo({20, 20});
  // The mouse is on A but the pause has not run out, so the pending hint must be dropped along
  // with the control.
  delete A;
  Wait(600);
  EXPECT_EQ(Shown(), "none");
}

} // namespace
