#include "sort_keys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace kydemo {

namespace {

char Fold(char C) {
  return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C;
}

// Eight folded bytes from From on, big end first, so that integers compare
// as the texts do.
uint64_t Folded(std::string_view S, size_t From) {
  uint64_t P = 0;
  for (size_t I = From; I < From + 8; ++I)
    P = (P << 8) | (I < S.size() ? static_cast<unsigned char>(Fold(S[I])) : 0);
  return P;
}

// Ranks from keys sorted in place: each key carries its record, so the sort
// walks one contiguous array instead of chasing records.
// With Places, also the place of each record's value, equal values sharing one.
template <class TKey, class TLess>
std::vector<uint32_t> RankKeys(std::vector<TKey>& Keys, bool Descending, TLess Less,
                               std::vector<uint32_t>* Places = nullptr) {
  std::sort(Keys.begin(), Keys.end(), [&](const TKey& A, const TKey& B) {
    if (A.Empty != B.Empty) return B.Empty;
    if (!A.Empty) {
      if (Descending ? Less(B, A) : Less(A, B)) return true;
      if (Descending ? Less(A, B) : Less(B, A)) return false;
    }
    return A.Record < B.Record;
  });
  std::vector<uint32_t> Rank(Keys.size());
  for (uint32_t I = 0; I < Keys.size(); ++I)
    Rank[Keys[I].Record] = I;
  if (Places) {
    Places->assign(Keys.size(), 0);
    uint32_t P = 0;
    for (uint32_t I = 1; I < Keys.size(); ++I) {
      const TKey &A = Keys[I - 1], &B = Keys[I];
      const bool Same = A.Empty || B.Empty ? A.Empty == B.Empty : !Less(A, B) && !Less(B, A);
      P += !Same;
      (*Places)[B.Record] = P;
    }
  }
  return Rank;
}

// A number as an unsigned key in the same order; -0 and 0 are one key.
uint64_t OrderOf(double Value) {
  uint64_t Bits;
  Value += 0.0;
  std::memcpy(&Bits, &Value, sizeof Bits);
  return Bits >> 63 ? ~Bits : Bits | (uint64_t(1) << 63);
}

// Records ordered by key, equal keys in record order: a stable radix sort
// by 16-bit digits, skipping digits every key shares.
std::vector<uint32_t> RankByKey(const std::vector<uint64_t>& Key) {
  const uint32_t Count = uint32_t(Key.size());
  std::vector<uint32_t> Order(Count), Next(Count);
  for (uint32_t R = 0; R < Count; ++R)
    Order[R] = R;
  std::vector<uint32_t> Starts(65536);
  for (int Shift = 0; Shift < 64; Shift += 16) {
    std::fill(Starts.begin(), Starts.end(), 0);
    for (uint64_t K : Key)
      ++Starts[(K >> Shift) & 0xFFFF];
    if (Count == 0 || Starts[(Key[0] >> Shift) & 0xFFFF] == Count) continue;
    uint32_t Sum = 0;
    for (uint32_t& S : Starts)
      Sum += std::exchange(S, Sum);
    for (uint32_t R : Order)
      Next[Starts[(Key[R] >> Shift) & 0xFFFF]++] = R;
    Order.swap(Next);
  }
  // Next becomes the ranks.
  for (uint32_t I = 0; I < Count; ++I)
    Next[Order[I]] = I;
  return Next;
}

// Empty values take the largest key, so they come last either way.
std::vector<uint64_t> NumberKeys(uint32_t Count, const TValueFn& Values, bool Descending) {
  std::vector<uint64_t> Key(Count);
  std::string Owned;
  for (uint32_t R = 0; R < Count; ++R) {
    double Value;
    if (!SortNumber(Values(R, Owned), Value))
      Key[R] = ~uint64_t(0);
    else
      Key[R] = Descending ? ~OrderOf(Value) : OrderOf(Value);
  }
  return Key;
}

std::vector<uint32_t> RankNumbers(uint32_t Count, const TValueFn& Values, bool Descending) {
  return RankByKey(NumberKeys(Count, Values, Descending));
}

// The first 24 folded bytes: most comparisons end there. Only texts longer
// than that, or with capitals to order after their folded twins, read on.
struct TTextKey {
  uint64_t Folded0;
  uint64_t Folded1;
  uint64_t Folded2;
  uint32_t Record;
  bool ReadOn;
  bool Empty;
};

bool HasCapital(std::string_view S) {
  for (char C : S)
    if (C >= 'A' && C <= 'Z') return true;
  return false;
}

std::vector<uint32_t> RankTexts(uint32_t Count, const TValueFn& Values, bool Descending,
                                std::vector<uint32_t>* Places = nullptr) {
  // The column's texts, copied: read only for long texts whose prefixes tie,
  // and the caller may let go of what it handed over as soon as it did.
  std::vector<TTextKey> Keys(Count);
  std::vector<size_t> Ends(Count);
  std::string Arena;
  std::string Owned;
  for (uint32_t R = 0; R < Count; ++R) {
    std::string_view V = Values(R, Owned);
    Keys[R] = {Folded(V, 0),         Folded(V, 8), Folded(V, 16), R, V.size() > 24 || HasCapital(V),
               TrimBlanks(V).empty()};
    Arena.append(V);
    Ends[R] = Arena.size();
  }
  auto Text = [&](uint32_t R) {
    size_t From = R == 0 ? 0 : Ends[R - 1];
    return std::string_view(Arena).substr(From, Ends[R] - From);
  };
  return RankKeys(
      Keys, Descending,
      [&](const TTextKey& A, const TTextKey& B) {
        if (A.Folded0 != B.Folded0) return A.Folded0 < B.Folded0;
        if (A.Folded1 != B.Folded1) return A.Folded1 < B.Folded1;
        if (A.Folded2 != B.Folded2) return A.Folded2 < B.Folded2;
        if (A.ReadOn || B.ReadOn) return CompareText(Text(A.Record), Text(B.Record)) < 0;
        return false;
      },
      Places);
}

// Ranks from 64-bit keys with equal keys sharing a place.
std::vector<uint32_t> DensePlaces(const std::vector<uint64_t>& Key) {
  const std::vector<uint32_t> Rank = RankByKey(Key);
  std::vector<uint32_t> Order(Key.size()), Place(Key.size());
  for (uint32_t R = 0; R < Rank.size(); ++R)
    Order[Rank[R]] = R;
  uint32_t P = 0;
  for (size_t I = 0; I < Order.size(); ++I) {
    if (I > 0 && Key[Order[I]] != Key[Order[I - 1]]) ++P;
    Place[Order[I]] = P;
  }
  return Place;
}

} // namespace

