#pragma once
// Reading CSV text into records of field places, without copying any text.
//
// Vocabulary: a *record* is one row of the file (it may span several lines
// when a quoted field holds line breaks); a *field* is one value of a record;
// a *line* is what a text editor shows, counted from 1; a *column* in an issue
// is the byte position within its line, counted from 1.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kydemo {

// Where a field's text lies in the file, packed so that a cell's Data can hold
// it: 40 bits of offset, 23 bits of length, one bit saying the bytes still hold
// doubled quotes to undo. A quoted field's place excludes its quotes.
class TFieldRef {
public:
  static constexpr uint64_t MaxLength = (uint64_t(1) << 23) - 1;
  static constexpr uint64_t MaxOffset = (uint64_t(1) << 40) - 1;

  TFieldRef() = default;
  TFieldRef(uint64_t Offset, uint64_t Length, bool Escaped)
      : FBits((Offset << 24) | (Length << 1) | (Escaped ? 1 : 0)) {}
  static TFieldRef FromBits(uint64_t Bits) {
    TFieldRef R;
    R.FBits = Bits;
    return R;
  }

  uint64_t Offset() const { return FBits >> 24; }
  uint32_t Length() const { return uint32_t((FBits >> 1) & MaxLength); }
  bool Escaped() const { return FBits & 1; }
  uint64_t Bits() const { return FBits; }

private:
  uint64_t FBits = 0;
};

enum class TCsvIssueKind {
  UnbalancedQuote, // an opening quote that nothing closes
  TextAfterQuote,  // characters between a closing quote and the delimiter
  ShortRow,        // fewer fields than the heading; padded with empty cells
  LongRow,         // more fields than the heading; extra columns
  InvalidUtf8,     // bytes that are not UTF-8; shown with a replacement mark
  LongField,       // a field longer than a cell can point to; cut
  ManyFields,      // more fields than a record may have; the rest left out
};

struct TCsvIssue {
  TCsvIssueKind Kind;
  int64_t Line;
  int64_t Column;
  int Fields = 0;   // ShortRow, LongRow: the fields the record has
  int Expected = 0; // ShortRow, LongRow: the fields of the heading
};

// "line 12, column 7: unbalanced quote"
std::string DescribeIssue(const TCsvIssue& Issue);

// Keeps the first issues in full and counts every issue by kind, so a file
// that is wrong on every line costs no memory per line.
class TCsvIssues {
public:
  static constexpr size_t Kept = 200;

  void Add(const TCsvIssue& Issue);
  void Append(const TCsvIssues& Other);
  const std::vector<TCsvIssue>& First() const { return FFirst; }
  int64_t Count() const { return FCount; }
  int64_t CountOf(TCsvIssueKind Kind) const { return FByKind[int(Kind)]; }
  // A one-line summary for the status line; empty when nothing was wrong.
  std::string Summary() const;

private:
  std::vector<TCsvIssue> FFirst;
  int64_t FCount = 0;
  int64_t FByKind[7] = {};
};

// The length of a UTF-8 byte-order mark at the start, or 0.
size_t BomLength(const char* Data, size_t Size);

// Refusals before any reading: UTF-16 text, or binary bytes in the first part
// of the file. Empty when the bytes look like text.
std::string CheckTextFile(const char* Data, size_t Size);

// Comma, semicolon, tab or pipe: whichever splits the first lines most
// consistently. The name's extension breaks ties (".tsv" prefers tab).
char DetectDelimiter(const char* Data, size_t Size, const std::string& Name = "");

// Reads records one after the other. Fields of a record are written as
// places in Data; Data must outlive every place handed out.
//
// Quoting: in comma, semicolon and pipe files a quoted field may hold
// delimiters and line breaks. In tab-separated files a quote is text unless
// the whole field is quoted and the quote closes on the same line, so every
// line of such a file stays a record and quoted fields may still hold tabs.
class TCsvScanner {
public:
  TCsvScanner(const char* Data, size_t Size, char Delimiter, size_t Start = 0);

  // Reads the next record into Fields (cleared first); false at the end.
  // Blank lines are skipped. Problems are added to Issues and reading goes on.
  bool Next(std::vector<TFieldRef>& Fields, TCsvIssues& Issues);

  // Fields of a record beyond this many are read over, not kept; the
  // record then gets a ManyFields issue.
  void SetMaxFields(size_t Max) { FMaxFields = Max; }

