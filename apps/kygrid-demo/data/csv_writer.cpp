#include "csv_writer.h"

#include <algorithm>

#include "csv_document.h"

namespace kydemo {

namespace {

// Where a record and its fields lie. Fields[I] is the raw span of field I.
struct TRecordSpan {
  size_t Begin = 0, ContentEnd = 0, End = 0;
  std::vector<std::pair<size_t, size_t>> Fields;
  // Tab-separated fields that open with a quote read as text: no quote on
  // their line closed them.
  std::vector<bool> BareQuote;
  bool HasBreak() const { return End > ContentEnd; }
};

bool Quoted(const TCsvSource& S, TFieldRef F) {
  // An unquoted field follows a delimiter or a line break; a quoted one its quote.
  return F.Offset() > 0 && S.Data[F.Offset() - 1] == '"';
}

TRecordSpan SpanOf(const TCsvSource& S, const std::vector<TFieldRef>& Refs) {
  TRecordSpan Span;
  if (Refs.empty()) {
    Span.Begin = Span.ContentEnd = Span.End = S.Start;
    return Span;
  }
  Span.Begin = Refs[0].Offset() - (Quoted(S, Refs[0]) ? 1 : 0);
  TCsvScanner Scanner(S.Data, S.Size, S.Delimiter, Span.Begin);
  Scanner.SetMaxFields(size_t(TCsvDocument::MaxColumns));
  std::vector<TFieldRef> Fields;
  TCsvIssues Ignored;
  Scanner.Next(Fields, Ignored);
  Span.End = Scanner.Position();
  size_t E = Span.End;
  if (E > Span.Begin && S.Data[E - 1] == '\n') --E;
  if (E > Span.Begin && S.Data[E - 1] == '\r' && (E == Span.End || E + 1 == Span.End)) --E;
  Span.ContentEnd = E;
  for (size_t I = 0; I < Refs.size(); ++I) {
    const size_t From = Refs[I].Offset() - (Quoted(S, Refs[I]) ? 1 : 0);
    if (I > 0) Span.Fields.back().second = From - 1;
    Span.Fields.emplace_back(From, 0);
    const TFieldRef F = Refs[I];
    Span.BareQuote.push_back(S.Delimiter == '\t' && !Quoted(S, F) && F.Length() > 0 &&
                             F.Length() < TFieldRef::MaxLength && S.Data[F.Offset()] == '"');
  }
  // A field cut at its greatest length runs on to the content's end; the
  // fields a record of too many kept are left as they are.
  const TFieldRef Last = Refs.back();
  Span.Fields.back().second =
      Last.Length() < TFieldRef::MaxLength
          ? std::min(Span.ContentEnd, size_t(Last.Offset() + Last.Length()) + Quoted(S, Last))
          : Span.ContentEnd;
  return Span;
}

class TWriter {
public:
  TWriter(const TCsvSource& S, const TEditModel& E, TByteSink& Out)
      : S(S), E(E), Out(Out), Eol(LineEnding(S)) {}

  bool Copy(size_t From, size_t To) { return To <= From || Emit(S.Data + From, To - From); }
  bool Put(const std::string& Text) { return Text.empty() || Emit(Text.data(), Text.size()); }

  // Text that would open the file with a byte-order mark gets one of its
  // own in front: a reader takes the first one away, and the text's stays.
  bool Emit(const char* Bytes, size_t Size) {
    const bool First = !FStarted;
    FStarted = true;
    if (First && S.Start == 0 && BomLength(Bytes, Size) > 0 && !Out.Write(Bom, 3)) return false;
    return Out.Write(Bytes, Size);
  }

  // An untouched field's bytes. One that opens with a quote read as text is
  // encoded instead: beside other fields, a later quote could close it.
  void AppendKept(std::string& Text, const TRecordSpan& Span, size_t C) {
    const auto [From, To] = Span.Fields[C];
    if (Span.BareQuote[C])
      AppendField(Text, std::string_view(S.Data + From, To - From), S.Delimiter, false);
    else
      Text.append(S.Data + From, To - From);
  }

