// The standard scroll bars: range and position, their geometry, hit testing
// of the non-client area and drawing of the frame in the classic look.

#include "win32/window_state.h"

namespace win32 {
namespace detail {

namespace {

constexpr int KBar = 16; // thickness, arrow length and thumb length

uint32_t Sys(int Index) {
  return ColorRefToPixel(GetSysColor(Index));
}

void Fill(TSurface& S, TRect R, uint32_t Pixel) {
  kycore::IntersectRect(R, R, kycore::Rect(0, 0, S.Width, S.Height));
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    for (int X = R.Left; X < R.Right; ++X)
      S.Row(Y)[X] = Pixel;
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

void Track(TSurface& S, const TRect& R, bool Pressed) {
  uint32_t A = Pressed ? Sys(COLOR_3DDKSHADOW) : Sys(COLOR_BTNHIGHLIGHT);
  uint32_t B = Pressed ? Sys(COLOR_BTNSHADOW) : Sys(COLOR_BTNFACE);
  for (int Y = Max(R.Top, 0); Y < Min(R.Bottom, S.Height); ++Y)
    for (int X = Max(R.Left, 0); X < Min(R.Right, S.Width); ++X)
      S.Row(Y)[X] = ((X + Y) & 1) ? B : A;
}

// Along-the-bar coordinates of a bar: start, length.
int BarLength(const TRect& R, int Bar) {
  return Bar == SB_VERT ? R.Height() : R.Width();
}

TRect Segment(const TRect& Bar, int BarKind, int From, int To) {
  if (BarKind == SB_VERT) return kycore::Rect(Bar.Left, Bar.Top + From, Bar.Right, Bar.Top + To);
  return kycore::Rect(Bar.Left + From, Bar.Top, Bar.Left + To, Bar.Bottom);
}

int ArrowLength(int Length) {
  return Length < 2 * KBar ? Length / 2 : KBar;
}

void DrawBar(TWindow& W, int Bar) {
  TRect R = BarRect(W, Bar);
  int L = BarLength(R, Bar), A = ArrowLength(L);
  const TBarTracking& T = State()->Tracking;
  bool Mine = T.Window == W.Handle && T.Bar == Bar;
  auto PressedPart = [&](TBarTracking::TPart P) { return Mine && T.Part == P && T.Over; };
  int Pos = Mine && T.Part == TBarTracking::kThumb ? T.TrackPos : W.Bars[Bar].Pos;
  TRect Up = Segment(R, Bar, 0, A), Down = Segment(R, Bar, L - A, L);
  TRect Thumb = ThumbRect(W, Bar, Pos);
  int ThumbFrom = Bar == SB_VERT ? Thumb.Top - R.Top : Thumb.Left - R.Left;
  int ThumbTo = ThumbFrom + (Bar == SB_VERT ? Thumb.Height() : Thumb.Width());
  if (IsRectEmpty(Thumb)) ThumbFrom = ThumbTo = A;
  Track(W.Surface, Segment(R, Bar, A, ThumbFrom), PressedPart(TBarTracking::kPageUp));
  Track(W.Surface, Segment(R, Bar, ThumbTo, L - A), PressedPart(TBarTracking::kPageDown));
  if (!IsRectEmpty(Thumb)) RaisedButton(W.Surface, Thumb);
  bool UpDown = PressedPart(TBarTracking::kArrowUp),
       DownDown = PressedPart(TBarTracking::kArrowDown);
  if (UpDown)
    PressedButton(W.Surface, Up);
  else
    RaisedButton(W.Surface, Up);
  if (DownDown)
    PressedButton(W.Surface, Down);
  else
    RaisedButton(W.Surface, Down);
  Arrow(W.Surface, Up, Bar == SB_VERT ? 0 : 2, UpDown ? 1 : 0);
  Arrow(W.Surface, Down, Bar == SB_VERT ? 1 : 3, DownDown ? 1 : 0);
}

} // namespace

TRect BarRect(const TWindow& W, int Bar) {
  if (!BarVisible(W, Bar)) return TRect{};
  int B = BorderWidth(W.Style, W.ExStyle);
  int Width = W.Rect.Width(), Height = W.Rect.Height();
  bool Both = BarVisible(W, SB_HORZ) && BarVisible(W, SB_VERT);
  TRect R = Bar == SB_VERT
                ? kycore::Rect(Width - B - KBar, B, Width - B, Height - B - (Both ? KBar : 0))
                : kycore::Rect(B, Height - B - KBar, Width - B - (Both ? KBar : 0), Height - B);
  return IsRectEmpty(R) ? TRect{} : R;
}

TRect ThumbRect(const TWindow& W, int Bar, int Pos) {
  TRect R = BarRect(W, Bar);
  int L = BarLength(R, Bar), A = ArrowLength(L);
  int TrackLen = L - 2 * A;
  const TScrollBar& S = W.Bars[Bar];
  if (TrackLen < KBar || S.Max <= S.Min) return TRect{};
  int From = A + kycore::MulDiv(Pos - S.Min, TrackLen - KBar, S.Max - S.Min);
  return Segment(R, Bar, From, From + KBar);
}

TBarTracking::TPart BarPartAt(const TWindow& W, int Bar, TPoint P, int ThumbPos) {
  TRect R = BarRect(W, Bar);
  if (!kycore::PtInRect(R, P)) return TBarTracking::kNone;
  int L = BarLength(R, Bar), A = ArrowLength(L);
  int At = Bar == SB_VERT ? P.Y - R.Top : P.X - R.Left;
  if (At < A) return TBarTracking::kArrowUp;
  if (At >= L - A) return TBarTracking::kArrowDown;
  TRect Thumb = ThumbRect(W, Bar, ThumbPos);
  if (IsRectEmpty(Thumb)) return TBarTracking::kNone;
  int ThumbFrom = Bar == SB_VERT ? Thumb.Top - R.Top : Thumb.Left - R.Left;
  if (At < ThumbFrom) return TBarTracking::kPageUp;
  if (At >= ThumbFrom + KBar) return TBarTracking::kPageDown;
  return TBarTracking::kThumb;
}

int HitTestFrame(const TWindow& W, TPoint P) {
  if (!kycore::PtInRect(kycore::Rect(0, 0, W.Rect.Width(), W.Rect.Height()), P)) return HTNOWHERE;
  if (kycore::PtInRect(ClientRectInWindow(W), P)) return HTCLIENT;
  if (kycore::PtInRect(BarRect(W, SB_VERT), P)) return HTVSCROLL;
  if (kycore::PtInRect(BarRect(W, SB_HORZ), P)) return HTHSCROLL;
  int B = BorderWidth(W.Style, W.ExStyle);
  if (P.X < B || P.Y < B || P.X >= W.Rect.Width() - B || P.Y >= W.Rect.Height() - B)
    return HTBORDER;
  return HTNOWHERE; // the square between two bars
}

void DrawFrame(TWindow& W) {
  TSurface& S = W.Surface;
  TRect R = kycore::Rect(0, 0, S.Width, S.Height);
  if (W.Style & WS_BORDER) Edge(S, R, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME));
  if (W.ExStyle & WS_EX_CLIENTEDGE) {
    Edge(S, R, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
    Edge(S, R, Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT));
  }
  if (BarVisible(W, SB_VERT)) DrawBar(W, SB_VERT);
  if (BarVisible(W, SB_HORZ)) DrawBar(W, SB_HORZ);
  if (BarVisible(W, SB_VERT) && BarVisible(W, SB_HORZ)) {
    TRect V = BarRect(W, SB_VERT), H = BarRect(W, SB_HORZ);
    Fill(S, kycore::Rect(V.Left, H.Top, V.Right, H.Bottom), Sys(COLOR_BTNFACE));
  }
}

} // namespace detail

using namespace detail;

namespace {

TWindow* BarWindow(HWND Window, int Bar) {
  TWindowState* S = State();
  if (!S || (Bar != SB_HORZ && Bar != SB_VERT)) return nullptr;
  return S->Find(Window);
}

void SetBarShown(HWND Window, int Bar, bool Show) {
  TWindow* W = State()->Find(Window);
  DWORD Bit = Bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  if (((W->Style & Bit) != 0) == Show) return;
  TRect Old = ClientRectInWindow(*W);
  if (Show)
    W->Style |= Bit;
  else
    W->Style &= ~Bit;
  FrameChanged(Window, Old.Width(), Old.Height());
}

} // namespace

BOOL SetScrollRange(HWND Window, int Bar, int Min, int Max, BOOL Redraw) {
  TWindow* W = BarWindow(Window, Bar);
  if (!W || Max < Min) return 0;
  TScrollBar& B = W->Bars[Bar];
  B.Min = Min;
  B.Max = Max;
  B.Pos = kycore::Max(Min, kycore::Min(Max, B.Pos));
  if (BarVisible(*W, Bar) != (Min < Max))
    SetBarShown(Window, Bar, Min < Max);
  else if (Redraw)
    DrawFrame(*W);
  PresentWindow(TopLevelOf(Window));
  return 1;
}

BOOL GetScrollRange(HWND Window, int Bar, int* Min, int* Max) {
  TWindow* W = BarWindow(Window, Bar);
  if (!W) return 0;
  if (Min) *Min = W->Bars[Bar].Min;
  if (Max) *Max = W->Bars[Bar].Max;
  return 1;
}

int SetScrollPos(HWND Window, int Bar, int Pos, BOOL Redraw) {
  TWindow* W = BarWindow(Window, Bar);
  if (!W) return 0;
  TScrollBar& B = W->Bars[Bar];
  int Old = B.Pos;
  B.Pos = kycore::Max(B.Min, kycore::Min(B.Max, Pos));
  if (Redraw && B.Pos != Old) {
    DrawFrame(*W);
    PresentWindow(TopLevelOf(Window));
  }
  return Old;
}

int GetScrollPos(HWND Window, int Bar) {
  TWindow* W = BarWindow(Window, Bar);
  return W ? W->Bars[Bar].Pos : 0;
}

BOOL ShowScrollBar(HWND Window, int Bar, BOOL Show) {
  TWindowState* S = State();
  if (!S || !S->Find(Window)) return 0;
  if (Bar == SB_HORZ || Bar == SB_BOTH) SetBarShown(Window, SB_HORZ, Show != 0);
  if (Bar == SB_VERT || Bar == SB_BOTH) SetBarShown(Window, SB_VERT, Show != 0);
  return 1;
}

} // namespace win32
