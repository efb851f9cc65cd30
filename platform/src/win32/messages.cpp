// Sending and posting, the message loop and timers.
//
// The loop takes, in this order: posted messages and input (first in, first
// out; GetMessage asks the host for new input whenever neither input nor a
// paint is waiting), WM_QUIT, WM_PAINT for a visible window with a non-empty
// update region, and WM_TIMER for a timer that is due. WM_PAINT and WM_TIMER
// are made when asked for, never queued, so there is at most one of each per
// window/timer.

#include <algorithm>
#include <climits>

#include "win32/window_state.h"

namespace win32 {
namespace detail {

namespace {

bool InFilter(UINT Msg, UINT Min, UINT Max) {
  return (Min == 0 && Max == 0) || (Msg >= Min && Msg <= Max);
}

bool WindowMatches(HWND Msg, HWND Filter) {
  return !Filter || Msg == Filter || IsChild(Filter, Msg);
}

// Windows in paint order: top-level windows back to front, each parent
// before its children.
void CollectPaintOrder(TWindowState& S, const std::vector<HWND>& List, std::vector<HWND>& Out) {
  for (HWND H : List) {
    TWindow* W = S.Find(H);
    if (!W || !(W->Style & WS_VISIBLE)) continue;
    Out.push_back(H);
    CollectPaintOrder(S, W->Children, Out);
  }
}

bool TakePaint(TWindowState& S, MSG& Out, HWND Filter) {
  std::vector<HWND> Order;
  CollectPaintOrder(S, S.TopLevels, Order);
  for (HWND H : Order) {
    TWindow* W = S.Find(H);
    if (W->Update.Empty() || !WindowMatches(H, Filter)) continue;
    Out = MSG{};
    Out.hwnd = H;
    Out.message = WM_PAINT;
    return true;
  }
  return false;
}

void Reschedule(TTimer& T, int64_t Now) {
  T.Due += T.Elapse;
  if (T.Due <= Now) T.Due = Now + T.Elapse;
}

// Pulls queued entries until one gives a message; input that goes nowhere
// (a disabled window, the scroll-bar tracker) is used up on the way.
bool TakeQueued(TWindowState& S, MSG& Out, HWND Filter, UINT Min, UINT Max, bool Remove) {
  for (size_t I = 0; I < S.Queue.size();) {
    TQueued& Q = S.Queue[I];
    if (Q.Kind != TQueued::kPosted) {
      TQueued Raw = Q;
      S.Queue.erase(S.Queue.begin() + long(I));
      MSG Resolved;
      if (!ResolveInput(Raw, Resolved)) continue;
      TQueued Made;
      Made.Msg = Resolved;
      S.Queue.insert(S.Queue.begin() + long(kycore::Min(I, S.Queue.size())), Made);
      continue;
    }
    if (WindowMatches(Q.Msg.hwnd, Filter) && InFilter(Q.Msg.message, Min, Max)) {
      Out = Q.Msg;
      if (Remove) S.Queue.erase(S.Queue.begin() + long(I));
      return true;
    }
    ++I;
  }
  return false;
}

} // namespace

void RunDueInternalTimers() {
  TWindowState* S = State();
  int64_t T = Now();
  for (;;) {
    TTimer* Best = nullptr;
    for (TTimer& X : S->Timers)
      if (X.Internal && X.Due <= T && (!Best || X.Due < Best->Due)) Best = &X;
    if (!Best) return;
    Reschedule(*Best, T);
    BarTrackingTick();
  }
}

bool TakeDueTimer(MSG& Out, HWND Filter) {
  TWindowState* S = State();
  int64_t T = Now();
  for (;;) {
    TTimer* Best = nullptr;
    for (TTimer& X : S->Timers)
      if (X.Due <= T && (X.Internal || WindowMatches(X.Window, Filter)) &&
          (!Best || X.Due < Best->Due))
        Best = &X;
    if (!Best) return false;
    Reschedule(*Best, T);
    if (Best->Internal) {
      BarTrackingTick();
      continue;
    }
    Out = MSG{};
    Out.hwnd = Best->Window;
    Out.message = WM_TIMER;
    Out.wParam = Best->Id;
    Out.lParam = LPARAM(Best->Proc);
    Out.time = DWORD(T);
    return true;
  }
}

int64_t NextTimerDue(HWND Filter, UINT FilterMin, UINT FilterMax) {
  TWindowState* S = State();
  int64_t Next = INT64_MAX;
  if (!S) return Next;
  bool Timers = InFilter(WM_TIMER, FilterMin, FilterMax);
  // Only timers whose message the caller would take can end a wait.
  for (const TTimer& X : S->Timers)
    if (X.Internal || (Timers && WindowMatches(X.Window, Filter))) Next = Min(Next, X.Due);
  return Next;
}

} // namespace detail

using namespace detail;

LRESULT SendMessageA(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWindow* W = Lookup(Window);
  if (!W || !W->Proc) return 0;
  return W->Proc(Window, Msg, WParam, LParam);
}

LRESULT CallWindowProcA(WNDPROC Proc, HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return Proc ? Proc(Window, Msg, WParam, LParam) : 0;
}

BOOL PostMessageA(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWindowState* S = State();
  if (!S || (Window && !S->Find(Window))) return 0;
  TQueued Q;
  Q.Msg.hwnd = Window;
  Q.Msg.message = Msg;
  Q.Msg.wParam = WParam;
  Q.Msg.lParam = LParam;
  Q.Msg.time = DWORD(Now());
  Q.Msg.pt = S->Cursor;
  S->Queue.push_back(Q);
  return 1;
}

void PostQuitMessage(int ExitCode) {
  TWindowState* S = State();
  if (!S) return;
  S->QuitPosted = true;
  S->QuitCode = ExitCode;
}

BOOL PeekMessageA(MSG* Msg, HWND Window, UINT FilterMin, UINT FilterMax, UINT RemoveFlags) {
  TWindowState* S = State();
  if (!S || !Msg) return 0;
  bool Remove = (RemoveFlags & PM_REMOVE) != 0;
  MSG Out;
  bool Got = TakeQueued(*S, Out, Window, FilterMin, FilterMax, Remove);
  if (!Got && S->QuitPosted) {
    Out = MSG{};
    Out.message = WM_QUIT;
    Out.wParam = WPARAM(S->QuitCode);
    if (Remove) S->QuitPosted = false;
    Got = true;
  }
  // The scroll-bar repeat moves pixels and invalidates; it runs before the
  // paint check so its strip is painted in the same turn, never shown stale.
  if (!Got) RunDueInternalTimers();
  if (!Got && InFilter(WM_PAINT, FilterMin, FilterMax)) Got = TakePaint(*S, Out, Window);
  if (!Got && InFilter(WM_TIMER, FilterMin, FilterMax)) Got = TakeDueTimer(Out, Window);
  if (!Got) return 0;
  if (Out.time == 0) Out.time = DWORD(Now());
  *Msg = Out;
  S->MessageTime = Out.time;
  return 1;
}

BOOL GetMessageA(MSG* Msg, HWND Window, UINT FilterMin, UINT FilterMax) {
  for (;;) {
    TDesktop* D = TDesktop::Current();
    if (!D || !Msg) return 0;
    // Input comes before timers: a loop kept busy by a timer that is always
    // due still hears the host, which also presents what was painted. Paints
    // go first, so the host never shows a window with a strip unpainted.
    TWindowState* S = State();
    MSG Ignored;
    if (S && !TakeQueued(*S, Ignored, Window, FilterMin, FilterMax, false) &&
        !TakePaint(*S, Ignored, Window))
      D->Host().WaitForEvents(0);
    if (PeekMessageA(Msg, Window, FilterMin, FilterMax, PM_REMOVE))
      return Msg->message == WM_QUIT ? 0 : 1;
    int64_t Next = NextTimerDue(Window, FilterMin, FilterMax);
    int Timeout = Next == INT64_MAX ? -1 : int(Max<int64_t>(0, Next - D->Host().Now()));
    if (!D->Host().WaitForEvents(Timeout)) return 0;
  }
}

namespace {

char CharOfKey(int Key, bool Shift, bool Ctrl) {
  if (Key >= 'A' && Key <= 'Z') {
    if (Ctrl) return char(Key - 'A' + 1);
    bool Caps = (State()->KeyToggled[VK_CAPITAL] & 1) != 0;
    return char((Shift != Caps) ? Key : Key - 'A' + 'a');
  }
  if (Ctrl) return 0;
  if (Key >= '0' && Key <= '9') return Shift ? ")!@#$%^&*("[Key - '0'] : char(Key);
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD0 + 9) return char('0' + Key - VK_NUMPAD0);
  switch (Key) {
  case VK_SPACE:
    return ' ';
  case VK_RETURN:
    return '\r';
  case VK_BACK:
    return '\b';
  case VK_TAB:
    return '\t';
  case VK_ESCAPE:
    return 27;
  case VK_MULTIPLY:
    return '*';
  case VK_ADD:
    return '+';
  case VK_SUBTRACT:
    return '-';
  case VK_DECIMAL:
    return '.';
  case VK_DIVIDE:
    return '/';
  default:
    return 0;
  }
}

} // namespace

