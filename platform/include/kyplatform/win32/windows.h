#pragma once
// The window system's calls, messages and constants: windows, the message
// loop, painting, scroll bars, timers, focus, capture, cursor and keys.
// Everything acts on the current desktop (desktop.h).

#include <string>
#include <string_view>

#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/types.h"

namespace win32 {

using ATOM = WORD;
using LONG_PTR = intptr_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, uintptr_t, DWORD);

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
// WParam the window, LParam the screen position, or -1 from the keyboard.
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
// One character of typed text: WParam is its code point. A window that
// leaves it to DefWindowProcA gets the character's UTF-8 bytes as WM_CHAR,
// one message a byte. UNICODE_NOCHAR asks whether the window takes it (1).
constexpr UINT WM_UNICHAR = 0x0109;
constexpr WPARAM UNICODE_NOCHAR = 0xFFFF;
// The text an input method is composing changed: GetCompositionText reads it.
// It is shown at the caret and is no part of the text until it arrives as
// WM_UNICHAR; an empty composition ends it.
constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_USER = 0x0400;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
// A small window of its own (a menu): the host shows it where it is put,
// without a frame.
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
// A press on it does not make it the active window: the keys stay where they were.
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;
// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

// GetWindowLongPtr / SetWindowLongPtr indices.
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;
constexpr int GWLP_ID = -12;
constexpr int GWLP_WNDPROC = -4;

// ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;

// SetWindowPos.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;

constexpr UINT SIZE_RESTORED = 0;
constexpr int WA_INACTIVE = 0;
constexpr int WA_ACTIVE = 1;
constexpr int WA_CLICKACTIVE = 2;

// Scroll bars: which bar, and the request codes of WM_HSCROLL / WM_VSCROLL.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;
constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_LEFT = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_RIGHT = 7;
constexpr int SB_ENDSCROLL = 8;

// Key-message flags, in the high word of a key message's LPARAM: Alt was
// down, the key was down before, the key is being released.
constexpr WORD KF_ALTDOWN = 0x2000;
constexpr WORD KF_REPEAT = 0x4000;
constexpr WORD KF_UP = 0x8000;

// ScrollWindowEx flags.
constexpr UINT SW_SCROLLCHILDREN = 0x0001;
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;

// GetSystemMetrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_MOUSEWHEELPRESENT = 75;

// WM_NCHITTEST results.
constexpr int HTERROR = -2;
constexpr int HTTRANSPARENT = -1;
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTHSCROLL = 6;
constexpr int HTVSCROLL = 7;
constexpr int HTBORDER = 18;

// Key flags of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr int WHEEL_DELTA = 120;

// Virtual keys.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_EXECUTE = 0x2B;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_OEM_PLUS = 0xBB; // the key of '=' and '+' on US keyboards
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F5 = 0x74;
constexpr int VK_F10 = 0x79;
constexpr int VK_APPS = 0x5D;

// WM_GETDLGCODE results.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// PeekMessage.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

constexpr UINT USER_TIMER_MINIMUM = 10;

// Cursor shapes for LoadCursorA. IDC_HSPLIT and IDC_VSPLIT are our own: the
// splitter shapes that the framework's cursor table needs.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_UPARROW = 32516;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_NO = 32648;
constexpr int IDC_HAND = 32649;
constexpr int IDC_APPSTARTING = 32650;
constexpr int IDC_HELP = 32651;
constexpr int IDC_HSPLIT = 32760;
constexpr int IDC_VSPLIT = 32761;

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  TPoint pt;
};

struct WNDCLASSA {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  HCURSOR hCursor = nullptr;
  const char* lpszClassName = nullptr;
};

// lParam of WM_NCCREATE and WM_CREATE.
struct CREATESTRUCTA {
  void* lpCreateParams = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  DWORD style = 0;
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = 0;
  TRect rcPaint; // bounding box of the region being painted
};

// Windows and classes.
// The largest window: coordinates travel in 16 signed bits in messages, so a
// side is at most KMaxWindowExtent pixels, and its surface holds at most
// KMaxWindowPixels pixels. A window that would be larger is not created
// (CreateWindowExA answers null) or not resized (SetWindowPos answers 0).
constexpr int KMaxWindowExtent = 32767;
constexpr int64_t KMaxWindowPixels = int64_t(1) << 26;
ATOM RegisterClassA(const WNDCLASSA* Class);
BOOL UnregisterClassA(const char* ClassName, HINSTANCE Instance);
BOOL GetClassInfoA(HINSTANCE Instance, const char* ClassName, WNDCLASSA* Class);
// X, Y are relative to the parent's client area (screen for a top-level
// window). Sends WM_NCCREATE, WM_CREATE and WM_SIZE; null on failure. A
// WS_POPUP window's Parent is its owner: the window is top-level, stays in
// front of its owner and is destroyed before it.
HWND CreateWindowExA(DWORD ExStyle, const char* ClassName, const char* WindowName, DWORD Style,
                     int X, int Y, int Width, int Height, HWND Parent, void* Param);
