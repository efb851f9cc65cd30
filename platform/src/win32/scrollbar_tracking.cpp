// The mouse held on a standard scroll bar: arrows and the track repeat their
// request while held over the pressed part, the thumb follows the mouse and
// reports the position it stands for. While the mouse is held here every
// mouse message goes to this tracker and none to a window.

#include <algorithm>

#include "win32/window_state.h"

namespace win32::detail {

namespace {

constexpr UINT KFirstRepeatMs = 400;
constexpr UINT KRepeatMs = 50;

void SendScroll(HWND Window, int Bar, int Code, int Pos) {
  SendMessageA(Window, Bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(Code, Pos), 0);
}

int CodeOf(TBarTracking::TPart Part) {
  switch (Part) {
  case TBarTracking::kArrowUp:
    return SB_LINEUP;
  case TBarTracking::kArrowDown:
    return SB_LINEDOWN;
  case TBarTracking::kPageUp:
    return SB_PAGEUP;
  case TBarTracking::kPageDown:
    return SB_PAGEDOWN;
  default:
    return -1;
  }
}

void StopRepeat(TWindowState& S) {
  auto& T = S.Timers;
  T.erase(std::remove_if(T.begin(), T.end(), [](const TTimer& X) { return X.Internal; }), T.end());
}

void Redraw(HWND Window) {
  TWindow* W = State()->Find(Window);
  if (W && RedrawBars(*W)) PresentWindow(TopLevelOf(Window));
}

TPoint InWindow(const TWindow& W, TPoint ScreenPos) {
  TPoint O = ScreenOrigin(W);
  return TPoint{ScreenPos.X - O.X, ScreenPos.Y - O.Y};
}

int AlongBar(const TRect& R, int Bar, TPoint P) {
  return Bar == SB_VERT ? P.Y - R.Top : P.X - R.Left;
}

// The position the thumb stands for when its start is under the mouse less
// the grab offset.
int ThumbPosAt(const TWindow& W, int Bar, TPoint P, int GrabOffset) {
  const TScrollBar& B = W.Bars[Bar];
  TRect R = BarRect(W, Bar);
  TRect Lowest = ThumbRect(W, Bar, B.Min), Highest = ThumbRect(W, Bar, B.Max);
  int From = AlongBar(R, Bar, TPoint{Lowest.Left, Lowest.Top});
  int To = AlongBar(R, Bar, TPoint{Highest.Left, Highest.Top});
  if (To <= From) return B.Min;
  int At = AlongBar(R, Bar, P) - GrabOffset - From;
  return Max(B.Min, Min(B.Max, B.Min + kycore::MulDiv(At, B.Max - B.Min, To - From)));
}

// Whether the mouse is over the pressed part; the thumb moves while the
// track repeats, so a page request stops once the thumb reaches the mouse.
bool OverPressedPart(const TWindow& W, const TBarTracking& T) {
  return BarPartAt(W, T.Bar, T.Mouse, W.Bars[T.Bar].Pos) == T.Part;
}

} // namespace

void BeginBarTracking(HWND Window, int Bar, TPoint ScreenPos) {
  TWindowState& S = *State();
  TWindow* W = S.Find(Window);
  if (!W || S.Tracking.Window) return;
  TPoint P = InWindow(*W, ScreenPos);
  TBarTracking::TPart Part = BarPartAt(*W, Bar, P, W->Bars[Bar].Pos);
  if (Part == TBarTracking::kNone) return;
  TBarTracking T;
  T.Window = Window;
  T.Bar = Bar;
  T.Part = Part;
  T.Over = true;
  T.TrackPos = W->Bars[Bar].Pos;
  T.Mouse = P;
  if (Part == TBarTracking::kThumb) {
    TRect Thumb = ThumbRect(*W, Bar, T.TrackPos);
    T.GrabOffset = AlongBar(Thumb, Bar, P);
    W->Bars[Bar].Tracking = true;
    W->Bars[Bar].TrackPos = T.TrackPos;
  }
  S.Tracking = T;
  SyncHostCapture();
  Redraw(Window);
  if (Part == TBarTracking::kThumb) return;
  S.Timers.push_back(TTimer{Window, 0, KRepeatMs, Now() + KFirstRepeatMs, nullptr, true});
  SendScroll(Window, Bar, CodeOf(Part), 0);
}

void ContinueBarTracking(TPoint ScreenPos) {
  TWindowState& S = *State();
  TBarTracking& T = S.Tracking;
  TWindow* W = S.Find(T.Window);
  if (!W) return;
  T.Mouse = InWindow(*W, ScreenPos);
  if (T.Part != TBarTracking::kThumb) {
    bool Over = OverPressedPart(*W, T);
    if (Over != T.Over) {
      T.Over = Over;
      Redraw(T.Window);
    }
    return;
  }
  int Pos = ThumbPosAt(*W, T.Bar, T.Mouse, T.GrabOffset);
  if (Pos == T.TrackPos) return;
  T.TrackPos = Pos;
  W->Bars[T.Bar].TrackPos = Pos;
  HWND Window = T.Window;
  int Bar = T.Bar;
  Redraw(Window);
  SendScroll(Window, Bar, SB_THUMBTRACK, Pos);
}

void EndBarTracking(bool Cancelled) {
  TWindowState& S = *State();
  TBarTracking T = S.Tracking;
  S.Tracking = TBarTracking{};
  StopRepeat(S);
  SyncHostCapture();
  if (!IsWindow(T.Window)) return;
  Redraw(T.Window);
  auto Untrack = [&] {
    if (TWindow* W = S.Find(T.Window)) W->Bars[T.Bar].Tracking = false;
  };
  if (Cancelled) return Untrack();
  if (T.Part == TBarTracking::kThumb) SendScroll(T.Window, T.Bar, SB_THUMBPOSITION, T.TrackPos);
  Untrack();
  SendScroll(T.Window, T.Bar, SB_ENDSCROLL, 0);
}

void BarTrackingTick() {
  TWindowState& S = *State();
  TBarTracking& T = S.Tracking;
  TWindow* W = S.Find(T.Window);
  if (!W || T.Part == TBarTracking::kThumb) return;
  T.Over = OverPressedPart(*W, T);
  if (T.Over)
    SendScroll(T.Window, T.Bar, CodeOf(T.Part), 0);
  else
    Redraw(T.Window);
}

} // namespace win32::detail
