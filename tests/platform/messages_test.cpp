// Sending, posting, the order of the loop, timers on the desktop's clock.

#include "windows_fixture.h"

using namespace win32;
using kycore::Rect;

namespace {

using KyTest::WindowTest;

// The handler claims WM_USER alone and answers twice its wParam, so the 21 sent comes back as 42
// and is logged before SendMessageA returns.
TEST_F(WindowTest, SendIsImmediatePostWaitsForTheLoop) {
  HWND H = MakeShown("W", 0, Rect(0, 0, 10, 10));
  Record({WM_USER, WM_USER + 1});
  Handler = [](HWND, UINT M, WPARAM W, LPARAM, bool& Handled) -> LRESULT {
    Handled = M == WM_USER;
    return LRESULT(W * 2);
  };
  EXPECT_EQ(SendMessageA(H, WM_USER, 21, 0), 42);
  EXPECT_EQ(Take().size(), 1u);
  PostMessageA(H, WM_USER + 1, 0, 0);
  EXPECT_TRUE(Take().empty());
  Desktop.ProcessMessages();
  EXPECT_EQ(Take().size(), 1u);
  // A handle that names no window makes the post itself fail, so the caller learns of it at once.
  EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(uintptr_t(1)), WM_USER, 0, 0));
}

TEST_F(WindowTest, LoopTakesPostedThenPaintThenTimer) {
  HWND H = MakeShown("W", 0, Rect(0, 0, 10, 10));
  Record({WM_USER, WM_PAINT, WM_TIMER});
  SetTimer(H, 7, 10, nullptr);
  // Moving the clock without running the loop makes the timer due first. The three kinds are then
  // made ready in the reverse of the expected order, so the order of the calls can't explain the
  // result.
  Clock().MoveClockTo(10);
  InvalidateRect(H, nullptr, 0);
  PostMessageA(H, WM_USER, 0, 0);
  Desktop.ProcessMessages();
  EXPECT_EQ(Take(), (std::vector<std::string>{"W:1024", "W:WM_PAINT", "W:WM_TIMER 7@10"}));
}

TEST_F(WindowTest, TimersFireExactlyAsTheClockAdvances) {
  HWND H = MakeShown("W", 0, Rect(0, 0, 10, 10));
  HWND Other = MakeShown("O", 0, Rect(0, 0, 10, 10));
  EXPECT_EQ(SetTimer(H, 1, 60, nullptr), 1u);
  // Both windows use timer number 1, so a timer is known by its window and number together.
  SetTimer(Other, 1, 100, nullptr);
  Desktop.AdvanceTime(59);
  EXPECT_TRUE(Take().empty());
  Desktop.AdvanceTime(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"W:WM_TIMER 1@60"}));
  // This runs from 60 to 190: O is due at 100, W at 120 and 180, and the next ticks, 200 and 240,
  // lie beyond it.
  Desktop.AdvanceTime(130);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"O:WM_TIMER 1@100", "W:WM_TIMER 1@120", "W:WM_TIMER 1@180"}));
  // Setting it again restarts the period.
  SetTimer(H, 1, 60, nullptr);
  // The restart at 190 puts W's next tick at 250. The advance ends at 249, where the old period
  // would have fired at 240.
  Desktop.AdvanceTime(59);
  EXPECT_EQ(Take(), (std::vector<std::string>{"O:WM_TIMER 1@200"}));
  EXPECT_TRUE(KillTimer(H, 1));
  EXPECT_FALSE(KillTimer(H, 1));
  // O's timer is not killed by hand: it must go with its window, or the last advance would log its
  // ticks.
  DestroyWindow(Other);
  Take();
  Desktop.AdvanceTime(1000);
  EXPECT_TRUE(Take().empty());
}

TEST_F(WindowTest, TimerPeriodsHaveAFloor) {
  HWND H = MakeShown("W", 0, Rect(0, 0, 10, 10));
  // A period of 1 is raised to 10, so 25 units give two ticks instead of 25.
  SetTimer(H, 3, 1, nullptr);
  Desktop.AdvanceTime(25);
  EXPECT_EQ(Take(), (std::vector<std::string>{"W:WM_TIMER 3@10", "W:WM_TIMER 3@20"}));
  EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(uintptr_t(3)), 1, 10, nullptr), 0u);
}

TEST_F(WindowTest, GetMessageWaitsOnTheClockAndEndsOnQuitOrIdle) {
  HWND H = MakeShown("W", 0, Rect(0, 0, 10, 10));
  SetTimer(H, 5, 40, nullptr);
  MSG Msg;
  // No message is waiting, so the call itself moves the clock on to the timer's due time, 40.
  ASSERT_TRUE(GetMessageA(&Msg, nullptr, 0, 0));
  EXPECT_EQ(Msg.message, WM_TIMER);
  EXPECT_EQ(Desktop.Host().Now(), 40);
  PostQuitMessage(3);
  EXPECT_FALSE(GetMessageA(&Msg, nullptr, 0, 0));
  EXPECT_EQ(Msg.wParam, 3u);
  // The timer has to go first: left running, it would give the next call a message to return.
  KillTimer(H, 5);
  // Headless with nothing that could ever come: the loop ends.
  EXPECT_FALSE(GetMessageA(&Msg, nullptr, 0, 0));
}

TEST_F(WindowTest, AFilteredWaitIsNotEndedByOtherWindowsTimers) {
  HWND H = MakeShown("W", 0, Rect(0, 0, 10, 10));
  HWND Other = MakeShown("O", 0, Rect(0, 0, 10, 10));
  SetTimer(Other, 1, 10, nullptr);
  SetTimer(H, 2, 50, nullptr);
  MSG Msg;
  // Other's timer falls due at 10, 20 and so on while this waits, yet none of those ticks may be
  // returned or stop the clock short of 50.
  ASSERT_TRUE(GetMessageA(&Msg, H, 0, 0));
  EXPECT_EQ(Msg.hwnd, H);
  EXPECT_EQ(Msg.wParam, 2u);
  EXPECT_EQ(Desktop.Host().Now(), 50);
}

TEST_F(WindowTest, TranslateMessageTypesCharacters) {
  MakeShown("W", 0, Rect(0, 0, 10, 10));
  // Characters go to the window with the focus. Only one window was made, so the first entry of
  // Names is that one.
  SetFocus(Names.begin()->first);
  Record({WM_CHAR});
  Take();
  struct Case {
    std::vector<int> Held;
    int Key;
    int Char; // -1: none
  };
  const Case Cases[] = {
      {{}, 'A', 'a'},         {{VK_SHIFT}, 'A', 'A'}, {{}, '1', '1'},
      {{VK_SHIFT}, '1', '!'}, {{}, VK_RETURN, '\r'},  {{}, VK_LEFT, -1},
      {{VK_CONTROL}, 'C', 3}, {{}, VK_ADD, '+'},      {{}, VK_SPACE, ' '},
  };
  for (const Case& C : Cases) {
    for (int K : C.Held)
      Key(K, true);
    Key(C.Key, true);
    Key(C.Key, false);
    for (int K : C.Held)
      Key(K, false);
    std::vector<std::string> Want;
    // The whole log is compared, so a character typed twice, or one typed on the release, fails as
    // well.
    if (C.Char >= 0) Want.push_back("W:WM_CHAR " + std::to_string(C.Char));
    EXPECT_EQ(Take(), Want) << C.Key;
  }
}

} // namespace
