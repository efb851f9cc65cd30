// Mouse, keys, wheel, double clicks, capture, focus and the cursor.

#include "windows_fixture.h"

using namespace win32;
using kycore::Rect;
using kycore::TPoint;

namespace {

using KyTest::WindowTest;
using Lines = std::vector<std::string>;

// A top-level window at (100, 100) with a border, and two children side by side.
class InputTest : public WindowTest {
protected:
  // The one-pixel border puts Top's client origin at screen (101, 101), so A covers x 101 to 150
  // and B x 161 to 210, both y 101 to 150. Expected coordinates below follow from this. The
  // closing Take() throws away what creating the windows logged.
  InputTest() {
    Top = MakeShown("T", WS_BORDER, Rect(100, 100, 300, 200), nullptr, 0, "Clicks");
    A = MakeShown("A", WS_CHILD, Rect(0, 0, 50, 50), Top, 0, "Clicks");
    B = MakeShown("B", WS_CHILD, Rect(60, 0, 110, 50), Top);
    Take();
  }
  HWND Top = nullptr, A = nullptr, B = nullptr;
};

TEST_F(InputTest, MouseMessagesComeInClientCoordinatesWithKeyFlags) {
  Record({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE});
  Key(VK_SHIFT, true);
  // Screen (111, 121) less A's origin (101, 101) gives 10,20. Shift is flag 4 and the left button
  // flag 1, so the press reports 5 and the release, with the button already up, 4. The press also
  // brings a mouse move, while the release at the same point brings none.
  Press(0, {111, 121});
  Release(0, {111, 121});
  Key(VK_SHIFT, false);
  // x 250 lies right of B, so the press falls to the top-level window itself.
  Press(0, {250, 150});
  EXPECT_EQ(Take(), (Lines{"A:WM_MOUSEMOVE 10,20 keys=4", "A:WM_LBUTTONDOWN 10,20 keys=5",
                           "A:WM_LBUTTONUP 10,20 keys=4", "T:WM_MOUSEMOVE 149,49 keys=0",
                           "T:WM_LBUTTONDOWN 149,49 keys=1"}));
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyleTimeAndDistance) {
  Record({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
  struct Case {
    const char* Name;
    TPoint First, Second;
    int Wait;
    const char* Want; // the second press
  };
  // The limits sit just on either side of these numbers: 2 pixels apart still pairs and 3 does
  // not, and 501 ms is too long.
  const Case Cases[] = {
      {"quick and close", {110, 110}, {112, 112}, 100, "A:WM_LBUTTONDBLCLK 11,11 keys=1"},
      {"too slow", {110, 110}, {110, 110}, 501, "A:WM_LBUTTONDOWN 9,9 keys=1"},
      {"too far", {110, 110}, {113, 110}, 100, "A:WM_LBUTTONDOWN 12,9 keys=1"},
      {"no CS_DBLCLKS", {170, 110}, {170, 110}, 100, "B:WM_LBUTTONDOWN 9,9 keys=1"},
  };
  for (const Case& C : Cases) {
    // A second of rest keeps the first press of a case from pairing with the last press of the
    // case before.
    Clock().MoveClockTo(Clock().Now() + 1000);
    Press(0, C.First);
    Release(0, C.First);
    Clock().MoveClockTo(Clock().Now() + C.Wait);
    Press(0, C.Second);
    Release(0, C.Second);
    Lines L = Take();
    // One line for each press, since releases are not recorded; the first is there only to set up
    // the second.
    ASSERT_EQ(L.size(), 2u) << C.Name;
    EXPECT_EQ(L[1], C.Want) << C.Name;
  }
  // After a double click the next press starts afresh.
  Press(0, {110, 110});
  // The clock stands still through all three presses, so only the count decides: down, double
  // click, down.
  Release(0, {110, 110});
  Press(0, {110, 110});
  Release(0, {110, 110});
  Press(0, {110, 110});
  EXPECT_EQ(Take().back(), "A:WM_LBUTTONDOWN 9,9 keys=1");
}

TEST_F(InputTest, CaptureTakesTheMouseWhereverItIs) {
  Record({WM_MOUSEMOVE, WM_CAPTURECHANGED});
  EXPECT_EQ(SetCapture(A), nullptr);
  Desktop.InjectMouseMove({175, 110}); // over B
  // A captured move may lie outside the window: 50 - 101 gives -51 on both axes.
  Desktop.InjectMouseMove({50, 50});   // off every window
  Desktop.ProcessMessages();
  EXPECT_EQ(GetCapture(), A);
  // SetCapture returns the holder it replaces, and that window is told who took over;
  // ReleaseCapture reports 0 instead.
  EXPECT_EQ(SetCapture(B), A);
  ReleaseCapture();
  // With the capture gone the window under the mouse gets the move again: 175 - 161 is 14 in B.
  Desktop.InjectMouseMove({175, 110});
  Desktop.ProcessMessages();
  EXPECT_EQ(Take(), (Lines{"A:WM_MOUSEMOVE 74,9 keys=0", "A:WM_MOUSEMOVE -51,-51 keys=0",
                           "A:WM_CAPTURECHANGED B", "B:WM_CAPTURECHANGED 0",
                           "B:WM_MOUSEMOVE 14,9 keys=0"}));
  SetCapture(A);
  SendMessageA(A, WM_CANCELMODE, 0, 0); // the default handling lets go
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, FocusMessagesComeInOrderAndKeysFollowTheFocus) {
  HWND Other = MakeShown("O", 0, Rect(400, 400, 450, 450));
  Record({WM_SETFOCUS, WM_KILLFOCUS, WM_ACTIVATE, WM_KEYDOWN});
  // Focusing a child activates its top-level window first; the 0 says that no window had the focus
  // before.
  SetFocus(A);
  EXPECT_EQ(Take(), (Lines{"T:WM_ACTIVATE on", "A:WM_SETFOCUS 0"}));
  EXPECT_EQ(SetFocus(B), A);
  Key('X', true);
  EXPECT_EQ(Take(), (Lines{"A:WM_KILLFOCUS B", "B:WM_SETFOCUS A", "B:WM_KEYDOWN 88"}));
  // Between top-level windows the old focus goes first, then the activation changes hands, and
  // only then does the new focus arrive.
  SetFocus(Other);
  EXPECT_EQ(Take(), (Lines{"B:WM_KILLFOCUS O", "T:WM_ACTIVATE off", "O:WM_ACTIVATE on",
                           "O:WM_SETFOCUS B"}));
  EXPECT_EQ(GetActiveWindow(), Other);
  DestroyWindow(Other);
  // The focus is not passed on to another window when its holder is destroyed.
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(Take().front(), "O:WM_KILLFOCUS 0");
}

TEST_F(InputTest, AltMakesSystemKeysAndKeyStateFollowsThePresses) {
  SetFocus(A);
  Record({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR});
  // Alt's own press and release count as system keys too, and once it is up VK_DOWN is an ordinary
  // key again.
  Key(VK_MENU, true);
  // A key that is down sets the top bit of the returned short, which makes it negative; the lowest
  // bit is the toggle.
  EXPECT_LT(GetKeyState(VK_MENU), 0);
  Key('F', true);
  Key('F', false);
  Key(VK_MENU, false);
  EXPECT_GE(GetKeyState(VK_MENU), 0);
  Key(VK_DOWN, true);
  EXPECT_EQ(Take(), (Lines{"A:WM_SYSKEYDOWN 18 alt", "A:WM_SYSKEYDOWN 70 alt", "A:WM_SYSCHAR 102",
                           "A:WM_SYSKEYUP 70 alt", "A:WM_SYSKEYUP 18 alt", "A:WM_KEYDOWN 40"}));
  int Toggle = GetKeyState(VK_CAPITAL) & 1;
  Key(VK_CAPITAL, true);
  Key(VK_CAPITAL, false);
  // Compared with the earlier reading, so the test does not depend on how Caps Lock starts.
  EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, Toggle);
}

TEST_F(InputTest, TheWheelGoesToTheFocusAndUnhandledTurnsReachTheParent) {
  SetFocus(A);
  Record({WM_MOUSEWHEEL});
  // The point is over T, yet A gets the turn first because it has the focus. Both windows report
  // it in screen coordinates.
  Desktop.InjectMouseWheel(-120, {250, 150});
  Desktop.ProcessMessages();
  EXPECT_EQ(Take(), (Lines{"A:WM_MOUSEWHEEL -120 250,150", "T:WM_MOUSEWHEEL -120 250,150"}));
}

TEST_F(InputTest, HitTestAndCursorFollowTheFrame) {
  HWND V = MakeShown("V", WS_CHILD | WS_VSCROLL | WS_BORDER, Rect(120, 0, 170, 50), Top);
  auto Hit = [&](int X, int Y) { return int(SendMessageA(V, WM_NCHITTEST, 0, MAKELPARAM(X, Y))); };
  // V lies at screen x 221..270, y 101..150; its bar at x 254..269.
  EXPECT_EQ(Hit(230, 120), HTCLIENT);
  EXPECT_EQ(Hit(260, 120), HTVSCROLL);
  EXPECT_EQ(Hit(221, 120), HTBORDER);
  EXPECT_EQ(Hit(300, 120), HTNOWHERE);
  std::vector<int> Hits;
  Handler = [&](HWND H, UINT M, WPARAM, LPARAM L, bool&) -> LRESULT {
    // Packs the hit code and the mouse message into one number, for instance 7 * 1000 + 512. The
    // cast keeps the hit code signed, as some are negative.
    if (M == WM_SETCURSOR && H == V) Hits.push_back(int16_t(LOWORD(L)) * 1000 + HIWORD(L));
    return 0;
  };
  Desktop.InjectMouseMove({260, 120});
  Desktop.ProcessMessages();
  EXPECT_EQ(Hits, (std::vector<int>{HTVSCROLL * 1000 + int(WM_MOUSEMOVE)}));
  EXPECT_EQ(GetCursorShape(GetCursor()), IDC_ARROW);
  SetCursor(LoadCursorA(nullptr, IDC_HSPLIT));
  EXPECT_EQ(GetCursorShape(GetCursor()), IDC_HSPLIT);
  TPoint P;
  GetCursorPos(&P);
  EXPECT_EQ(P, (TPoint{260, 120}));
  SetCursorPos(10, 20);
  GetCursorPos(&P);
  EXPECT_EQ(P, (TPoint{10, 20}));
}

TEST_F(InputTest, DisablingCancelsModesTakesTheFocusAndBlocksTheMouse) {
  SetFocus(A);
  SetCapture(A);
  Record({WM_CANCELMODE, WM_CAPTURECHANGED, WM_ENABLE, WM_KILLFOCUS, WM_LBUTTONDOWN});
  // The modes are cancelled first, which gives up the capture, then the focus goes, and WM_ENABLE
  // comes last.
  EnableWindow(A, 0);
  EXPECT_EQ(Take(), (Lines{"A:WM_CANCELMODE", "A:WM_CAPTURECHANGED 0", "A:WM_KILLFOCUS 0",
                           "A:WM_ENABLE 0"}));
  EXPECT_EQ(GetFocus(), nullptr);
  Press(0, {110, 110});
  // The press does not fall through to T either.
  EXPECT_TRUE(Take().empty());
  EnableWindow(A, 1);
  Press(0, {110, 110});
  EXPECT_EQ(Take(), (Lines{"A:WM_ENABLE 1", "A:WM_LBUTTONDOWN 9,9 keys=1"}));
}

} // namespace
