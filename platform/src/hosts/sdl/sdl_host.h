#pragma once
// The SDL2 host: every visible top-level window is an SDL window showing its
// composed surface, and SDL's events become the window system's input.
//
// Vocabulary. A view is the SDL window of one top-level window. The screen
// of the window system is SDL's desktop: a top-level window's Rect is where
// its view's drawable area lies, so a view's pixel (X, Y) is screen point
// Rect.TopLeft + (X, Y). Views follow the windows lazily: before the loop
// sleeps, views are made, shown, hidden, sized and dropped to match, and the
// views whose window painted since are presented once.

#include <SDL.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "kyplatform/hosts.h"

#if KY_HAVE_X11
#include "hosts/sdl/x_selection.h"
#endif

namespace win32 {

class TSdlHostImpl : public TSdlHost {
public:
  // Starts SDL's video; check GetStarted (and SDL_GetError) afterwards.
  explicit TSdlHostImpl(std::string Title);
  ~TSdlHostImpl() override;
  TSdlHostImpl(const TSdlHostImpl&) = delete;
  TSdlHostImpl& operator=(const TSdlHostImpl&) = delete;

  bool GetStarted() const override { return FStarted; }

  int64_t Now() override;
  // Matches and presents the views, then sleeps until an SDL event comes or
  // the time is up and translates every waiting event. False when no
  // top-level window is left.
  bool WaitForEvents(int TimeoutMs) override;
  void Present(HWND Window) override;
  void ShowCursorShape(int Shape) override;
  bool ReportsText() const override { return true; }
  void CaptureMouse(bool On) override;
  TPoint ScreenSize() const override;
  int DoubleClickTime() const override;
  int DoubleClickDistance() const override;
  void SetClipboardText(const std::string& Text) override;
  std::string GetClipboardText() const override;

  // The view of a top-level window, or null while it has none.
  SDL_Window* GetView(HWND Window) const;
  uint32_t GetViewId(HWND Window) const override;
  void SyncViews() override;
  int GetPresentCount() const override { return FPresentCount; }
  double TakeLongestPresentGap() override;

private:
  struct TView {
    SDL_Window* Window = nullptr;
    // The size SDL has or was last asked for; the window's own size is
    // pushed to SDL only when it differs from this.
    int Width = 0;
    int Height = 0;
    // Where a menu's view was put last (forms go where SDL puts them).
    int Left = 0;
    int Top = 0;
    bool Shown = false;
    bool Dirty = true;
    std::string Title;
    // What the view shows now, to present only the rows that change, and
    // the window surface it is in (SDL makes a new one on a size change).
    TSurface Picture;
    SDL_Surface* Target = nullptr;
  };

  TView* ViewOfId(Uint32 WindowId, HWND& Handle);
  void MakeView(HWND Handle);
  void DropView(std::map<HWND, TView>::iterator It);
  void PresentView(HWND Handle, TView& View);
  void MatchView(HWND Handle, TView& View, bool Visible);

  // Event translation (sdl_events.cpp).
  void Translate(const SDL_Event& E);
  void TranslateWindowEvent(const SDL_WindowEvent& E);
  void TranslateKey(const SDL_KeyboardEvent& E);
  void TranslateText(const SDL_TextInputEvent& E);
  void TranslateComposition(const SDL_TextEditingEvent& E);
  void TranslateButton(const SDL_MouseButtonEvent& E);
  void TranslateWheel(const SDL_MouseWheelEvent& E);
  void TranslateDrop(const SDL_DropEvent& E);
  void TranslateMotion(const SDL_MouseMotionEvent& E);
  // Screen point of a view's pixel.
  TPoint ToScreen(HWND Handle, int X, int Y) const;
  // Reports Shift, Ctrl and Alt up or down so that the window system's key
  // state matches Mods; Skip is a modifier key being reported itself.
  void MatchModifiers(Uint16 Mods, int Skip);
  void SetModifier(int Index, bool Down);

  std::string FTitle;
  bool FStarted = false;
  std::chrono::steady_clock::time_point FStart;
  std::map<HWND, TView> FViews;
  std::map<int, SDL_Cursor*> FCursors;
  int FPresentCount = 0;
  // Since the last present, or since the watch began.
  std::chrono::steady_clock::time_point FGapFrom = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration FLongestGap{};
  // The buttons (left, right, middle) last reported down; a release SDL
  // never delivered is made up when a move shows the button up.
  bool FButtons[3] = {false, false, false};
  // Shift, Ctrl, Alt as last reported to the window system (which learns of
  // them only when the loop takes the keys out).
  bool FModifiers[3] = {false, false, false};
  // The last pointer position per view, for wheel turns.
  std::map<HWND, TPoint> FPointer;
#if KY_HAVE_X11
  // The clipboard on X, served by ourselves; opened with the first copy.
  std::unique_ptr<TXSelection> FSelection;
  bool FSelectionTried = false;
#endif
};

// The Win32 virtual-key code of an SDL key, 0 for keys without one.
int VirtualKeyOf(const SDL_Keysym& Key);

} // namespace win32
