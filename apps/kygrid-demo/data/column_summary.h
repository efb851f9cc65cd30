#pragma once
// The figures of one column over a set of values (the rows a grid shows):
// counts, and by the column's type the range, centre and spread of numbers,
// the first and last date, or the lengths and most common values of texts;
// and the bars of a histogram over them. Every count is exact. An empty
// value is one that is empty or blank, as the column's type sees it.

#include <cstdint>
#include <string>
#include <vector>

#include "column_types.h"
#include "sort_keys.h"

namespace kydemo {

struct TValueCount {
  std::string Value;
  int64_t Count = 0;
};

// One bar: values from From up to To (numbers; dates as days since
// 1970-01-01), the last bar up to and with To; a text bar holds one value.
struct THistogramBar {
  std::string Label;
  double From = 0, To = 0;
  int64_t Count = 0;
};

struct TColumnSummary {
  TColumnType Type = TColumnType::Empty;
  int64_t Rows = 0;
  int64_t Empty = 0;
  int64_t Distinct = 0; // distinct non-empty values: numbers by value, others by text
  // Numbers: over the values that read as numbers; a value that does not
  // (a text in a column taken for numbers, an infinity) is counted in Unread.
  int64_t Unread = 0;
  double Min = 0, Max = 0, Mean = 0, Median = 0;
  double StdDev = 0; // of a sample: over Rows - Empty - Unread - 1
  // Dates: the earliest and latest, as written.
  std::string First, Last;
  // Texts: lengths in characters, the shortest and longest.
  int64_t Shortest = 0, Longest = 0;
  // The most common values, most first, ties in text order; at most
  // CommonShown of them.
  std::vector<TValueCount> Common;
  std::vector<THistogramBar> Bars;
  // How many values the bars hold, the largest bar's count.
  int64_t Tallest = 0;
};

constexpr size_t CommonShown = 10;
constexpr int NumberBars = 20;

// Summarises Count values, Values(I, Owned) giving the I-th, read as Type.
TColumnSummary SummarizeColumn(uint32_t Count, const TValueFn& Values, TColumnType Type);

// A figure as the summary shows it: integers in full, others with up to
// six significant digits ("1,234,567", "0.333333", "2.5e+12").
std::string FormatFigure(double Value, bool Integer);

// Days since 1970-01-01 of a date's "YYYY-MM-DD" start, and back.
int64_t DayNumber(std::string_view Date);
std::string DateOfDay(int64_t Day);

} // namespace kydemo
