// Blending alpha masks (glyph and text images) in one colour, a row at a
// time.

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Four pixels at once, to the same result as Blend: clear ones keep the
// destination, full ones take the ink.
inline void BlendFour(uint32_t* Row, uint32_t Alphas, __m128i Ink, __m128i Ink16) {
  const __m128i Zero = _mm_setzero_si128();
  __m128i A = _mm_cvtsi32_si128(int(Alphas));
  A = _mm_unpacklo_epi8(A, A);
  A = _mm_unpacklo_epi16(A, A); // each pixel's alpha in its four bytes
  const __m128i D = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Row));
  const __m128i Max = _mm_set1_epi16(255), Half = _mm_set1_epi16(128);
  auto Mix = [&](__m128i A16, __m128i D16) {
    const __m128i Sum =
        _mm_add_epi16(_mm_mullo_epi16(Ink16, A16), _mm_mullo_epi16(D16, _mm_sub_epi16(Max, A16)));
    return _mm_srli_epi16(_mm_add_epi16(Sum, Half), 8);
  };
  __m128i Out = _mm_packus_epi16(Mix(_mm_unpacklo_epi8(A, Zero), _mm_unpacklo_epi8(D, Zero)),
                                 Mix(_mm_unpackhi_epi8(A, Zero), _mm_unpackhi_epi8(D, Zero)));
  Out = _mm_and_si128(Out, _mm_set1_epi32(0x00FFFFFF));
  const __m128i Clear = _mm_cmpeq_epi32(A, Zero);
  const __m128i Full = _mm_cmpeq_epi32(A, _mm_set1_epi32(-1));
  Out = _mm_or_si128(_mm_andnot_si128(Full, Out), _mm_and_si128(Full, Ink));
  Out = _mm_or_si128(_mm_andnot_si128(Clear, Out), _mm_and_si128(Clear, D));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(Row), Out);
}
#endif

void BlendRow(uint32_t* Row, const uint8_t* A, int N, uint32_t Ink) {
  int X = 0;
#if defined(__SSE2__)
  const __m128i Ink4 = _mm_set1_epi32(int(Ink));
  const __m128i Ink16 = _mm_unpacklo_epi8(Ink4, _mm_setzero_si128());
  for (; X + 4 <= N; X += 4) {
    uint32_t Four;
    std::memcpy(&Four, A + X, sizeof Four);
    if (Four == 0) continue;
    if (Four == 0xFFFFFFFFu) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Row + X), Ink4);
      continue;
    }
    BlendFour(Row + X, Four, Ink4, Ink16);
  }
#endif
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