int CompareText(std::string_view A, std::string_view B) {
  size_t N = std::min(A.size(), B.size());
  for (size_t I = 0; I < N; ++I) {
    unsigned char X = Fold(A[I]), Y = Fold(B[I]);
    if (X != Y) return X < Y ? -1 : 1;
  }
  if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
  int Bytes = A.compare(B);
  return Bytes < 0 ? -1 : Bytes > 0 ? 1 : 0;
}

bool SortNumber(std::string_view Value, double& Number) {
  std::string_view S = TrimBlanks(Value);
  if (S.empty()) return false;
  if (S.front() == '+') S.remove_prefix(1);
  // Short integers, the common case, exactly and without the float parser.
  if (S.size() <= 15) {
    int64_t Whole = 0;
    auto [End, Ec] = std::from_chars(S.data(), S.data() + S.size(), Whole);
    if (Ec == std::errc() && End == S.data() + S.size()) {
      Number = double(Whole);
      return true;
    }
  }
  auto [End, Ec] = std::from_chars(S.data(), S.data() + S.size(), Number);
  return Ec == std::errc() && End == S.data() + S.size() && !std::isnan(Number);
}

std::vector<uint32_t> RankRecords(uint32_t Count, const TValueFn& Values, TColumnType Type,
                                  bool Descending) {
  return IsNumeric(Type) ? RankNumbers(Count, Values, Descending)
                         : RankTexts(Count, Values, Descending);
}

} // namespace kydemo

namespace kydemo {

std::vector<uint32_t> PlaceRecords(uint32_t Count, const TValueFn& Values, TColumnType Type,
                                   bool Descending) {
  // Equal exactly when the sort cannot tell them apart: the same key, or
  // both empty.
  if (IsNumeric(Type)) return DensePlaces(NumberKeys(Count, Values, Descending));
  std::vector<uint32_t> Places;
  RankTexts(Count, Values, Descending, &Places);
  return Places;
}

std::vector<uint32_t> RankByPlaces(const std::vector<std::vector<uint32_t>>& Places) {
  if (Places.empty()) return {};
  const size_t Count = Places[0].size();
  std::vector<uint32_t> Combined = Places[0];
  std::vector<uint64_t> Key(Count);
  for (size_t K = 1; K < Places.size(); ++K) {
    for (size_t R = 0; R < Count; ++R)
      Key[R] = (uint64_t(Combined[R]) << 32) | Places[K][R];
    Combined = DensePlaces(Key);
  }
  // The radix sort is stable: ties stay in record order.
  for (size_t R = 0; R < Count; ++R)
    Key[R] = Combined[R];
  return RankByKey(Key);
}

} // namespace kydemo
