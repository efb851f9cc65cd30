/*
 * Turns a column's values into ranks, one per record, so that ordering two records later takes
 * only an integer comparison. RankRecords picks numeric or text keys by column type, reads each
 * value once through the callback, and hands the keys to Order, which sorts record numbers and
 * inverts the result. CompareText and SortNumber define what equal, smaller and unsortable mean
 * for those keys.
 */
#include "sort_keys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace kydemo {

namespace {

char Fold(char C) {
  return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C;
}

// The first eight folded bytes, so most comparisons are one integer compare.
uint64_t Prefix(std::string_view S) {
  // The first byte lands in the highest position, so integer order matches byte order; "ab" gives
  // 0x6162 followed by six zero bytes. Equal prefixes decide nothing and need CompareText.
  uint64_t P = 0;
  for (size_t I = 0; I < 8; ++I)
    P = (P << 8) | (I < S.size() ? static_cast<unsigned char>(Fold(S[I])) : 0);
  return P;
}

std::string_view Trim(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t'))
    S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t'))
    S.remove_suffix(1);
  return S;
}

// Places of the records in order; Less compares two records that both have a value.
template <class TLess>
std::vector<uint32_t> Order(uint32_t Count, const std::vector<bool>& Empty, bool Descending,
                            TLess Less) {
  std::vector<uint32_t> Records(Count);
  std::iota(Records.begin(), Records.end(), 0u);
  std::sort(Records.begin(), Records.end(), [&](uint32_t A, uint32_t B) {
    // Decided before Descending is looked at, so records without a value come last in both
    // directions.
    if (Empty[A] != Empty[B]) return Empty[B];
    if (!Empty[A]) {
      if (Descending ? Less(B, A) : Less(A, B)) return true;
      if (Descending ? Less(A, B) : Less(B, A)) return false;
    }
    // Ties fall back to file order, also when descending; std::sort alone is not stable.
    return A < B;
  });
  // Inverts the order: sorted records 2, 0, 1 give ranks 1, 2, 0.
  std::vector<uint32_t> Rank(Count);
  for (uint32_t I = 0; I < Count; ++I)
    Rank[Records[I]] = I;
  return Rank;
}

std::vector<uint32_t> RankNumbers(uint32_t Count, const TValueFn& Values, bool Descending) {
  std::vector<double> Keys(Count);
  std::vector<bool> Empty(Count);
  std::string Owned;
  // Text that is no number counts as empty here; its key is then never compared.
  for (uint32_t R = 0; R < Count; ++R)
    Empty[R] = !SortNumber(Values(R, Owned), Keys[R]);
  return Order(Count, Empty, Descending, [&](uint32_t A, uint32_t B) { return Keys[A] < Keys[B]; });
}

std::vector<uint32_t> RankTexts(uint32_t Count, const TValueFn& Values, bool Descending) {
  // Views into the file, or into Arena for values that had to be made.
  std::vector<std::string_view> Keys(Count);
  std::vector<uint64_t> Prefixes(Count);
  std::vector<bool> Empty(Count);
  std::string Arena;
  std::vector<std::pair<uint32_t, std::pair<size_t, size_t>>> InArena;
  std::string Owned;
  for (uint32_t R = 0; R < Count; ++R) {
    std::string_view V = Values(R, Owned);
    Empty[R] = Trim(V).empty();
    // The next call may overwrite Owned, so such a value is copied. Only its offset is kept, as a
    // growing Arena can move its bytes.
    if (!V.empty() && V.data() == Owned.data()) {
      InArena.push_back({R, {Arena.size(), V.size()}});
      Arena.append(V);
    } else {
      Keys[R] = V;
      Prefixes[R] = Prefix(V);
    }
  }
  for (const auto& [R, Place] : InArena) {
    Keys[R] = std::string_view(Arena).substr(Place.first, Place.second);
    Prefixes[R] = Prefix(Keys[R]);
  }
  return Order(Count, Empty, Descending, [&](uint32_t A, uint32_t B) {
    if (Prefixes[A] != Prefixes[B]) return Prefixes[A] < Prefixes[B];
    return CompareText(Keys[A], Keys[B]) < 0;
  });
}

} // namespace

int CompareText(std::string_view A, std::string_view B) {
  size_t N = std::min(A.size(), B.size());
  for (size_t I = 0; I < N; ++I) {
    unsigned char X = Fold(A[I]), Y = Fold(B[I]);
    if (X != Y) return X < Y ? -1 : 1;
  }
  if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
  // Equal but for case: exact bytes decide, "Ab" before "ab", so 0 means identical text.
  int Bytes = A.compare(B);
  return Bytes < 0 ? -1 : Bytes > 0 ? 1 : 0;
}

bool SortNumber(std::string_view Value, double& Number) {
  std::string_view S = Trim(Value);
  if (S.empty()) return false;
  // std::from_chars accepts no leading plus.
  if (S.front() == '+') S.remove_prefix(1);
  auto [End, Ec] = std::from_chars(S.data(), S.data() + S.size(), Number);
  // The whole text must be consumed: "12 kg" fails. NaN is refused because it would break the
  // strict ordering std::sort requires.
  return Ec == std::errc() && End == S.data() + S.size() && !std::isnan(Number);
}

std::vector<uint32_t> RankRecords(uint32_t Count, const TValueFn& Values, TColumnType Type,
                                  bool Descending) {
  return IsNumeric(Type) ? RankNumbers(Count, Values, Descending)
                         : RankTexts(Count, Values, Descending);
}

} // namespace kydemo
