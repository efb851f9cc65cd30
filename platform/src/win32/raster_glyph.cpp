// Blending alpha masks (glyph and text images) in one colour, a row at a
// time.

#include <cstring>

#include "win32/raster.h"

namespace win32::detail {

namespace {

inline uint32_t Blend(uint32_t Ink, uint32_t Dst, unsigned A) {
  const unsigned RB = ((Ink & 0xFF00FF) * A + (Dst & 0xFF00FF) * (255 - A) + 0x800080) >> 8;
  const unsigned G = ((Ink & 0x00FF00) * A + (Dst & 0x00FF00) * (255 - A) + 0x008000) >> 8;
  return (RB & 0xFF00FF) | (G & 0x00FF00);
}

// Most of a text mask is empty: eight clear bytes are skipped in one test.
inline bool ClearOctet(const uint8_t* A) {
  uint64_t V;
  std::memcpy(&V, A, sizeof V);
  return V == 0;
}

void BlendRow(uint32_t* Row, const uint8_t* A, int N, uint32_t Ink) {
  int X = 0;
  while (X < N) {
    if (X + 8 <= N && ClearOctet(A + X)) {
      X += 8;
      continue;
    }
    const unsigned Alpha = A[X];
    if (Alpha == 255)
      Row[X] = Ink;
    else if (Alpha)
      Row[X] = Blend(Ink, Row[X], Alpha);
    ++X;
  }
}

// A 1-bit surface takes the ink where the mask is at least half covered.
void ThresholdRow(uint32_t* Row, const uint8_t* A, int N, uint32_t Ink) {
  for (int X = 0; X < N; ++X)
    if (A[X] >= 128) Row[X] = Ink;
}

} // namespace

void BlendMask(TDeviceContext& DC, const uint8_t* Alpha, int Width, int Height, int64_t X,
               int64_t Y, uint32_t Ink, const TRect& Limit) {
  // Only the part inside Limit: no coordinate below can leave int range.
  const int64_t L = std::max<int64_t>(X, Limit.Left), T = std::max<int64_t>(Y, Limit.Top);
  const int64_t R = std::min<int64_t>(X + Width, Limit.Right);
  const int64_t B = std::min<int64_t>(Y + Height, Limit.Bottom);
  if (L >= R || T >= B) return;
  const bool Mono = DC.BitsPerPixel() == 1;
  ForEachClip(DC, Rect(int(L), int(T), int(R), int(B)), [&](TSurface& S, const TRect& P) {
    for (int Row = P.Top; Row < P.Bottom; ++Row) {
      const uint8_t* A = Alpha + size_t(Row - Y) * size_t(Width) + size_t(P.Left - X);
      uint32_t* To = S.Row(Row) + P.Left;
      if (Mono)
        ThresholdRow(To, A, P.Width(), Ink);
      else
        BlendRow(To, A, P.Width(), Ink);
    }
  });
}

} // namespace win32::detail
