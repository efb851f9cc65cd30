/*
 * Packs enumeration values into the narrowest unsigned integer with room for Count bits, the item
 * of value n at bit n. Operators on two sets work bitwise and pass through FromBits, which drops
 * bits from Count upward; those on one item use Include or Exclude, which do not mask.
 */
#pragma once
// A set of enumeration values in a fixed number of bits.

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace kycore {

// A set of enumeration values stored in Count bits, as the framework's sets are.
template <class E, int Count> class TSet {
  static_assert(Count > 0 && Count <= 64);

public:
  using Bits =
      std::conditional_t<(Count <= 8), uint8_t,
                         std::conditional_t<(Count <= 16), uint16_t,
                                            std::conditional_t<(Count <= 32), uint32_t, uint64_t>>>;

  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Items) {
    for (E Item : Items)
      Include(Item);
  }
  // With Count 11, a Raw of 0xFFFF is kept as 0x07FF, so equality and Empty see no stray high
  // bits.
  static constexpr TSet FromBits(Bits Raw) {
    TSet S;
    S.FBits = Raw & Mask();
    return S;
  }

  constexpr Bits ToBits() const { return FBits; }
  constexpr bool Contains(E Item) const { return (FBits & Bit(Item)) != 0; }
  constexpr TSet& Include(E Item) {
    // Narrow operands are promoted to int by the operator, hence the cast back.
    FBits = static_cast<Bits>(FBits | Bit(Item));
    return *this;
  }
  constexpr TSet& Exclude(E Item) {
    FBits = static_cast<Bits>(FBits & ~Bit(Item));
    return *this;
  }
  constexpr bool Empty() const { return FBits == 0; }

  constexpr TSet operator+(TSet Other) const { return FromBits(FBits | Other.FBits); }
  // Items only in Other have no effect: 0b0111 minus 0b1010 gives 0b0101.
  constexpr TSet operator-(TSet Other) const { return FromBits(FBits & ~Other.FBits); }
  constexpr TSet operator*(TSet Other) const { return FromBits(FBits & Other.FBits); }
  // Works on a copy, so this set stays unchanged.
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
    // A full-width set needs its own branch, because shifting a 32 or 64 bit value by its whole
    // width is undefined.
    if constexpr (Count == 8 * sizeof(Bits))
      return static_cast<Bits>(~Bits(0));
    else
      return static_cast<Bits>((Bits(1) << Count) - 1);
  }
  // Item must have a value in 0 .. Count - 1. Widening 1 to Bits before the shift lets a 64-bit
  // set reach items above 31.
  static constexpr Bits Bit(E Item) { return static_cast<Bits>(Bits(1) << static_cast<int>(Item)); }
  Bits FBits = 0;
};

} // namespace kycore
