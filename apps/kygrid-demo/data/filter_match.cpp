// Which records meet a filter: one pass over the records a condition, each
// looking only at the records the conditions before it kept.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unordered_set>

#include "column_types.h"
#include "csv_document.h"
#include "csv_text.h"
#include "filter.h"
#include "filter_regex.h"
#include "sort_keys.h"
#include "text_search.h"

namespace kydemo {

namespace {

// A list this long is looked up in a hash set rather than walked.
constexpr size_t HashedValues = 8;

class TFieldReader {
public:
  TFieldReader(const TCsvDocument& Doc, const TRecordFields& Fields) : FDoc(Doc), FFields(Fields) {}
  std::string_view Value(int64_t Record, int FileCol) {
    if (const std::string* T = FFields.Edited(Record, FileCol)) return *T;
    const TFieldRef F = FFields.Field(Record, FileCol);
    if (!FDoc.Intact(F)) return {};
    return FieldView(FDoc.Data(), F, FOwned);
  }

private:
  const TCsvDocument& FDoc;
  const TRecordFields& FFields;
  std::string FOwned;
};

// Keeps the records still kept for which Holds(value of Column) is true.
template <class THolds>
void KeepWhere(TFieldReader& Reader, int Column, std::vector<uint8_t>& Keep, THolds Holds) {
  for (size_t R = 0; R < Keep.size(); ++R)
    if (Keep[R] && !Holds(Reader.Value(int64_t(R), Column))) Keep[R] = 0;
}

bool HoldsText(TFieldReader& Reader, int64_t Record, int Columns, const std::string& Folded) {
  for (int F = 0; F < Columns; ++F)
    if (ContainsFolded(Reader.Value(Record, F), Folded)) return true;
  return false;
}

// Plain text: a field's value is its bytes in the file, quotes aside, so a
// needle without a quote is found in the bytes of every record that holds
// it. One pass over the file finds the records worth reading field by field.
void KeepText(const std::string& Needle, const TCsvDocument& Doc, const TRecordFields& Fields,
              std::vector<uint8_t>& Keep) {
  TFieldReader Reader(Doc, Fields);
  const std::string Folded = FoldAscii(Needle);
  const int Columns = Fields.Columns();
  const size_t N = Keep.size();
  std::vector<uint64_t> Starts(N);
  bool InOrder = Needle.find('"') == std::string::npos;
  for (size_t R = 0; R < N && InOrder; ++R) {
    Starts[R] = Fields.Start(int64_t(R));
    InOrder = (R == 0 || Starts[R] >= Starts[R - 1]) && Starts[R] <= Doc.Size();
  }
  if (!InOrder || N == 0) {
    for (size_t R = 0; R < N; ++R)
      if (Keep[R] && !HoldsText(Reader, int64_t(R), Columns, Folded)) Keep[R] = 0;
    return;
  }
  std::vector<uint8_t> Found(N, 0);
  const TFoldedSearch Search(Folded);
  const char* Data = Doc.Data();
  const char* End = Data + Doc.Size();
  size_t R = 0;
  for (const char* From = Data + Starts[0]; const char* Hit = Search.Find(From, End);) {
    const uint64_t At = uint64_t(Hit - Data);
    R = size_t(std::upper_bound(Starts.begin() + std::ptrdiff_t(R), Starts.end(), At) -
               Starts.begin()) -
        1;
    if (Keep[R] && HoldsText(Reader, int64_t(R), Columns, Folded)) Found[R] = 1;
    if (R + 1 >= N) break;
    From = Data + Starts[R + 1];
  }
  // The scan sees the file's bytes; an edited record is read as it is now.
  for (int64_t E : Fields.EditedRecords())
    if (E >= 0 && size_t(E) < N) Found[size_t(E)] = HoldsText(Reader, E, Columns, Folded);
  for (size_t I = 0; I < N; ++I)
    Keep[I] &= Found[I];
}

void KeepOneOf(const TFilterCondition& C, TFieldReader& Reader, std::vector<uint8_t>& Keep) {
  if (C.Values.size() < HashedValues) {
    KeepWhere(Reader, C.Column, Keep, [&](std::string_view V) {
      return std::find(C.Values.begin(), C.Values.end(), V) != C.Values.end();
    });
    return;
  }
  const std::unordered_set<std::string_view> Set(C.Values.begin(), C.Values.end());
  KeepWhere(Reader, C.Column, Keep, [&](std::string_view V) { return Set.count(V) > 0; });
}

void KeepBound(const TFilterCondition& C, TFieldReader& Reader, std::vector<uint8_t>& Keep) {
  const bool Greater = C.Kind == TFilterKind::Greater;
  if (C.Date) {
    // ISO dates order as texts do.
    KeepWhere(Reader, C.Column, Keep, [&](std::string_view V) {
      if (ClassifyValue(V) != TColumnType::Date) return false;
      const int Order = V.compare(C.Value);
      return Greater ? Order > 0 : Order < 0;
    });
    return;
  }
  KeepWhere(Reader, C.Column, Keep, [&](std::string_view V) {
    double X = 0;
    return SortNumber(V, X) && (Greater ? X > C.Number : X < C.Number);
  });
}

} // namespace

bool MatchRecords(const TFilter& Filter, const TCsvDocument& Doc, const TRecordFields& Fields,
                  std::vector<uint8_t>& Keep, std::string& Error, double Seconds) {
  Keep.assign(size_t(std::max<int64_t>(0, Fields.Records())), 1);
  TFieldReader Reader(Doc, Fields);
  const auto Deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(Seconds));
  for (const TFilterCondition& C : Filter.Conditions()) {
    switch (C.Kind) {
    case TFilterKind::Text:
      KeepText(C.Value, Doc, Fields, Keep);
      break;
    case TFilterKind::Equal:
      KeepWhere(Reader, C.Column, Keep, [&](std::string_view V) { return V == C.Value; });
      break;
    case TFilterKind::NotEqual:
      KeepWhere(Reader, C.Column, Keep, [&](std::string_view V) { return V != C.Value; });
      break;
    case TFilterKind::Greater:
    case TFilterKind::Less:
      KeepBound(C, Reader, Keep);
      break;
    case TFilterKind::Match: {
      if (!C.Regex) {
        std::fill(Keep.begin(), Keep.end(), 0);
        break;
      }
      TFilterRegex::TMatcher Matcher(*C.Regex, Deadline);
      KeepWhere(Reader, C.Column, Keep, [&](std::string_view V) { return Matcher.Search(V); });
      if (!Matcher.Expired()) break;
      char Took[32];
      std::snprintf(Took, sizeof Took, "%g", Seconds);
      Error = "the pattern " + C.Value + " takes longer than " + Took + " s over the rows";
      return false;
    }
    case TFilterKind::OneOf:
      KeepOneOf(C, Reader, Keep);
      break;
    }
  }
  return true;
}

} // namespace kydemo
