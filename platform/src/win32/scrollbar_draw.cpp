// Drawing of the non-client area in the classic look: the border and the
// standard scroll bars.
//
// Vocabulary. A bar's look is what decides its pixels (its place, its
// thumb's place, the pressed part). A bar is drawn again only where its look
// changed: a new range that leaves the thumb where it was draws nothing, a
// moved thumb redraws its old and new place. Pixels are written a row at a
// time; the track's dither is copied from a cached pattern row.

#include <algorithm>

#include "win32/window_state.h"

namespace win32::detail {

namespace {

uint32_t Sys(int Index) {
  return ColorRefToPixel(GetSysColor(Index));
}

TRect Clipped(const TSurface& S, TRect R) {
  if (!kycore::IntersectRect(R, R, kycore::Rect(0, 0, S.Width, S.Height))) return TRect{};
  return R;
}

void Fill(TSurface& S, TRect R, uint32_t Pixel) {
  R = Clipped(S, R);
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    std::fill_n(S.Row(Y) + R.Left, R.Width(), Pixel);
}

// One-pixel edges: TopLeft along the top and left, BottomRight along the
// bottom and right; R shrinks by one.
void Edge(TSurface& S, TRect& R, uint32_t TopLeft, uint32_t BottomRight) {
  if (IsRectEmpty(R)) return;
  Fill(S, kycore::Rect(R.Left, R.Top, R.Right, R.Top + 1), TopLeft);
  Fill(S, kycore::Rect(R.Left, R.Top, R.Left + 1, R.Bottom), TopLeft);
  Fill(S, kycore::Rect(R.Left, R.Bottom - 1, R.Right, R.Bottom), BottomRight);
  Fill(S, kycore::Rect(R.Right - 1, R.Top, R.Right, R.Bottom), BottomRight);
  InflateRect(R, -1, -1);
}

void RaisedButton(TSurface& S, TRect R) {
  Edge(S, R, Sys(COLOR_3DLIGHT), Sys(COLOR_3DDKSHADOW));
  Edge(S, R, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW));
  Fill(S, R, Sys(COLOR_BTNFACE));
}

void PressedButton(TSurface& S, TRect R) {
  Edge(S, R, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW));
  Fill(S, R, Sys(COLOR_BTNFACE));
}

// A small solid triangle pointing along the bar; Dir 0 up, 1 down, 2 left, 3 right.
void Arrow(TSurface& S, const TRect& R, int Dir, int Shift) {
  int CX = (R.Left + R.Right) / 2 + Shift, CY = (R.Top + R.Bottom) / 2 + Shift;
  uint32_t Ink = Sys(COLOR_BTNTEXT);
  for (int I = 0; I < 4; ++I) {
    int Half = (Dir == 0 || Dir == 2) ? I : 3 - I;
    int Pos = I - 2;
    if (Dir < 2)
      Fill(S, kycore::Rect(CX - Half - 1, CY + Pos, CX + Half, CY + Pos + 1), Ink);
    else
      Fill(S, kycore::Rect(CX + Pos, CY - Half - 1, CX + Pos + 1, CY + Half), Ink);
  }
}

// The dither row for a track, at least Width + 1 long: a row whose first
// pixel has (X + Y) even starts at Row[0], else at Row[1].
const TTrackPattern& Pattern(bool Pressed, int Width) {
  TTrackPattern& P = State()->TrackPatterns[Pressed ? 1 : 0];
  uint32_t First = Pressed ? Sys(COLOR_3DDKSHADOW) : Sys(COLOR_BTNHIGHLIGHT);
  uint32_t Second = Pressed ? Sys(COLOR_BTNSHADOW) : Sys(COLOR_BTNFACE);
  if (P.First != First || P.Second != Second || P.Row.size() < size_t(Width) + 1) {
    P.First = First;
    P.Second = Second;
    P.Row.resize(std::max(P.Row.size(), size_t(Width) + 1));
    for (size_t I = 0; I < P.Row.size(); ++I)
      P.Row[I] = (I & 1) ? Second : First;
  }
  return P;
}

void Track(TSurface& S, TRect R, bool Pressed) {
  R = Clipped(S, R);
  if (IsRectEmpty(R)) return;
  const TTrackPattern& P = Pattern(Pressed, R.Width());
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    std::copy_n(P.Row.data() + ((R.Left + Y) & 1), R.Width(), S.Row(Y) + R.Left);
}

