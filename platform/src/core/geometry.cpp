/*
 * Combines, moves and resizes rectangles and scales integers, doing the sums that could overflow
 * in 64 bits. Intersection and union return false with a default TRect when the result is empty.
 * Moving and resizing change the caller's rectangle in place.
 */
#include "kyplatform/core/geometry.h"
#include <algorithm>
#include <cstdint>

#include <cstdint>

namespace kycore {

bool IntersectRect(TRect& Dest, const TRect& R1, const TRect& R2) {
  TRect R{Max(R1.Left, R2.Left), Max(R1.Top, R2.Top), Min(R1.Right, R2.Right),
          Min(R1.Bottom, R2.Bottom)};
  if (IsRectEmpty(R)) {
    Dest = TRect{};
    return false;
  }
  Dest = R;
  return true;
}

bool UnionRect(TRect& Dest, const TRect& R1, const TRect& R2) {
  // An empty input is left out, so its position cannot stretch the union.
  if (IsRectEmpty(R1))
    Dest = R2;
  else if (IsRectEmpty(R2))
    Dest = R1;
  else
    Dest = TRect{Min(R1.Left, R2.Left), Min(R1.Top, R2.Top), Max(R1.Right, R2.Right),
                 Max(R1.Bottom, R2.Bottom)};
  if (IsRectEmpty(Dest)) {
    Dest = TRect{};
    return false;
  }
  return true;
}

namespace {

// A + B held at the int range: a rectangle moved beyond it stays at its edge.
int SaturatedAdd(int A, int64_t B) {
  return ClampToInt(int64_t(A) + B);
}

} // namespace

void OffsetRect(TRect& R, int DX, int DY) {
  R.Left = SaturatedAdd(R.Left, DX);
  R.Right = SaturatedAdd(R.Right, DX);
  R.Top = SaturatedAdd(R.Top, DY);
  R.Bottom = SaturatedAdd(R.Bottom, DY);
}

void InflateRect(TRect& R, int DX, int DY) {
  // Widened before negating, since -INT_MIN does not fit an int.
  R.Left = SaturatedAdd(R.Left, -int64_t(DX));
  R.Right = SaturatedAdd(R.Right, DX);
  R.Top = SaturatedAdd(R.Top, -int64_t(DY));
  R.Bottom = SaturatedAdd(R.Bottom, DY);
}

int MulDiv(int Number, int Numerator, int Denominator) {
  if (Denominator == 0) return -1;
  int64_t Product = int64_t(Number) * int64_t(Numerator);
  int64_t D = Denominator;
  bool Negative = (Product < 0) != (D < 0);
  uint64_t P = Product < 0 ? uint64_t(-Product) : uint64_t(Product);
  uint64_t Q = D < 0 ? uint64_t(-D) : uint64_t(D);
  // Adding half the divisor rounds halves away from zero: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5
  // gives -3.
  uint64_t Result = (P + Q / 2) / Q;
  // 2147483648 fits only when negative, as INT_MIN.
  if (Result > uint64_t(INT32_MAX) + (Negative ? 1 : 0)) return -1;
  return Negative ? int(-int64_t(Result)) : int(Result);
}

} // namespace kycore
