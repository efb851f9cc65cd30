// Reads arbitrary bytes as CSV, applies random edits (fields set, rows added
// and deleted, undo and redo) and writes the file back in file order. Every
// field read back must hold its edited text or its old one, rows must come in
// file order with the added ones after their anchors, every untouched field
// must keep its bytes (quotes included), and undoing every step must give the
// input byte for byte.
//
// Input: one byte for the kind of file, two for the length of its text, the
// text, then steps.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "csv_document.h"
#include "csv_scan.h"
#include "csv_text.h"
#include "csv_writer.h"
#include "edit_model.h"
#include "record_source.h"

using namespace kydemo;

namespace {

// The text written, shown with a finding.
const std::string* GWritten = nullptr;

[[noreturn]] void Fail(const char* What, int64_t At) {
  std::fprintf(stderr, "fuzz_save: %s (record %lld)\n", What, static_cast<long long>(At));
  if (GWritten) {
    std::fprintf(stderr, "written:");
    for (unsigned char C : *GWritten)
      std::fprintf(stderr, C >= 0x20 && C < 0x7F ? "%c" : "\\x%02x", C);
    std::fprintf(stderr, "\n");
  }
  std::abort();
}

const char* const Pieces[] = {"a", ",", "\"", "\n", "\r", " ", "\t", ";", "|", "\xC3\xA9", "x y"};

std::string Text(KyFuzz::TByteReader& In) {
  std::string T;
  for (int N = In.Below(6); N > 0; --N)
    T += Pieces[In.Below(int(std::size(Pieces)))];
  return T;
}

// A field's raw bytes: its place plus the quotes around it, if any.
std::string Raw(const char* Data, TFieldRef F) {
  const bool Quoted = F.Offset() > 0 && Data[F.Offset() - 1] == '"';
  return std::string(Data + F.Offset() - Quoted, F.Length() + 2 * Quoted);
}

struct TRow {
  TRowId Id = TRowId::Record(0);
  std::vector<std::string> Texts, Raws;
  bool Untouched = true; // a file record without edits: its raw bytes are checked
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  KyFuzz::TByteReader In(Data, Size);
  const char* Name = In.Below(2) ? "f.tsv" : "f.csv";
  const size_t Length = size_t(In.Byte()) | size_t(In.Byte()) << 8;
  const size_t Offset = 3;
  if (Size < Offset) return 0;
  const std::string Bytes(reinterpret_cast<const char*>(Data) + Offset,
                          std::min(Length, Size - Offset));
  KyFuzz::TByteReader Steps(Data + Offset + Bytes.size(), Size - Offset - Bytes.size());

  TCsvDocument Doc;
  std::string Error;
  if (!Doc.OpenBytes(Name, Bytes, Error)) return 0;
  Doc.LoadAll();
  const TRecordIndex Index(Doc);
  TCsvSource S;
  S.Data = Doc.Data();
  S.Size = Doc.Size();
  S.Start = BomLength(S.Data, S.Size);
  S.Delimiter = Doc.Delimiter();
  S.Records = &Index;
  const int Columns = Doc.ColumnCount();
  const int64_t Records = Index.Records();

  TEditModel Edits;
  std::vector<TRowId> Rows; // every row an edit may name
  for (int64_t R = 0; R < Records; ++R)
    Rows.push_back(TRowId::Record(R));
  for (int Step = 0; Step < 24 && !Steps.AtEnd(); ++Step) {
    const int Kind = Steps.Below(8);
    const TRowId Row =
        Rows.empty() ? TRowId::Record(0) : Rows[size_t(Steps.Below(int(Rows.size())))];
    if (Rows.empty() && Kind != 4 && Kind != 5 && Kind != 6) continue;
    if (Kind < 3) {
      const std::string T = Text(Steps);
      if (FieldRefusal(T, S.Delimiter).empty())
        Edits.SetField(Row, Steps.Below(std::max(Columns, 1) + 1), T);
    } else if (Kind == 3) {
      Edits.DeleteRow(Row);
    } else if (Kind == 4) {
      const bool After = !Rows.empty() && Steps.Bool();
      Rows.push_back(Edits.AddRow(After ? std::optional<TRowId>(Row) : std::nullopt));
    } else if (Kind == 5) {
      Edits.Undo();
    } else if (Kind == 6) {
      Edits.Redo();
    } else {
      // A paste: several fields in one step.
      Edits.BeginStep();
      for (int N = Steps.Range(1, 3); N > 0; --N)
        if (const std::string T = Text(Steps); FieldRefusal(T, S.Delimiter).empty())
          Edits.SetField(Row, Steps.Below(std::max(Columns, 1)), T);
      Edits.EndStep();
    }
  }

  TStringSink Out;
  if (!WriteInFileOrder(S, Edits, Columns, Out)) Fail("writing failed", -1);
  GWritten = &Out.Text;

