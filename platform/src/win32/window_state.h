#pragma once
// State of windows, messages, timers and input, owned by the desktop.
//
// Vocabulary. Window coordinates start at the window's top-left corner (its
// surface), client coordinates at the client area's. A window's Rect is in
// its parent's client coordinates (screen coordinates for a top-level one).
// Never keep a TWindow* across a call that sends a message: the window
// procedure may destroy windows; look the handle up again instead.

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kyplatform/core/check.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"
#include "win32/rect_region.h"

namespace win32 {
using kycore::Max;
using kycore::Min;
} // namespace win32

namespace win32::detail {

struct TScrollBar {
  int Min = 0;
  int Max = 0;
  int Pos = 0;
  // Where the dragged thumb is, until the drag's last message was sent.
  bool Tracking = false;
  int TrackPos = 0;
};

// How a bar was last drawn into the window's surface: its place, the
// thumb's, and which part showed pressed. Drawing again with the same look
// changes no pixel, so it is skipped. Valid only while the surface keeps
// its pixels (DrawFrame redraws everything and sets it).
struct TBarLook {
  TRect Bar;
  TRect Thumb;
  int Pressed = 0; // a TBarTracking::TPart, kNone when nothing is pressed
  bool Drawn = false;
  friend bool operator==(const TBarLook&, const TBarLook&) = default;
};

// Two rows of the classic track's dither, one starting with each colour,
// kept so a track is drawn by copying rows.
struct TTrackPattern {
  uint32_t First = 0;
  uint32_t Second = 0;
  std::vector<uint32_t> Row; // First, Second, First, ... one longer than asked
};

struct TWindow {
  HWND Handle = nullptr;
  HWND Parent = nullptr;
  // The top-level window a top-level popup stands over (its owner), or null.
  HWND Owner = nullptr;
  // Back to front: the last child is on top.
  std::vector<HWND> Children;
  std::string ClassName;
  UINT ClassStyle = 0;
  WNDPROC Proc = nullptr;
  HCURSOR ClassCursor = nullptr;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  LONG_PTR UserData = 0;
  LONG_PTR Id = 0;
  std::string Text; // the caption of a top-level window
  TRect Rect;
  TScrollBar Bars[2]; // SB_HORZ, SB_VERT
  TBarLook BarLooks[2];
  TRectRegion Update; // client coordinates
  bool ErasePending = false;
  bool Destroying = false;
  TSurface Surface;
};

struct TTimer {
  HWND Window = nullptr;
  uintptr_t Id = 0;
  UINT Elapse = 0;
  int64_t Due = 0;
  TIMERPROC Proc = nullptr;
  // Internal timers (scroll-bar repeat) are not messages; the loop calls Tick.
  bool Internal = false;
};

// A message waiting in the queue. Input is kept raw (screen position, key)
// and resolved to its window when taken out, so that capture and focus set
// by the messages before it count.
struct TQueued {
  enum TKind {
    kPosted,
    kMouseMove,
    kMouseButton,
    kMouseWheel,
    kKey,
    kText,
    kComposition
  } Kind = kPosted;
  MSG Msg;
  int Button = 0;
  bool Down = false;
  int Value = 0;    // wheel delta, virtual key, code point or composition caret
  std::string Text; // a composition
};

// The mouse held on a standard scroll bar.
struct TBarTracking {
  enum TPart { kNone, kArrowUp, kPageUp, kThumb, kPageDown, kArrowDown };
  HWND Window = nullptr;
  int Bar = SB_VERT;
  TPart Part = kNone;
  bool Over = false;  // the mouse is over the pressed part
  int TrackPos = 0;   // thumb position while dragging
  int GrabOffset = 0; // mouse distance from the thumb's start when grabbed
  TPoint Mouse;       // window coordinates
};

struct TClickRecord {
  HWND Window = nullptr;
  int Button = -1;
  int64_t Time = 0;
  TPoint Pos; // screen
};

class TWindowState {
public:
  // Top-level windows, back to front.
  std::vector<HWND> TopLevels;
  std::map<std::string, WNDCLASSA> Classes;
  std::map<std::string, std::string> ClassNames; // storage for lpszClassName
  std::deque<TQueued> Queue;
  bool QuitPosted = false;
  int QuitCode = 0;
  std::vector<TTimer> Timers;
  uintptr_t NextTimerId = 0x7F00;
  HWND Focus = nullptr;
  HWND Capture = nullptr;
  HWND Active = nullptr;
  TPoint Cursor;
  HCURSOR CurrentCursor = nullptr;
  bool ButtonDown[3] = {false, false, false};
  uint8_t KeyDown[256] = {};
  uint8_t KeyToggled[256] = {};
  // What the input method composes, as its last report said.
  std::string Composition;
  int CompositionCursor = 0;
  TClickRecord LastClick;
  DWORD MessageTime = 0;
  TBarTracking Tracking;
  // The track patterns, plain and pressed (scrollbars.cpp).
  TTrackPattern TrackPatterns[2];
  // Whether the host was last told to capture the mouse.
  bool HostCapture = false;
  // Dropped files by drop handle, until DragFinish (dropfiles.cpp).
  std::map<uintptr_t, std::vector<std::string>> Drops;
  uintptr_t NextDropId = 0x10;