  // An edited file record's content: untouched fields as they are, edited
  // ones encoded, fields the record lacked added at its end.
  std::string EditedContent(const TRecordSpan& Span, TRowId Row) {
    std::string Text;
    size_t Cursor = Span.Begin;
    const int Have = int(Span.Fields.size());
    const auto Fields = E.RowFields(Row);
    const int Last = Fields.empty() ? Have - 1 : std::max(Have - 1, Fields.back().first);
    size_t Next = 0;
    for (int C = 0; C <= Last; ++C) {
      const std::string* Edit = nullptr;
      if (Next < Fields.size() && Fields[Next].first == C) Edit = Fields[Next++].second;
      if (C >= Have) Text += S.Delimiter;
      if (!Edit) {
        if (C >= Have) continue;
        Text.append(S.Data + Cursor, Span.Fields[C].first - Cursor);
        AppendKept(Text, Span, size_t(C));
      } else {
        if (C < Have) Text.append(S.Data + Cursor, Span.Fields[C].first - Cursor);
        AppendField(Text, *Edit, S.Delimiter, Last == 0);
      }
      if (C < Have) Cursor = Span.Fields[C].second;
    }
    return Text;
  }

  std::string AddedContent(TRowId Row, int Columns) {
    std::string Text;
    const auto Fields = E.RowFields(Row);
    size_t Next = 0;
    for (int C = 0; C < std::max(Columns, 1); ++C) {
      if (C > 0) Text += S.Delimiter;
      if (Next < Fields.size() && Fields[Next].first == C)
        AppendField(Text, *Fields[Next++].second, S.Delimiter, Columns <= 1);
      else if (Columns <= 1)
        AppendField(Text, "", S.Delimiter, true);
    }
    return Text;
  }

  bool FileOrder(int Columns) {
    size_t Cursor = 0;
    std::vector<TFieldRef> Refs;
    for (int64_t R : E.TouchedRecords()) {
      Refs.clear();
      S.Records->Fields(R, Refs);
      const TRecordSpan Span = SpanOf(S, Refs);
      // No record to write after: the added rows start a line of their own.
      const bool LineStart = Refs.empty() || Span.HasBreak();
      if (!Copy(Cursor, Span.Begin)) return false;
      Cursor = Span.Begin;
      const bool Kept = R < 0 || E.IsThere(TRowId::Record(R));
      if (!Kept) {
        Cursor = Span.End;
      } else if (R >= 0 && !E.RowFields(TRowId::Record(R)).empty()) {
        if (!Put(EditedContent(Span, TRowId::Record(R)))) return false;
        Cursor = Span.ContentEnd;
      }
      const std::vector<int64_t>* Added = E.AddedAfter(R);
      if (!Added) continue;
      bool First = true;
      for (int64_t A : *Added) {
        const TRowId Row = TRowId::AddedRow(A);
        if (!E.IsThere(Row)) continue;
        if (First && Kept) {
          if (!Copy(Cursor, Span.End)) return false;
          Cursor = Span.End;
        }
        const std::string Text = AddedContent(Row, Columns);
        if (LineStart ? !Put(Text + Eol) : !Put((First && !Kept ? "" : Eol) + Text)) return false;
        First = false;
      }
    }
    return Copy(Cursor, S.Size);
  }

  // One row of the view: raw fields where untouched, in the columns' order.
  std::string ViewRow(const TRecordSpan* Span, TRowId Row, const std::vector<int>& Columns) {
    std::string Text;
    for (size_t I = 0; I < Columns.size(); ++I) {
      const int C = Columns[I];
      if (I > 0) Text += S.Delimiter;
      if (const std::string* Edit = E.Field(Row, C)) {
        AppendField(Text, *Edit, S.Delimiter, Columns.size() == 1);
      } else if (Span && C < int(Span->Fields.size())) {
        const auto [From, To] = Span->Fields[size_t(C)];
        if (Columns.size() == 1 && From == To)
          AppendField(Text, "", S.Delimiter, true);
        else
          AppendKept(Text, *Span, size_t(C));
      } else if (Columns.size() == 1) {
        AppendField(Text, "", S.Delimiter, true);
      }
    }
    return Text;
  }

