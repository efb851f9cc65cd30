// Reads arbitrary bytes as CSV. Every byte must belong to exactly one record
// or be a blank line's break, fields must lie inside their record in order,
// reading must always advance and end at the end, and every record the
// threaded reader hands over must be counted once.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "csv_document.h"
#include "csv_scan.h"
#include "csv_text.h"

using namespace kydemo;

namespace {

void Fail(const char* What, size_t At) {
  std::fprintf(stderr, "fuzz_csv: %s at byte %zu\n", What, At);
  std::abort();
}

size_t ScanAndCheck(const char* Data, size_t Size, char Delimiter) {
  size_t Start = BomLength(Data, Size);
  TCsvScanner Scanner(Data, Size, Delimiter, Start);
  std::vector<TFieldRef> Fields;
  TCsvIssues Issues;
  size_t Records = 0, End = Start;
  int64_t Line = 0;
  while (Scanner.Next(Fields, Issues)) {
    ++Records;
    for (size_t I = End; I < Scanner.RecordStart(); ++I)
      if (Data[I] != '\n' && Data[I] != '\r') Fail("byte outside every record", I);
    if (Scanner.Position() <= Scanner.RecordStart()) Fail("record without bytes", End);
    if (Scanner.RecordLine() <= Line) Fail("record line did not advance", End);
    Line = Scanner.RecordLine();
    if (Fields.empty()) Fail("record without fields", Scanner.RecordStart());
    uint64_t Prev = Scanner.RecordStart();
    for (TFieldRef F : Fields) {
      if (F.Offset() < Prev || F.Offset() + F.Length() > Scanner.Position())
        Fail("field outside its record or out of order", F.Offset());
      Prev = F.Offset() + F.Length();
      std::string Text = FieldText(Data, F);
      if (Text.size() > F.Length()) Fail("undone quotes made a longer text", F.Offset());
      DisplayText(Text);
    }
    End = Scanner.Position();
  }
  for (size_t I = End; I < Size; ++I)
    if (Data[I] != '\n' && Data[I] != '\r') Fail("bytes left unread", I);
  if (Issues.Count() < int64_t(Issues.First().size())) Fail("issue count below kept issues", 0);
  return Records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Bytes, size_t Size) {
  const char* Data = reinterpret_cast<const char*>(Bytes);
  size_t Records = 0;
  for (char Delimiter : {',', ';', '\t', '|'})
    Records = ScanAndCheck(Data, Size, Delimiter);
  (void)Records;

  TCsvDocument Doc;
  std::string Error;
  if (!Doc.OpenBytes("fuzz.csv", std::string(Data, Size), Error)) return 0;
  size_t Expected = ScanAndCheck(Doc.Data(), Doc.Size(), Doc.Delimiter());
  Doc.StartLoad();
  size_t Handed = 0;
  TRecordChunk Chunk;
  while (true) {
    bool Done = Doc.Done();
    while (Doc.TakeChunk(Chunk))
      Handed += Chunk.Records();
    if (Done) break;
  }
  // The heading is one record and no data row.
  size_t Rows = Expected == 0 ? 0 : Expected - 1;
  if (Handed != Rows || int64_t(Rows) != Doc.RecordCount()) Fail("records lost or repeated", 0);
  return 0;
}
