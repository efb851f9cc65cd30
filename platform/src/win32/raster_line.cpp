// Pens: lines in every mix mode, solid and styled, any width; rectangles.

#include <cstdlib>

#include "win32/raster.h"

namespace win32::detail {

namespace {

// On and off runs of a style, in units of the pen's width.
struct TDashPattern {
  // Number of entries of Runs in use. Even entries are dashes and odd ones gaps; a count of 1
  // means a solid line.
  int Count;
  int Runs[6];
};

TDashPattern PatternOf(UINT Style) {
  switch (Style) {
  case PS_DOT:
    return {2, {1, 1}};
  case PS_DASH:
    return {2, {6, 2}};
  case PS_DASHDOT:
    return {4, {6, 2, 1, 2}};
  case PS_DASHDOTDOT:
    return {6, {6, 2, 1, 2, 1, 2}};
  default:
    return {1, {1}};
  }
}

// Whether step Index along the line falls on a dash (true) or a gap.
bool OnDash(const TDashPattern& P, int Width, int Index) {
  // For PS_DASH at width 2 the runs are 12 and 4 steps, a period of 16. Step 29 becomes position
  // 13, which passes the dash and ends in the gap.
  if (P.Count == 1) return true;
  int Period = 0;
  for (int I = 0; I < P.Count; ++I)
    Period += P.Runs[I] * Width;
  int Pos = Index % Period;
  for (int I = 0; I < P.Count; ++I) {
    Pos -= P.Runs[I] * Width;
    if (Pos < 0) return (I % 2) == 0;
  }
  return true;
}

} // namespace

void DrawLine(TDeviceContext& DC, TPoint A, TPoint B, const LOGPEN& Pen) {
  // The end point is excluded, so a line from a point to itself has no pixels.
  if (Pen.lopnStyle == PS_NULL || A == B) return;
  int Width = Pen.lopnWidth.X <= 1 ? 1 : ScaleX(DC, Pen.lopnWidth.X);
  uint32_t Ink = DevicePixel(DC, Pen.lopnColor);
  uint32_t Gap = DevicePixel(DC, DC.BkColor);
  bool FillGaps = DC.BkMode == OPAQUE;
  TDashPattern Pattern = PatternOf(Pen.lopnStyle);
  // Lo + Hi equals Width, and the run across the line is [-Lo, Hi). Width 1 gives 0 and 1; width 4
  // gives 1 and 3, so an even width has its extra pixel on the higher side.
  int Lo = (Width - 1) / 2, Hi = Width / 2 + 1;
  int DX = std::abs(B.X - A.X), DY = std::abs(B.Y - A.Y);
  int SX = B.X > A.X ? 1 : -1, SY = B.Y > A.Y ? 1 : -1;
  if (Pattern.Count == 1 && (DX == 0 || DY == 0)) {
    // Straight solid lines are rectangles.
    int X0 = SX > 0 ? A.X : B.X + 1, X1 = SX > 0 ? B.X : A.X + 1;
    // Keeps A and drops B in either direction: from 10 to 5 gives [6, 11), from 5 to 10 gives [5,
    // 10).
    int Y0 = SY > 0 ? A.Y : B.Y + 1, Y1 = SY > 0 ? B.Y : A.Y + 1;
    TRect R = DY == 0 ? Rect(X0, A.Y - Lo, X1, A.Y + Hi) : Rect(A.X - Lo, Y0, A.X + Hi, Y1);
    MixRect(DC, R, Ink, DC.Rop2);
    return;
  }
  // Bresenham along the major axis; each step paints a run of Width pixels
  // across it, so every pixel is touched once and XOR lines undo themselves.
  bool XMajor = DX >= DY;
  int Steps = XMajor ? DX : DY;
  // Starting at half the major length centres the minor steps. From (0, 0) to (4, 2) the pixels
  // are (0, 0), (1, 0), (2, 1) and (3, 1).
  int Err = (XMajor ? DX : DY) / 2;
  TPoint P = A;
  for (int I = 0; I < Steps; ++I) {
    bool Dash = OnDash(Pattern, Width, I);
    // With a transparent background the gaps stay untouched, but the step still counts towards the
    // pattern.
    if (Dash || FillGaps) {
      uint32_t Pixel = Dash ? Ink : Gap;
      if (XMajor)
        MixRect(DC, Rect(P.X, P.Y - Lo, P.X + 1, P.Y + Hi), Pixel, DC.Rop2);
      else
        MixRect(DC, Rect(P.X - Lo, P.Y, P.X + Hi, P.Y + 1), Pixel, DC.Rop2);
    }
    if (XMajor) {
      P.X += SX;
      Err -= DY;
      if (Err < 0) P.Y += SY, Err += DX;
    } else {
      P.Y += SY;
      Err -= DX;
      if (Err < 0) P.X += SX, Err += DY;
    }
  }
}

bool DrawThinAxisLine(TDeviceContext& DC, TPoint A, TPoint B) {
  if (DC.MapMode != MM_TEXT || DC.Rop2 != R2_COPYPEN || A == B || (A.X != B.X && A.Y != B.Y))
    return false;
  const TGdiObject* O = Gdi().Object(DC.Pen);
  if (!O || O->Type != OBJ_PEN || O->Pen.lopnStyle != PS_SOLID || O->Pen.lopnWidth.X > 1)
    return false;
  // Unscaled, a logical pixel is the surface pixel this far away.
  const int OX = DC.ViewportOrg.X - DC.WindowOrg.X + DC.Origin.X;
  const int OY = DC.ViewportOrg.Y - DC.WindowOrg.Y + DC.Origin.Y;
  // From A up to B, not including it, whichever way the line runs.
  const TRect R = A.Y == B.Y ? Rect(Min(A.X, B.X + 1), A.Y, Max(A.X + 1, B.X), A.Y + 1)
                             : Rect(A.X, Min(A.Y, B.Y + 1), A.X + 1, Max(A.Y + 1, B.Y));
  MixRect(DC, Rect(R.Left + OX, R.Top + OY, R.Right + OX, R.Bottom + OY),
          DevicePixel(DC, O->Pen.lopnColor), R2_COPYPEN);
  return true;
}

const LOGPEN& SelectedPen(TDeviceContext& DC) {
  static const LOGPEN Null{PS_NULL, {0, 0}, 0};
  TGdiObject* O = Gdi().Object(DC.Pen);
  // The reference points into the pen object itself, or to the static null pen, so it must not be
  // used after that object is gone.
  return O && O->Type == OBJ_PEN ? O->Pen : Null;
}

} // namespace win32::detail

