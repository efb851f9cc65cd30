// Three-dimensional edges and the focus frame, in the classic look.

#include "win32/raster.h"

namespace win32::detail {

namespace {

struct TEdgeColours {
  int TopLeft;
  int BottomRight;
};

// The colours of one layer: Raised or sunken, outer or inner.
TEdgeColours LayerColours(bool Outer, bool Raised, UINT Flags) {
  if (Flags & BF_MONO)
    return Outer ? TEdgeColours{COLOR_WINDOWFRAME, COLOR_WINDOWFRAME}
                 : TEdgeColours{COLOR_WINDOW, COLOR_WINDOW};
  if (Flags & BF_FLAT)
    return Outer ? TEdgeColours{COLOR_BTNSHADOW, COLOR_BTNSHADOW}
                 : TEdgeColours{COLOR_BTNFACE, COLOR_BTNFACE};
  // Soft edges swap the top-left colours of the two layers.
  bool Light = Outer != bool(Flags & BF_SOFT);
  if (Raised)
    return {Light ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, Outer ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW};
  return {Light ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, Outer ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT};
}

void FillLogical(TDeviceContext& DC, const TRect& R, int SysColour) {
  if (IsRectEmpty(R)) return;
  MixRect(DC, ToSurface(DC, R), DevicePixel(DC, GetSysColor(SysColour)), R2_COPYPEN);
}

// One layer on the sides in Flags; returns R moved in past the layer. The
// bottom and right lines run full length, the top and left stop short.
TRect DrawLayer(TDeviceContext& DC, TRect R, TEdgeColours C, UINT Flags) {
  int W = R.Width(), H = R.Height();
  if (W <= 0 || H <= 0) return R;
  int TopEnd = (Flags & BF_RIGHT) ? R.Right - 1 : R.Right;
  int LeftEnd = (Flags & BF_BOTTOM) ? R.Bottom - 1 : R.Bottom;
  if (Flags & BF_TOP) FillLogical(DC, Rect(R.Left, R.Top, TopEnd, R.Top + 1), C.TopLeft);
  if (Flags & BF_LEFT) FillLogical(DC, Rect(R.Left, R.Top, R.Left + 1, LeftEnd), C.TopLeft);
  if (Flags & BF_BOTTOM)
    FillLogical(DC, Rect(R.Left, R.Bottom - 1, R.Right, R.Bottom), C.BottomRight);
  if (Flags & BF_RIGHT) FillLogical(DC, Rect(R.Right - 1, R.Top, R.Right, R.Bottom), C.BottomRight);
  if (Flags & BF_LEFT) ++R.Left;
  if (Flags & BF_TOP) ++R.Top;
  if (Flags & BF_RIGHT) --R.Right;
  if (Flags & BF_BOTTOM) --R.Bottom;
  return R;
}

} // namespace

} // namespace win32::detail

namespace win32 {

using namespace detail;

BOOL DrawEdge(HDC DC, RECT* R, UINT Edge, UINT Flags) {
  TDeviceContext* P = FindDC(DC);
  if (!P || !R) return 0;
  TRect Work = *R;
  if (Edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER))
    Work = DrawLayer(*P, Work, LayerColours(true, Edge & BDR_RAISEDOUTER, Flags), Flags);
  if (Edge & (BDR_RAISEDINNER | BDR_SUNKENINNER))
    Work = DrawLayer(*P, Work, LayerColours(false, Edge & BDR_RAISEDINNER, Flags), Flags);
  if (Flags & BF_MIDDLE) FillLogical(*P, Work, (Flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
  if (Flags & BF_ADJUST) *R = Work;
  return 1;
}

BOOL DrawFocusRect(HDC DC, const RECT* R) {
  TDeviceContext* P = FindDC(DC);
  if (!P || !R) return 0;
  TRect S = ToSurface(*P, *R);
  if (IsRectEmpty(S)) return 1;
  // Every other pixel of the one-pixel frame, in a checkerboard of device
  // pixels, inverted; each frame pixel is visited once.
  auto Dots = [&](const TRect& Side) {
    for (int Y = Side.Top; Y < Side.Bottom; ++Y)
      for (int X = Side.Left; X < Side.Right; ++X)
        if (((X - P->Origin.X + Y - P->Origin.Y) & 1) == 0)
          MixPixel(*P, X, Y, 0x00FFFFFF, R2_XORPEN);
  };
  Dots(Rect(S.Left, S.Top, S.Right, S.Top + 1));
  if (S.Height() > 1) Dots(Rect(S.Left, S.Bottom - 1, S.Right, S.Bottom));
  Dots(Rect(S.Left, S.Top + 1, S.Left + 1, S.Bottom - 1));
  if (S.Width() > 1) Dots(Rect(S.Right - 1, S.Top + 1, S.Right, S.Bottom - 1));
  return 1;
}

} // namespace win32