  bool ViewOrder(const std::vector<int>& Columns, const std::vector<TRowId>& Rows) {
    std::vector<TFieldRef> Refs;
    S.Records->Fields(-1, Refs);
    if (!Copy(0, S.Start)) return false;
    const bool FinalBreak =
        S.Size > S.Start && (S.Data[S.Size - 1] == '\n' || S.Data[S.Size - 1] == '\r');
    bool First = true;
    auto Line = [&](const std::string& Text) {
      const bool Ok = Put((First ? "" : Eol) + Text);
      First = false;
      return Ok;
    };
    if (!Refs.empty()) {
      const TRecordSpan Span = SpanOf(S, Refs);
      if (!Line(ViewHeading(Span, Columns))) return false;
    }
    for (TRowId Row : Rows) {
      if (!E.IsThere(Row)) continue;
      if (Row.IsAdded()) {
        if (!Line(ViewRow(nullptr, Row, Columns))) return false;
        continue;
      }
      Refs.clear();
      S.Records->Fields(Row.Record(), Refs);
      const TRecordSpan Span = SpanOf(S, Refs);
      if (!Line(ViewRow(&Span, Row, Columns))) return false;
    }
    return !FinalBreak || First || Put(Eol);
  }

  std::string ViewHeading(const TRecordSpan& Span, const std::vector<int>& Columns) {
    std::string Text;
    for (size_t I = 0; I < Columns.size(); ++I) {
      if (I > 0) Text += S.Delimiter;
      if (Columns[I] < int(Span.Fields.size())) AppendKept(Text, Span, size_t(Columns[I]));
    }
    if (Columns.size() == 1 && Text.empty()) AppendField(Text, "", S.Delimiter, true);
    return Text;
  }

private:
  const TCsvSource& S;
  const TEditModel& E;
  TByteSink& Out;
  const std::string Eol;
  bool FStarted = false;
  static constexpr const char* Bom = "\xEF\xBB\xBF";
};

} // namespace

std::string FieldRefusal(std::string_view Text, char Delimiter) {
  if (Delimiter != '\t') return {};
  if (Text.find('\t') != std::string_view::npos)
    return "a tab-separated file cannot hold a tab in a field";
  if (Text.find_first_of("\r\n") != std::string_view::npos)
    return "a tab-separated file cannot hold a line break in a field";
  return {};
}

void AppendField(std::string& Out, std::string_view Text, char Delimiter, bool Alone) {
  const bool Spaced =
      !Text.empty() && (Text.front() == ' ' || Text.back() == ' ' ||
                        (Delimiter != '\t' && (Text.front() == '\t' || Text.back() == '\t')));
  bool Quote = Spaced || (Alone && Text.empty());
  // In a tab-separated file a quote is text unless it opens the field, or
  // closes a field that an earlier quote opened: at the end of the text.
  if (Delimiter == '\t')
    Quote = Quote || (!Text.empty() && (Text.front() == '"' || Text.back() == '"'));
  else
    Quote = Quote ||
            Text.find_first_of(std::string{Delimiter, '"', '\n', '\r'}) != std::string_view::npos;
  if (!Quote) {
    Out.append(Text);
    return;
  }
  Out += '"';
  for (char C : Text) {
    if (C == '"') Out += '"';
    Out += C;
  }
  Out += '"';
}

std::string LineEnding(const TCsvSource& Source) {
  std::vector<TFieldRef> Refs;
  Source.Records->Fields(-1, Refs);
  if (Refs.empty() && Source.Records->Records() > 0) Source.Records->Fields(0, Refs);
  if (Refs.empty()) return "\n";
  const TRecordSpan Span = SpanOf(Source, Refs);
  return Span.HasBreak() ? std::string(Source.Data + Span.ContentEnd, Span.End - Span.ContentEnd)
                         : std::string("\n");
}

bool WriteInFileOrder(const TCsvSource& Source, const TEditModel& Edits, int Columns,
                      TByteSink& Out) {
  return TWriter(Source, Edits, Out).FileOrder(Columns);
}

bool WriteInViewOrder(const TCsvSource& Source, const TEditModel& Edits,
                      const std::vector<int>& Columns, const std::vector<TRowId>& Rows,
                      TByteSink& Out) {
  return TWriter(Source, Edits, Out).ViewOrder(Columns, Rows);
}

} // namespace kydemo
