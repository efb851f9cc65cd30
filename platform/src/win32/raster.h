#pragma once
// The raster engine's inner pieces, shared by the drawing calls.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "win32/gdi_state.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define KY_RASTER_AVX2 1
#endif

namespace win32::detail {

#if KY_RASTER_AVX2
// Whether the processor runs the loops written for AVX2.
bool HaveAvx2();
#endif

// Rects cut so that no two overlap, each inside Bounds; empty ones dropped.
std::vector<TRect> DisjointRects(const std::vector<TRect>& Rects, const TRect& Bounds);

// Logical to device (the context's own coordinates) and to surface pixels.
TPoint ToDevice(const TDeviceContext& DC, TPoint P);
TPoint ToSurface(const TDeviceContext& DC, TPoint P);
// A logical rectangle in surface pixels, normalised.
TRect ToSurface(const TDeviceContext& DC, const TRect& R);
// The surface pixel of logical pixel P: the one its unit square maps to, so
// that a mirrored axis maps pen positions as it maps rectangles.
TPoint PixelToSurface(const TDeviceContext& DC, TPoint P);
// How many surface pixels one logical unit spans horizontally, and
// vertically, rounded, at least 1.
int ScaleX(const TDeviceContext& DC, int Logical);
int ScaleY(const TDeviceContext& DC, int Logical);

// The pixel a colour becomes in the context (black or white on 1 bit).
uint32_t DevicePixel(const TDeviceContext& DC, COLORREF Color);

// Binary mix of pen P with destination D, R2_* codes.
inline uint32_t MixRop2(int Rop2, uint32_t P, uint32_t D) {
  switch (Rop2) {
  case R2_COPYPEN:
    return P;
  case R2_XORPEN:
    return P ^ D;
  case R2_NOTXORPEN:
    return ~(P ^ D) & 0x00FFFFFF;
  case R2_NOT:
    return ~D & 0x00FFFFFF;
  default:
    break;
  }
  // The code minus one is the truth table, indexed by P * 2 + D.
  unsigned T = unsigned(Rop2 - 1) & 15;
  uint32_t R = 0;
  if (T & 1) R |= ~P & ~D;
  if (T & 2) R |= ~P & D;
  if (T & 4) R |= P & ~D;
  if (T & 8) R |= P & D;
  return R & 0x00FFFFFF;
}

// Mixes Pixel into the pixels [X0, X1) of row Y of the surface, keeping to
// the clip.
void MixSpan(TDeviceContext& DC, int Y, int X0, int X1, uint32_t Pixel, int Rop2);
// The same for a rectangle in surface pixels.
void MixRect(TDeviceContext& DC, const TRect& R, uint32_t Pixel, int Rop2);
// One pixel, kept to the clip.
void MixPixel(TDeviceContext& DC, int X, int Y, uint32_t Pixel, int Rop2);

// Blends an alpha mask of Width x Height whose top-left pixel goes to (X, Y)
// in Ink, keeping to Limit and the clip; surface pixels.
void BlendMask(TDeviceContext& DC, const uint8_t* Alpha, int Width, int Height, int64_t X,
               int64_t Y, uint32_t Ink, const TRect& Limit);

// Clip rectangles that are also inside the surface's current bounds.
template <class F> void ForEachClip(TDeviceContext& DC, const TRect& R, F&& Fn) {
  TSurface* S = DC.Surface();
  if (!S) return;
  TRect Bounded;
  if (!IntersectRect(Bounded, R, Rect(0, 0, S->Width, S->Height))) return;
  for (const TRect& C : DC.Clip) {
    TRect Part;
    if (IntersectRect(Part, Bounded, C)) Fn(*S, Part);
  }
}

} // namespace win32::detail

namespace win32::detail {

// A line from A up to, not including, B, both in surface pixels.
void DrawLine(TDeviceContext& DC, TPoint A, TPoint B, const LOGPEN& Pen);
// A logical line from A up to B drawn as DrawLine draws it, when it is a
// solid copied line one pixel wide along an axis in an unscaled mapping;
// false, drawing nothing, otherwise.
bool DrawThinAxisLine(TDeviceContext& DC, TPoint A, TPoint B);
// The pen selected into the context (a null pen when none is).
const LOGPEN& SelectedPen(TDeviceContext& DC);

} // namespace win32::detail

namespace win32::detail {

// A raster transfer between surface rectangles; Src null for codes that
// read no source.
void Transfer(TDeviceContext& Dst, const TRect& D, TDeviceContext* Src, const TRect& S, DWORD Rop);

} // namespace win32::detail
