// The standard scroll bars: range and position, their geometry and hit
// testing of the non-client area.

#include "win32/window_state.h"

namespace win32 {
namespace detail {

namespace {

// Thumb length is fixed and does not reflect a page size. BarPartAt also relies on this, taking
// the thumb's end as its start plus KBar.
constexpr int KBar = 16; // thickness, arrow length and thumb length

// Along-the-bar coordinates of a bar: start, length.
int BarLength(const TRect& R, int Bar) {
  return Bar == SB_VERT ? R.Height() : R.Width();
}

// From and To are offsets from the bar's own start, left or top; the piece spans the bar's full
// thickness.
TRect Segment(const TRect& Bar, int BarKind, int From, int To) {
  if (BarKind == SB_VERT) return kycore::Rect(Bar.Left, Bar.Top + From, Bar.Right, Bar.Top + To);
  return kycore::Rect(Bar.Left + From, Bar.Top, Bar.Left + To, Bar.Bottom);
}

// A bar too short for two full arrows is shared between them: length 20 gives two arrows of 10 and
// no track.
int ArrowLength(int Length) {
  return Length < 2 * KBar ? Length / 2 : KBar;
}

} // namespace

// The result is relative to the window's top-left corner, border included. When both bars show,
// each stops KBar short of its far end, so they never overlap.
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

// Pos maps linearly onto the track less the thumb's own length. With a bar of length 132 and range
// 0 to 100, the arrows take 16 each and the thumb can travel 84, so Pos 50 puts it at 58 to 74.
TRect ThumbRect(const TWindow& W, int Bar, int Pos) {
  TRect R = BarRect(W, Bar);
  int L = BarLength(R, Bar), A = ArrowLength(L);
  int TrackLen = L - 2 * A;
  const TScrollBar& S = W.Bars[Bar];
  // No thumb exists when the track cannot hold it or the range is a single value; the second test
  // also keeps the divisor below from being zero.
  if (TrackLen < KBar || S.Max <= S.Min) return TRect{};
  int From = A + kycore::MulDiv(Pos - S.Min, TrackLen - KBar, S.Max - S.Min);
  return Segment(R, Bar, From, From + KBar);
}

// ThumbPos is passed in so that the caller decides which thumb position to test against. Arrows
// are tested first because they work even without a thumb; the track then answers kNone.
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

TRect BarArrowRect(const TWindow& W, int Bar, bool Down) {
  TRect R = BarRect(W, Bar);
  int L = BarLength(R, Bar), A = ArrowLength(L);
  return Down ? Segment(R, Bar, L - A, L) : Segment(R, Bar, 0, A);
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

} // namespace detail

using namespace detail;

namespace {

// Callers index Bars with Bar, so SB_BOTH and other values must be turned away here.
TWindow* BarWindow(HWND Window, int Bar) {
  TWindowState* S = State();
  if (!S || (Bar != SB_HORZ && Bar != SB_VERT)) return nullptr;
  return S->Find(Window);
}

void SetBarShown(HWND Window, int Bar, bool Show) {
  TWindow* W = State()->Find(Window);
  DWORD Bit = Bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  if (((W->Style & Bit) != 0) == Show) return;
  // Measured before the style bit flips, since FrameChanged is given the former client size.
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
  // The position is pulled into the new range: 80 becomes 50 when the range shrinks to 0 to 50.
  B.Pos = kycore::Max(Min, kycore::Min(Max, B.Pos));
  // A range of one value hides the bar. A change of visibility is presented even when Redraw is 0.
  if (BarVisible(*W, Bar) != (Min < Max)) {
    SetBarShown(Window, Bar, Min < Max);
    PresentWindow(TopLevelOf(Window));
  } else if (Redraw && RedrawBars(*W)) {
    PresentWindow(TopLevelOf(Window));
  }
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
  // RedrawBars reports false if the thumb lands on the same pixels, which spares a present for
  // small steps in a large range.
  if (Redraw && B.Pos != Old && RedrawBars(*W)) PresentWindow(TopLevelOf(Window));
  return Old;
}

int GetScrollPos(HWND Window, int Bar) {
  TWindow* W = BarWindow(Window, Bar);
  return W ? W->Bars[Bar].Pos : 0;
}

BOOL GetScrollInfo(HWND Window, int Bar, SCROLLINFO* Info) {
  TWindow* W = BarWindow(Window, Bar);
  if (!W || !Info) return 0;
  const TScrollBar& B = W->Bars[Bar];
  if (Info->fMask & SIF_RANGE) {
    Info->nMin = B.Min;
    Info->nMax = B.Max;
  }
  if (Info->fMask & SIF_POS) Info->nPos = B.Pos;
  if (Info->fMask & SIF_TRACKPOS) Info->nTrackPos = B.Tracking ? B.TrackPos : B.Pos;
  return 1;
}

// Range and position are not touched here; a later SetScrollRange decides visibility afresh from
// its limits.
BOOL ShowScrollBar(HWND Window, int Bar, BOOL Show) {
  TWindowState* S = State();
  if (!S || !S->Find(Window)) return 0;
  if (Bar == SB_HORZ || Bar == SB_BOTH) SetBarShown(Window, SB_HORZ, Show != 0);
  if (Bar == SB_VERT || Bar == SB_BOTH) SetBarShown(Window, SB_VERT, Show != 0);
  return 1;
}

} // namespace win32
