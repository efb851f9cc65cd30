// Points and sizes at the ends of the int range: conversions between screen
// and client coordinates stop at those ends, input there reaches no window,
// and windows larger than the window system holds are refused.

#include <climits>

#include "kyplatform/inspect.h"
#include "windows_fixture.h"

using namespace win32;
using kycore::Rect;
using kycore::TPoint;

namespace {

using KyTest::WindowTest;

TEST_F(WindowTest, ConversionsOfExtremePointsStopAtTheEndsOfTheRange) {
  HWND Parent = MakeShown("P", 0, Rect(100, 50, 400, 300));
  HWND Child = MakeShown("C", WS_CHILD, Rect(10, 20, 110, 120), Parent);
  struct Case {
    TPoint Screen, Client; // ScreenToClient of Screen
  };
  const Case Cases[] = {
      {{INT_MIN, INT_MIN}, {INT_MIN, INT_MIN}},
      {{INT_MAX, INT_MAX}, {INT_MAX - 110, INT_MAX - 70}},
      {{INT_MIN + 5, INT_MAX}, {INT_MIN, INT_MAX - 70}},
      {{110, 70}, {0, 0}},
  };
  for (const Case& C : Cases) {
    TPoint P = C.Screen;
    ASSERT_TRUE(ScreenToClient(Child, &P));
    EXPECT_EQ(P.X, C.Client.X) << C.Screen.X;
    EXPECT_EQ(P.Y, C.Client.Y) << C.Screen.Y;
  }
  TPoint Far{INT_MAX - 3, INT_MIN + 3};
  ASSERT_TRUE(ClientToScreen(Child, &Far));
  EXPECT_EQ(Far.X, INT_MAX);
  EXPECT_EQ(Far.Y, INT_MIN + 73);
}

TEST_F(WindowTest, InputAtExtremeScreenPointsReachesNoWindow) {
  HWND H = MakeShown("W", 0, Rect(0, 0, 200, 100), nullptr, 0, "Clicks");
  const TPoint Points[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
  Record({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, WM_MOUSEWHEEL});
  for (const TPoint& P : Points) {
    Desktop.InjectMouseMove(P);
    Desktop.InjectMouseButton(0, true, P);
    Desktop.InjectMouseButton(0, false, P);
    Desktop.InjectMouseWheel(120, P);
    Desktop.ProcessMessages();
  }
  EXPECT_EQ(Take(), std::vector<std::string>{}) << NameOf(H);
  // Captured, the window hears of them in client coordinates.
  SetCapture(H);
  for (const TPoint& P : Points)
    Desktop.InjectMouseMove(P);
  Desktop.ProcessMessages();
  ReleaseCapture();
  EXPECT_EQ(Take(), (std::vector<std::string>{"W:WM_MOUSEMOVE -32768,-32768 keys=0",
                                              "W:WM_MOUSEMOVE 32767,32767 keys=0",
                                              "W:WM_MOUSEMOVE -32768,32767 keys=0"}));
  // A click after one at the far end of the range is no double click.
  Desktop.InjectMouseButton(0, true, TPoint{10, 10});
  Desktop.InjectMouseButton(0, false, TPoint{10, 10});
  Desktop.ProcessMessages();
  EXPECT_EQ(Take(), (std::vector<std::string>{"W:WM_LBUTTONDOWN 10,10 keys=1",
                                              "W:WM_LBUTTONUP 10,10 keys=0"}));
}

TEST_F(WindowTest, WindowsBeyondTheLimitsAreRefused) {
  struct Case {
    int Width, Height;
    bool Made;
  };
  const Case Cases[] = {
      {KMaxWindowExtent, 2, true}, {KMaxWindowExtent + 1, 2, false},
      {2, INT_MAX, false},         {8192, 8192, true},
      {8192, 8193, false},         {INT_MAX, INT_MAX, false},
  };
  for (const Case& C : Cases) {
    HWND H = CreateWindowExA(0, "Plain", "", 0, 0, 0, C.Width, C.Height, nullptr, nullptr);
    EXPECT_EQ(H != nullptr, C.Made) << C.Width << "x" << C.Height;
    if (H) DestroyWindow(H);
  }
}

} // namespace
