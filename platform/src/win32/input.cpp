// Mouse and key input: which window a message goes to, double clicks, key
// state, focus, activation, capture and the cursor.

#include <cstdlib>

#include "text/text_utf8.h"
#include "win32/window_state.h"

namespace win32 {

namespace {
// Used where the host does not know the user's setting.
constexpr UINT KDefaultDoubleClickMs = 500;
} // namespace

namespace detail {

namespace {

// A null Window lies in no subtree, so callers can pass an unset focus or capture directly.
bool InSubtree(HWND Window, HWND Root) {
  return Window && (Window == Root || IsChild(Root, Window));
}

WPARAM KeyFlags(const TWindowState& S) {
  WPARAM F = 0;
  if (S.ButtonDown[0]) F |= MK_LBUTTON;
  if (S.ButtonDown[1]) F |= MK_RBUTTON;
  if (S.ButtonDown[2]) F |= MK_MBUTTON;
  if (S.KeyDown[VK_SHIFT]) F |= MK_SHIFT;
  if (S.KeyDown[VK_CONTROL]) F |= MK_CONTROL;
  return F;
}

// Key state changes here, when the loop takes the key out, so GetKeyState agrees with the message
// being handled. It is updated even when there is no target and the key is dropped.
bool ResolveKey(TWindowState& S, const TQueued& Q, MSG& Out) {
  int Key = Q.Value & 0xFF;
  bool WasDown = S.KeyDown[Key] != 0;
  // Only the first press flips the toggle; auto-repeat arrives with WasDown set and leaves it
  // alone.
  if (Q.Down && !WasDown) S.KeyToggled[Key] ^= 1;
  S.KeyDown[Key] = Q.Down ? 1 : 0;
  HWND Target = S.Focus ? S.Focus : S.Active;
  if (!Target) return false;
  // Releasing Alt has already cleared its KeyDown entry above, so the second test is what still
  // makes that release an Alt key.
  bool Alt = S.KeyDown[VK_MENU] != 0 || (Key == VK_MENU && !Q.Down);
  // Alt combinations and F10 are system keys; so are keys without a focus.
  bool System = (Alt && !S.KeyDown[VK_CONTROL]) || Key == VK_F10 || !S.Focus;
  // The low word is a repeat count of 1. The KF_ flags are defined for the high word, hence the
  // shifts. A release carries KF_REPEAT too, since the key was down before it.
  LPARAM L = 1;
  if (Alt) L |= LPARAM(KF_ALTDOWN) << 16;
  if (!Q.Down)
    L |= LPARAM(KF_REPEAT | KF_UP) << 16;
  else if (WasDown)
    L |= LPARAM(KF_REPEAT) << 16;
  Out = Q.Msg;
  Out.hwnd = Target;
  Out.message = Q.Down ? (System ? WM_SYSKEYDOWN : WM_KEYDOWN) : (System ? WM_SYSKEYUP : WM_KEYUP);
  Out.wParam = WPARAM(Key);
  Out.lParam = L;
  return true;
}

// The window the mouse talks to and the hit-test code; null when the input
// goes nowhere.
HWND MouseTarget(TWindowState& S, TPoint Pos, UINT MouseMsg, int& Hit) {
  // A captured mouse skips the hit test, the enabled check and WM_SETCURSOR, and counts as being
  // in the client area wherever it is.
  if (S.Capture) {
    Hit = HTCLIENT;
    return S.Capture;
  }
  HWND Target = WindowFromPoint(Pos);
  if (!Target) return nullptr;
  Hit = int(SendMessageA(Target, WM_NCHITTEST, 0, MAKELPARAM(Pos.X, Pos.Y)));
  // The window procedure may destroy its window while answering, so the handle is checked again
  // after each send.
  if (!IsWindow(Target)) return nullptr;
  if (!IsWindowEnabled(Target)) return nullptr;
  SendMessageA(Target, WM_SETCURSOR, WPARAM(Target), MAKELPARAM(Hit, MouseMsg));
  return IsWindow(Target) ? Target : nullptr;
}

// Client coordinates travel in 16 signed bits: beyond them a point is
// taken to lie at their end, not wrapped round to somewhere inside.
int ToMessage(int V) {
  // For example, 40000 becomes 32767; cut to 16 bits it would read as -25536.
  return V < -32768 ? -32768 : V > 32767 ? 32767 : V;
}

void ClientMessage(TWindowState& S, HWND Target, UINT Msg, TPoint Pos, MSG& Out) {
  TPoint P = Pos;
  ScreenToClient(Target, &P);
  Out.hwnd = Target;
  Out.message = Msg;
  Out.wParam = KeyFlags(S);
  Out.lParam = MAKELPARAM(ToMessage(P.X), ToMessage(P.Y));
}

void NonClientMessage(HWND Target, UINT Msg, int Hit, TPoint Pos, MSG& Out) {
  Out.hwnd = Target;
  Out.message = Msg;
  Out.wParam = WPARAM(Hit);
  Out.lParam = MAKELPARAM(ToMessage(Pos.X), ToMessage(Pos.Y));
}

bool IsDoubleClick(TWindowState& S, HWND Target, int Button, TPoint Pos) {
  const TClickRecord& C = S.LastClick;
  TWindow* W = S.Find(Target);
  if (!W || !(W->ClassStyle & CS_DBLCLKS)) return false;
  // Half of the metric is allowed to each side: with a width of 4, an offset of 2 still pairs and
  // 3 does not. Widening to 64 bits keeps the subtraction from overflowing for distant points.
  return C.Window == Target && C.Button == Button &&
         Now() - C.Time <= int64_t(GetDoubleClickTime()) &&
         std::abs(int64_t(Pos.X) - C.Pos.X) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
         std::abs(int64_t(Pos.Y) - C.Pos.Y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// Button must be 0, 1 or 2, for left, right and middle. The button and key state are recorded
// before anything can drop the input, so a release that reaches no window still clears them.
bool ResolveButton(TWindowState& S, const TQueued& Q, MSG& Out) {
  int B = Q.Button;
  S.ButtonDown[B] = Q.Down;
  S.KeyDown[B == 0 ? VK_LBUTTON : B == 1 ? VK_RBUTTON : VK_MBUTTON] = Q.Down ? 1 : 0;
  S.Cursor = Q.Msg.pt;
  if (S.Tracking.Window) {
    // Any release ends it: the release of the tracking button may have been
    // lost outside the window.
    if (!Q.Down) EndBarTracking(false);
    return false;
  }
  // Each button has three consecutive messages: down, up and double click. Button 1 gives
  // WM_LBUTTONDOWN + 3, which is WM_RBUTTONDOWN.
  UINT Base = WM_LBUTTONDOWN + UINT(3 * B);
  int Hit = HTNOWHERE;
  HWND Target = MouseTarget(S, Q.Msg.pt, Q.Down ? Base : Base + 1, Hit);
  if (!Target) return false;
  const HWND Top = TopLevelOf(Target);
  if (Q.Down && Top != S.Active &&
      !(DWORD(GetWindowLongPtrA(Top, GWL_EXSTYLE)) & WS_EX_NOACTIVATE)) {
    // Activation comes before the press is delivered, and its handlers may destroy the target, so
    // the handle is checked again.
    SetActiveWindow(Target);
    if (!IsWindow(Target)) return false;
  }
  Out = Q.Msg;
  if (Hit != HTCLIENT) {
    // A click on the frame breaks a pair: a client press before it and one after it do not make a
    // double click.
    S.LastClick = TClickRecord{};
    NonClientMessage(Target, WM_NCLBUTTONDOWN + UINT(3 * B) + (Q.Down ? 0 : 1), Hit, Q.Msg.pt, Out);
    return true;
  }
  UINT Msg = Q.Down ? Base : Base + 1;
  if (Q.Down) {
    if (IsDoubleClick(S, Target, B, Q.Msg.pt)) {
      Msg = Base + 2;
      // Clearing the record makes a third quick press start a new pair, so four presses give down,
      // double, down, double.
      S.LastClick = TClickRecord{};
    } else {
      S.LastClick = TClickRecord{Target, B, Now(), Q.Msg.pt};
    }
  }
  ClientMessage(S, Target, Msg, Q.Msg.pt, Out);
  return true;
}

// The cursor position is kept current even while scroll-bar tracking uses up the move and no
// message results.
bool ResolveMove(TWindowState& S, const TQueued& Q, MSG& Out) {
  S.Cursor = Q.Msg.pt;
  if (S.Tracking.Window) {
    ContinueBarTracking(Q.Msg.pt);
    return false;
  }
  int Hit = HTNOWHERE;
  HWND Target = MouseTarget(S, Q.Msg.pt, WM_MOUSEMOVE, Hit);
  if (!Target) return false;
  Out = Q.Msg;
  if (Hit == HTCLIENT)
    ClientMessage(S, Target, WM_MOUSEMOVE, Q.Msg.pt, Out);
  else
    NonClientMessage(Target, WM_NCMOUSEMOVE, Hit, Q.Msg.pt, Out);
  return true;
}

bool ResolveWheel(TWindowState& S, const TQueued& Q, MSG& Out) {
  // The wheel talks to the focus window, as keys do.
  HWND Target = S.Focus ? S.Focus : WindowFromPoint(Q.Msg.pt);
  if (!Target || !IsWindowEnabled(Target)) return false;
  Out = Q.Msg;
  Out.hwnd = Target;
  Out.message = WM_MOUSEWHEEL;
  // The low word holds the key flags and the high word the wheel delta. The position below stays
  // in screen coordinates, unlike that of client mouse messages.
  Out.wParam = MAKEWPARAM(int(KeyFlags(S)), Q.Value);
  Out.lParam = MAKELPARAM(ToMessage(Q.Msg.pt.X), ToMessage(Q.Msg.pt.Y));
  return true;
}

// Sends the activation messages; Focus says whether the newly active window
// may take the focus itself (not when SetFocus is about to give it away).
void Activate(TWindowState& S, HWND Top, bool Focus) {
  // Active changes before any message goes out, so handlers already see the new window. They may
  // activate another one, so Active is compared with Top again before each further step. When
  // SetFocus below calls back here, Old equals Top and the call ends at once.
  HWND Old = S.Active;
  if (Old == Top) return;
  S.Active = Top;
  if (Old && IsWindow(Old)) SendMessageA(Old, WM_ACTIVATE, WA_INACTIVE, LPARAM(Top));
  if (Top && IsWindow(Top) && S.Active == Top) {
    SendMessageA(Top, WM_ACTIVATE, WA_ACTIVE, LPARAM(Old));
    if (Focus && S.Active == Top && !InSubtree(S.Focus, Top)) SetFocus(Top);
  }
}

} // namespace

// The host has one capture, shared by SetCapture and scroll-bar tracking. Call this after changing
// either; the host hears of it only when the combined state flips.
void SyncHostCapture() {
  TWindowState& S = *State();
  bool Held = S.Capture || S.Tracking.Window;
  if (Held == S.HostCapture) return;
  S.HostCapture = Held;
  Desktop()->Host().CaptureMouse(Held);
}

// Text goes where the keys go, with the focus the loop finds when it takes
// the text out: a key before it may have moved the focus.
bool ResolveText(TWindowState& S, const TQueued& Q, MSG& Out) {
  // Unlike keys, text does not fall back to the active window; without a focus it is dropped.
  if (!S.Focus) return false;
  Out = Q.Msg;
  Out.hwnd = S.Focus;
  // The composition message carries no text: it is kept in the state, where GetCompositionText
  // reads it. Plain text brings one code point per entry, in wParam.
  if (Q.Kind == TQueued::kComposition) {
    S.Composition = Q.Text;
    S.CompositionCursor = Q.Value;
    Out.message = WM_IME_COMPOSITION;
    Out.wParam = 0;
  } else {
    Out.message = WM_UNICHAR;
    Out.wParam = WPARAM(uint32_t(Q.Value));
  }
  Out.lParam = 1;
  return true;
}

// Returns true with Out filled, or false when the input is used up. Handlers may run in here and
// change the queue, so TakeQueued passes a copy of an entry it has already removed.
bool ResolveInput(TQueued& Q, MSG& Out) {
  TWindowState& S = *State();
  switch (Q.Kind) {
  case TQueued::kText:
  case TQueued::kComposition:
    return ResolveText(S, Q, Out);
  case TQueued::kKey:
    return ResolveKey(S, Q, Out);
  case TQueued::kMouseButton:
    return ResolveButton(S, Q, Out);
  case TQueued::kMouseMove:
    return ResolveMove(S, Q, Out);
  case TQueued::kMouseWheel:
    return ResolveWheel(S, Q, Out);
  default:
    return false;
  }
}

// Covers descendants as well as the window itself, so it needs the parent links still in place.
// Focus is cleared before WM_KILLFOCUS, so the handler no longer finds the dying window focused.
void DestroyingWindowInput(HWND Window) {
  TWindowState& S = *State();
  if (InSubtree(S.Focus, Window)) {
    HWND Old = S.Focus;
    S.Focus = nullptr;
    SendMessageA(Old, WM_KILLFOCUS, 0, 0);
  }
  if (InSubtree(S.Capture, Window)) ReleaseCapture();
  if (InSubtree(S.Tracking.Window, Window)) EndBarTracking(true);
  if (InSubtree(S.LastClick.Window, Window)) S.LastClick = TClickRecord{};
}

} // namespace detail

using namespace detail;

void AppendUtf8(std::string& Out, uint32_t C) {
  // Zero, surrogates and values past the Unicode range become U+FFFD, so the output stays valid
  // UTF-8. As an example of three bytes, U+20AC gives E2 82 AC.
  if (C == 0 || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) C = 0xFFFD;
  if (C < 0x80) {
    Out += char(C);
  } else if (C < 0x800) {
    Out += char(0xC0 | (C >> 6));
    Out += char(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    Out += char(0xE0 | (C >> 12));
    Out += char(0x80 | ((C >> 6) & 0x3F));
    Out += char(0x80 | (C & 0x3F));
  } else {
    Out += char(0xF0 | (C >> 18));
    Out += char(0x80 | ((C >> 12) & 0x3F));
    Out += char(0x80 | ((C >> 6) & 0x3F));
    Out += char(0x80 | (C & 0x3F));
  }
}

uint32_t NextUtf8(std::string_view Text, size_t& Index) {
  return kyplatform::text::NextCodepoint(Text, Index);
}

BOOL GetCompositionText(std::string* Text, int* Cursor) {
  TWindowState* S = State();
  if (!S) return 0;
  if (Text) *Text = S->Composition;
  if (Cursor) *Cursor = S->CompositionCursor;
  return 1;
}

HWND SetFocus(HWND Window) {
  TWindowState* S = State();
  if (!S || (Window && !S->Find(Window))) return nullptr;
  HWND Old = S->Focus;
  if (Old == Window) return Old;
  // The focus moves before the new top-level window is activated, so that
  // its activation finds the focus already inside and leaves it there.
  S->Focus = Window;
  if (Old && IsWindow(Old)) SendMessageA(Old, WM_KILLFOCUS, WPARAM(Window), 0);
  // The WM_KILLFOCUS handler may have moved the focus on; the outer call then stops, and its
  // window gets no late WM_SETFOCUS. A null Window only takes the focus away and activates
  // nothing.
  if (Window && S->Focus == Window) {
    Activate(*S, TopLevelOf(Window), false);
    if (S->Focus == Window && IsWindow(Window)) SendMessageA(Window, WM_SETFOCUS, WPARAM(Old), 0);
  }
  return Old;
}

HWND GetFocus() {
  TWindowState* S = State();
  return S ? S->Focus : nullptr;
}

HWND GetActiveWindow() {
  TWindowState* S = State();
  return S ? S->Active : nullptr;
}

HWND SetActiveWindow(HWND Window) {
  TWindowState* S = State();
  if (!S || (Window && !S->Find(Window))) return nullptr;
  HWND Old = S->Active;
  Activate(*S, TopLevelOf(Window), true);
  return Old;
}

HWND SetCapture(HWND Window) {
  TWindowState* S = State();
  if (!S || (Window && !S->Find(Window))) return nullptr;
  HWND Old = S->Capture;
  S->Capture = Window;
  SyncHostCapture();
  // State and host are settled before the old owner hears of it. Capturing the same window again
  // sends nothing.
  if (Old && Old != Window) SendMessageA(Old, WM_CAPTURECHANGED, 0, LPARAM(Window));
  return Old;
}

BOOL ReleaseCapture() {
  TWindowState* S = State();
  if (!S) return 0;
  HWND Old = S->Capture;
  S->Capture = nullptr;
  SyncHostCapture();
  if (Old) SendMessageA(Old, WM_CAPTURECHANGED, 0, 0);
  return 1;
}

HWND GetCapture() {
  TWindowState* S = State();
  return S ? S->Capture : nullptr;
}

int16_t GetKeyState(int VirtualKey) {
  TWindowState* S = State();
  if (!S) return 0;
  int K = VirtualKey & 0xFF;
  // The high bit makes the result negative while the key is down, which is what TranslateMessage
  // tests. A key both down and toggled reads 0x8001.
  return int16_t((S->KeyDown[K] ? 0x8000 : 0) | (S->KeyToggled[K] & 1));
}

BOOL GetCursorPos(TPoint* Point) {
  TWindowState* S = State();
  if (!S || !Point) return 0;
  *Point = S->Cursor;
  return 1;
}

BOOL SetCursorPos(int X, int Y) {
  TDesktop* D = TDesktop::Current();
  if (!D) return 0;
  // Goes through the same entry as host mouse moves instead of writing the stored position here.
  D->InjectMouseMove(TPoint{X, Y});
  return 1;
}

HCURSOR LoadCursorA(HINSTANCE, int CursorId) {
  switch (CursorId) {
  case IDC_ARROW:
  case IDC_IBEAM:
  case IDC_WAIT:
  case IDC_CROSS:
  case IDC_UPARROW:
  case IDC_SIZENWSE:
  case IDC_SIZENESW:
  case IDC_SIZEWE:
  case IDC_SIZENS:
  case IDC_SIZEALL:
  case IDC_NO:
  case IDC_HAND:
  case IDC_APPSTARTING:
  case IDC_HELP:
  case IDC_HSPLIT:
  case IDC_VSPLIT:
    // The handle is the id itself cast to a pointer: it owns nothing, must not be dereferenced,
    // and GetCursorShape casts it back.
    return reinterpret_cast<HCURSOR>(uintptr_t(CursorId));
  default:
    return nullptr;
  }
}

int GetCursorShape(HCURSOR Cursor) {
  return int(reinterpret_cast<uintptr_t>(Cursor));
}

HCURSOR SetCursor(HCURSOR Cursor) {
  TWindowState* S = State();
  if (!S) return nullptr;
  HCURSOR Old = S->CurrentCursor;
  S->CurrentCursor = Cursor;
  // MouseTarget sends WM_SETCURSOR on every uncaptured move, so the host is told only when the
  // cursor really changes.
  if (Old != Cursor) Desktop()->Host().ShowCursorShape(GetCursorShape(Cursor));
  return Old;
}

HCURSOR GetCursor() {
  TWindowState* S = State();
  return S ? S->CurrentCursor : nullptr;
}

UINT GetDoubleClickTime() {
  TDesktop* D = Desktop();
  int Host = D ? D->Host().DoubleClickTime() : 0;
  // Zero or a negative time from the host counts as unknown and gives the default.
  return Host > 0 ? UINT(Host) : KDefaultDoubleClickMs;
}

} // namespace win32
