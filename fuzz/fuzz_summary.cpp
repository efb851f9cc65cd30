// A column's summary over arbitrary values: the first byte chooses the type
// the column is read as (so values may not fit it), the rest are values, one
// a line. The counts must agree with a plain count of the values, the bars
// must hold every value they stand for, and the figures must lie in range.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "column_summary.h"

using namespace kydemo;

namespace {

void Fail(const char* What) {
  std::fprintf(stderr, "fuzz_summary: %s\n", What);
  std::abort();
}

bool Blank(std::string_view V) {
  return V.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Bytes, size_t Size) {
  if (Size == 0) return 0;
  const TColumnType Types[] = {TColumnType::Empty, TColumnType::Integer, TColumnType::Decimal,
                               TColumnType::Date, TColumnType::Text};
  const TColumnType Type = Types[Bytes[0] % 5];
  // Values handed over as views or made afresh, as quoted fields are.
  const bool Made = Bytes[0] & 0x80;
  std::vector<std::string> Values;
  std::string Text(reinterpret_cast<const char*>(Bytes) + 1, Size - 1);
  for (size_t From = 0; From <= Text.size();) {
    size_t End = Text.find('\n', From);
    if (End == std::string::npos) End = Text.size();
    Values.push_back(Text.substr(From, End - From));
    From = End + 1;
  }
  const TColumnSummary S = SummarizeColumn(
      uint32_t(Values.size()),
      [&](uint32_t I, std::string& Owned) -> std::string_view {
        if (!Made) return Values[I];
        Owned = Values[I];
        return Owned;
      },
      Type);

  int64_t Empty = 0, Numbers = 0, Dates = 0;
  std::set<std::string> Texts;
  std::set<double> Distinct;
  for (const std::string& V : Values) {
    double N;
    if (Blank(V)) {
      ++Empty;
    } else if (IsNumeric(Type) && SortNumber(V, N) && std::isfinite(N)) {
      ++Numbers;
      Distinct.insert(N + 0.0);
    } else {
      Dates += Type == TColumnType::Date && ClassifyValue(V) == TColumnType::Date;
      Texts.insert(V);
    }
  }
  if (S.Rows != int64_t(Values.size()) || S.Empty != Empty) Fail("rows or empty cells miscounted");
  if (S.Distinct != int64_t(Distinct.size() + Texts.size())) Fail("distinct values miscounted");
  int64_t InBars = 0, Tallest = 0;
  for (const THistogramBar& B : S.Bars) {
    InBars += B.Count;
    Tallest = std::max(Tallest, B.Count);
    if (B.Count < 0 || B.From > B.To) Fail("a bar out of shape");
  }
  if (S.Tallest != Tallest) Fail("the tallest bar is not the tallest");
  for (size_t I = 1; I < S.Common.size(); ++I)
    if (S.Common[I].Count > S.Common[I - 1].Count) Fail("common values out of order");
  if (IsNumeric(Type)) {
    if (S.Unread != int64_t(Values.size()) - Empty - Numbers) Fail("numbers miscounted");
    if (InBars != Numbers) Fail("bars do not hold every number");
    if (Numbers > 0 && !(S.Min <= S.Median && S.Median <= S.Max)) Fail("median out of range");
    const double Slack = 1e-9 * std::max(std::fabs(S.Min), std::fabs(S.Max));
    if (Numbers > 0 && std::isfinite(S.Mean) &&
        !(S.Min - Slack <= S.Mean && S.Mean <= S.Max + Slack))
      Fail("mean out of range");
    if (Numbers > 0 && (S.Min != *Distinct.begin() || S.Max != *Distinct.rbegin()))
      Fail("wrong min or max");
  } else if (Type == TColumnType::Date) {
    if (InBars != Dates) Fail("bars do not hold every date");
    if (Dates > 0 && S.First > S.Last) Fail("first date after the last");
  } else if (Type == TColumnType::Text) {
    if (S.Bars.size() != std::min(CommonShown, Texts.size())) Fail("wrong number of text bars");
    if (Texts.size() > 0 && S.Shortest > S.Longest) Fail("shortest longer than longest");
  }
  return 0;
}
