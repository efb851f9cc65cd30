// A column's figures and histogram over values with answers worked out by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "column_summary.h"

namespace kydemo {
namespace {

// Values as views into the caller's strings, or made afresh in Owned for
// every call, as unquoted fields are: both must count the same.
TColumnSummary Summarize(const std::vector<std::string>& Values, TColumnType Type, bool Made) {
  return SummarizeColumn(
      uint32_t(Values.size()),
      [&](uint32_t I, std::string& Owned) -> std::string_view {
        if (!Made) return Values[I];
        Owned = Values[I];
        return Owned;
      },
      Type);
}

std::string Bars(const TColumnSummary& S) {
  std::string Out;
  for (const THistogramBar& B : S.Bars)
    Out += (Out.empty() ? "" : " ") + B.Label + ":" + std::to_string(B.Count);
  return Out;
}

std::string Common(const TColumnSummary& S) {
  std::string Out;
  for (const TValueCount& C : S.Common)
    Out += (Out.empty() ? "" : " ") + C.Value + ":" + std::to_string(C.Count);
  return Out;
}

TEST(ColumnSummary, FiguresOfEachType) {
  const struct {
    const char* Name;
    std::vector<std::string> Values;
    TColumnType Type;
    int64_t Empty, Distinct, Unread;
    double Min, Max, Mean, Median, StdDev;
    const char* First;
    const char* Last;
    int64_t Shortest, Longest;
    const char* Common;
  } Table[] = {
      // (4+1+7+2)/4 = 3.5; middle two 2 and 4; squares 0.25+6.25+12.25+2.25 = 21, 21/3 = 7.
      {"integers with blanks",
       {"4", "1", "", "7", "2", " "},
       TColumnType::Integer,
       2,
       4,
       0,
       1,
       7,
       3.5,
       3,
       2.6457513,
       "",
       "",
       0,
       0,
       "1:1 2:1 4:1 7:1"},
      // Odd count: the middle one; squares 16+16+0 over 2 = 16.
      {"odd count",
       {"9", "1", "5"},
       TColumnType::Integer,
       0,
       3,
       0,
       1,
       9,
       5,
       5,
       4,
       "",
       "",
       0,
       0,
       "1:1 5:1 9:1"},
      // 16.5/4 = 4.125; squares 6.890625+2.640625*2+34.515625 = 46.6875, /3 = 15.5625.
      {"decimals",
       {"1.5", "2.5", "2.5", "10"},
       TColumnType::Decimal,
       0,
       3,
       0,
       1.5,
       10,
       4.125,
       2.5,
       3.9449334,
       "",
       "",
       0,
       0,
       "2.5:2 1.5:1 10:1"},
      // Numbers are one value when equal, however written: 4/3; squares
      // 1/9+1/9+4/9 over 2 = 1/3.
      {"numbers equal by value",
       {"1", "1.0", "2"},
       TColumnType::Decimal,
       0,
       2,
       0,
       1,
       2,
       1.3333333333333333,
       1,
       0.5773503,
       "",
       "",
       0,
       0,
       "1:2 2:1"},
      // A text in a column taken for numbers is counted, not averaged.
      {"number column with a text",
       {"1", "x", "3"},
       TColumnType::Integer,
       0,
       3,
       1,
       1,
       3,
       2,
       2,
       1.4142136,
       "",
       "",
       0,
       0,
       "1:1 3:1 x:1"},
      {"one number",
       {"-2.5"},
       TColumnType::Decimal,
       0,
       1,
       0,
       -2.5,
       -2.5,
       -2.5,
       -2.5,
       0,
       "",
       "",
       0,
       0,
       "-2.5:1"},
      {"dates",
       {"2024-03-01", "2023-12-31", "", "2024-01-15"},
       TColumnType::Date,
       1,
       3,
       0,
       0,
       0,
       0,
       0,
       0,
       "2023-12-31",
       "2024-03-01",
       0,
       0,
       "2023-12-31:1 2024-01-15:1 2024-03-01:1"},
      // Mixed numbers and words are texts; "é" is one character of two bytes;
      // ties in text order with letter case folded.
      {"mixed texts",
       {"apple", "Banana", "apple", "42", "", "cherry pie", "\xC3\xA9"},
       TColumnType::Text,
       1,
       5,
       0,
       0,
       0,
       0,
       0,
       0,
       "",
       "",
       1,
       10,
       "apple:2 42:1 Banana:1 cherry pie:1 \xC3\xA9:1"},
      {"only blanks", {"", "  "}, TColumnType::Empty, 2, 0, 0, 0, 0, 0, 0, 0, "", "", 0, 0, ""},
  };
  for (const auto& C : Table) {
    for (bool Made : {false, true}) {
      SCOPED_TRACE(std::string(C.Name) + (Made ? ", values made per call" : ""));
      const TColumnSummary S = Summarize(C.Values, C.Type, Made);
      EXPECT_EQ(S.Type, C.Type);
      EXPECT_EQ(S.Rows, int64_t(C.Values.size()));
      EXPECT_EQ(S.Empty, C.Empty);
      EXPECT_EQ(S.Distinct, C.Distinct);
      EXPECT_EQ(S.Unread, C.Unread);
      EXPECT_DOUBLE_EQ(S.Min, C.Min);
      EXPECT_DOUBLE_EQ(S.Max, C.Max);
      EXPECT_DOUBLE_EQ(S.Mean, C.Mean);
      EXPECT_DOUBLE_EQ(S.Median, C.Median);
      EXPECT_NEAR(S.StdDev, C.StdDev, 1e-6);
      EXPECT_EQ(S.First, C.First);
      EXPECT_EQ(S.Last, C.Last);
      EXPECT_EQ(S.Shortest, C.Shortest);
      EXPECT_EQ(S.Longest, C.Longest);
      EXPECT_EQ(Common(S), C.Common);
    }
  }
}

TEST(ColumnSummary, HistogramBars) {
  const struct {
    const char* Name;
    std::vector<std::string> Values;
    TColumnType Type;
    const char* Bars;
    int64_t Tallest;
  } Table[] = {
      // Whole numbers a few apart: a bar for each, empty ones too.
      {"small integers",
       {"4", "1", "7", "2", "2"},
       TColumnType::Integer,
       "1:1 2:2 3:0 4:1 5:0 6:0 7:1",
       2},
      {"one value", {"3", "3"}, TColumnType::Integer, "3:2", 2},
      // Typed whole from a sample, yet ending a hair below a whole number:
      // a bar a value would end with one that starts past the largest.
      {"an integer column with a value that is not whole",
       {"-18", "-1e-18", "-18"},
       TColumnType::Integer,
       "-18:2 -17.1:0 -16.2:0 -15.3:0 -14.4:0 -13.5:0 -12.6:0 -11.7:0 -10.8:0 -9.9:0 -9:0 "
       "-8.1:0 -7.2:0 -6.3:0 -5.4:0 -4.5:0 -3.6:0 -2.7:0 -1.8:0 -0.9:1",
       2},
      // 0..100 in 20 bars of 5; the largest value goes in the last bar.
      {"wide integers",
       {"0", "4", "5", "99", "100"},
       TColumnType::Integer,
       "0:2 5:1 10:0 15:0 20:0 25:0 30:0 35:0 40:0 45:0 50:0 55:0 60:0 65:0 70:0 75:0 80:0 "
       "85:0 90:0 95:2",
       2},
      // 2023-12-31 to 2024-03-01 is 61 days: 20 bars of 3.05 days.
      {"dates",
       {"2024-03-01", "2023-12-31", "2024-01-15"},
       TColumnType::Date,
       "2023-12-31:1 2024-01-03:0 2024-01-06:0 2024-01-09:0 2024-01-12:1 2024-01-15:0 "
       "2024-01-18:0 2024-01-21:0 2024-01-24:0 2024-01-27:0 2024-01-30:0 2024-02-02:0 "
       "2024-02-05:0 2024-02-08:0 2024-02-11:0 2024-02-14:0 2024-02-17:0 2024-02-20:0 "
       "2024-02-23:0 2024-02-26:1",
       1},
      // The top ten values of a text column, most first.
      {"texts",
       {"b", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "b", "c"},
       TColumnType::Text,
       "b:3 c:2 a:1 d:1 e:1 f:1 g:1 h:1 i:1 j:1",
       3},
  };
  for (const auto& C : Table) {
    SCOPED_TRACE(C.Name);
    const TColumnSummary S = Summarize(C.Values, C.Type, false);
    EXPECT_EQ(Bars(S), C.Bars);
    EXPECT_EQ(S.Tallest, C.Tallest);
  }
}

TEST(ColumnSummary, FiguresAndDates) {
  const struct {
    double Value;
    bool Integer;
    const char* Text;
  } Figures[] = {
      {1234567, true, "1,234,567"},
      {-42, true, "-42"},
      {1.0 / 3, false, "0.333333"},
      {2.5e12, false, "2.5e+12"},
      {0.5, true, "0.5"},
      {-0.25, false, "-0.25"},
      {500000.5, false, "500000.5"},
      {288675.1347, false, "288675.135"},
  };
  for (const auto& F : Figures)
    EXPECT_EQ(FormatFigure(F.Value, F.Integer), F.Text) << F.Value;
  const struct {
    const char* Date;
    int64_t Day;
  } Days[] = {
      {"1970-01-01", 0},
      {"2000-03-01", 11017},
      {"1969-12-31", -1},
      {"2024-02-29", 19782},
  };
  for (const auto& D : Days) {
    EXPECT_EQ(DayNumber(D.Date), D.Day) << D.Date;
    EXPECT_EQ(DateOfDay(D.Day), D.Date) << D.Day;
  }
}

} // namespace
} // namespace kydemo