BOOL DestroyWindow(HWND Window);
BOOL IsWindow(HWND Window);
HWND GetParent(HWND Window);
constexpr UINT GW_OWNER = 4;
// GW_OWNER: the owner of a top-level window, or null.
HWND GetWindow(HWND Window, UINT Command);
HWND SetParent(HWND Window, HWND NewParent);
BOOL IsChild(HWND Parent, HWND Window);
LONG_PTR GetWindowLongPtrA(HWND Window, int Index);
LONG_PTR SetWindowLongPtrA(HWND Window, int Index, LONG_PTR Value);
BOOL ShowWindow(HWND Window, int Command);
// The window and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND Window);
BOOL EnableWindow(HWND Window, BOOL Enable);
BOOL IsWindowEnabled(HWND Window);
BOOL MoveWindow(HWND Window, int X, int Y, int Width, int Height, BOOL Repaint);
// The window's text (a top-level window's title). GetWindowTextA copies at
// most MaxCount - 1 bytes and a terminating zero, and returns the bytes copied.
BOOL SetWindowTextA(HWND Window, const char* Text);
int GetWindowTextA(HWND Window, char* Buffer, int MaxCount);
int GetWindowTextLengthA(HWND Window);
BOOL SetWindowPos(HWND Window, HWND InsertAfter, int X, int Y, int Width, int Height, UINT Flags);
// Screen coordinates.
BOOL GetWindowRect(HWND Window, TRect* Rect);
// (0, 0, client width, client height).
BOOL GetClientRect(HWND Window, TRect* Rect);
BOOL ScreenToClient(HWND Window, TPoint* Point);
BOOL ClientToScreen(HWND Window, TPoint* Point);
HWND WindowFromPoint(TPoint ScreenPoint);
HWND GetActiveWindow();
HWND SetActiveWindow(HWND Window);
int GetSystemMetrics(int Index);

