// Reads arbitrary bytes as CSV. Every byte must belong to exactly one record
// or be a blank line's break, fields must lie inside their record in order,
// reading must always advance and end at the end, and every record the
// threaded reader hands over must be counted once. In tab-separated text no
// record may hold a line break. Bytes that arrive a piece at a time (a
// stream) must read into the same records as the whole. Whatever the first
// line is taken for, the records after it are all handed over. Every record
// read again alone from its start, within its own bytes, must give the
// fields the whole read gave, whatever bytes follow them; cut short, the
// fields it is sure of must be the whole read's first ones.

#include <algorithm>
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
  std::vector<uint64_t> Starts;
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
    Read.Starts.push_back(Scanner.RecordStart());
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
    Read.Starts.push_back(Scanner.RecordStart());
    for (TFieldRef F : Fields)
      Read.Fields.push_back(F.Bits());
    Read.Fields.push_back(~uint64_t(0));
  }
  return Read;
}

// Whole reads of every record of the bytes, with at most MaxFields fields
// kept, against reads of each record alone. Cut chooses where the bytes
// seem to end for the record it goes through.
void CheckReadAgain(const char* Data, size_t Size, char Delimiter, size_t MaxFields, size_t Cut) {
  const size_t Start = BomLength(Data, Size);
  TCsvScanner Scanner(Data, Size, Delimiter, Start);
  Scanner.SetMaxFields(MaxFields);
  std::vector<std::vector<TFieldRef>> Records;
  std::vector<size_t> Starts;
  std::vector<TFieldRef> Fields;
  TCsvIssues Issues;
  while (Scanner.Next(Fields, Issues)) {
    Records.push_back(Fields);
    Starts.push_back(Scanner.RecordStart());
  }
  Starts.push_back(Scanner.Position());
  // What follows a record's bytes must not matter: here a quote, a
  // delimiter and a line break, where the real bytes may have had none.
  std::string Tail(Data, Size);
  Tail += '"';
  Tail += Delimiter;
  Tail += "\n\"x";
  std::string Cutoff(Data, std::min(Cut, Size));
  Cutoff += Tail.substr(Size);
  TRecordReader Reader(Tail.data(), Delimiter, MaxFields);
  TRecordReader CutReader(Cutoff.data(), Delimiter, MaxFields);
  for (size_t R = 0; R < Records.size(); ++R) {
    const std::vector<TFieldRef>& Whole = Records[R];
    const size_t From = Starts[R], To = std::max(Starts[R + 1], From);
    Reader.Read(From, To, Fields);
    if (Fields.size() != Whole.size()) Fail("a record read again has other fields", From);
    for (size_t F = 0; F < Whole.size(); ++F)
      if (Fields[F].Bits() != Whole[F].Bits()) Fail("a field read again lies elsewhere", From);
    // Read for its first fields only, as one column of many records is.
    const size_t Want = 1 + (From + Cut) % 4;
    Reader.Read(From, To, Fields, Want);
    if (Fields.size() != std::min(Want, Whole.size()))
      Fail("a record read in part has others", From);
    for (size_t F = 0; F < Fields.size(); ++F)
      if (Fields[F].Bits() != Whole[F].Bits()) Fail("a field read in part lies elsewhere", From);
    if (Cut <= From || Cut >= To) continue;
    const size_t Sure = CutReader.Read(From, Cut, Fields);
    if (Sure > Fields.size() || Sure > Whole.size()) Fail("more sure fields than fields", From);
    for (size_t F = 0; F < Sure; ++F)
      if (Fields[F].Bits() != Whole[F].Bits() || Fields[F].Offset() + Fields[F].Length() > Cut)
        Fail("a sure field of a cut record is not the whole read's", From);
  }
}

// The records a document hands over, each checked read again from its start.
size_t Handed(TCsvDocument& Doc) {
  size_t Count = 0;
  TRecordChunk Chunk;
  TRecordReader Reader = Doc.RecordReader();
  std::vector<TFieldRef> Fields;
  std::vector<uint64_t> Starts;
  std::vector<std::vector<TFieldRef>> Records;
  uint64_t End = 0;
  while (true) {
    bool Done = Doc.Done();
    while (Doc.TakeChunk(Chunk)) {
      Count += Chunk.Records();
      if (Chunk.Starts.size() != Chunk.Records()) Fail("a record handed over without a start", 0);
      uint32_t From = 0;
      for (size_t R = 0; R < Chunk.Records(); ++R) {
        Records.emplace_back(Chunk.Fields.begin() + From, Chunk.Fields.begin() + Chunk.Ends[R]);
        From = Chunk.Ends[R];
      }
      Starts.insert(Starts.end(), Chunk.Starts.begin(), Chunk.Starts.end());
      End = Chunk.End;
    }
    if (!Done) continue;
    for (size_t R = 0; R < Records.size(); ++R) {
      const uint64_t To = R + 1 < Starts.size() ? Starts[R + 1] : End;
      if (!Doc.ReadRecord(Reader, Starts[R], To, Fields)) Fail("bytes taken for cut", Starts[R]);
      bool Same = Fields.size() == Records[R].size();
      for (size_t F = 0; Same && F < Fields.size(); ++F)
        Same = Fields[F].Bits() == Records[R][F].Bits();
      if (!Same) Fail("a record handed over reads again otherwise", Starts[R]);
    }
    return Count;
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
    if (Whole.Records != Stream.Records || Whole.Fields != Stream.Fields ||
        Whole.Starts != Stream.Starts)
      Fail("a stream read otherwise than the whole", 0);
    // The first byte, when there is one, chooses the cut.
    const size_t Cut = Size == 0 ? 0 : Size * Bytes[0] / 256;
    CheckReadAgain(Data, Size, Delimiter, SIZE_MAX, Cut);
    CheckReadAgain(Data, Size, Delimiter, 2, Cut);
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
