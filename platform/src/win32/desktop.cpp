#include "kyplatform/win32/desktop.h"

#include <algorithm>
#include <climits>

#include "text/text_utf8.h"
#include "win32/gdi_state.h"
#include "win32/window_state.h"

namespace win32 {

namespace {
TDesktop* GCurrent = nullptr;
} // namespace

TDesktop::TDesktop() : TDesktop(std::make_unique<THeadlessHost>()) {}

// Desktops nest: the one current until now is kept in FPrevious and comes back when this one is
// destroyed.
TDesktop::TDesktop(std::unique_ptr<THost> Host)
    : FHost(std::move(Host)), FWindows(std::make_unique<detail::TWindowState>()),
      FGdi(std::make_unique<detail::TGdiState>()), FPrevious(GCurrent) {
  GCurrent = this;
  FHost->Attach(&FAccess);
}

TDesktop::~TDesktop() {
  // Windows go first, while their procedures can still reach everything.
  TDesktop* Saved = GCurrent;
  GCurrent = this;
  while (!FWindows->TopLevels.empty()) {
    HWND Top = FWindows->TopLevels.back();
    // A handle that DestroyWindow refuses is taken out by hand, or the loop would never end.
    if (!DestroyWindow(Top)) {
      auto& T = FWindows->TopLevels;
      T.erase(std::remove(T.begin(), T.end(), Top), T.end());
    }
  }
  // If another desktop was current on entry, it stays current.
  GCurrent = Saved == this ? FPrevious : Saved;
  FHost->Attach(nullptr);
}

TDesktop* TDesktop::Current() {
  return GCurrent;
}

void TDesktop::SetMessageHook(TMessageHook Hook) {
  FHook = std::move(Hook);
}

int TDesktop::ProcessMessages() {
  int Count = 0;
  MSG Msg;
  while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
    if (Msg.message == WM_QUIT) {
      // Leave the quit for the loop that waits on it.
      PostQuitMessage(int(Msg.wParam));
      break;
    }
    ++Count;
    if (FHook && FHook(Msg)) continue;
    TranslateMessage(&Msg);
    DispatchMessageA(&Msg);
  }
  return Count;
}

// Stops the clock at each due time so that timers fire in order and at their own time. With a 30
// ms timer started at 0, advancing by 100 stops at 30, 60 and 90, then at 100. A negative Ms
// counts as 0.
void TDesktop::AdvanceTime(int Ms) {
  int64_t Target = FHost->Now() + Max(Ms, 0);
  ProcessMessages();
  for (;;) {
    int64_t Next = detail::NextTimerDue();
    if (Next > Target || !FHost->MoveClockTo(Max(Next, FHost->Now()))) break;
    ProcessMessages();
  }
  FHost->MoveClockTo(Target);
  ProcessMessages();
}

void TDesktop::InjectMouseMove(TPoint ScreenPos) {
  detail::TQueued Q;
  Q.Kind = detail::TQueued::kMouseMove;
  Q.Msg.pt = ScreenPos;
  Q.Msg.time = DWORD(FHost->Now());
  FWindows->Cursor = ScreenPos;
  FWindows->Queue.push_back(Q);
}

void TDesktop::InjectMouseButton(int Button, bool Down, TPoint ScreenPos) {
  // The number later indexes ButtonDown: 0 left, 1 right, 2 middle.
  if (Button < 0 || Button > 2) return;
  detail::TQueued Q;
  Q.Kind = detail::TQueued::kMouseButton;
  Q.Button = Button;
  Q.Down = Down;
  Q.Msg.pt = ScreenPos;
  Q.Msg.time = DWORD(FHost->Now());
  FWindows->Cursor = ScreenPos;
  FWindows->Queue.push_back(Q);
}

void TDesktop::InjectMouseWheel(int Delta, TPoint ScreenPos) {
  detail::TQueued Q;
  Q.Kind = detail::TQueued::kMouseWheel;
  Q.Value = Delta;
  Q.Msg.pt = ScreenPos;
  Q.Msg.time = DWORD(FHost->Now());
  FWindows->Queue.push_back(Q);
}

void TDesktop::InjectKey(int VirtualKey, bool Down) {
  detail::TQueued Q;
  Q.Kind = detail::TQueued::kKey;
  Q.Value = VirtualKey & 0xFF;
  Q.Down = Down;
  Q.Msg.time = DWORD(FHost->Now());
  Q.Msg.pt = FWindows->Cursor;
  FWindows->Queue.push_back(Q);
}

void TDesktop::InjectText(const std::string& Text) {
  size_t I = 0;
  while (I < Text.size()) {
    detail::TQueued Q;
    Q.Kind = detail::TQueued::kText;
    Q.Value = int(kyplatform::text::NextCodepoint(Text, I));
    Q.Msg.time = DWORD(FHost->Now());
    Q.Msg.pt = FWindows->Cursor;
    FWindows->Queue.push_back(Q);
  }
}

void TDesktop::InjectComposition(const std::string& Text, int Cursor) {
  detail::TQueued Q;
  Q.Kind = detail::TQueued::kComposition;
  Q.Text = Text;
  Q.Value = std::clamp(Cursor, 0, int(Text.size()));
  Q.Msg.time = DWORD(FHost->Now());
  Q.Msg.pt = FWindows->Cursor;
  FWindows->Queue.push_back(Q);
}

} // namespace win32
