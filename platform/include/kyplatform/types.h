#pragma once
// Basic value types of the framework: points, rectangles, sets, integers.

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace vcl {

using Byte = uint8_t;
using Word = uint16_t;
using Cardinal = uint32_t;
using Longint = int32_t;
// 0x00BBGGRR for an RGB colour, 0x80000000 + n for system colour n.
using TColor = int32_t;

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

inline TPoint Point(int AX, int AY) { return TPoint{AX, AY}; }
inline TRect Rect(int ALeft, int ATop, int ARight, int ABottom) {
  return TRect{ALeft, ATop, ARight, ABottom};
}

inline bool IsRectEmpty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }
inline bool PtInRect(const TRect& R, const TPoint& P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}
// Both return whether the result is non-empty; an empty result is all zeros.
bool IntersectRect(TRect& Dest, const TRect& R1, const TRect& R2);
bool UnionRect(TRect& Dest, const TRect& R1, const TRect& R2);
void OffsetRect(TRect& R, int DX, int DY);
void InflateRect(TRect& R, int DX, int DY);

template <class T> constexpr T Min(T A, T B) { return B < A ? B : A; }
template <class T> constexpr T Max(T A, T B) { return A < B ? B : A; }

// (Number * Numerator) / Denominator with a 64-bit product, rounded to the
// nearest integer (halves away from zero); -1 when Denominator is 0.
int MulDiv(int Number, int Numerator, int Denominator);

// A set of enumeration values stored in Count bits, as the framework's sets are.
template <class E, int Count> class TSet {
  static_assert(Count > 0 && Count <= 64);

public:
  using Bits = std::conditional_t<
      (Count <= 8), uint8_t,
      std::conditional_t<(Count <= 16), uint16_t,
                         std::conditional_t<(Count <= 32), uint32_t, uint64_t>>>;

  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Items) {
    for (E Item : Items) Include(Item);
  }
  static constexpr TSet FromBits(Bits Raw) {
    TSet S;
    S.FBits = Raw & Mask();
    return S;
  }

  constexpr Bits ToBits() const { return FBits; }
  constexpr bool Contains(E Item) const { return (FBits & Bit(Item)) != 0; }
  constexpr TSet& Include(E Item) {
    FBits = static_cast<Bits>(FBits | Bit(Item));
    return *this;
  }
  constexpr TSet& Exclude(E Item) {
    FBits = static_cast<Bits>(FBits & ~Bit(Item));
    return *this;
  }
  constexpr bool Empty() const { return FBits == 0; }

  constexpr TSet operator+(TSet Other) const { return FromBits(FBits | Other.FBits); }
  constexpr TSet operator-(TSet Other) const { return FromBits(FBits & ~Other.FBits); }
  constexpr TSet operator*(TSet Other) const { return FromBits(FBits & Other.FBits); }
  constexpr TSet operator+(E Item) const { return TSet(*this).Include(Item); }
  constexpr TSet operator-(E Item) const { return TSet(*this).Exclude(Item); }
  constexpr TSet& operator+=(TSet Other) { return *this = *this + Other; }
  constexpr TSet& operator-=(TSet Other) { return *this = *this - Other; }
  constexpr TSet& operator+=(E Item) { return Include(Item); }
  constexpr TSet& operator-=(E Item) { return Exclude(Item); }
  friend constexpr bool operator==(TSet A, TSet B) { return A.FBits == B.FBits; }
  // Every item of this set is in Other.
  constexpr bool SubsetOf(TSet Other) const { return (FBits & ~Other.FBits) == 0; }

private:
  static constexpr Bits Mask() {
    if constexpr (Count == 8 * sizeof(Bits)) return static_cast<Bits>(~Bits(0));
    else return static_cast<Bits>((Bits(1) << Count) - 1);
  }
  static constexpr Bits Bit(E Item) {
    return static_cast<Bits>(Bits(1) << static_cast<int>(Item));
  }
  Bits FBits = 0;
};

} // namespace vcl