BOOL TranslateMessage(const MSG* Msg) {
  TWindowState* S = State();
  if (!S || !Msg || (Msg->message != WM_KEYDOWN && Msg->message != WM_SYSKEYDOWN)) return 0;
  bool Shift = GetKeyState(VK_SHIFT) < 0, Ctrl = GetKeyState(VK_CONTROL) < 0;
  char C = CharOfKey(int(Msg->wParam), Shift, Ctrl);
  if (!C) return 0;
  if (uint8_t(C) >= 0x20 && Desktop()->Host().ReportsText()) return 0;
  TQueued Q;
  Q.Msg = *Msg;
  Q.Msg.message = Msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  Q.Msg.wParam = WPARAM(uint8_t(C));
  // The character comes next, before input that followed the key.
  S->Queue.push_front(Q);
  return 1;
}

LRESULT DispatchMessageA(const MSG* Msg) {
  if (!Msg) return 0;
  if (Msg->message == WM_TIMER && Msg->lParam) {
    reinterpret_cast<TIMERPROC>(Msg->lParam)(Msg->hwnd, WM_TIMER, Msg->wParam, Msg->time);
    return 0;
  }
  if (Msg->message != WM_PAINT)
    return SendMessageA(Msg->hwnd, Msg->message, Msg->wParam, Msg->lParam);
  TWindowState* S = State();
  TWindow* W = S ? S->Find(Msg->hwnd) : nullptr;
  std::vector<TRect> Before = W ? W->Update.Rects() : std::vector<TRect>{};
  LRESULT R = SendMessageA(Msg->hwnd, WM_PAINT, Msg->wParam, Msg->lParam);
  // A procedure that neither painted nor validated would get the same
  // WM_PAINT for ever; the region is taken as handled instead.
  W = S ? S->Find(Msg->hwnd) : nullptr;
  if (W && !W->Update.Empty() && W->Update.Rects() == Before) ValidateRect(Msg->hwnd, nullptr);
  return R;
}

