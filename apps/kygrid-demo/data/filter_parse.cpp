// The filter's language: reading a typed filter into conditions, and writing
// conditions back as text. Vocabulary: a *term* is the text between two
// "and"s; an *atom* is a name, a value or a list item, bare or in quotes.

#include <algorithm>
#include <cctype>

#include "column_types.h"
#include "filter.h"
#include "filter_regex.h"
#include "sort_keys.h"

namespace kydemo {

namespace {

// Compares with fixed characters instead of std::isspace, which depends on the locale and is not
// defined for negative values, as bytes of UTF-8 text can be.
bool Blank(char C) {
  return C == ' ' || C == '\t' || C == '\r' || C == '\n';
}

// Narrows the view and copies nothing, so the result points into the caller's text and lives no
// longer than it. A text of blanks alone gives an empty view.
std::string_view TrimSpacing(std::string_view S) {
  while (!S.empty() && Blank(S.front()))
    S.remove_prefix(1);
  while (!S.empty() && Blank(S.back()))
    S.remove_suffix(1);
  return S;
}

// Folds A to Z only. The bytes of letters outside ASCII pass unchanged, so names that differ in
// the case of such a letter stay different.
char Lower(char C) {
  return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C;
}

bool SameFolded(std::string_view A, std::string_view B) {
  // Folding changes no length, so unequal sizes settle it, and the loop can index both views with
  // one counter.
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (Lower(A[I]) != Lower(B[I])) return false;
  return true;
}

// Whether the word "and" (any letter case) stands at Pos, blanks around it.
bool AndAt(std::string_view S, size_t Pos) {
  // A letter on either side makes it part of a longer word: "brand" and "andy" do not count. The
  // end of the text is tested first, so S[Pos + 3] is read only when it exists.
  return (Pos == 0 || Blank(S[Pos - 1])) && Pos + 3 <= S.size() &&
         SameFolded(S.substr(Pos, 3), "and") && (Pos + 3 == S.size() || Blank(S[Pos + 3]));
}

// Steps over a quoted text that starts at Pos; false when no quote closes it.
bool SkipQuoted(std::string_view S, size_t& Pos) {
  for (++Pos; Pos < S.size(); ++Pos) {
    if (S[Pos] != '"') continue;
    // A doubled quote stands for one quote inside the text, so both are passed. In "a""b" from Pos
    // 0, the pair at 2 and 3 is stepped over and Pos ends at 6, one past the closing quote.
    if (Pos + 1 < S.size() && S[Pos + 1] == '"') {
      ++Pos;
      continue;
    }
    ++Pos;
    return true;
  }
  return false;
}

// Cuts Text at each "and" outside quotes. The terms are views, so Text must outlive them. Blank
// terms are refused here, so ReadTerm gets none from Parse.
bool SplitTerms(std::string_view Text, std::vector<std::string_view>& Terms, std::string& Error) {
  size_t Start = 0;
  for (size_t Pos = 0; Pos < Text.size();) {
    if (Text[Pos] == '"') {
      if (!SkipQuoted(Text, Pos)) {
        Error = "a quote is not closed";
        return false;
      }
    } else if (AndAt(Text, Pos)) {
      Terms.push_back(Text.substr(Start, Pos - Start));
      // In a = 1 and b = 2 the word stands at 6: the first term is [0, 6) and the next starts at
      // 9. Both keep their blanks, which ReadAtom drops later.
      Pos += 3;
      Start = Pos;
    } else {
      ++Pos;
    }
  }
  Terms.push_back(Text.substr(Start));
  for (size_t I = 0; I < Terms.size(); ++I) {
    if (!TrimSpacing(Terms[I]).empty()) continue;
    // The index tells where the gap is: a and and b gives three terms, of which the middle one, I
    // = 1, is blank.
    Error = I == 0                  ? "nothing before \"and\""
            : I + 1 == Terms.size() ? "nothing after \"and\""
                                    : "nothing between two \"and\"s";
    return false;
  }
  return true;
}

// A name, a value or a list item: bare (blanks around it dropped) or one
// quoted text with nothing else.
bool ReadAtom(std::string_view Part, std::string& Out, std::string& Error) {
  Part = TrimSpacing(Part);
  Out.clear();
  // An empty part is accepted and leaves Out empty; the caller decides what that means. ReadTerm
  // refuses an empty name, while ReadList takes an empty item after a comma.
  if (Part.empty() || Part.front() != '"') {
    if (Part.find('"') != std::string_view::npos) {
      Error = "a quoted text stands alone: put the whole name or value in quotes";
      return false;
    }
    Out = std::string(Part);
    return true;
  }
  size_t End = 0;
  if (!SkipQuoted(Part, End)) {
    Error = "a quote is not closed";
    return false;
  }
  // The closing quote has to be the last character: for "a" b End is 3 but the size is 5.
  if (End != Part.size()) {
    Error = "a quoted text stands alone: put the whole name or value in quotes";
    return false;
  }
  // Copies what lies between the outer quotes and steps over the second quote of each pair, so
  // "a""b" gives a"b.
  for (size_t I = 1; I + 1 < End; ++I) {
    Out += Part[I];
    if (Part[I] == '"') ++I;
  }
  return true;
}

// Where a term is cut: ReadTerm takes the name from before Pos and the value from Pos + Length on.
struct TOperator {
  size_t Pos = std::string_view::npos;
  size_t Length = 0;
  TFilterKind Kind = TFilterKind::Text;
};

// The first operator outside quotes; Pos npos for plain text.
TOperator FindOperator(std::string_view Term) {
  for (size_t Pos = 0; Pos < Term.size();) {
    const char C = Term[Pos];
    if (C == '"') {
      // The result can be ignored: without a closing quote Pos is left at the end of the term,
      // which ends the loop.
      SkipQuoted(Term, Pos);
      continue;
    }
    // A ! counts only with = right behind it; otherwise the scan goes on and it stays part of the
    // name or text.
    if (C == '!' && Pos + 1 < Term.size() && Term[Pos + 1] == '=')
      return {Pos, 2, TFilterKind::NotEqual};
    if (C == '=') return {Pos, 1, TFilterKind::Equal};
    if (C == '>') return {Pos, 1, TFilterKind::Greater};
    if (C == '<') return {Pos, 1, TFilterKind::Less};
    if (C == '~') return {Pos, 1, TFilterKind::Match};
    // "in" before a list in parentheses.
    if (Pos > 0 && Blank(Term[Pos - 1]) && Pos + 2 < Term.size() &&
        SameFolded(Term.substr(Pos, 2), "in")) {
      // The ( decides: made in china stays plain text, while city in (a, b) and city in(a, b) are
      // both lists.
      const std::string_view After = TrimSpacing(Term.substr(Pos + 2));
      if ((Blank(Term[Pos + 2]) || Term[Pos + 2] == '(') && !After.empty() && After[0] == '(')
        return {Pos, 2, TFilterKind::OneOf};
    }
    ++Pos;
  }
  return {};
}

// Gives the spelling that FindOperator recognizes, for error messages and for TFilter::Text, so
// the two must change together.
const char* OperatorText(TFilterKind Kind) {
  switch (Kind) {
  case TFilterKind::Equal:
    return "=";
  case TFilterKind::NotEqual:
    return "!=";
  case TFilterKind::Greater:
    return ">";
  case TFilterKind::Less:
    return "<";
  case TFilterKind::Match:
    return "~";
  case TFilterKind::OneOf:
    return "in";
  case TFilterKind::Text:
    break;
  }
  return "";
}

// Two passes, so an exact name wins over one that differs only in case: with the columns ID and
// id, typing id finds the second. Among equal matches the first column is taken; -1 means none.
int FindColumn(const std::string& Name, const std::vector<std::string>& Names) {
  for (size_t F = 0; F < Names.size(); ++F)
    if (Names[F] == Name) return int(F);
  for (size_t F = 0; F < Names.size(); ++F)
    if (SameFolded(Names[F], Name)) return int(F);
  return -1;
}

// Walks the list once; a comma or a ) outside quotes ends an item, which ReadAtom then reads.
// Values grows on the way, so after a failure it may hold the items read before it.
bool ReadList(std::string_view Part, std::vector<std::string>& Values, std::string& Error) {
  Part = TrimSpacing(Part);
  if (Part.size() < 2 || Part.front() != '(') {
    Error = "a list in parentheses is needed after in";
    return false;
  }
  size_t Start = 1;
  for (size_t Pos = 1; Pos < Part.size();) {
    const char C = Part[Pos];
    if (C == '"') {
      if (!SkipQuoted(Part, Pos)) {
        Error = "a quote is not closed";
        return false;
      }
      continue;
    }
    if (C == ',' || C == ')') {
      std::string Item;
      if (!ReadAtom(Part.substr(Start, Pos - Start), Item, Error)) return false;
      const bool Last = C == ')';
      // Tested on the raw part, not on Item: () is refused, but ("") holds one empty value, and
      // (a,) holds a and an empty value.
      if (Last && Values.empty() && TrimSpacing(Part.substr(Start, Pos - Start)).empty()) {
        Error = "the list after in is empty";
        return false;
      }
      Values.push_back(std::move(Item));
      if (Last) {
        // Part was trimmed at the start, so blanks after the ) do not count as something
        // following.
        if (Pos + 1 != Part.size()) {
          Error = "nothing may follow the list after in";
          return false;
        }
        return true;
      }
      Start = Pos + 1;
    }
    ++Pos;
  }
  Error = "the list after in is not closed with )";
  return false;
}

// Prepares the bound of a > or < condition. A number is tried first; Date is set only for a text
// that SortNumber refused and ClassifyValue takes for a date.
bool ReadBound(TFilterCondition& C, const std::string& Name, std::string& Error) {
  if (C.Value.empty()) {
    Error = std::string("a number is needed after ") + OperatorText(C.Kind);
    return false;
  }
  if (SortNumber(C.Value, C.Number)) return true;
  if (ClassifyValue(C.Value) == TColumnType::Date) {
    C.Date = true;
    return true;
  }
  Error = Name + " " + OperatorText(C.Kind) + " " + C.Value + ": \"" + C.Value +
          "\" is neither a number nor a date";
  return false;
}

// Fills C from one term: FindOperator chooses the kind, then the name is resolved before the value
// is read, so a wrong name is reported first. On failure C may be half filled; Parse discards it.
bool ReadTerm(std::string_view Term, const std::vector<std::string>& Names, TFilterCondition& C,
              std::string& Error) {
  const TOperator Op = FindOperator(Term);
  if (Op.Pos == std::string_view::npos) {
    C.Kind = TFilterKind::Text;
    if (!ReadAtom(Term, C.Value, Error)) return false;
    if (C.Value.empty()) Error = "the text to find is empty";
    return !C.Value.empty();
  }
  C.Kind = Op.Kind;
  std::string Name;
  if (!ReadAtom(Term.substr(0, Op.Pos), Name, Error)) return false;
  if (Name.empty()) {
    Error = std::string("a column name is needed before ") + OperatorText(Op.Kind) +
            "; to find the text, put it in quotes";
    return false;
  }
  C.Column = FindColumn(Name, Names);
  if (C.Column < 0) {
    Error = "no column \"" + Name + "\"; to find the text, put it in quotes";
    return false;
  }
  const std::string_view Rest = Term.substr(Op.Pos + Op.Length);
  if (Op.Kind == TFilterKind::OneOf) return ReadList(Rest, C.Values, Error);
  if (!ReadAtom(Rest, C.Value, Error)) return false;
  if (Op.Kind == TFilterKind::Greater || Op.Kind == TFilterKind::Less)
    return ReadBound(C, Name, Error);
  // With = and != the value is complete and may be empty: city = leaves Value empty and is
  // accepted.
  if (Op.Kind != TFilterKind::Match) return true;
  if (C.Value.empty()) {
    Error = "a pattern is needed after ~";
    return false;
  }
  std::string Why;
  // Compiled while parsing, so a bad pattern fails the whole filter with PCRE2's reason instead of
  // failing later on the records.
  C.Regex = TFilterRegex::Compile(C.Value, Why);
  if (!C.Regex) Error = Name + " ~ " + C.Value + ": " + Why;
  return C.Regex != nullptr;
}

// Quotes are needed where the bare text would read otherwise: the word
// "and", blanks (an "and" or the ends), a quote, an operator in a name or a plain text, a
// comma or a parenthesis in a list.
std::string Atom(const std::string& S, std::string_view AlsoQuoted) {
  bool Quote = S.empty() || SameFolded(S, "and");
  for (char C : S)
    Quote = Quote || Blank(C) || C == '"' || AlsoQuoted.find(C) != std::string_view::npos;
  if (!Quote) return S;
  std::string Out = "\"";
  for (char C : S) {
    // Doubles a quote inside, which ReadAtom undoes: a"b is written as "a""b".
    if (C == '"') Out += '"';
    Out += C;
  }
  return Out + '"';
}

constexpr std::string_view Operators = "=!<>~";

} // namespace

std::string FilterName(const std::string& Name) {
  return Atom(Name, Operators);
}

// Regex is left out: it is compiled from Value, so the same kind and value mean the same pattern,
// even when each was compiled on its own.
bool TFilterCondition::operator==(const TFilterCondition& O) const {
  return Kind == O.Kind && Column == O.Column && Value == O.Value && Values == O.Values &&
         Number == O.Number && Date == O.Date;
}

bool TFilter::Parse(std::string_view Text, const std::vector<std::string>& Names, TFilter& Out,
                    std::string& Error) {
  // Conditions gather in a local filter that replaces Out only at the end, so a failed parse
  // leaves Out as it was. Blank text succeeds and gives a filter without conditions.
  TFilter F;
  if (TrimSpacing(Text).empty()) {
    Out = F;
    return true;
  }
  std::vector<std::string_view> Terms;
  if (!SplitTerms(Text, Terms, Error)) return false;
  for (std::string_view Term : Terms) {
    TFilterCondition C;
    if (!ReadTerm(Term, Names, C, Error)) return false;
    // A condition typed twice is kept once. Columns are compared by index, so the same name in
    // another letter case is a repeat too.
    if (std::find(F.FConditions.begin(), F.FConditions.end(), C) == F.FConditions.end())
      F.FConditions.push_back(std::move(C));
  }
  Out = std::move(F);
  return true;
}

TFilter TFilter::Equal(int Column, std::string Value) {
  TFilter F;
  TFilterCondition C;
  C.Kind = TFilterKind::Equal;
  C.Column = Column;
  C.Value = std::move(Value);
  F.FConditions.push_back(std::move(C));
  return F;
}

TFilter TFilter::OneOf(int Column, std::vector<std::string> Values) {
  // One value becomes an = condition, so it is written as city = x and not as city in (x).
  if (Values.size() == 1) return Equal(Column, std::move(Values.front()));
  TFilter F;
  TFilterCondition C;
  C.Kind = TFilterKind::OneOf;
  C.Column = Column;
  C.Values = std::move(Values);
  F.FConditions.push_back(std::move(C));
  return F;
}

// Adds the conditions that are not there yet and keeps the order: x, y joined with y, z gives x,
// y, z.
void TFilter::And(const TFilter& Other) {
  for (const TFilterCondition& C : Other.FConditions)
    if (std::find(FConditions.begin(), FConditions.end(), C) == FConditions.end())
      FConditions.push_back(C);
}

std::string TFilter::Text(const std::vector<std::string>& Names) const {
  std::string Out;
  for (const TFilterCondition& C : FConditions) {
    if (!Out.empty()) Out += " and ";
    if (C.Kind == TFilterKind::Text) {
      Out += Atom(C.Value, Operators);
      continue;
    }
    // A column index outside Names, such as -1, gives an empty name instead of reading past the
    // vector.
    const std::string Name =
        C.Column >= 0 && C.Column < int(Names.size()) ? Names[size_t(C.Column)] : std::string();
    Out += Atom(Name, Operators) + " " + OperatorText(C.Kind) + " ";
    if (C.Kind != TFilterKind::OneOf) {
      // An operator in the value needs no quotes, as FindOperator stops at the first one: a = b=c
      // reads back with the value b=c.
      Out += Atom(C.Value, "");
      continue;
    }
    Out += "(";
    for (size_t I = 0; I < C.Values.size(); ++I)
      Out += (I ? ", " : "") + Atom(C.Values[I], ",()");
    Out += ")";
  }
  return Out;
}

} // namespace kydemo
