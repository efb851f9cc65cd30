// Filling: spans, rectangles, frames and single pixels.

#include <algorithm>
#include <cwchar>

#include "win32/raster.h"

#if KY_RASTER_AVX2
#include <immintrin.h>
#endif

namespace win32::detail {

namespace {

// A run of one pixel value; the C library's wide-character fill is the
// tuned store loop for 32-bit units where wchar_t has that size.
inline void FillPixels(uint32_t* P, size_t N, uint32_t Pixel) {
  if constexpr (sizeof(wchar_t) == sizeof(uint32_t))
    std::wmemset(reinterpret_cast<wchar_t*>(P), wchar_t(Pixel), N);
  else
    std::fill(P, P + N, Pixel);
}

#if KY_RASTER_AVX2
// Rows of eight pixels or more, eight at a time; the last eight of a row
// may overlap the ones before, which is no harm when all are one value.
__attribute__((target("avx2"))) void FillWideAvx2(TSurface& S, const TRect& Part, uint32_t Pixel) {
  const __m256i V = _mm256_set1_epi32(int(Pixel));
  const int W = Part.Width();
  auto Store = [V](uint32_t * At) __attribute__((target("avx2"))) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(At), V);
  };
  for (int Y = Part.Top; Y < Part.Bottom; ++Y) {
    uint32_t* D = S.Row(Y) + Part.Left;
    uint32_t* const Last = D + W - 8;
    for (; D + 32 <= Last + 8; D += 32) {
      Store(D);
      Store(D + 8);
      Store(D + 16);
      Store(D + 24);
    }
    for (; D < Last; D += 8)
      Store(D);
    Store(Last);
  }
}
#endif

// A rectangle of one pixel value, inside the surface.
void FillPart(TSurface& S, const TRect& Part, uint32_t Pixel) {
  const int W = Part.Width();
  if (S.InOrder()) {
    if (Part.Left == 0 && Part.Right == S.Width) {
      // Whole rows in storage order are one run of memory.
      FillPixels(S.Row(Part.Top), size_t(S.Row(Part.Bottom) - S.Row(Part.Top)), Pixel);
      return;
    }
    if (W == 1) {
      // A vertical line: one store a row.
      const size_t Stride = size_t(S.Width);
      for (uint32_t *P = S.Row(Part.Top) + Part.Left, *End = P + Stride * size_t(Part.Height());
           P < End; P += Stride)
        *P = Pixel;
      return;
    }
  }
#if KY_RASTER_AVX2
  if (W >= 8 && HaveAvx2()) return FillWideAvx2(S, Part, Pixel);
#endif
  // Narrow columns (lines, frames) cost less stored in place than called.
  if (W <= 4) {
    S.ForRows(Part.Top, Part.Bottom, [&](int, uint32_t* Row) {
      for (uint32_t *P = Row + Part.Left, *End = P + W; P < End; ++P)
        *P = Pixel;
    });
    return;
  }
  S.ForRows(Part.Top, Part.Bottom,
            [&](int, uint32_t* Row) { FillPixels(Row + Part.Left, size_t(W), Pixel); });
}

// Works on the half-open run [X0, X1) and checks no bounds, so the caller must have clipped it to
// the row already, as MixRect does through ForEachClip.
void MixRow(uint32_t* Row, int X0, int X1, uint32_t Pixel, int Rop2) {
  switch (Rop2) {
  case R2_COPYPEN:
    FillPixels(Row + X0, size_t(X1 - X0), Pixel);
    return;
  case R2_NOP:
    return;
  // XOR needs no mask: two 24-bit values give a 24-bit result, whereas NOT below would set the top
  // byte.
  case R2_XORPEN:
    for (int X = X0; X < X1; ++X)
      Row[X] ^= Pixel;
    return;
  case R2_NOT:
    for (int X = X0; X < X1; ++X)
      Row[X] = ~Row[X] & 0x00FFFFFF;
    return;
  default:
    for (int X = X0; X < X1; ++X)
      Row[X] = MixRop2(Rop2, Pixel, Row[X]);
  }
}

// A brush's pixel for the context, or false for a hollow brush.
bool BrushPixel(TDeviceContext& DC, HBRUSH Brush, uint32_t& Pixel) {
  TGdiObject* O = Gdi().Object(Brush);
  // Pixel is left unset when this returns false, and a bad handle gives false as well as a hollow
  // brush. Callers that must tell the two apart look the handle up again.
  if (!O || O->Type != OBJ_BRUSH || O->Brush.lbStyle == BS_NULL) return false;
  Pixel = DevicePixel(DC, O->Brush.lbColor);
  return true;
}

} // namespace

void MixRect(TDeviceContext& DC, const TRect& R, uint32_t Pixel, int Rop2) {
  ForEachClip(DC, R, [&](TSurface& S, const TRect& Part) {
    if (Rop2 == R2_COPYPEN) return FillPart(S, Part, Pixel);
    S.ForRows(Part.Top, Part.Bottom,
              [&](int, uint32_t* Row) { MixRow(Row, Part.Left, Part.Right, Pixel, Rop2); });
  });
}

void MixSpan(TDeviceContext& DC, int Y, int X0, int X1, uint32_t Pixel, int Rop2) {
  // An empty or reversed span draws nothing.
  if (X0 < X1) MixRect(DC, Rect(X0, Y, X1, Y + 1), Pixel, Rop2);
}