namespace win32 {

using namespace detail;

BOOL MoveToEx(HDC DC, int X, int Y, POINT* Old) {
  TDeviceContext* P = FindDC(DC);
  if (!P) return 0;
  if (Old) *Old = P->Position;
  // The position is kept in logical units and mapped only when a line is drawn, so it follows
  // later changes to the mapping.
  P->Position = TPoint{X, Y};
  return 1;
}

BOOL GetCurrentPositionEx(HDC DC, POINT* Pos) {
  TDeviceContext* P = FindDC(DC);
  if (!P || !Pos) return 0;
  *Pos = P->Position;
  return 1;
}

BOOL LineTo(HDC DC, int X, int Y) {
  TDeviceContext* P = FindDC(DC);
  if (!P) return 0;
  // Grid lines: most calls draw one pixel wide along an axis.
  if (!DrawThinAxisLine(*P, P->Position, TPoint{X, Y}))
    DrawLine(*P, PixelToSurface(*P, P->Position), PixelToSurface(*P, TPoint{X, Y}),
             SelectedPen(*P));
  P->Position = TPoint{X, Y};
  return 1;
}

BOOL Polyline(HDC DC, const POINT* Points, int Count) {
  TDeviceContext* P = FindDC(DC);
  if (!P || !Points || Count < 2) return 0;
  // The context's current position is neither used nor moved, and a dash pattern starts afresh on
  // each segment.
  for (int I = 1; I < Count; ++I)
    DrawLine(*P, PixelToSurface(*P, Points[I - 1]), PixelToSurface(*P, Points[I]), SelectedPen(*P));
  return 1;
}

BOOL Rectangle(HDC DC, int Left, int Top, int Right, int Bottom) {
  TDeviceContext* P = FindDC(DC);
  if (!P) return 0;
  TRect S = ToSurface(*P, Rect(Left, Top, Right, Bottom));
  if (IsRectEmpty(S)) return 1;
  const LOGPEN& Pen = SelectedPen(*P);
  bool Outline = Pen.lopnStyle != PS_NULL;
  TGdiObject* Brush = Gdi().Object(P->Brush);
  if (Brush && Brush->Brush.lbStyle != BS_NULL) {
    TRect Inner = S;
    // Leaves a border one pixel wide to the pen, so that under XOR the fill and a one-pixel
    // outline do not cancel each other.
    if (Outline) InflateRect(Inner, -1, -1);
    if (!IsRectEmpty(Inner)) MixRect(*P, Inner, DevicePixel(*P, Brush->Brush.lbColor), P->Rop2);
  }
  if (!Outline) return 1;
  // The outline runs on the rectangle's outermost pixels, each corner once.
  TPoint Corners[5] = {{S.Left, S.Top},
                       {S.Right - 1, S.Top},
                       {S.Right - 1, S.Bottom - 1},
                       {S.Left, S.Bottom - 1},
                       {S.Left, S.Top}};
  // On a shape one pixel thick the four sides would run out and back over the same pixels, undoing
  // an XOR, and a single pixel would get no line at all.
  if (S.Width() == 1 || S.Height() == 1) {
    MixRect(*P, S, DevicePixel(*P, Pen.lopnColor), P->Rop2);
    return 1;
  }
  // Each side leaves out its end corner, which the next side starts on; the fifth point closes the
  // loop.
  for (int I = 1; I < 5; ++I)
    DrawLine(*P, Corners[I - 1], Corners[I], Pen);
  return 1;
}

} // namespace win32
