#pragma once
// The desktop: the one object that holds the window system's state (windows,
// message queue, timers, focus, capture, cursor, device contexts and GDI
// objects). A host owns it; tests create a fresh headless desktop per test.

#include <memory>

#include "kyplatform/win32types.h"

namespace win32 {

namespace detail {
class TWindowState; // windows, messages, timers, input: src/win32/window_state.h
class TGdiState;    // device contexts and GDI objects: src/win32/gdi_state.h
} // namespace detail

class THost;

class TDesktop {
public:
  // A desktop with the headless host and a clock at 0 that tests advance.
  TDesktop();
  ~TDesktop();
  TDesktop(const TDesktop&) = delete;
  TDesktop& operator=(const TDesktop&) = delete;

  // The desktop that the window-system calls act on; the most recently
  // created one that is still alive.
  static TDesktop* Current();

  detail::TWindowState& Windows() { return *FWindows; }
  detail::TGdiState& Gdi() { return *FGdi; }

private:
  std::unique_ptr<detail::TWindowState> FWindows;
  std::unique_ptr<detail::TGdiState> FGdi;
  TDesktop* FPrevious = nullptr;
};

} // namespace win32