  TWindow* Find(HWND Window) const;
  std::vector<TWindow*> AllWindows() const;
  void AddWindow(HWND Handle, std::unique_ptr<TWindow> Window);
  void RemoveWindow(HWND Handle);

private:
  std::map<uintptr_t, std::unique_ptr<TWindow>> FWindows;
  // The last window found: a control asks for its own window many times in
  // a row. Every change of the map forgets it.
  mutable HWND FLastHandle = nullptr;
  mutable TWindow* FLastWindow = nullptr;
};

// The state of the current desktop, or null when there is none.
TWindowState* State();
// The window of a handle on the current desktop, or null.
TWindow* Lookup(HWND Window);
TDesktop* Desktop();
int64_t Now();

// Geometry (windows.cpp).
TRect ClientRectInWindow(const TWindow& W); // where the client area lies in the surface
TPoint ScreenOrigin(const TWindow& W);      // the window's top-left corner on the screen
int BorderWidth(DWORD Style, DWORD ExStyle);
bool BarVisible(const TWindow& W, int Bar);
// Recomputes the surface size after a change of size, style or bars; sends
// WM_SIZE when the client size changed.
void FrameChanged(HWND Window, int OldClientW, int OldClientH);
HWND TopLevelOf(HWND Window);
HWND ChildWindowAt(HWND Window, TPoint ScreenPos);

// Non-client area (scrollbars.cpp).
void DrawFrame(TWindow& W);
// Draws the bars whose look changed; false when no pixel changed.
bool RedrawBars(TWindow& W);
int HitTestFrame(const TWindow& W, TPoint WindowPos);
TRect BarRect(const TWindow& W, int Bar); // window coordinates
TBarTracking::TPart BarPartAt(const TWindow& W, int Bar, TPoint WindowPos, int ThumbPos);
TRect ThumbRect(const TWindow& W, int Bar, int Pos);
TRect BarArrowRect(const TWindow& W, int Bar, bool Down); // window coordinates

// Scroll-bar mouse handling (scrollbar_tracking.cpp).
void BeginBarTracking(HWND Window, int Bar, TPoint ScreenPos);
void ContinueBarTracking(TPoint ScreenPos);
void EndBarTracking(bool Cancelled);
void BarTrackingTick();

// Paint (painting.cpp).
void InvalidateClient(TWindow& W, const TRect* Rect);
void PresentWindow(HWND Window);

// Input (input.cpp).
bool ResolveInput(TQueued& Q, MSG& Out);
// Tells the host whether the mouse is held by a window or a scroll bar.
void SyncHostCapture();
void DestroyingWindowInput(HWND Window);

// Timers (messages.cpp).
bool TakeDueTimer(MSG& Out, HWND Filter);
// Runs the internal timers that are due (they make no messages).
void RunDueInternalTimers();
// The earliest due time of the timers a loop with these filters would take.
int64_t NextTimerDue(HWND Filter = nullptr, UINT FilterMin = 0, UINT FilterMax = 0);

} // namespace win32::detail
