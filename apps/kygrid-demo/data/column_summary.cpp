#include "column_summary.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string_view>

#include "csv_text.h"

namespace kydemo {

namespace {

uint64_t HashOf(std::string_view S) {
  constexpr uint64_t K = 0x9E3779B97F4A7C15ull;
  uint64_t H = S.size() * K;
  size_t I = 0;
  for (; I + 8 <= S.size(); I += 8) {
    uint64_t Chunk;
    std::memcpy(&Chunk, S.data() + I, 8);
    H = std::rotl((H ^ Chunk) * K, 29);
  }
  uint64_t Tail = 0;
  std::memcpy(&Tail, S.data() + I, S.size() - I);
  H = (H ^ Tail) * K;
  H ^= H >> 32;
  H *= 0xD6E8FEB86659FD93ull;
  return H ^ (H >> 32);
}

// Counts of distinct texts: an open-addressed table of entry numbers, so a
// million distinct values cost no million allocations.
class TValueCounter {
public:
  struct TEntry {
    std::string_view Value;
    uint64_t Hash;
    int64_t Count;
  };
  explicit TValueCounter(size_t Expected) {
    Resize(std::bit_ceil(std::max<size_t>(16, Expected * 2)));
    FEntries.reserve(std::min<size_t>(Expected, 1 << 16));
  }
  void Add(std::string_view Value) {
    const uint64_t Hash = HashOf(Value);
    for (size_t Slot = Hash & FMask;; Slot = (Slot + 1) & FMask) {
      const uint32_t E = FSlots[Slot];
      if (E == 0) {
        FEntries.push_back({Value, Hash, 1});
        FSlots[Slot] = uint32_t(FEntries.size());
        if (FEntries.size() * 2 > FSlots.size()) Resize(FSlots.size() * 2);
        return;
      }
      TEntry& Entry = FEntries[E - 1];
      if (Entry.Hash == Hash && Entry.Value == Value) {
        ++Entry.Count;
        return;
      }
    }
  }
  std::vector<TEntry>& Entries() { return FEntries; }

private:
  void Resize(size_t Slots) {
    FSlots.assign(Slots, 0);
    FMask = Slots - 1;
    for (uint32_t E = 0; E < FEntries.size(); ++E) {
      size_t Slot = FEntries[E].Hash & FMask;
      while (FSlots[Slot] != 0)
        Slot = (Slot + 1) & FMask;
      FSlots[Slot] = E + 1;
    }
  }
  std::vector<uint32_t> FSlots; // entry number + 1, 0 for a free slot
  std::vector<TEntry> FEntries;
  size_t FMask = 0;
};

int64_t Characters(std::string_view S) {
  int64_t N = 0;
  for (char C : S)
    N += (static_cast<unsigned char>(C) & 0xC0) != 0x80;
  return N;
}

// Bars of equal width over [Min, Max]; one a whole value when the values
// are whole and fewer than Most apart, so no bar stands for nothing.
std::vector<THistogramBar> EqualBars(const std::vector<double>& Values, double Min, double Max,
                                     bool Whole, int Most) {
  std::vector<THistogramBar> Bars;
  if (Values.empty()) return Bars;
  // In long double: the span of two large doubles of either sign may pass
  // the largest double.
  int N = Most;
  long double Width = ((long double)Max - Min) / Most;
  // A column typed whole may still hold a value that is not (its type came
  // from a sample): a bar a value needs whole ends, else the last bar would
  // start past Max.
  if (Whole && std::floor(Min) == Min && std::floor(Max) == Max &&
      (long double)Max - Min + 1 <= Most) {
    N = int(Max - Min) + 1;
    Width = 1;
  } else if (Max == Min) {
    N = 1;
    Width = 1;
  }
  Bars.resize(size_t(N));
  for (int I = 0; I < N; ++I) {
    Bars[size_t(I)].From = double(Min + Width * I);
    Bars[size_t(I)].To = I + 1 == N ? Max : double(Min + Width * (I + 1));
  }
  for (double V : Values) {
    const long double Place = ((long double)V - Min) / Width;
    const int I = Place >= N ? N - 1 : int(Place);
    ++Bars[size_t(std::max(I, 0))].Count;
  }
  return Bars;
}

int64_t TallestOf(const std::vector<THistogramBar>& Bars) {
  int64_t Most = 0;
  for (const THistogramBar& B : Bars)
    Most = std::max(Most, B.Count);
  return Most;
}

// Numbers sorted: the median is read off, equal numbers stand together.
void SummarizeNumbers(const std::vector<double>& Numbers, bool Whole, TColumnSummary& S) {
  if (Numbers.empty()) return;
  const size_t N = Numbers.size();
  S.Min = Numbers.front();
  S.Max = Numbers.back();
  long double Sum = 0;
  for (double V : Numbers)
    Sum += V;
  S.Mean = double(Sum / N);
  // Deviations from the mean, in a second pass: squares of large values
  // summed directly lose the spread.
  long double Squares = 0;
  for (double V : Numbers) {
    const long double D = (long double)V - S.Mean;
    Squares += D * D;
  }
  S.StdDev = N > 1 ? double(std::sqrt(Squares / (N - 1))) : 0;
  S.Median =
      N % 2 ? Numbers[N / 2] : double(((long double)Numbers[N / 2 - 1] + Numbers[N / 2]) / 2);
  S.Bars = EqualBars(Numbers, S.Min, S.Max, Whole, NumberBars);
  for (THistogramBar& B : S.Bars)
    B.Label = FormatFigure(B.From, Whole);
}

// A value that may be among the most common: a number (of a run of equal
// ones) or a text.
struct TCandidate {
  int64_t Count;
  bool Text;
  double Number;
  std::string_view Value;
};

// The most common: counts down, numbers before texts, numbers by value,
// texts in text order.
void ChooseCommon(std::vector<TCandidate>& All, bool Whole, TColumnSummary& S) {
  const size_t Top = std::min(CommonShown, All.size());
  std::partial_sort(All.begin(), All.begin() + Top, All.end(),
                    [](const TCandidate& A, const TCandidate& B) {
                      if (A.Count != B.Count) return A.Count > B.Count;
                      if (A.Text != B.Text) return B.Text;
                      if (!A.Text) return A.Number < B.Number;
                      return CompareText(A.Value, B.Value) < 0;
                    });
  for (size_t I = 0; I < Top; ++I)
    S.Common.push_back(
        {All[I].Text ? std::string(All[I].Value) : FormatFigure(All[I].Number, Whole),
         All[I].Count});
}

void SummarizeDates(const std::vector<std::string_view>& Dates, TColumnSummary& S) {
  if (Dates.empty()) return;
  std::string_view First = Dates[0], Last = Dates[0];
  std::vector<double> Days;
  Days.reserve(Dates.size());
  for (std::string_view D : Dates) {
    if (D < First) First = D;
    if (D > Last) Last = D;
    Days.push_back(double(DayNumber(D)));
  }
  S.First = std::string(First);
  S.Last = std::string(Last);
  const double From = double(DayNumber(First)), To = double(DayNumber(Last));
  S.Bars = EqualBars(Days, From, To, true, NumberBars);
  for (THistogramBar& B : S.Bars)
    B.Label = DateOfDay(int64_t(std::floor(B.From)));
}

} // namespace

TColumnSummary SummarizeColumn(uint32_t Count, const TValueFn& Values, TColumnType Type) {
  TColumnSummary S;
  S.Type = Type;
  S.Rows = Count;
  TValueCounter Seen(Count);
  // Values made for the call (unquoted fields) are kept for the counts.
  std::deque<std::string> Kept;
  std::vector<double> Numbers;
  std::vector<std::string_view> Dates;
  if (IsNumeric(Type)) Numbers.reserve(Count);
  std::string Owned;
  bool AnyText = false;
  for (uint32_t I = 0; I < Count; ++I) {
    std::string_view V = Values(I, Owned);
    if (TrimBlanks(V).empty()) {
      ++S.Empty;
      continue;
    }
    if (!Owned.empty() && V.data() >= Owned.data() && V.data() <= Owned.data() + Owned.size())
      V = Kept.emplace_back(V);
    const std::string_view T = TrimBlanks(V);
    if (IsNumeric(Type)) {
      // Numbers are told apart by value, after the loop, by sorting them.
      // An infinity sorts, but has no place in a mean or a range.
      double Number;
      if (SortNumber(V, Number) && std::isfinite(Number)) {
        Numbers.push_back(Number);
      } else {
        ++S.Unread;
        Seen.Add(V);
      }
      continue;
    }
    Seen.Add(V);
    if (Type == TColumnType::Date) {
      if (ClassifyValue(T) == TColumnType::Date)
        Dates.push_back(T);
      else
        ++S.Unread;
    } else {
      const int64_t Length = Characters(V);
      S.Shortest = AnyText ? std::min(S.Shortest, Length) : Length;
      S.Longest = std::max(S.Longest, Length);
      AnyText = true;
    }
  }
  std::vector<TCandidate> Candidates;
  for (const TValueCounter::TEntry& E : Seen.Entries())
    Candidates.push_back({E.Count, true, 0, E.Value});
  std::sort(Numbers.begin(), Numbers.end());
  for (size_t I = 0; I < Numbers.size();) {
    size_t End = I + 1;
    while (End < Numbers.size() && Numbers[End] == Numbers[I])
      ++End;
    Candidates.push_back({int64_t(End - I), false, Numbers[I], {}});
    I = End;
  }
  S.Distinct = int64_t(Candidates.size());
  ChooseCommon(Candidates, Type == TColumnType::Integer, S);
  if (IsNumeric(Type)) {
    SummarizeNumbers(Numbers, Type == TColumnType::Integer, S);
  } else if (Type == TColumnType::Date) {
    SummarizeDates(Dates, S);
  } else {
    for (const TValueCount& C : S.Common)
      S.Bars.push_back({C.Value, 0, 0, C.Count});
  }
  S.Tallest = TallestOf(S.Bars);
  return S;
}

std::string FormatFigure(double Value, bool Integer) {
  if (!std::isfinite(Value)) return Value > 0 ? "inf" : Value < 0 ? "-inf" : "nan";
  if (Integer && std::fabs(Value) < 1e15 && Value == std::floor(Value))
    return (Value < 0 ? "-" : "") + Grouped(int64_t(std::fabs(Value)));
  // Six significant digits, more for a large value so its fraction shows
  // (500000.5, not 500000), up to where an exponent reads better.
  const int Whole = std::fabs(Value) < 1 ? 0 : int(std::floor(std::log10(std::fabs(Value)))) + 1;
  const int Digits = Whole > 12 ? 6 : std::max(6, Whole + 3);
  char Text[48];
  std::snprintf(Text, sizeof Text, "%.*g", Digits, Value);
  return Text;
}

// Civil dates to days and back, on the proleptic Gregorian calendar.
int64_t DayNumber(std::string_view Date) {
  if (Date.size() < 10) return 0;
  auto Num = [&](size_t From, size_t N) {
    int64_t V = 0;
    for (size_t I = From; I < From + N; ++I)
      V = V * 10 + (Date[I] - '0');
    return V;
  };
  int64_t Y = Num(0, 4), M = Num(5, 2), D = Num(8, 2);
  Y -= M <= 2;
  const int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
  const int64_t YearOfEra = Y - Era * 400;
  const int64_t DayOfYear = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const int64_t DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
  return Era * 146097 + DayOfEra - 719468;
}

std::string DateOfDay(int64_t Day) {
  Day += 719468;
  const int64_t Era = (Day >= 0 ? Day : Day - 146096) / 146097;
  const int64_t DayOfEra = Day - Era * 146097;
  const int64_t YearOfEra =
      (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
  const int64_t DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
  const int64_t MP = (5 * DayOfYear + 2) / 153;
  const int64_t D = DayOfYear - (153 * MP + 2) / 5 + 1;
  const int64_t M = MP < 10 ? MP + 3 : MP - 9;
  const int64_t Y = YearOfEra + Era * 400 + (M <= 2);
  char Text[80];
  std::snprintf(Text, sizeof Text, "%04lld-%02lld-%02lld", static_cast<long long>(Y),
                static_cast<long long>(M), static_cast<long long>(D));
  return Text;
}

} // namespace kydemo