namespace kydemo {
namespace {

// Values near the largest double, of both signs, span more than a double
// holds; an infinity sorts but has no place in a mean.
TEST(ColumnSummary, HugeAndInfiniteNumbers) {
  const std::vector<std::string> Values = {"1e308", "-1e308", "inf", "0"};
  const TColumnSummary S = SummarizeColumn(
      uint32_t(Values.size()),
      [&](uint32_t I, std::string&) { return std::string_view(Values[I]); }, TColumnType::Decimal);
  EXPECT_EQ(S.Unread, 1);
  EXPECT_EQ(S.Distinct, 4);
  EXPECT_DOUBLE_EQ(S.Min, -1e308);
  EXPECT_DOUBLE_EQ(S.Max, 1e308);
  EXPECT_DOUBLE_EQ(S.Mean, 0);
  EXPECT_DOUBLE_EQ(S.Median, 0);
  // Squares 1e616 * 2 over 2: 1e308.
  EXPECT_DOUBLE_EQ(S.StdDev, 1e308);
  ASSERT_EQ(S.Bars.size(), 20u);
  EXPECT_EQ(S.Bars.front().Count, 1);
  EXPECT_EQ(S.Bars[10].Count, 1) << "0 in the middle bar";
  EXPECT_EQ(S.Bars.back().Count, 1);
  EXPECT_DOUBLE_EQ(S.Bars[10].From, 0);
}

TEST(ColumnSummary, TheMedianOfTwoLargestDoubles) {
  const std::vector<std::string> Values = {"1.7e308", "1.7e308"};
  const TColumnSummary S = SummarizeColumn(
      2, [&](uint32_t I, std::string&) { return std::string_view(Values[I]); },
      TColumnType::Decimal);
  EXPECT_DOUBLE_EQ(S.Median, 1.7e308);
  EXPECT_DOUBLE_EQ(S.Mean, 1.7e308);
}

} // namespace
} // namespace kydemo
