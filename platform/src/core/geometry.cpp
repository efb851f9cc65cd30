#include "kyplatform/core/geometry.h"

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

void OffsetRect(TRect& R, int DX, int DY) {
  R.Left += DX;
  R.Right += DX;
  R.Top += DY;
  R.Bottom += DY;
}

void InflateRect(TRect& R, int DX, int DY) {
  R.Left -= DX;
  R.Right += DX;
  R.Top -= DY;
  R.Bottom += DY;
}

int MulDiv(int Number, int Numerator, int Denominator) {
  if (Denominator == 0) return -1;
  int64_t Product = int64_t(Number) * int64_t(Numerator);
  int64_t D = Denominator;
  bool Negative = (Product < 0) != (D < 0);
  uint64_t P = Product < 0 ? uint64_t(-Product) : uint64_t(Product);
  uint64_t Q = D < 0 ? uint64_t(-D) : uint64_t(D);
  uint64_t Result = (P + Q / 2) / Q;
  if (Result > uint64_t(INT32_MAX) + (Negative ? 1 : 0)) return -1;
  return Negative ? int(-int64_t(Result)) : int(Result);
}

} // namespace kycore
