// The default handling of the messages that the window system itself acts on.

#include "win32/window_state.h"

namespace win32 {

using namespace detail;

namespace {

// Gives messages that a window procedure leaves unhandled their default effect. DefWindowProcA
// picks the action by message and hands the longer cases to the helpers above it. Cursor, wheel
// and context menu requests travel up the parent chain by SendMessageA, so a parent's procedure
// can run, and change state, in the middle of a call.
LRESULT DefSetCursor(HWND Window, WPARAM WParam, LPARAM LParam) {
  HWND Parent = GetParent(Window);
  // A parent may choose the cursor for its children.
  if (Parent && SendMessageA(Parent, WM_SETCURSOR, WParam, LParam)) return 1;
  // Looked up only after the parent has been asked, since its handler may have destroyed this
  // window.
  TWindow* W = State()->Find(Window);
  if (!W) return 0;
  // Hit codes can be negative, so the low word is read as signed.
  int Hit = int(int16_t(LOWORD(uintptr_t(LParam))));
  HCURSOR Cursor =
      Hit == HTCLIENT && W->ClassCursor ? W->ClassCursor : LoadCursorA(nullptr, IDC_ARROW);
  SetCursor(Cursor);
  return 0;
}

LRESULT DefHitTest(HWND Window, LPARAM LParam) {
  TWindow* W = State()->Find(Window);
  if (!W) return HTNOWHERE;
  // The message carries screen coordinates, while HitTestFrame takes them relative to the window.
  TPoint O = ScreenOrigin(*W);
  return HitTestFrame(*W, TPoint{GET_X_LPARAM(LParam) - O.X, GET_Y_LPARAM(LParam) - O.Y});
}

// Only presses on a scroll bar start something; other frame parts are ignored.
void DefNcButtonDown(HWND Window, WPARAM Hit, LPARAM LParam) {
  TPoint P{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
  if (Hit == WPARAM(HTVSCROLL))
    BeginBarTracking(Window, SB_VERT, P);
  else if (Hit == WPARAM(HTHSCROLL))
    BeginBarTracking(Window, SB_HORZ, P);
}

// A right-button release, Shift+F10 or the menu key asks for the context
// menu; a window that has none passes the request to its parent.
LRESULT DefContextRequest(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_RBUTTONUP) {
    TPoint P{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
    // WM_CONTEXTMENU carries screen coordinates, but the button message has client ones.
    ClientToScreen(Window, &P);
    return SendMessageA(Window, WM_CONTEXTMENU, WPARAM(Window), MAKELPARAM(P.X, P.Y));
  }
  if (Msg == WM_CONTEXTMENU) {
    HWND Parent = GetParent(Window);
    // WParam still names the window that was first asked.
    return Parent ? SendMessageA(Parent, WM_CONTEXTMENU, WParam, LParam) : 0;
  }
  const bool ShiftF10 = WParam == WPARAM(VK_F10) && GetKeyState(VK_SHIFT) < 0;
  // The position -1 marks a request from the keyboard.
  if (WParam == WPARAM(VK_APPS) || ShiftF10)
    return SendMessageA(Window, WM_CONTEXTMENU, WPARAM(Window), LPARAM(-1));
  return 0;
}

} // namespace

LRESULT DefWindowProcA(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWindowState* S = State();
  if (!S || !S->Find(Window)) return 0;
  switch (Msg) {
  case WM_NCCREATE:
    return 1;
  case WM_PAINT: {
    PAINTSTRUCT PS;
    BeginPaint(Window, &PS);
    EndPaint(Window, &PS);
    return 0;
  }
  case WM_NCPAINT:
    DrawFrame(*S->Find(Window));
    return 0;
  case WM_NCHITTEST:
    return DefHitTest(Window, LParam);
  case WM_SETCURSOR:
    return DefSetCursor(Window, WParam, LParam);
  case WM_NCLBUTTONDOWN:
    DefNcButtonDown(Window, WParam, LParam);
    return 0;
  case WM_CANCELMODE:
    if (S->Tracking.Window == Window) EndBarTracking(true);
    if (S->Capture == Window) ReleaseCapture();
    return 0;
  case WM_MOUSEWHEEL: {
    // Unhandled wheel turns go on to the parent.
    HWND Parent = GetParent(Window);
    return Parent ? SendMessageA(Parent, WM_MOUSEWHEEL, WParam, LParam) : 0;
  }
  case WM_ACTIVATE:
    if (LOWORD(WParam) != WA_INACTIVE && S->Focus != Window && !IsChild(Window, S->Focus))
      SetFocus(Window);
    return 0;
  case WM_CLOSE:
    DestroyWindow(Window);
    return 0;
  case WM_UNICHAR: {
    if (WParam == UNICODE_NOCHAR) return 1;
    // A window that reads characters a byte at a time gets the bytes.
    std::string Bytes;
    AppendUtf8(Bytes, uint32_t(WParam));
    for (char C : Bytes)
      SendMessageA(Window, WM_CHAR, WPARAM(uint8_t(C)), LParam);
    return 0;
  }
  case WM_RBUTTONUP:
  case WM_CONTEXTMENU:
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
    return DefContextRequest(Window, Msg, WParam, LParam);
  default:
    return 0;
  }
}

} // namespace win32