  // Bytes that arrive later (a stream): Mark before Next, and when the
  // record read TouchedEnd, Rewind, Extend once more bytes came, and read it
  // again, so a record reads the same as it would from a whole file.
  struct TMark {
    size_t Pos;
    int64_t Line;
    size_t LineStart;
  };
  TMark Mark() const { return {FPos, FLine, FLineStart}; }
  void Rewind(const TMark& M);
  void Extend(size_t Size);
  // The last record's reading looked at the end of the bytes: more bytes
  // could have made it read otherwise.
  bool TouchedEnd() const { return FPos >= FSize || FSearchedToEnd; }

  // The line where the last record read began.
  int64_t RecordLine() const { return FRecordLine; }
  // Byte range of the last record read, its line break included.
  size_t RecordStart() const { return FRecordStart; }
  size_t Position() const { return FPos; }
  size_t Size() const { return FSize; }

  // Reads from Start next, with the bytes ending at End; nothing of what
  // was looked at before is remembered.
  void Restart(size_t Start, size_t End);
  // Fields of the last record read whose reading never looked at the end
  // of the bytes: where the end was not the record's own, these are the
  // fields a read of all its bytes gives, the rest may not be.
  size_t SureFields() const { return FSure; }
  // Neither checks texts nor counts their problems (a record read again).
  void SetQuiet(bool Quiet) { FQuiet = Quiet; }
  // Ends a record's reading once it holds this many fields, where it is
  // only read for them (the rest of it is not looked at).
  void SetStopAfter(size_t Fields) { FStopAfter = Fields; }

private:
  void ScanUnquoted(size_t From, std::vector<TFieldRef>& Fields, TCsvIssues& Issues);
  void ScanQuoted(std::vector<TFieldRef>& Fields, TCsvIssues& Issues);
  void Push(size_t From, size_t To, bool Escaped, std::vector<TFieldRef>& Fields,
            TCsvIssues& Issues, bool HighBytes);
  bool AtRecordEnd() const;
  void EndRecord();
  void NewLineAt(size_t Pos);
  int64_t ColumnOf(size_t Pos) const { return int64_t(Pos - FLineStart) + 1; }

  const char* FData;
  size_t FSize;
  size_t FMaxFields = SIZE_MAX;
  size_t FFieldsSeen = 0; // of the record being read, kept or not
  bool FSearchedToEnd = false;
  // Of the record being read: its reading looked at the end of the bytes.
  bool FTouched = false;
  size_t FSure = 0;
  bool FQuiet = false;
  size_t FStopAfter = SIZE_MAX;
  char FDelim;
  size_t FPos;
  int64_t FLine = 1;
  size_t FLineStart;
  int64_t FRecordLine = 1;
  size_t FRecordStart = 0;
  // No quote lies at or after this position: a failed search is not repeated.
  size_t FNoQuoteFrom;
  // Tab-separated: quotes close on their own line.
  bool FQuotesInLine;
  // The next line break at or after FLineFeedFrom (FSize for none), so
  // that many quoted fields on one long line look for its end once.
  size_t FLineFeedFrom = SIZE_MAX;
  size_t FLineFeed = 0;
  size_t LineEndFrom(size_t Pos);
};

// Reads single records again from the starts a read of the whole text
// gave, each within its own bytes and by the rules of that read, so that a
// record needs no places kept for its fields. Costs nothing per record but
// the record's own bytes: no search goes past its end.
class TRecordReader {
public:
  TRecordReader(const char* Data, char Delimiter, size_t MaxFields);
  // The fields of the record whose bytes are [Start, End), as the whole
  // read gave them when End is where its bytes end (the next record's start,
  // or the end of the last). Returns how many of them are sure when End
  // lies inside the record (bytes cut off): only those are its own. With
  // Want, reading ends once Want fields are read.
  size_t Read(size_t Start, size_t End, std::vector<TFieldRef>& Fields, size_t Want = SIZE_MAX);

private:
  // Fields delimiter to delimiter; false when one begins with a quote, at
  // From, after the fields read so far.
  bool ReadPlain(size_t Start, size_t End, size_t Keep, std::vector<TFieldRef>& Fields,
                 size_t& Sure, size_t& From);

  TCsvScanner FScanner;
  TCsvIssues FIgnored;
  std::vector<TFieldRef> FRest; // read by the scanner
  const char* FData;
  char FDelim;
  size_t FMaxFields;
};

// True when Bytes are valid UTF-8; Bad is the offset of the first bad byte.
bool ValidUtf8(const char* Bytes, size_t Size, size_t& Bad);

} // namespace kydemo
