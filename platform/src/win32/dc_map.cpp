// Mapping modes, attributes and clipping of device contexts.

#include "win32/raster.h"

namespace win32::detail {

namespace {

// Turns logical coordinates into surface pixels and keeps the attributes and clip list of a
// context. A point goes from logical to device by the window and viewport settings, then to the
// surface by adding the context's Origin. Clip rectangles are held in surface pixels and do not
// overlap, so clip calls convert their arguments first and GetClipBox converts back. The public
// setters find the context by handle and return a failure value when there is none.
bool Scaled(const TDeviceContext& DC) {
  return DC.MapMode == MM_ANISOTROPIC || DC.MapMode == MM_ISOTROPIC;
}

// Equal extents only shift and opposite ones mirror, which spares the division. Otherwise the
// product is formed in 64 bits and the quotient cut towards zero: L = 10, WExt = 100, VExt = 50,
// VOrg = 5 and WOrg = 0 give 5 + 5 = 10.
int MapAxis(int L, int WOrg, int WExt, int VOrg, int VExt) {
  if (WExt == VExt) return L - WOrg + VOrg;
  if (WExt == -VExt) return VOrg - (L - WOrg);
  return int(int64_t(L - WOrg) * VExt / (WExt ? WExt : 1)) + VOrg;
}

// The reverse of MapAxis, though rounding can lose detail: with extents 4 and 2 and zero origins,
// logical 3 maps to 1, and 1 maps back to 2.
int UnmapAxis(int D, int WOrg, int WExt, int VOrg, int VExt) {
  return int(int64_t(D - VOrg) * WExt / (VExt ? VExt : 1)) + WOrg;
}

// Adds what is left of R once Hole is cut out, in up to four parts. Top and bottom parts take the
// full width, left and right ones only the height of the hole, so none overlap. Cutting (3, 3, 6,
// 6) from (0, 0, 10, 10) leaves (0, 0, 10, 3), (0, 6, 10, 10), (0, 3, 3, 6) and (6, 3, 10, 6).
void SubtractInto(std::vector<TRect>& Out, const TRect& R, const TRect& Hole) {
  TRect I;
  if (!IntersectRect(I, R, Hole)) {
    Out.push_back(R);
    return;
  }
  if (R.Top < I.Top) Out.push_back(Rect(R.Left, R.Top, R.Right, I.Top));
  if (I.Bottom < R.Bottom) Out.push_back(Rect(R.Left, I.Bottom, R.Right, R.Bottom));
  if (R.Left < I.Left) Out.push_back(Rect(R.Left, I.Top, I.Left, I.Bottom));
  if (I.Right < R.Right) Out.push_back(Rect(I.Right, I.Top, R.Right, I.Bottom));
}

} // namespace

// Each rectangle is cut to Bounds and then loses whatever earlier ones cover. From (0, 0, 10, 10)
// and (5, 0, 15, 10) come (0, 0, 10, 10) and (10, 0, 15, 10). Drawing through the list thus meets
// a pixel once, which matters for inverting raster operations.
std::vector<TRect> DisjointRects(const std::vector<TRect>& Rects, const TRect& Bounds) {
  std::vector<TRect> Result;
  for (const TRect& R : Rects) {
    TRect Piece;
    if (!IntersectRect(Piece, R, Bounds)) continue;
    std::vector<TRect> Pieces{Piece};
    for (const TRect& Have : Result) {
      std::vector<TRect> Next;
      for (const TRect& P : Pieces)
        SubtractInto(Next, P, Have);
      Pieces.swap(Next);
    }
    Result.insert(Result.end(), Pieces.begin(), Pieces.end());
  }
  return Result;
}

TPoint ToDevice(const TDeviceContext& DC, TPoint P) {
  if (!Scaled(DC))
    return TPoint{P.X - DC.WindowOrg.X + DC.ViewportOrg.X, P.Y - DC.WindowOrg.Y + DC.ViewportOrg.Y};
  return TPoint{MapAxis(P.X, DC.WindowOrg.X, DC.WindowExt.X, DC.ViewportOrg.X, DC.ViewportExt.X),
                MapAxis(P.Y, DC.WindowOrg.Y, DC.WindowExt.Y, DC.ViewportOrg.Y, DC.ViewportExt.Y)};
}

TPoint ToSurface(const TDeviceContext& DC, TPoint P) {
  TPoint D = ToDevice(DC, P);
  return TPoint{D.X + DC.Origin.X, D.Y + DC.Origin.Y};
}

// A mirrored axis swaps the corners, so the result is put in order: with the Y axis mirrored about
// zero, 0 to 10 becomes -10 to 0.
TRect ToSurface(const TDeviceContext& DC, const TRect& R) {
  TPoint A = ToSurface(DC, TPoint{R.Left, R.Top});
  TPoint B = ToSurface(DC, TPoint{R.Right, R.Bottom});
  return Rect(Min(A.X, B.X), Min(A.Y, B.Y), Max(A.X, B.X), Max(A.Y, B.Y));
}

// Maps the pixel as a 1 x 1 square, not as a point. On an axis mirrored about zero, pixel 0 covers
// 0 to 1, which lands on -1 to 0, so the answer is -1 where the point alone would give 0.
TPoint PixelToSurface(const TDeviceContext& DC, TPoint P) {
  const TRect S = ToSurface(DC, Rect(P.X, P.Y, P.X + 1, P.Y + 1));
  return TPoint{S.Left, S.Top};
}

// For lengths, so origins play no part and the sign is dropped. The result is at least 1: a length
// of 1 with extents 100 and 10 would scale to nothing, yet gives 1.
int ScaleX(const TDeviceContext& DC, int Logical) {
  if (!Scaled(DC) || DC.WindowExt.X == 0) return Max(1, Logical);
  int V = MulDiv(Logical, DC.ViewportExt.X, DC.WindowExt.X);
  return Max(1, V < 0 ? -V : V);
}

int ScaleY(const TDeviceContext& DC, int Logical) {
  if (!Scaled(DC) || DC.WindowExt.Y == 0) return Max(1, Logical);
  int V = MulDiv(Logical, DC.ViewportExt.Y, DC.WindowExt.Y);
  return Max(1, V < 0 ? -V : V);
}

uint32_t DevicePixel(const TDeviceContext& DC, COLORREF Color) {
  uint32_t P = ColorRefToPixel(Color & 0x00FFFFFF);
  if (DC.BitsPerPixel() != 1) return P;
  // The weights add up to 100, hence the threshold of 128 * 100. Pure red gives 7650 and turns
  // black, pure green gives 15045 and turns white.
  int Luma = GetRValue(Color) * 30 + GetGValue(Color) * 59 + GetBValue(Color) * 11;
  return Luma >= 128 * 100 ? 0x00FFFFFF : 0;
}

} // namespace win32::detail

