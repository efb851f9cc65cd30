// Column types from values, and the sort order they give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "column_types.h"
#include "sort_keys.h"

namespace kydemo {
namespace {

// Spaces around a value are ignored. A leading zero makes 0041 a text, since as a number it would
// lose its zeros, while a lone 0 is an integer. A date has to exist in the calendar: February 29
// passes for 2024, a leap year, and not for 2023.
TEST(ColumnTypes, OneValue) {
  const struct {
    const char* Value;
    TColumnType Type;
  } Table[] = {
      {"", TColumnType::Empty},
      {"  ", TColumnType::Empty},
      {"0", TColumnType::Integer},
      {"-17", TColumnType::Integer},
      {"+3", TColumnType::Integer},
      {" 42 ", TColumnType::Integer},
      {"0041", TColumnType::Text},
      {"12.50", TColumnType::Decimal},
      {"-0.5", TColumnType::Decimal},
      {".5", TColumnType::Decimal},
      {"1e6", TColumnType::Decimal},
      {"1e", TColumnType::Text},
      {"1.2.3", TColumnType::Text},
      {"-", TColumnType::Text},
      {"2024-02-29", TColumnType::Date},
      {"2023-02-29", TColumnType::Text},
      {"2024-13-01", TColumnType::Text},
      {"2024-01-05T10:20:30Z", TColumnType::Date},
      {"2024-01-05 10:20", TColumnType::Date},
      {"2024-01-05x", TColumnType::Text},
      {"AB-01234", TColumnType::Text},
      {"true", TColumnType::Text},
      {"1,5", TColumnType::Text},
  };
  for (const auto& C : Table)
    EXPECT_EQ(ClassifyValue(C.Value), C.Type) << '"' << C.Value << '"';
}

// Empty values have no say in the type. Integers and decimals together give Decimal in either
// order, and other mixtures give Text. One 0041 is therefore enough to turn a column of numbers
// into texts.
TEST(ColumnTypes, ColumnOfValues) {
  const struct {
    std::vector<const char*> Values;
    TColumnType Type;
  } Table[] = {
      {{}, TColumnType::Empty},
      {{"1", "", "3"}, TColumnType::Integer},
      {{"1", "2.5"}, TColumnType::Decimal},
      {{"2.5", "1"}, TColumnType::Decimal},
      {{"1", "x"}, TColumnType::Text},
      {{"2024-01-01", "3"}, TColumnType::Text},
      {{"2024-01-01", "", "2024-01-02"}, TColumnType::Date},
      {{"1", "0041"}, TColumnType::Text},
  };
  for (const auto& C : Table) {
    TTypeGuess G;
    for (const char* V : C.Values)
      G.Add(V);
    EXPECT_EQ(G.Type(), C.Type) << C.Values.size() << " values";
  }
}

// The records in sorted order, as their values.
std::vector<std::string> Sorted(const std::vector<std::string>& Values, TColumnType Type,
                                bool Descending) {
  // Rank is indexed by record and gives that record's place in the sorted order, not the other way
  // round. The returned views point into Values, which outlives the call.
  auto Rank = RankRecords(
      uint32_t(Values.size()),
      [&](uint32_t R, std::string&) { return std::string_view(Values[R]); }, Type, Descending);
  // Sized in advance because the places are filled out of order.
  std::vector<std::string> Out(Values.size());
  for (size_t R = 0; R < Values.size(); ++R)
    Out[Rank[R]] = Values[R];
  return Out;
}

// Descending turns round the values only: empty ones stay last and equal ones stay in record
// order. So 0, -0.0, 2, 0.0, 2.00 becomes 2, 2.00, 0, -0.0, 0.0. A value that is no number in a
// number column, such as x, is placed among the empty ones. The neighbouring doubles need keys of
// full precision, and the long prefix needs texts compared right to their last character.
TEST(SortKeys, ByTypeWithEmptyLast) {
  const struct {
    const char* Name;
    std::vector<std::string> Values;
    TColumnType Type;
    bool Descending;
    std::vector<std::string> Expected;
  } Table[] = {
      {"numbers_by_value",
       {"10", "9", "", "-2", "100"},
       TColumnType::Integer,
       false,
       {"-2", "9", "10", "100", ""}},
      {"numbers_descending_empty_still_last",
       {"10", "", "9", "100"},
       TColumnType::Integer,
       true,
       {"100", "10", "9", ""}},
      {"decimals",
       {"1.5", "1.25", "-0.5", "1e1"},
       TColumnType::Decimal,
       false,
       {"-0.5", "1.25", "1.5", "1e1"}},
      {"signs_and_magnitudes",
       {"1e300", "-1e-300", "0.5", "-7", "1e-300", "-1e300", "3"},
       TColumnType::Decimal,
       false,
       {"-1e300", "-7", "-1e-300", "1e-300", "0.5", "3", "1e300"}},
      {"equal_numbers_in_record_order_descending",
       {"0", "-0.0", "2", "0.0", "2.00"},
       TColumnType::Decimal,
       true,
       {"2", "2.00", "0", "-0.0", "0.0"}},
      {"neighbouring_doubles",
       {"1.0000000000000002", "1", "0.9999999999999999"},
       TColumnType::Decimal,
       false,
       {"0.9999999999999999", "1", "1.0000000000000002"}},
      {"no_number_sorts_with_empty_in_record_order",
       {"5", "x", "", "7", "-"},
       TColumnType::Integer,
       true,
       {"7", "5", "x", "", "-"}},
      {"texts_case_second",
       {"beta", "Alpha", "alpha", "", "Beta"},
       TColumnType::Text,
       false,
       {"Alpha", "alpha", "Beta", "beta", ""}},
      {"texts_are_not_numbers", {"10", "9", "0041"}, TColumnType::Text, false, {"0041", "10", "9"}},
      {"long_common_prefix",
       {"category-long-b", "category-long-a"},
       TColumnType::Text,
       false,
       {"category-long-a", "category-long-b"}},
      {"dates_as_text",
       {"2024-03-01", "2023-12-31", ""},
       TColumnType::Date,
       true,
       {"2024-03-01", "2023-12-31", ""}},
  };
  for (const auto& C : Table)
    EXPECT_EQ(Sorted(C.Values, C.Type, C.Descending), C.Expected) << C.Name;
}

// The two records with a, 1 and 3, take places 0 and 1, and those with b, 0 and 2, take places 2
// and 3. Listed by record that is 2, 0, 3, 1.
TEST(SortKeys, TiesKeepRecordOrderAndMadeValuesCount) {
  // Values the callback has to make (undone quotes) sort like the others.
  std::vector<std::string> Values = {"b", "a", "b", "a"};
  auto Rank = RankRecords(
      4,
      [&](uint32_t R, std::string& Owned) {
        // The text is stored in the string the caller lends, because the returned view must still
        // be valid after the callback ends; a local string would be gone by then.
        Owned = Values[R];
        return std::string_view(Owned);
      },
      TColumnType::Text, false);
  EXPECT_EQ(Rank, (std::vector<uint32_t>{2, 0, 3, 1}));
}

} // namespace
} // namespace kydemo
