/*
 * Tells the type of a value from the form of its text and folds the types of many values into one
 * for the column. ClassifyValue trims the value, lets its first character rule out plain text, and
 * tries a date before a number. TTypeGuess::Merge does the folding, and LooksLikeHeading uses the
 * same merge to see whether a first record fits the columns below it.
 */
#include "column_types.h"

#include <algorithm>
#include <cctype>

namespace kydemo {

namespace {

bool Digit(char C) {
  return C >= '0' && C <= '9';
}

// Reads N digits at Pos into Value.
bool Digits(std::string_view S, size_t& Pos, int N, int& Value) {
  // On failure Pos may already have moved and Value may be partial, so callers give up rather than
  // try another form from there.
  if (Pos + N > S.size()) return false;
  Value = 0;
  for (int I = 0; I < N; ++I, ++Pos) {
    if (!Digit(S[Pos])) return false;
    Value = Value * 10 + (S[Pos] - '0');
  }
  return true;
}

// Takes hours and minutes, then optional seconds with a fraction, then an optional zone, and must
// use up the text: "10:30+0200" passes, "10:30:" does not.
bool IsTime(std::string_view S, size_t Pos) {
  int H = 0, M = 0, Sec = 0;
  if (!Digits(S, Pos, 2, H) || H > 23 || Pos >= S.size() || S[Pos++] != ':' ||
      !Digits(S, Pos, 2, M) || M > 59)
    return false;
  if (Pos < S.size() && S[Pos] == ':') {
    ++Pos;
    // 60 is let through for a leap second.
    if (!Digits(S, Pos, 2, Sec) || Sec > 60) return false;
    if (Pos < S.size() && S[Pos] == '.') {
      ++Pos;
      size_t From = Pos;
      while (Pos < S.size() && Digit(S[Pos]))
        ++Pos;
      if (Pos == From) return false;
    }
  }
  if (Pos == S.size()) return true;
  if (S[Pos] == 'Z') return Pos + 1 == S.size();
  if (S[Pos] != '+' && S[Pos] != '-') return false;
  ++Pos;
  int ZH = 0, ZM = 0;
  if (!Digits(S, Pos, 2, ZH) || ZH > 14) return false;
  if (Pos < S.size() && S[Pos] == ':') ++Pos;
  return Digits(S, Pos, 2, ZM) && ZM <= 59 && Pos == S.size();
}

bool IsDate(std::string_view S) {
  size_t Pos = 0;
  int Y = 0, M = 0, D = 0;
  // Each length test must stand before the S[Pos++] it guards, as the chain stops at the first
  // failure.
  if (!Digits(S, Pos, 4, Y) || Pos >= S.size() || S[Pos++] != '-' || !Digits(S, Pos, 2, M) ||
      Pos >= S.size() || S[Pos++] != '-' || !Digits(S, Pos, 2, D))
    return false;
  // February has 29 here; the leap test below then turns down 1900-02-29 and keeps 2000-02-29.
  static constexpr int Days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (M < 1 || M > 12 || D < 1 || D > Days[M - 1]) return false;
  bool Leap = (Y % 4 == 0 && Y % 100 != 0) || Y % 400 == 0;
  if (M == 2 && D == 29 && !Leap) return false;
  if (Pos == S.size()) return true;
  return (S[Pos] == 'T' || S[Pos] == ' ') && IsTime(S, Pos + 1);
}

TColumnType Number(std::string_view S) {
  size_t Pos = 0;
  if (Pos < S.size() && (S[Pos] == '-' || S[Pos] == '+')) ++Pos;
  size_t IntFrom = Pos;
  while (Pos < S.size() && Digit(S[Pos]))
    ++Pos;
  size_t IntDigits = Pos - IntFrom;
  // One zero before the point is fine, so "0.5" is a decimal, but "00.5" and "-007" are text.
  if (IntDigits > 1 && S[IntFrom] == '0') return TColumnType::Text;
  bool Fraction = false;
  size_t FracDigits = 0;
  if (Pos < S.size() && S[Pos] == '.') {
    Fraction = true;
    size_t From = ++Pos;
    while (Pos < S.size() && Digit(S[Pos]))
      ++Pos;
    FracDigits = Pos - From;
  }
  // Digits on one side of the point are enough: "5." and ".5" are decimals, while "-" and "." are
  // text.
  if (IntDigits + FracDigits == 0) return TColumnType::Text;
  if (Pos < S.size() && (S[Pos] == 'e' || S[Pos] == 'E')) {
    Fraction = true;
    ++Pos;
    if (Pos < S.size() && (S[Pos] == '-' || S[Pos] == '+')) ++Pos;
    size_t From = Pos;
    while (Pos < S.size() && Digit(S[Pos]))
      ++Pos;
    if (Pos == From) return TColumnType::Text;
  }
  if (Pos != S.size()) return TColumnType::Text;
  // An exponent counts as a fraction too, so "1e3" is a decimal although its value is whole.
  return Fraction ? TColumnType::Decimal : TColumnType::Integer;
}

} // namespace

const char* TypeName(TColumnType Type) {
  switch (Type) {
  case TColumnType::Empty:
    return "empty";
  case TColumnType::Integer:
    return "integer";
  case TColumnType::Decimal:
    return "decimal";
  case TColumnType::Date:
    return "date";
  case TColumnType::Text:
    return "text";
  }
  return "text";
}

bool IsNumeric(TColumnType Type) {
  return Type == TColumnType::Integer || Type == TColumnType::Decimal;
}

std::string_view TrimBlanks(std::string_view Value) {
  while (!Value.empty() && (Value.front() == ' ' || Value.front() == '\t'))
    Value.remove_prefix(1);
  while (!Value.empty() && (Value.back() == ' ' || Value.back() == '\t'))
    Value.remove_suffix(1);
  return Value;
}

TColumnType ClassifyValue(std::string_view Value) {
  const std::string_view S = TrimBlanks(Value);
  if (S.empty()) return TColumnType::Empty;
  if (Digit(S[0]) || S[0] == '-' || S[0] == '+' || S[0] == '.') {
    // The length test also guards S[4]. Dates go first because Number would stop at the first
    // inner dash and call them text.
    if (S.size() >= 10 && S[4] == '-' && IsDate(S)) return TColumnType::Date;
    return Number(S);
  }
  return TColumnType::Text;
}

void TTypeGuess::Merge(TColumnType Type) {
  if (Type == TColumnType::Empty || Type == FType) return;
  // Text is final: Integer, Empty and Decimal give Decimal, a Date after them gives Text, and no
  // later value changes that.
  if (FType == TColumnType::Empty) {
    FType = Type;
  } else if (IsNumeric(FType) && IsNumeric(Type)) {
    FType = TColumnType::Decimal;
  } else {
    FType = TColumnType::Text;
  }
}

bool LooksLikeHeading(const std::vector<std::string_view>& First,
                      const std::vector<TColumnType>& Rest) {
  int Heading = 0, Data = 0;
  for (size_t C = 0; C < First.size(); ++C) {
    const TColumnType Own = ClassifyValue(First[C]);
    const TColumnType Column = C < Rest.size() ? Rest[C] : TColumnType::Empty;
    if (Own == TColumnType::Empty) {
      ++Data;
    } else if (Column != TColumnType::Empty && Column != TColumnType::Text) {
      // The value is merged into its column's type: "2020" over integers stays numeric and votes
      // for data, "Year" turns it to Text and votes for a heading. Columns of text or without
      // values cast no vote here.
      TTypeGuess Merged;
      Merged.Merge(Column);
      Merged.Merge(Own);
      ++(Merged.Type() == TColumnType::Text ? Heading : Data);
    }
  }
  std::vector<std::string_view> Sorted(First.begin(), First.end());
  std::sort(Sorted.begin(), Sorted.end());
  // Sorting puts equal values side by side; a name standing three times adds two votes for data.
  for (size_t I = 1; I < Sorted.size(); ++I)
    if (!Sorted[I].empty() && Sorted[I] == Sorted[I - 1]) ++Data;
  return Heading >= Data;
}

} // namespace kydemo
