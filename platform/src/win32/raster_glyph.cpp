// Blending alpha masks (glyph and text images) in one colour, a row at a
// time.

#include <cstring>

#include "win32/raster.h"

#if KY_RASTER_AVX2
#include <immintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace win32::detail {

namespace {

// Ink over Dst at coverage A, each channel rounded to the nearest of
// (Ink * A + Dst * (255 - A)) / 255: none keeps Dst, full gives Ink.
inline uint32_t Blend(uint32_t Ink, uint32_t Dst, unsigned A) {
  uint32_t RB = (Ink & 0xFF00FF) * A + (Dst & 0xFF00FF) * (255 - A) + 0x800080;
  RB = ((RB + ((RB >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
  uint32_t G = (Ink & 0x00FF00) * A + (Dst & 0x00FF00) * (255 - A) + 0x008000;
  G = ((G + ((G >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
  return RB | G;
}

#if defined(__SSE2__)
// Blend on sixteen-bit channels, rounded the same way.
inline __m128i Mix(__m128i Ink16, __m128i A16, __m128i D16) {
  const __m128i Max = _mm_set1_epi16(255), Half = _mm_set1_epi16(128);
  __m128i X =
      _mm_add_epi16(_mm_mullo_epi16(Ink16, A16), _mm_mullo_epi16(D16, _mm_sub_epi16(Max, A16)));
  X = _mm_add_epi16(X, Half);
  // (X + (X >> 8)) >> 8 in one step: the two agree for every 16-bit X.
  return _mm_mulhi_epu16(X, _mm_set1_epi16(257));
}

// Four pixels whose coverages are in the four 32-bit lanes of A4.
inline void BlendFour(uint32_t* Row, __m128i A4, __m128i Ink16) {
  const __m128i Zero = _mm_setzero_si128();
  const __m128i D = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Row));
  const __m128i Out =
      _mm_packus_epi16(Mix(Ink16, _mm_unpacklo_epi8(A4, Zero), _mm_unpacklo_epi8(D, Zero)),
                       Mix(Ink16, _mm_unpackhi_epi8(A4, Zero), _mm_unpackhi_epi8(D, Zero)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(Row), _mm_and_si128(Out, _mm_set1_epi32(0x00FFFFFF)));
}
#endif

#if KY_RASTER_AVX2
__attribute__((target("avx2"))) inline __m256i Mix8(__m256i Ink16, __m256i A16, __m256i D16) {
  const __m256i Max = _mm256_set1_epi16(255), Half = _mm256_set1_epi16(128);
  __m256i X = _mm256_add_epi16(_mm256_mullo_epi16(Ink16, A16),
                               _mm256_mullo_epi16(D16, _mm256_sub_epi16(Max, A16)));
  X = _mm256_add_epi16(X, Half);
  return _mm256_mulhi_epu16(X, _mm256_set1_epi16(257));
}

// Eight pixels at once on processors that have AVX2, rounded as Blend.
__attribute__((target("avx2"))) inline int BlendRowAvx2(uint32_t* Row, const uint8_t* A, int N,
                                                        uint32_t Ink) {
  const __m256i Zero = _mm256_setzero_si256();
  const __m256i Ink8 = _mm256_set1_epi32(int(Ink));
  const __m256i Ink16 = _mm256_unpacklo_epi8(Ink8, Zero);
  const __m256i Low = _mm256_set1_epi32(0x00FFFFFF);
  // Spreads coverage byte k to the four bytes of pixel k.
  const __m256i Spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4,
                                          4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
  int X = 0;
  for (; X + 8 <= N; X += 8) {
    uint64_t Eight;
    std::memcpy(&Eight, A + X, sizeof Eight);
    if (Eight == 0) continue;
    __m256i* To = reinterpret_cast<__m256i*>(Row + X);
    if (Eight == ~uint64_t(0)) {
      _mm256_storeu_si256(To, Ink8);
      continue;
    }
    const __m256i A8 = _mm256_shuffle_epi8(_mm256_set1_epi64x(int64_t(Eight)), Spread);
    const __m256i D = _mm256_loadu_si256(To);
    const __m256i Out = _mm256_packus_epi16(
        Mix8(Ink16, _mm256_unpacklo_epi8(A8, Zero), _mm256_unpacklo_epi8(D, Zero)),
        Mix8(Ink16, _mm256_unpackhi_epi8(A8, Zero), _mm256_unpackhi_epi8(D, Zero)));
    _mm256_storeu_si256(To, _mm256_and_si256(Out, Low));
  }
  return X;
}

// Every row of Part, coverage rows Stride apart, without a call per row.
__attribute__((target("avx2"))) void BlendRowsAvx2(TSurface& S, const TRect& Part, const uint8_t* A,
                                                   size_t Stride, uint32_t Ink) {
  const int N = Part.Width();
  for (int Y = Part.Top; Y < Part.Bottom; ++Y, A += Stride) {
    uint32_t* Row = S.Row(Y) + Part.Left;
    for (int X = BlendRowAvx2(Row, A, N, Ink); X < N; ++X)
      if (A[X]) Row[X] = A[X] == 255 ? Ink : Blend(Ink, Row[X], A[X]);
  }
}

#endif

void BlendRow(uint32_t* Row, const uint8_t* A, int N, uint32_t Ink) {
  int X = 0;
#if KY_RASTER_AVX2
  if (HaveAvx2()) X = BlendRowAvx2(Row, A, N, Ink);
#endif
#if defined(__SSE2__)
  const __m128i Ink4 = _mm_set1_epi32(int(Ink));
  const __m128i Ink16 = _mm_unpacklo_epi8(Ink4, _mm_setzero_si128());
  for (; X + 8 <= N; X += 8) {
    uint64_t Eight;
    std::memcpy(&Eight, A + X, sizeof Eight);
    if (Eight == 0) continue;
    if (Eight == ~uint64_t(0)) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Row + X), Ink4);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Row + X + 4), Ink4);
      continue;
    }
    __m128i A8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(A + X));
    A8 = _mm_unpacklo_epi8(A8, A8); // each coverage twice
    if (uint32_t(Eight)) BlendFour(Row + X, _mm_unpacklo_epi16(A8, A8), Ink16);
    if (Eight >> 32) BlendFour(Row + X + 4, _mm_unpackhi_epi16(A8, A8), Ink16);
  }
#endif
  for (; X < N; ++X) {
    const unsigned Alpha = A[X];
    if (Alpha == 255)
      Row[X] = Ink;
    else if (Alpha)
      Row[X] = Blend(Ink, Row[X], Alpha);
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
#if KY_RASTER_AVX2
    if (!Mono && HaveAvx2())
      return BlendRowsAvx2(S, P, Alpha + size_t(P.Top - Y) * size_t(Width) + size_t(P.Left - X),
                           size_t(Width), Ink);
#endif
    S.ForRows(P.Top, P.Bottom, [&](int Row, uint32_t* To) {
      const uint8_t* A = Alpha + size_t(Row - Y) * size_t(Width) + size_t(P.Left - X);
      if (Mono)
        ThresholdRow(To + P.Left, A, P.Width(), Ink);
      else
        BlendRow(To + P.Left, A, P.Width(), Ink);
    });
  });
}

} // namespace win32::detail
