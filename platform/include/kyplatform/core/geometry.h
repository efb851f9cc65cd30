#pragma once
// Points, rectangles and the integer helpers every layer above uses.

#include <cstdint>

namespace kycore {

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom are exclusive, as in the window system.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(int AX, int AY) {
  return TPoint{AX, AY};
}
inline TRect Rect(int ALeft, int ATop, int ARight, int ABottom) {
  return TRect{ALeft, ATop, ARight, ABottom};
}

inline bool IsRectEmpty(const TRect& R) {
  return R.Right <= R.Left || R.Bottom <= R.Top;
}
inline bool PtInRect(const TRect& R, const TPoint& P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}
// Both return whether the result is non-empty; an empty result is all zeros.
bool IntersectRect(TRect& Dest, const TRect& R1, const TRect& R2);
bool UnionRect(TRect& Dest, const TRect& R1, const TRect& R2);
void OffsetRect(TRect& R, int DX, int DY);
void InflateRect(TRect& R, int DX, int DY);

template <class T> constexpr T Min(T A, T B) {
  return B < A ? B : A;
}
template <class T> constexpr T Max(T A, T B) {
  return A < B ? B : A;
}

// (Number * Numerator) / Denominator with a 64-bit product, rounded to the
// nearest integer (halves away from zero); -1 when Denominator is 0.
int MulDiv(int Number, int Numerator, int Denominator);

// V held at the int range: a value beyond it stays at its edge.
inline int ClampToInt(int64_t V) {
  return V < INT32_MIN ? INT32_MIN : V > INT32_MAX ? INT32_MAX : int(V);
}

} // namespace kycore
