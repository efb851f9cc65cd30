#pragma once
// The host interface, both sides: what the window system needs from the
// machine it runs on (THost), and the narrow part of the desktop a host may
// reach (THostAccess). Hosts see no other state of the desktop.

#include <cstdint>
#include <string>
#include <vector>

#include "kyplatform/win32/types.h"

namespace win32 {

class TDesktop;

class THostAccess {
public:
  explicit THostAccess(TDesktop& Desktop) : FDesktop(Desktop) {}

  // Top-level windows, back to front, shown or not.
  std::vector<HWND> TopLevelWindows() const;
  // Puts a top-level window in front of the others.
  void Raise(HWND TopLevel);
  // Whether the window or a shown window inside it waits for a paint; its
  // surface then holds pixels that are not yet right.
  bool PaintPending(HWND TopLevel) const;
  // The window as the screen shows it, children drawn in; false for a
  // handle that is not a top-level window of this desktop.
  bool Compose(HWND TopLevel, TSurface& Out) const;

  // Input, queued for the loop; positions are screen coordinates.
  void InjectMouseMove(TPoint ScreenPos);
  void InjectMouseButton(int Button, bool Down, TPoint ScreenPos);
  void InjectMouseWheel(int Delta, TPoint ScreenPos);
  void InjectKey(int VirtualKey, bool Down);
  void InjectText(const std::string& Text);
  void InjectComposition(const std::string& Text, int Cursor);
  // Files dropped on a top-level window: posts it WM_DROPFILES.
  void InjectDropFiles(HWND TopLevel, std::vector<std::string> Paths);

  // The desktop's clock, in milliseconds.
  int64_t Now() const;

private:
  TDesktop& FDesktop;
};

// A host owns nothing of the desktop; the desktop attaches itself on
// creation and detaches before it goes.
class THost {
public:
  virtual ~THost() = default;
  virtual void Attach(THostAccess* Desktop) { FDesktop = Desktop; }
  // Milliseconds since the host started.
  virtual int64_t Now() = 0;
  // Sets a clock that only moves when told to; false for a real clock.
  virtual bool MoveClockTo(int64_t Ms) { return false; }
  // Waits at most TimeoutMs (negative: without limit) for input; false when
  // nothing can ever arrive (a clock without input and no time limit).
  virtual bool WaitForEvents(int TimeoutMs) = 0;
  // A top-level window's pixels changed; a host shows them when the window
  // has no paint pending.
  virtual void Present(HWND Window) {}
  // While on, the host keeps reporting the mouse (moves and releases) when
  // it leaves the windows: a window has the capture or a scroll bar tracks.
  virtual void CaptureMouse(bool On) {}
  // The cursor shape (an IDC_ number) to show.
  virtual void ShowCursorShape(int Shape) {}
  // A host that reports typed text (WM_CHAR for printable characters, as the
  // keyboard layout makes them); TranslateMessage then makes only the
  // control characters.
  virtual bool ReportsText() const { return false; }
  // The screen's size in pixels; zero where the host has no screen.
  virtual TPoint ScreenSize() const { return TPoint{}; }
  // The double-click time in milliseconds and the distance in pixels the
  // two clicks may lie apart; zero where the host does not know them.
  virtual int DoubleClickTime() const { return 0; }
  virtual int DoubleClickDistance() const { return 0; }
  // The clipboard's text. Kept here where the host has no desktop to share
  // it with; a real host hands it to the desktop's clipboard.
  virtual void SetClipboardText(const std::string& Text) { FClipboard = Text; }
  virtual std::string GetClipboardText() const { return FClipboard; }

protected:
  THostAccess* Access() const { return FDesktop; }

private:
  THostAccess* FDesktop = nullptr;
  std::string FClipboard;
};

// The host without a machine behind it: a clock at 0 that moves only when
// told, no input, nothing shown.
class THeadlessHost : public THost {
public:
  int64_t Now() override { return FNow; }
  bool MoveClockTo(int64_t Ms) override {
    FNow = Ms;
    return true;
  }
  // Waiting with a limit lets that much time pass at once.
  bool WaitForEvents(int TimeoutMs) override;

private:
  int64_t FNow = 0;
};

} // namespace win32