// Messages and the loop.
LRESULT SendMessageA(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
BOOL PostMessageA(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
void PostQuitMessage(int ExitCode);
// Waits (through the host) until a message comes; 0 for WM_QUIT, and also
// when the host has nothing left that could ever produce one.
BOOL GetMessageA(MSG* Msg, HWND Window, UINT FilterMin, UINT FilterMax);
BOOL PeekMessageA(MSG* Msg, HWND Window, UINT FilterMin, UINT FilterMax, UINT RemoveFlags);
// Posts WM_CHAR (WM_SYSCHAR) for a key-down that types a character.
BOOL TranslateMessage(const MSG* Msg);
LRESULT DispatchMessageA(const MSG* Msg);
LRESULT DefWindowProcA(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
LRESULT CallWindowProcA(WNDPROC Proc, HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
// Milliseconds on the desktop's clock.
DWORD GetTickCount();
DWORD GetMessageTime();

// Painting. Rectangles are in client coordinates; null means the whole client area.
BOOL InvalidateRect(HWND Window, const TRect* Rect, BOOL Erase);
BOOL ValidateRect(HWND Window, const TRect* Rect);
// The bounding box of the update region; false when it is empty.
BOOL GetUpdateRect(HWND Window, TRect* Rect, BOOL Erase);
HDC BeginPaint(HWND Window, PAINTSTRUCT* Paint);
BOOL EndPaint(HWND Window, const PAINTSTRUCT* Paint);
HDC GetDC(HWND Window);
int ReleaseDC(HWND Window, HDC DC);
BOOL UpdateWindow(HWND Window);
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_FRAME = 0x0400;
// Invalidates Rect (null: the client area), with RDW_ALLCHILDREN every
// window inside too, RDW_FRAME redraws the non-client area, RDW_UPDATENOW
// paints before returning. A region is refused (0).
BOOL RedrawWindow(HWND Window, const TRect* Rect, HRGN Region, UINT Flags);
// Moves the pixels of the scroll rectangle (clipped by Clip) by DX, DY and
// the part of the update region inside it with them; the uncovered strip is
// invalidated with SW_INVALIDATE. Returns the region kind of the uncovered
// part (NULLREGION, SIMPLEREGION, COMPLEXREGION) and its bounding box in Update.
int ScrollWindowEx(HWND Window, int DX, int DY, const TRect* Scroll, const TRect* Clip,
                   HRGN UpdateRegion, TRect* Update, UINT Flags);

// Standard scroll bars (SB_HORZ, SB_VERT). A bar shows while Min < Max and
// hides when Min == Max; either change resizes the client area at once.
BOOL SetScrollRange(HWND Window, int Bar, int Min, int Max, BOOL Redraw);
BOOL GetScrollRange(HWND Window, int Bar, int* Min, int* Max);
// Returns the previous position; the position is clamped to the range.
int SetScrollPos(HWND Window, int Bar, int Pos, BOOL Redraw);
int GetScrollPos(HWND Window, int Bar);
// The range, the position and, while the thumb is dragged (up to and with
// SB_THUMBPOSITION), its 32-bit track position, which the scroll messages
// carry in 16 bits only. Other fields and masks are not kept.
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_TRACKPOS = 0x0010;
struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};
BOOL GetScrollInfo(HWND Window, int Bar, SCROLLINFO* Info);
BOOL ShowScrollBar(HWND Window, int Bar, BOOL Show);

// Timers on the desktop's clock. With a window, Id names the timer and the
// call replaces a timer of the same window and id; without one a new id is
// returned. Periods below USER_TIMER_MINIMUM are raised to it.
uintptr_t SetTimer(HWND Window, uintptr_t Id, UINT Elapse, TIMERPROC Proc);
BOOL KillTimer(HWND Window, uintptr_t Id);

// Input.
HWND SetFocus(HWND Window);
HWND GetFocus();
HWND SetCapture(HWND Window);
BOOL ReleaseCapture();
HWND GetCapture();
// Bit 0x8000 (negative) while the key is down; bit 1 toggles with every press.
int16_t GetKeyState(int VirtualKey);
BOOL GetCursorPos(TPoint* Point);
// Moves the cursor; the window below it gets a mouse move as a real move would.
BOOL SetCursorPos(int X, int Y);
HCURSOR LoadCursorA(HINSTANCE Instance, int CursorId);
HCURSOR SetCursor(HCURSOR Cursor);
HCURSOR GetCursor();
// The IDC_ number of a cursor handle from LoadCursorA, 0 for null.
int GetCursorShape(HCURSOR Cursor);
UINT GetDoubleClickTime();

// --- Our own additions, for the framework, the hosts and tests -------------

// The window's backing surface (whole window, non-client area included).
TSurface* GetWindowSurface(HWND Window);
// Where the client area starts inside the window's surface.
TPoint GetClientOrigin(HWND Window);
// The window as the screen would show it: its surface with every visible
// child window drawn over it in its place, children on top of each other in
// z-order. False for an invalid handle.
BOOL ComposeWindow(HWND Window, TSurface* Out);
// A top-level window as the screen shows it: ComposeWindow with the visible
// top-level windows in front of it drawn over it where they overlap it.
BOOL ComposeWindowOnScreen(HWND Window, TSurface* Out);

// Files dropped on a window arrive as WM_DROPFILES with an HDROP in WParam.
// DragQueryFileA with File 0xFFFFFFFF gives their count; else it copies the
// file's path (cut to Size - 1 bytes, NUL-terminated) and gives its length,
// or with a null Buffer only the length. DragFinish releases the drop.
constexpr UINT WM_DROPFILES = 0x0233;
UINT DragQueryFileA(HDROP Drop, UINT File, char* Buffer, UINT Size);
void DragFinish(HDROP Drop);

// Appends the UTF-8 bytes of a code point; one that is no character (a
// surrogate, NUL, beyond U+10FFFF) appends U+FFFD.
void AppendUtf8(std::string& Out, uint32_t Codepoint);
// The code point at Index, moving Index past it; a malformed sequence (and
// NUL) is one byte that reads as U+FFFD.
uint32_t NextUtf8(std::string_view Text, size_t& Index);

// The input method's text being composed (UTF-8) and the caret's byte
// offset in it; empty when nothing is being composed.
BOOL GetCompositionText(std::string* Text, int* Cursor);

// The clipboard's text (UTF-8), through the desktop's host.
void SetClipboardText(const std::string& Text);
std::string GetClipboardText();

} // namespace win32
