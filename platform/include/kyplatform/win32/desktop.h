#pragma once
// The desktop: the one object that holds the window system's state (windows,
// message queue, timers, focus, capture, cursor, device contexts and GDI
// objects). A host owns it; tests create a fresh headless desktop per test.

#include <functional>
#include <memory>
#include <string>

#include "kyplatform/win32/host.h"
#include "kyplatform/win32/types.h"

namespace win32 {

struct MSG;

namespace detail {
class TWindowState; // windows, messages, timers, input: src/win32/window_state.h
class TGdiState;    // device contexts and GDI objects: src/win32/gdi_state.h
} // namespace detail

class TDesktop {
public:
  // A desktop with the headless host.
  TDesktop();
  explicit TDesktop(std::unique_ptr<THost> Host);
  ~TDesktop();
  TDesktop(const TDesktop&) = delete;
  TDesktop& operator=(const TDesktop&) = delete;

  // The desktop that the window-system calls act on; the most recently
  // created one that is still alive.
  static TDesktop* Current();

  detail::TWindowState& Windows() { return *FWindows; }
  detail::TGdiState& Gdi() { return *FGdi; }
  THost& Host() { return *FHost; }
  THostAccess& Access() { return FAccess; }

  // A hook that sees every message the loop takes out before it is
  // translated and dispatched; returning true swallows it. The framework
  // uses it for the dialog keys.
  using TMessageHook = std::function<bool(MSG&)>;
  void SetMessageHook(TMessageHook Hook);
  const TMessageHook& GetMessageHook() const { return FHook; }

  // Takes out, translates and dispatches every pending message (paints and
  // due timers included) without waiting; returns how many it dispatched.
  int ProcessMessages();
  // Headless: moves the clock forward by Ms, stopping at each timer that
  // falls due on the way and processing the messages at that moment.
  void AdvanceTime(int Ms);

  // Input as the host reports it; the messages are queued and go to their
  // windows when the loop takes them out. Positions are screen coordinates.
  void InjectMouseMove(TPoint ScreenPos);
  // Button 0 left, 1 right, 2 middle.
  void InjectMouseButton(int Button, bool Down, TPoint ScreenPos);
  // Delta in wheel units (120 per notch, positive away from the user).
  void InjectMouseWheel(int Delta, TPoint ScreenPos);
  void InjectKey(int VirtualKey, bool Down);
  // Typed text (UTF-8): one WM_UNICHAR a character to the window that has
  // the focus when the loop takes it out. Malformed bytes arrive as U+FFFD.
  void InjectText(const std::string& Text);
  // What the input method composes now (empty: nothing); Cursor is a byte
  // offset in Text.
  void InjectComposition(const std::string& Text, int Cursor);

private:
  std::unique_ptr<THost> FHost;
  THostAccess FAccess{*this};
  std::unique_ptr<detail::TWindowState> FWindows;
  std::unique_ptr<detail::TGdiState> FGdi;
  TMessageHook FHook;
  TDesktop* FPrevious = nullptr;
};

} // namespace win32