namespace win32 {

using namespace detail;

namespace {

// Runs Fn on the context, or returns Fail if the handle is unknown.
template <class T, class F> T Update(HDC DC, T Fail, F&& Fn) {
  TDeviceContext* P = FindDC(DC);
  return P ? Fn(*P) : Fail;
}

template <class T> T Swap(T& Slot, T Value) {
  T Old = Slot;
  Slot = Value;
  return Old;
}

// Old is written only when the call succeeds. With NonZero, a zero in either value refuses the
// pair as a whole, which keeps zero extents out of the divisions in the mapping.
BOOL SetPair(HDC DC, TPoint TDCAttributes::*Field, int X, int Y, TPoint* Old, bool NonZero) {
  TDeviceContext* P = FindDC(DC);
  if (!P || (NonZero && (X == 0 || Y == 0))) return 0;
  if (Old) *Old = (*P).*Field;
  (*P).*Field = TPoint{X, Y};
  return 1;
}

BOOL GetPair(HDC DC, TPoint TDCAttributes::*Field, TPoint* Out) {
  TDeviceContext* P = FindDC(DC);
  if (!P || !Out) return 0;
  *Out = (*P).*Field;
  return 1;
}

// Extents are fixed outside the scaled modes; the call succeeds and keeps them.
BOOL SetExtent(HDC DC, TPoint TDCAttributes::*Field, int X, int Y, SIZE* Old) {
  // An unknown handle falls through to SetPair, which returns 0.
  TDeviceContext* P = FindDC(DC);
  if (P && P->MapMode == MM_TEXT) {
    if (Old) *Old = (*P).*Field;
    return 1;
  }
  return SetPair(DC, Field, X, Y, Old, true);
}

int ClipResult(const TDeviceContext& DC) {
  if (DC.Clip.empty()) return NULLREGION;
  return DC.Clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

COLORREF SetBkColor(HDC DC, COLORREF C) {
  return Update(DC, CLR_INVALID, [&](TDeviceContext& P) { return Swap(P.BkColor, C); });
}
COLORREF GetBkColor(HDC DC) {
  return Update(DC, CLR_INVALID, [](TDeviceContext& P) { return P.BkColor; });
}
COLORREF SetTextColor(HDC DC, COLORREF C) {
  return Update(DC, CLR_INVALID, [&](TDeviceContext& P) { return Swap(P.TextColor, C); });
}
COLORREF GetTextColor(HDC DC) {
  return Update(DC, CLR_INVALID, [](TDeviceContext& P) { return P.TextColor; });
}
int SetBkMode(HDC DC, int Mode) {
  if (Mode != TRANSPARENT && Mode != OPAQUE) return 0;
  return Update(DC, 0, [&](TDeviceContext& P) { return Swap(P.BkMode, Mode); });
}
int GetBkMode(HDC DC) {
  return Update(DC, 0, [](TDeviceContext& P) { return P.BkMode; });
}
int SetROP2(HDC DC, int Mode) {
  if (Mode < R2_BLACK || Mode > R2_WHITE) return 0;
  return Update(DC, 0, [&](TDeviceContext& P) { return Swap(P.Rop2, Mode); });
}
int GetROP2(HDC DC) {
  return Update(DC, 0, [](TDeviceContext& P) { return P.Rop2; });
}
int SetStretchBltMode(HDC DC, int Mode) {
  if (Mode < BLACKONWHITE || Mode > HALFTONE) return 0;
  return Update(DC, 0, [&](TDeviceContext& P) { return Swap(P.StretchMode, Mode); });
}
int GetStretchBltMode(HDC DC) {
  return Update(DC, 0, [](TDeviceContext& P) { return P.StretchMode; });
}

// Going to MM_TEXT discards the extents. A scaled mode entered from there starts with extents of
// 1, so it maps like MM_TEXT until they are set.
int SetMapMode(HDC DC, int Mode) {
  if (Mode != MM_TEXT && Mode != MM_ISOTROPIC && Mode != MM_ANISOTROPIC) return 0;
  return Update(DC, 0, [&](TDeviceContext& P) {
    // MM_TEXT has fixed unit extents.
    if (Mode == MM_TEXT) P.WindowExt = P.ViewportExt = TPoint{1, 1};
    return Swap(P.MapMode, Mode);
  });
}
int GetMapMode(HDC DC) {
  return Update(DC, 0, [](TDeviceContext& P) { return P.MapMode; });
}

BOOL SetWindowOrgEx(HDC DC, int X, int Y, POINT* Old) {
  return SetPair(DC, &TDCAttributes::WindowOrg, X, Y, Old, false);
}
BOOL GetWindowOrgEx(HDC DC, POINT* Org) {
  return GetPair(DC, &TDCAttributes::WindowOrg, Org);
}
BOOL SetViewportOrgEx(HDC DC, int X, int Y, POINT* Old) {
  return SetPair(DC, &TDCAttributes::ViewportOrg, X, Y, Old, false);
}
BOOL GetViewportOrgEx(HDC DC, POINT* Org) {
  return GetPair(DC, &TDCAttributes::ViewportOrg, Org);
}

BOOL SetWindowExtEx(HDC DC, int X, int Y, SIZE* Old) {
  return SetExtent(DC, &TDCAttributes::WindowExt, X, Y, Old);
}
BOOL GetWindowExtEx(HDC DC, SIZE* Ext) {
  return GetPair(DC, &TDCAttributes::WindowExt, Ext);
}
BOOL SetViewportExtEx(HDC DC, int X, int Y, SIZE* Old) {
  return SetExtent(DC, &TDCAttributes::ViewportExt, X, Y, Old);
}
BOOL GetViewportExtEx(HDC DC, SIZE* Ext) {
  return GetPair(DC, &TDCAttributes::ViewportExt, Ext);
}

// Converts in place to device coordinates, which do not include the context's Origin.
BOOL LPtoDP(HDC DC, POINT* Points, int Count) {
  TDeviceContext* P = FindDC(DC);
  if (!P || !Points) return 0;
  for (int I = 0; I < Count; ++I)
    Points[I] = ToDevice(*P, Points[I]);
  return 1;
}

BOOL DPtoLP(HDC DC, POINT* Points, int Count) {
  TDeviceContext* P = FindDC(DC);
  if (!P || !Points) return 0;
  // In MM_TEXT both extents are taken as 1, so only the origins count.
  bool S = P->MapMode != MM_TEXT;
  for (int I = 0; I < Count; ++I) {
    POINT& Pt = Points[I];
    Pt.X = UnmapAxis(Pt.X, P->WindowOrg.X, S ? P->WindowExt.X : 1, P->ViewportOrg.X,
                     S ? P->ViewportExt.X : 1);
    Pt.Y = UnmapAxis(Pt.Y, P->WindowOrg.Y, S ? P->WindowExt.Y : 1, P->ViewportOrg.Y,
                     S ? P->ViewportExt.Y : 1);
  }
  return 1;
}

// True if any part of the rectangle, however small, lies in the clip.
BOOL RectVisible(HDC DC, const RECT* R) {
  TDeviceContext* P = FindDC(DC);
  if (!P || !R) return 0;
  TRect S = ToSurface(*P, *R);
  TRect I;
  for (const TRect& C : P->Clip)
    if (IntersectRect(I, S, C)) return 1;
  return 0;
}

BOOL PtVisible(HDC DC, int X, int Y) {
  TDeviceContext* P = FindDC(DC);
  if (!P) return 0;
  // Tests the pixel that would be drawn, which differs from the mapped point on a mirrored axis.
  TPoint S = PixelToSurface(*P, TPoint{X, Y});
  for (const TRect& C : P->Clip)
    if (PtInRect(C, S)) return 1;
  return 0;
}

// The bounding box may cover areas that are clipped out; the return value tells whether the clip
// is one rectangle, several or none. Origin is taken off before DPtoLP because clip rectangles are
// in surface pixels.
int GetClipBox(HDC DC, RECT* R) {
  TDeviceContext* P = FindDC(DC);
  if (!P || !R) return ERROR;
  TRect Box;
  for (const TRect& C : P->Clip)
    UnionRect(Box, Box, C);
  // Back to logical coordinates, normalised.
  POINT Pts[2] = {{Box.Left - P->Origin.X, Box.Top - P->Origin.Y},
                  {Box.Right - P->Origin.X, Box.Bottom - P->Origin.Y}};
  DPtoLP(DC, Pts, 2);
  *R = Rect(Min(Pts[0].X, Pts[1].X), Min(Pts[0].Y, Pts[1].Y), Max(Pts[0].X, Pts[1].X),
            Max(Pts[0].Y, Pts[1].Y));
  return ClipResult(*P);
}

// Can only shrink the clip. Parts of separate rectangles stay separate, so the list needs no
// further cutting.
int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
  TDeviceContext* P = FindDC(DC);
  if (!P) return ERROR;
  TRect S = ToSurface(*P, Rect(Left, Top, Right, Bottom));
  std::vector<TRect> Out;
  TRect I;
  for (const TRect& C : P->Clip)
    if (IntersectRect(I, C, S)) Out.push_back(I);
  P->Clip.swap(Out);
  return ClipResult(*P);
}

// Can leave more rectangles than before: a hole in the middle of one makes four, and the result
// changes from SIMPLEREGION to COMPLEXREGION.
int ExcludeClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
  TDeviceContext* P = FindDC(DC);
  if (!P) return ERROR;
  TRect S = ToSurface(*P, Rect(Left, Top, Right, Bottom));
  std::vector<TRect> Out;
  for (const TRect& C : P->Clip)
    SubtractInto(Out, C, S);
  P->Clip.swap(Out);
  return ClipResult(*P);
}

} // namespace win32
