#pragma once
// What a column holds, told from its values. The text of a value is never
// changed by this: the type only chooses alignment and sort order.

#include <string_view>
#include <vector>

namespace kydemo {

enum class TColumnType { Empty, Integer, Decimal, Date, Text };

const char* TypeName(TColumnType Type);
bool IsNumeric(TColumnType Type);

// Value without the spaces and tabs around it.
std::string_view TrimBlanks(std::string_view Value);
// The narrowest type of one value; Empty for an empty or all-blank value.
// Integers with a leading zero ("0041") are codes, so text.
TColumnType ClassifyValue(std::string_view Value);

// Merges the types of a column's values: integers and decimals make decimals,
// any other mix is text, empty values change nothing.
class TTypeGuess {
public:
  void Add(std::string_view Value) { Merge(ClassifyValue(Value)); }
  void Merge(TColumnType Type);
  TColumnType Type() const { return FType; }

private:
  TColumnType FType = TColumnType::Empty;
};

// Whether a first record names the columns, told from its values against
// the types of the records after it (Rest: each column's merged type): a
// number or a date where the column holds numbers or dates, an empty value
// or a value that repeats in the record say it is data; a text over a column
// of numbers or dates says it is a heading. Without a clue it is a heading.
bool LooksLikeHeading(const std::vector<std::string_view>& First,
                      const std::vector<TColumnType>& Rest);

} // namespace kydemo