void MixPixel(TDeviceContext& DC, int X, int Y, uint32_t Pixel, int Rop2) {
  TSurface* S = DC.Surface();
  if (!S || X < 0 || Y < 0 || X >= S->Width || Y >= S->Height) return;
  for (const TRect& C : DC.Clip)
    if (PtInRect(C, TPoint{X, Y})) {
      uint32_t& D = S->Row(Y)[X];
      D = MixRop2(Rop2, Pixel, D);
      return;
    }
}

#if KY_RASTER_AVX2
bool HaveAvx2() {
  static const bool Has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return Has;
}
#endif

} // namespace win32::detail

namespace win32 {

using namespace detail;

int FillRect(HDC DC, const RECT* R, HBRUSH Brush) {
  TDeviceContext* P = FindDC(DC);
  uint32_t Pixel;
  if (!P || !R) return 0;
  // Nothing is drawn in either case, but a handle that finds an object counts as success and one
  // that finds none as failure.
  if (!BrushPixel(*P, Brush, Pixel)) return Gdi().Object(Brush) ? 1 : 0;
  // The fill is a plain copy whatever mix mode the context has in Rop2.
  MixRect(*P, ToSurface(*P, *R), Pixel, R2_COPYPEN);
  return 1;
}

int FrameRect(HDC DC, const RECT* R, HBRUSH Brush) {
  TDeviceContext* P = FindDC(DC);
  uint32_t Pixel;
  if (!P || !R) return 0;
  if (!BrushPixel(*P, Brush, Pixel)) return Gdi().Object(Brush) ? 1 : 0;
  TRect S = ToSurface(*P, *R);
  if (IsRectEmpty(S)) return 1;
  // The frame is one logical unit thick, which may be several surface pixels and may differ
  // between the axes. With S = (10, 20, 50, 40) and W = H = 2, the top takes rows 20-21, the
  // bottom rows 38-39, and the sides columns 10-11 and 48-49 over rows 22-37. The corners thus
  // belong to the top and bottom strips.
  int W = ScaleX(*P, 1), H = ScaleY(*P, 1);
  MixRect(*P, Rect(S.Left, S.Top, S.Right, Min(S.Bottom, S.Top + H)), Pixel, R2_COPYPEN);
  MixRect(*P, Rect(S.Left, Max(S.Top, S.Bottom - H), S.Right, S.Bottom), Pixel, R2_COPYPEN);
  MixRect(*P, Rect(S.Left, S.Top + H, Min(S.Right, S.Left + W), S.Bottom - H), Pixel, R2_COPYPEN);
  MixRect(*P, Rect(Max(S.Left, S.Right - W), S.Top + H, S.Right, S.Bottom - H), Pixel, R2_COPYPEN);
  return 1;
}

BOOL InvertRect(HDC DC, const RECT* R) {
  TDeviceContext* P = FindDC(DC);
  if (!P || !R) return 0;
  // R2_NOT reads only the destination, so the pixel value passed is ignored, and inverting the
  // same area twice restores it.
  MixRect(*P, ToSurface(*P, *R), 0, R2_NOT);
  return 1;
}

BOOL PatBlt(HDC DC, int X, int Y, int Width, int Height, DWORD Rop) {
  TDeviceContext* P = FindDC(DC);
  if (!P) return 0;
  uint32_t Pixel = 0;
  // A missing brush is no error yet, since the codes that only touch the destination work without
  // one.
  bool Hollow = !BrushPixel(*P, P->Brush, Pixel);
  TRect S = ToSurface(*P, Rect(X, Y, X + Width, Y + Height));
  // Only codes that read no source make sense here; map them to mixes.
  switch (Rop) {
  case PATCOPY:
    if (!Hollow) MixRect(*P, S, Pixel, R2_COPYPEN);
    return 1;
  case PATINVERT:
    if (!Hollow) MixRect(*P, S, Pixel, R2_XORPEN);
    return 1;
  case DSTINVERT:
    MixRect(*P, S, 0, R2_NOT);
    return 1;
  case BLACKNESS:
    MixRect(*P, S, 0, R2_COPYPEN);
    return 1;
  case WHITENESS:
    MixRect(*P, S, 0x00FFFFFF, R2_COPYPEN);
    return 1;
  // Any other code fails with nothing drawn.
  default:
    return 0;
  }
}

COLORREF SetPixel(HDC DC, int X, int Y, COLORREF Color) {
  TDeviceContext* P = FindDC(DC);
  if (!P) return CLR_INVALID;
  TPoint S = PixelToSurface(*P, TPoint{X, Y});
  uint32_t Pixel = DevicePixel(*P, Color);
  MixPixel(*P, S.X, S.Y, Pixel, R2_COPYPEN);
  // The result is the colour as the context can hold it, black or white on 1 bit, and it is
  // returned even if the clip kept the pixel from being written.
  return PixelToColorRef(Pixel);
}

COLORREF GetPixel(HDC DC, int X, int Y) {
  TDeviceContext* P = FindDC(DC);
  TSurface* Surface = P ? P->Surface() : nullptr;
  if (!Surface) return CLR_INVALID;
  TPoint S = PixelToSurface(*P, TPoint{X, Y});
  // Only the surface's bounds matter for reading; the clip is not consulted.
  if (S.X < 0 || S.Y < 0 || S.X >= Surface->Width || S.Y >= Surface->Height) return CLR_INVALID;
  return PixelToColorRef(Surface->Pixel(S.X, S.Y));
}

} // namespace win32
