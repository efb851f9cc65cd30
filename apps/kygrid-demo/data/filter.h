#pragma once
// Which records a filter keeps. Vocabulary: a *filter* is a list of
// *conditions*, every one of which a record must meet; a condition looks at
// one file column, or at all of them (plain text). The text form is what the
// user types, the status line shows and the layout keeps:
//
//   graz                   plain text: some field holds it, letter case ignored
//   category = tango       the field is exactly the value ("category =" : empty)
//   category != tango      it is not
//   amount > 100           the field's number is greater; < smaller (an ISO
//                          date compares with dates: date > 2020-01-31)
//   name ~ ^Ma(x|ry)       the field matches the regular expression (PCRE2)
//   category in (a, b)     the field is exactly one of the values
//   COND and COND ...      every condition holds
//
// Column names are written as the headings show them. A name, a value or a
// plain text with spaces, quotes, operators, commas or the word "and" in it
// goes in double quotes, a quote inside doubled: "unit price" > 5,
// note = "said ""hi""", "rock and roll".

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "csv_scan.h"

namespace kydemo {

class TCsvDocument;
class TFilterRegex;

enum class TFilterKind { Text, Equal, NotEqual, Greater, Less, Match, OneOf };

struct TFilterCondition {
  TFilterKind Kind = TFilterKind::Text;
  int Column = -1;                           // the file column; -1 for plain text
  std::string Value;                         // the text, the value, the pattern
  std::vector<std::string> Values;           // OneOf
  double Number = 0;                         // Greater, Less: the bound, unless a date
  bool Date = false;                         // Greater, Less: Value is an ISO date
  std::shared_ptr<const TFilterRegex> Regex; // Match: compiled once
  bool operator==(const TFilterCondition& O) const;
};

class TFilter {
public:
  // Parses Text against the columns' names (file column order). False with
  // Error saying what is wrong ("no column \"amt\""); Out is then unchanged.
  // An empty or blank text gives the empty filter, which keeps every record.
  static bool Parse(std::string_view Text, const std::vector<std::string>& Names, TFilter& Out,
                    std::string& Error);
  // The field of Column is exactly Value, or exactly one of Values: the forms
  // code builds (a cell's value, the rows of a frequency table).
  static TFilter Equal(int Column, std::string Value);
  static TFilter OneOf(int Column, std::vector<std::string> Values);

  bool Empty() const { return FConditions.empty(); }
  const std::vector<TFilterCondition>& Conditions() const { return FConditions; }
  // Adds a condition every kept record must meet as well; one the filter
  // holds already is not added twice.
  void And(const TFilter& Other);
  // The text form with the names given, which parses back to this filter.
  std::string Text(const std::vector<std::string>& Names) const;
  bool operator==(const TFilter& O) const { return FConditions == O.FConditions; }

private:
  std::vector<TFilterCondition> FConditions;
};

// A column's name as a filter's text writes it: in quotes where it must be.
std::string FilterName(const std::string& Name);

// The places of records' fields, as a filter reads them: by record (in file
// order) and file column; a field a short record lacks is TFieldRef().
class TRecordFields {
public:
  virtual ~TRecordFields() = default;
  virtual int64_t Records() const = 0;
  virtual int Columns() const = 0;
  virtual TFieldRef Field(int64_t Record, int FileCol) const = 0;
  // Where a record's bytes begin, in file order; a store that knows it
  // spares a read of the record.
  virtual uint64_t Start(int64_t Record) const { return Field(Record, 0).Offset(); }
  // The text an edit gave a field, or null for the file's own; and the
  // records holding such fields, in file order.
  virtual const std::string* Edited(int64_t /*Record*/, int /*FileCol*/) const { return nullptr; }
  virtual std::vector<int64_t> EditedRecords() const { return {}; }
};

// How long the regular expressions of one filter may take over all records.
constexpr double MatchSeconds = 5;

// Keep[R] is 1 for each record the filter keeps. Field texts come from the
// document (a field whose bytes are gone from the file reads as empty). A
// pattern that takes longer than Seconds over the records stops the match:
// false, with Error saying so.
bool MatchRecords(const TFilter& Filter, const TCsvDocument& Doc, const TRecordFields& Fields,
                  std::vector<uint8_t>& Keep, std::string& Error, double Seconds = MatchSeconds);

} // namespace kydemo