  // What must come back, in file order.
  std::vector<TRow> Expected;
  std::vector<TFieldRef> Refs;
  auto AddedAfter = [&](int64_t Anchor) {
    if (const std::vector<int64_t>* List = Edits.AddedAfter(Anchor))
      for (int64_t A : *List) {
        const TRowId Id = TRowId::AddedRow(A);
        if (!Edits.IsThere(Id)) continue;
        TRow Row;
        Row.Id = Id;
        Row.Untouched = false;
        Row.Texts.assign(size_t(std::max(Columns, 1)), "");
        for (auto [Col, T] : Edits.RowFields(Id))
          if (Col < int(Row.Texts.size())) Row.Texts[size_t(Col)] = *T;
        Expected.push_back(Row);
      }
  };
  AddedAfter(-1);
  for (int64_t R = 0; R < Records; ++R) {
    const TRowId Id = TRowId::Record(R);
    if (Edits.IsThere(Id)) {
      TRow Row;
      Row.Id = Id;
      Index.Fields(R, Refs);
      for (TFieldRef F : Refs) {
        Row.Texts.push_back(FieldText(S.Data, F));
        Row.Raws.push_back(Raw(S.Data, F));
      }
      for (auto [Col, T] : Edits.RowFields(Id)) {
        Row.Untouched = false;
        if (Col >= int(Row.Texts.size())) Row.Texts.resize(size_t(Col) + 1);
        Row.Texts[size_t(Col)] = *T;
      }
      Expected.push_back(Row);
    }
    AddedAfter(R);
  }

  // Reading back is only sure where the file read cleanly: a stray quote
  // may pair with one an edit brought in.
  const TCsvIssues Issues = Doc.Issues();
  const bool Clean = Issues.CountOf(TCsvIssueKind::UnbalancedQuote) == 0 &&
                     Issues.CountOf(TCsvIssueKind::TextAfterQuote) == 0 &&
                     Issues.CountOf(TCsvIssueKind::LongField) == 0 &&
                     Issues.CountOf(TCsvIssueKind::ManyFields) == 0;
  if (Clean) {
    const std::string& W = Out.Text;
    TCsvScanner Back(W.data(), W.size(), S.Delimiter, BomLength(W.data(), W.size()));
    std::vector<TFieldRef> Fields;
    TCsvIssues Ignored;
    if (Doc.HasHeading() && !Doc.Heading().empty()) {
      if (!Back.Next(Fields, Ignored)) Fail("heading lost", -1);
      std::vector<TFieldRef> Heading = Doc.Heading();
      if (Fields.size() != Heading.size()) Fail("heading changed", -1);
      for (size_t I = 0; I < Fields.size(); ++I)
        if (Raw(W.data(), Fields[I]) != Raw(S.Data, Heading[I])) Fail("heading bytes changed", -1);
    }
    for (size_t R = 0; R < Expected.size(); ++R) {
      if (!Back.Next(Fields, Ignored)) Fail("record lost", int64_t(R));
      const TRow& E = Expected[R];
      if (Fields.size() != E.Texts.size()) Fail("record has other fields", int64_t(R));
      for (size_t I = 0; I < Fields.size(); ++I) {
        if (FieldText(W.data(), Fields[I]) != E.Texts[I]) Fail("field reads otherwise", int64_t(R));
        if (E.Untouched && Raw(W.data(), Fields[I]) != E.Raws[I])
          Fail("untouched field's bytes changed", int64_t(R));
      }
    }
    if (Back.Next(Fields, Ignored)) Fail("a record too many", int64_t(Expected.size()));

    // The columns in reverse: every field must read as it did beside its
    // old neighbours.
    std::vector<int> Reversed;
    for (int C = Columns - 1; C >= 0; --C)
      Reversed.push_back(C);
    std::vector<TRowId> Ids;
    for (const TRow& E : Expected)
      Ids.push_back(E.Id);
    TStringSink View;
    if (!Reversed.empty() && WriteInViewOrder(S, Edits, Reversed, Ids, View)) {
      const std::string& V = View.Text;
      GWritten = &V;
      TCsvScanner Shown(V.data(), V.size(), S.Delimiter, BomLength(V.data(), V.size()));
      if (Doc.HasHeading() && !Doc.Heading().empty() && !Shown.Next(Fields, Ignored))
        Fail("view: heading lost", -1);
      for (size_t R = 0; R < Expected.size(); ++R) {
        if (!Shown.Next(Fields, Ignored)) Fail("view: record lost", int64_t(R));
        if (Fields.size() != Reversed.size()) Fail("view: record has other fields", int64_t(R));
        const TRow& E = Expected[R];
        for (size_t I = 0; I < Fields.size(); ++I) {
          const size_t C = size_t(Reversed[I]);
          if (FieldText(V.data(), Fields[I]) != (C < E.Texts.size() ? E.Texts[C] : ""))
            Fail("view: field reads otherwise", int64_t(R));
        }
      }
      GWritten = &Out.Text;
    }
  }

  while (Edits.CanUndo())
    Edits.Undo();
  TStringSink Undone;
  WriteInFileOrder(S, Edits, Columns, Undone);
  if (Undone.Text != Bytes) Fail("undoing every step does not give the file back", -1);
  return 0;
}