TBarLook LookOf(const TWindow& W, int Bar) {
  const TBarTracking& T = State()->Tracking;
  bool Mine = T.Window == W.Handle && T.Bar == Bar;
  int Pos = Mine && T.Part == TBarTracking::kThumb ? T.TrackPos : W.Bars[Bar].Pos;
  TBarLook L;
  L.Bar = BarRect(W, Bar);
  L.Thumb = ThumbRect(W, Bar, Pos);
  L.Pressed = Mine && T.Over ? T.Part : TBarTracking::kNone;
  L.Drawn = true;
  return L;
}

// The two track segments, before and after the thumb.
void TrackSegments(const TWindow& W, int Bar, const TBarLook& L, TRect& Before, TRect& After) {
  TRect Up = BarArrowRect(W, Bar, false), Down = BarArrowRect(W, Bar, true);
  bool V = Bar == SB_VERT;
  TRect Middle = V ? kycore::Rect(L.Bar.Left, Up.Bottom, L.Bar.Right, Down.Top)
                   : kycore::Rect(Up.Right, L.Bar.Top, Down.Left, L.Bar.Bottom);
  Before = After = Middle;
  if (IsRectEmpty(L.Thumb)) {
    Before = TRect{};
    return;
  }
  (V ? Before.Bottom : Before.Right) = V ? L.Thumb.Top : L.Thumb.Left;
  (V ? After.Top : After.Left) = V ? L.Thumb.Bottom : L.Thumb.Right;
}

void DrawArrow(TWindow& W, int Bar, bool Down, bool Pressed) {
  TRect R = BarArrowRect(W, Bar, Down);
  if (Pressed)
    PressedButton(W.Surface, R);
  else
    RaisedButton(W.Surface, R);
  Arrow(W.Surface, R, (Bar == SB_VERT ? 0 : 2) + (Down ? 1 : 0), Pressed ? 1 : 0);
}

// Draws what differs between the look the bar has on the surface and New.
void DrawBar(TWindow& W, int Bar, const TBarLook& Old, const TBarLook& New) {
  using P = TBarTracking;
  bool Whole = !Old.Drawn || Old.Bar != New.Bar;
  auto Changed = [&](int Part) { return Whole || (Old.Pressed == Part) != (New.Pressed == Part); };
  if (Changed(P::kArrowUp)) DrawArrow(W, Bar, false, New.Pressed == P::kArrowUp);
  if (Changed(P::kArrowDown)) DrawArrow(W, Bar, true, New.Pressed == P::kArrowDown);
  TRect Before, After;
  TrackSegments(W, Bar, New, Before, After);
  bool PageUp = New.Pressed == P::kPageUp, PageDown = New.Pressed == P::kPageDown;
  if (Changed(P::kPageUp) || Changed(P::kPageDown)) {
    Track(W.Surface, Before, PageUp);
    Track(W.Surface, After, PageDown);
  } else if (Old.Thumb != New.Thumb) {
    // Only where the thumb was: the rest of the track is as it was.
    TRect Part;
    if (kycore::IntersectRect(Part, Old.Thumb, Before)) Track(W.Surface, Part, PageUp);
    if (kycore::IntersectRect(Part, Old.Thumb, After)) Track(W.Surface, Part, PageDown);
  } else {
    return;
  }
  if (!IsRectEmpty(New.Thumb)) RaisedButton(W.Surface, New.Thumb);
}

} // namespace

bool RedrawBars(TWindow& W) {
  bool Drew = false;
  for (int Bar : {SB_VERT, SB_HORZ}) {
    if (!BarVisible(W, Bar)) continue;
    TBarLook New = LookOf(W, Bar);
    if (New == W.BarLooks[Bar]) continue;
    DrawBar(W, Bar, W.BarLooks[Bar], New);
    W.BarLooks[Bar] = New;
    Drew = true;
  }
  return Drew;
}

void DrawFrame(TWindow& W) {
  TSurface& S = W.Surface;
  TRect R = kycore::Rect(0, 0, S.Width, S.Height);
  if (W.Style & WS_BORDER) Edge(S, R, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME));
  if (W.ExStyle & WS_EX_CLIENTEDGE) {
    Edge(S, R, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
    Edge(S, R, Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT));
  }
  W.BarLooks[SB_HORZ] = W.BarLooks[SB_VERT] = TBarLook{};
  RedrawBars(W);
  if (BarVisible(W, SB_VERT) && BarVisible(W, SB_HORZ)) {
    TRect V = BarRect(W, SB_VERT), H = BarRect(W, SB_HORZ);
    Fill(S, kycore::Rect(V.Left, H.Top, V.Right, H.Bottom), Sys(COLOR_BTNFACE));
  }
}

} // namespace win32::detail
