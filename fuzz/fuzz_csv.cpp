// Reads arbitrary bytes as CSV. Every byte must belong to exactly one record
// or be a blank line's break, fields must lie inside their record in order,
// reading must always advance and end at the end, and every record the
// threaded reader hands over must be counted once. In tab-separated text no
// record may hold a line break. Bytes that arrive a piece at a time (a
// stream) must read into the same records as the whole. Whatever the first
// line is taken for, the records after it are all handed over.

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

struct TRead {
  std::vector<uint64_t> Fields; // every record's places, then its end as ~0
  size_t Records = 0;
};

TRead ScanAndCheck(const char* Data, size_t Size, char Delimiter) {
  size_t Start = BomLength(Data, Size);
  TCsvScanner Scanner(Data, Size, Delimiter, Start);
  std::vector<TFieldRef> Fields;
  TCsvIssues Issues;
  TRead Read;
  size_t End = Start;
  int64_t Line = 0;
  while (Scanner.Next(Fields, Issues)) {
    ++Read.Records;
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
      DisplayText(Text, 16);
      Read.Fields.push_back(F.Bits());
    }
    if (Delimiter == '\t') {
      // Only the record's own line break may end it.
      for (size_t I = Scanner.RecordStart(); I < size_t(Prev); ++I)
        if (Data[I] == '\n' || Data[I] == '\r') Fail("tab-separated record over two lines", I);
    }
    Read.Fields.push_back(~uint64_t(0));
    End = Scanner.Position();
  }
  for (size_t I = End; I < Size; ++I)
    if (Data[I] != '\n' && Data[I] != '\r') Fail("bytes left unread", I);
  if (Issues.Count() < int64_t(Issues.First().size())) Fail("issue count below kept issues", 0);
  return Read;
}

// The records of the bytes as a stream gives them: Step more bytes each
// time a record touched the end of what had come.
TRead ScanAsStream(const char* Data, size_t Size, char Delimiter, size_t Step) {
  size_t Have = std::min(Size, Step);
  size_t Start = BomLength(Data, Size);
  TCsvScanner Scanner(Data, Have, Delimiter, Start);
  std::vector<TFieldRef> Fields;
  TCsvIssues Issues;
  TRead Read;
  while (true) {
    const TCsvScanner::TMark Mark = Scanner.Mark();
    const bool Ended = Have == Size;
    const bool Got = Scanner.Next(Fields, Issues);
    if (!Ended && (!Got || Scanner.TouchedEnd())) {
      Scanner.Rewind(Mark);
      Have = std::min(Size, Have + Step);
      Scanner.Extend(Have);
      continue;
    }
    if (!Got) break;
    ++Read.Records;
    for (TFieldRef F : Fields)
      Read.Fields.push_back(F.Bits());
    Read.Fields.push_back(~uint64_t(0));
  }
  return Read;
}

size_t Handed(TCsvDocument& Doc) {
  size_t Count = 0;
  TRecordChunk Chunk;
  while (true) {
    bool Done = Doc.Done();
    while (Doc.TakeChunk(Chunk))
      Count += Chunk.Records();
    if (Done) return Count;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Bytes, size_t Size) {
  const char* Data = reinterpret_cast<const char*>(Bytes);
  // The last byte, when there is one, chooses how the stream comes.
  const size_t Step = Size == 0 ? 1 : 1 + Bytes[Size - 1] % 17;
  for (char Delimiter : {',', ';', '\t', '|'}) {
    TRead Whole = ScanAndCheck(Data, Size, Delimiter);
    TRead Stream = ScanAsStream(Data, Size, Delimiter, Step);
    if (Whole.Records != Stream.Records || Whole.Fields != Stream.Fields)
      Fail("a stream read otherwise than the whole", 0);
  }

  for (THeadingMode Mode : {THeadingMode::Detect, THeadingMode::Heading, THeadingMode::NoHeading}) {
    TCsvDocument Doc;
    Doc.SetHeadingMode(Mode);
    std::string Error;
    if (!Doc.OpenBytes("fuzz.csv", std::string(Data, Size), Error)) return 0;
    size_t Expected = ScanAndCheck(Doc.Data(), Doc.Size(), Doc.Delimiter()).Records;
    Doc.StartLoad();
    size_t Count = Handed(Doc);
    if (!Doc.Stopped().empty()) continue; // more cells than memory holds
    // A heading is one record and no data row.
    const bool Heading = Doc.HasHeading();
    if (Mode == THeadingMode::Heading && !Heading) Fail("heading asked for, not taken", 0);
    if (Mode == THeadingMode::NoHeading && Heading) Fail("heading taken against the choice", 0);
    if (!Heading && !Doc.Heading().empty()) Fail("names without a heading", 0);
    size_t Rows = Heading && Expected > 0 ? Expected - 1 : Expected;
    if (Count != Rows || int64_t(Rows) != Doc.RecordCount()) Fail("records lost or repeated", 0);
  }
  return 0;
}
