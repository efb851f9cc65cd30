// The host interface: what a host may see and do of the desktop, and when
// the loop lets it show a window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/host.h"
#include "kyplatform/win32/windows.h"

namespace {

using namespace win32;
using kycore::TPoint;

// A headless host that notes, at every wait (where a real host shows its
// windows), which shown top-level window still had a paint pending.
class TWatchingHost : public THeadlessHost {
public:
  bool WaitForEvents(int TimeoutMs) override {
    ++Waits;
    for (HWND H : Access()->TopLevelWindows())
      if (IsWindowVisible(H) && Access()->PaintPending(H)) ++WaitsWithPaintPending;
    if (Now() >= StopAt) PostQuitMessage(0);
    return THeadlessHost::WaitForEvents(TimeoutMs);
  }
  void CaptureMouse(bool On) override { Captures.push_back(On ? "on" : "off"); }
  int64_t StopAt = 0;
  int Waits = 0;
  int WaitsWithPaintPending = 0;
  std::vector<std::string> Captures;
};

int GScrolls = 0;

// Scrolls its client by 10 pixels a line and paints what is uncovered.
LRESULT ScrollingProc(HWND H, UINT M, WPARAM W, LPARAM L) {
  if (M == WM_VSCROLL && LOWORD(W) == SB_LINEDOWN) {
    ++GScrolls;
    ScrollWindowEx(H, 0, -10, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    return 0;
  }
  if (M == WM_PAINT) {
    PAINTSTRUCT PS;
    BeginPaint(H, &PS);
    EndPaint(H, &PS);
    return 0;
  }
  return DefWindowProcA(H, M, W, L);
}

class HostTest : public ::testing::Test {
protected:
  HostTest() {
    auto Owned = std::make_unique<TWatchingHost>();
    Host = Owned.get();
    Desktop = std::make_unique<TDesktop>(std::move(Owned));
    WNDCLASSA C;
    C.lpfnWndProc = &ScrollingProc;
    C.lpszClassName = "Scrolling";
    RegisterClassA(&C);
    GScrolls = 0;
  }
  HWND Make(const char* Name, DWORD Style, int X, HWND Parent = nullptr) {
    return CreateWindowExA(0, "Scrolling", Name, Style | WS_VISIBLE, X, 0, 200, 200, Parent,
                           nullptr);
  }
  TWatchingHost* Host = nullptr;
  std::unique_ptr<TDesktop> Desktop;
};

TEST_F(HostTest, ArrowHeldInTheLoopNeverWaitsWithAStripUnpainted) {
  Make("W", WS_VSCROLL, 0);
  Desktop->ProcessMessages();
  TPoint Arrow{192, 195}; // the down arrow of the vertical bar
  Desktop->InjectMouseMove(Arrow);
  Desktop->InjectMouseButton(0, true, Arrow);
  Host->StopAt = 1000;
  MSG Msg;
  while (GetMessageA(&Msg, nullptr, 0, 0)) {
    TranslateMessage(&Msg);
    DispatchMessageA(&Msg);
  }
  // The repeat starts after 400 ms and comes every 50 ms.
  EXPECT_GE(GScrolls, 10);
  EXPECT_GE(Host->Waits, 10);
  EXPECT_EQ(Host->WaitsWithPaintPending, 0);
}

// The host must keep reporting the mouse outside its windows while a window
// or a scroll bar holds it, and only then.
TEST_F(HostTest, CaptureIsOnWhileAWindowOrAScrollBarHoldsTheMouse) {
  using Lines = std::vector<std::string>;
  HWND W = Make("W", WS_VSCROLL, 0);
  Desktop->ProcessMessages();
  TPoint Thumb{192, 30};
  Desktop->InjectMouseButton(0, true, Thumb);
  Desktop->ProcessMessages();
  EXPECT_EQ(Host->Captures, Lines{"on"});
  Desktop->InjectMouseButton(0, false, TPoint{500, 500});
  Desktop->ProcessMessages();
  EXPECT_EQ(Host->Captures, (Lines{"on", "off"}));
  Host->Captures.clear();

  SetCapture(W);
  SetCapture(W);
  ReleaseCapture();
  SetCapture(W);
  DestroyWindow(W);
  EXPECT_EQ(Host->Captures, (Lines{"on", "off", "on", "off"}));
}

TEST_F(HostTest, AccessSeesTopLevelsInOrderRaisesAndComposesOnlyThem) {
  HWND A = Make("A", 0, 0);
  HWND B = Make("B", 0, 300);
  HWND Child = Make("C", WS_CHILD, 0, A);
  THostAccess& Access = Desktop->Access();
  EXPECT_EQ(Access.TopLevelWindows(), (std::vector<HWND>{A, B}));
  Access.Raise(A);
  EXPECT_EQ(Access.TopLevelWindows(), (std::vector<HWND>{B, A}));
  Access.Raise(Child); // not a top-level window: nothing moves
  EXPECT_EQ(Access.TopLevelWindows(), (std::vector<HWND>{B, A}));

  EXPECT_TRUE(Access.PaintPending(A)); // its child has not painted yet
  Desktop->ProcessMessages();
  EXPECT_FALSE(Access.PaintPending(A));
  InvalidateRect(Child, nullptr, 0);
  EXPECT_TRUE(Access.PaintPending(A));
  EXPECT_FALSE(Access.PaintPending(B));

  TSurface Out;
  EXPECT_TRUE(Access.Compose(A, Out));
  EXPECT_EQ(Out.Width, 200);
  EXPECT_FALSE(Access.Compose(Child, Out));
  EXPECT_EQ(Access.Now(), 0);
}

} // namespace

namespace {

using namespace win32;

// A host whose input arrives only when the loop asks it, as a real one's
// does: a key is waiting from the start.
class TAskedHost : public THeadlessHost {
public:
  bool WaitForEvents(int TimeoutMs) override {
    ++Asked;
    if (!Delivered) {
      Access()->InjectKey(VK_DOWN, true);
      Delivered = true;
    }
    return THeadlessHost::WaitForEvents(TimeoutMs);
  }
  int Asked = 0;
  bool Delivered = false;
};

TAskedHost* GAskedHost = nullptr;

// Each tick of its 10 ms timer works for 40 ms, so the timer is always due.
LRESULT BusyProc(HWND H, UINT M, WPARAM W, LPARAM L) {
  if (M == WM_TIMER) {
    GAskedHost->MoveClockTo(GAskedHost->Now() + 40);
    return 0;
  }
  return DefWindowProcA(H, M, W, L);
}

TEST(HostLoop, InputReachesALoopWhoseTimerIsAlwaysDue) {
  auto Owned = std::make_unique<TAskedHost>();
  GAskedHost = Owned.get();
  TDesktop Desktop(std::move(Owned));
  WNDCLASSA C;
  C.lpfnWndProc = &BusyProc;
  C.lpszClassName = "Busy";
  RegisterClassA(&C);
  HWND W = CreateWindowExA(0, "Busy", "W", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr);
  SetFocus(W);
  Desktop.ProcessMessages();
  SetTimer(W, 1, 10, nullptr);
  GAskedHost->MoveClockTo(GAskedHost->Now() + 10);
  std::vector<std::string> Taken;
  for (int I = 0; I < 4; ++I) {
    MSG Msg;
    ASSERT_TRUE(GetMessageA(&Msg, nullptr, 0, 0));
    Taken.push_back(Msg.message == WM_TIMER     ? "timer"
                    : Msg.message == WM_KEYDOWN ? "key"
                                                : std::to_string(Msg.message));
    DispatchMessageA(&Msg);
  }
  EXPECT_EQ(Taken, (std::vector<std::string>{"key", "timer", "timer", "timer"}));
  EXPECT_GE(GAskedHost->Asked, 4) << "the host is asked before every paint or timer";
  GAskedHost = nullptr;
}

} // namespace