DWORD GetTickCount() {
  return DWORD(Now());
}

DWORD GetMessageTime() {
  TWindowState* S = State();
  return S ? S->MessageTime : 0;
}

uintptr_t SetTimer(HWND Window, uintptr_t Id, UINT Elapse, TIMERPROC Proc) {
  TWindowState* S = State();
  if (!S || (Window && !S->Find(Window))) return 0;
  if (!Window) Id = S->NextTimerId++;
  Elapse = Max(Elapse, USER_TIMER_MINIMUM);
  int64_t Due = Now() + Elapse;
  for (TTimer& T : S->Timers)
    if (!T.Internal && T.Window == Window && T.Id == Id) {
      T.Elapse = Elapse;
      T.Due = Due;
      T.Proc = Proc;
      return Id ? Id : 1;
    }
  S->Timers.push_back(TTimer{Window, Id, Elapse, Due, Proc, false});
  return Id ? Id : 1;
}

BOOL KillTimer(HWND Window, uintptr_t Id) {
  TWindowState* S = State();
  if (!S) return 0;
  auto& T = S->Timers;
  auto It = std::find_if(T.begin(), T.end(), [&](const TTimer& X) {
    return !X.Internal && X.Window == Window && X.Id == Id;
  });
  if (It == T.end()) return 0;
  T.erase(It);
  return 1;
}

} // namespace win32
