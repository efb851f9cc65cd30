#include "csv_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kydemo {

std::string DescribeIssue(const TCsvIssue& I) {
  std::string Where = "line " + std::to_string(I.Line) + ", column " + std::to_string(I.Column);
  switch (I.Kind) {
  case TCsvIssueKind::UnbalancedQuote:
    return Where + ": unbalanced quote";
  case TCsvIssueKind::TextAfterQuote:
    return Where + ": text after a closing quote";
  case TCsvIssueKind::ShortRow:
    return "line " + std::to_string(I.Line) + ": " + std::to_string(I.Fields) + " fields of " +
           std::to_string(I.Expected) + ", padded";
  case TCsvIssueKind::LongRow:
    return "line " + std::to_string(I.Line) + ": " + std::to_string(I.Fields) + " fields of " +
           std::to_string(I.Expected) + ", extra columns added";
  case TCsvIssueKind::InvalidUtf8:
    return Where + ": invalid UTF-8";
  case TCsvIssueKind::LongField:
    return Where + ": field longer than 8 MiB, cut";
  case TCsvIssueKind::ManyFields:
    return "line " + std::to_string(I.Line) + ": " + std::to_string(I.Fields) +
           " fields, only the first " + std::to_string(I.Expected) + " kept";
  }
  return Where;
}

void TCsvIssues::Add(const TCsvIssue& Issue) {
  if (FFirst.size() < Kept) FFirst.push_back(Issue);
  ++FCount;
  ++FByKind[int(Issue.Kind)];
}

void TCsvIssues::Append(const TCsvIssues& Other) {
  for (const TCsvIssue& I : Other.FFirst) {
    if (FFirst.size() >= Kept) break;
    FFirst.push_back(I);
  }
  FCount += Other.FCount;
  for (int K = 0; K < 7; ++K)
    FByKind[K] += Other.FByKind[K];
}

std::string TCsvIssues::Summary() const {
  if (FCount == 0) return {};
  std::string S = DescribeIssue(FFirst.front());
  if (FCount > 1) S += " (and " + std::to_string(FCount - 1) + " more)";
  return S;
}

size_t BomLength(const char* Data, size_t Size) {
  return Size >= 3 && std::memcmp(Data, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

std::string CheckTextFile(const char* Data, size_t Size) {
  if (Size >= 2 &&
      ((Data[0] == '\xFF' && Data[1] == '\xFE') || (Data[0] == '\xFE' && Data[1] == '\xFF')))
    return "UTF-16 text; save the file as UTF-8";
  // Text never holds NUL; a handful of other control bytes may be stray.
  const size_t Probe = std::min<size_t>(Size, 64 * 1024);
  int64_t Line = 1;
  size_t LineStart = 0;
  for (size_t I = 0; I < Probe; ++I) {
    if (Data[I] == '\n') {
      ++Line;
      LineStart = I + 1;
    } else if (Data[I] == '\0') {
      return "binary data (NUL byte at line " + std::to_string(Line) + ", column " +
             std::to_string(I - LineStart + 1) + ")";
    }
  }
  return {};
}

namespace {

constexpr char Candidates[] = {',', '\t', ';', '|'};
constexpr int MaxProbeLines = 30;
using TLineCounts = std::vector<std::array<int, 4>>;

// Delimiters per line among the first lines. With Quoted, quotes hide what
// they hold, line breaks included; tab-separated text is counted without.
TLineCounts CountPerLine(const char* Data, size_t Probe, bool Quoted) {
  TLineCounts Lines;
  std::array<int, 4> Cur{};
  bool InQuotes = false;
  for (size_t I = 0; I < Probe && int(Lines.size()) < MaxProbeLines; ++I) {
    char C = Data[I];
    if (Quoted && C == '"') InQuotes = !InQuotes;
    if (InQuotes) continue;
    if (C == '\n') {
      Lines.push_back(Cur);
      Cur = {};
      continue;
    }
    for (int K = 0; K < 4; ++K)
      Cur[K] += C == Candidates[K];
  }
  if (int(Lines.size()) < MaxProbeLines && Cur != std::array<int, 4>{}) Lines.push_back(Cur);
  return Lines;
}

} // namespace

char DetectDelimiter(const char* Data, size_t Size, const std::string& Name) {
  const size_t Probe = std::min<size_t>(Size, 64 * 1024);
  const TLineCounts Quoted = CountPerLine(Data, Probe, true);
  const TLineCounts Plain = CountPerLine(Data, Probe, false);
  const bool Tsv = Name.size() >= 4 &&
                   (Name.ends_with(".tsv") || Name.ends_with(".TSV") || Name.ends_with(".tab"));
  int Best = -1, BestScore = 0, BestCount = 0;
  for (int K = 0; K < 4; ++K) {
    const TLineCounts& Lines = Candidates[K] == '\t' ? Plain : Quoted;
    if (Lines.empty() || Lines[0][K] == 0) continue;
    int Score = 0;
    for (const auto& L : Lines)
      Score += L[K] == Lines[0][K];
    if (Tsv && Candidates[K] == '\t') Score += int(Lines.size());
    if (Score > BestScore || (Score == BestScore && Lines[0][K] > BestCount)) {
      Best = K;
      BestScore = Score;
      BestCount = Lines[0][K];
    }
  }
  return Best < 0 ? (Tsv ? '\t' : ',') : Candidates[Best];
}

bool ValidUtf8(const char* Bytes, size_t Size, size_t& Bad) {
  const auto* S = reinterpret_cast<const unsigned char*>(Bytes);
  size_t I = 0;
  while (I < Size) {
    unsigned char C = S[I];
    if (C < 0x80) {
      ++I;
      continue;
    }
    int Len = 0;
    uint32_t Min = 0, Cp = 0;
    if ((C & 0xE0) == 0xC0) {
      Len = 2, Min = 0x80, Cp = C & 0x1F;
    } else if ((C & 0xF0) == 0xE0) {
      Len = 3, Min = 0x800, Cp = C & 0x0F;
    } else if ((C & 0xF8) == 0xF0) {
      Len = 4, Min = 0x10000, Cp = C & 0x07;
    } else {
      Bad = I;
      return false;
    }
    if (I + Len > Size) {
      Bad = I;
      return false;
    }
    for (int K = 1; K < Len; ++K) {
      if ((S[I + K] & 0xC0) != 0x80) {
        Bad = I;
        return false;
      }
      Cp = (Cp << 6) | (S[I + K] & 0x3F);
    }
    if (Cp < Min || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF)) {
      Bad = I;
      return false;
    }
    I += Len;
  }
  return true;
}

TCsvScanner::TCsvScanner(const char* Data, size_t Size, char Delimiter, size_t Start)
    : FData(Data), FSize(Size), FDelim(Delimiter), FPos(Start), FLineStart(Start),
      FNoQuoteFrom(Size + 1), FQuotesInLine(Delimiter == '\t') {}

void TCsvScanner::Restart(size_t Start, size_t End) {
  FPos = FLineStart = Start;
  FLine = 1;
  Extend(End);
}

void TCsvScanner::Rewind(const TMark& M) {
  FPos = M.Pos;
  FLine = M.Line;
  FLineStart = M.LineStart;
}

void TCsvScanner::Extend(size_t Size) {
  FSize = Size;
  FNoQuoteFrom = Size + 1;
  FLineFeedFrom = SIZE_MAX;
}

void TCsvScanner::NewLineAt(size_t Pos) {
  ++FLine;
  FLineStart = Pos + 1;
}

bool TCsvScanner::AtRecordEnd() const {
  return FPos >= FSize || FData[FPos] == '\n' || FData[FPos] == '\r';
}

void TCsvScanner::EndRecord() {
  if (FPos >= FSize) return;
  if (FData[FPos] == '\r' && FPos + 1 < FSize && FData[FPos + 1] == '\n') ++FPos;
  NewLineAt(FPos);
  ++FPos;
}

void TCsvScanner::Push(size_t From, size_t To, bool Escaped, std::vector<TFieldRef>& Fields,
                       TCsvIssues& Issues, bool HighBytes) {
  if (++FFieldsSeen > FMaxFields) return;
  if (!FTouched) ++FSure;
  size_t Len = To - From;
  if (Len > TFieldRef::MaxLength) {
    if (!FQuiet) Issues.Add({TCsvIssueKind::LongField, FRecordLine, 1});
    Len = TFieldRef::MaxLength;
  }
  size_t Bad = 0;
  if (HighBytes && !FQuiet && !ValidUtf8(FData + From, Len, Bad)) {
    // The line of a bad byte inside a multi-line field is found by counting;
    // only for the issues that are kept, so a bad long line stays linear.
    const char* B = FData + From + Bad;
    int64_t Line = FRecordLine, Column = 0;
    if (Issues.First().size() < TCsvIssues::Kept) {
      Line = FLine - std::count(B, FData + To, '\n');
      const char* Start = B;
      while (Start > FData && Start[-1] != '\n')
        --Start;
      Column = int64_t(B - Start) + 1;
    }
    Issues.Add({TCsvIssueKind::InvalidUtf8, Line, Column});
  }
  Fields.emplace_back(From, Len, Escaped);
}

namespace {

#if defined(__SSE2__)
// Which of the sixteen bytes at At are the delimiter, a line feed or a
// carriage return, a bit each.
unsigned SpecialBits(const char* At, char Delimiter, unsigned& HighBits) {
  const __m128i B = _mm_loadu_si128(reinterpret_cast<const __m128i*>(At));
  const __m128i Hit = _mm_or_si128(
      _mm_cmpeq_epi8(B, _mm_set1_epi8(Delimiter)),
      _mm_or_si128(_mm_cmpeq_epi8(B, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(B, _mm_set1_epi8('\r'))));
  HighBits = unsigned(_mm_movemask_epi8(B));
  return unsigned(_mm_movemask_epi8(Hit));
}
#endif

bool IsSpecial(char C, char Delimiter) {
  return C == Delimiter || C == '\n' || C == '\r';
}

// The first delimiter, line feed or carriage return in [Pos, End), or End;
// High gets the top bit of any byte before it.
size_t FindSpecial(const char* Data, size_t Pos, size_t End, char Delimiter, unsigned char& High) {
#if defined(__SSE2__)
  // Sixteen bytes at a time while they are there.
  for (; Pos + 16 <= End; Pos += 16) {
    unsigned HighBits = 0;
    const unsigned Special = SpecialBits(Data + Pos, Delimiter, HighBits);
    if (Special == 0) {
      if (HighBits) High = 0x80;
      continue;
    }
    const int Ahead = std::countr_zero(Special);
    if (HighBits & ((1u << Ahead) - 1)) High = 0x80;
    return Pos + size_t(Ahead);
  }
#endif
  for (; Pos < End && !IsSpecial(Data[Pos], Delimiter); ++Pos)
    High |= static_cast<unsigned char>(Data[Pos]);
  return Pos;
}

} // namespace

void TCsvScanner::ScanUnquoted(size_t From, std::vector<TFieldRef>& Fields, TCsvIssues& Issues) {
  unsigned char High = 0;
  FPos = FindSpecial(FData, FPos, FSize, FDelim, High);
  // The field may go on past the end.
  if (FPos >= FSize) FTouched = true;
  Push(From, FPos, false, Fields, Issues, High & 0x80);
}

size_t TCsvScanner::LineEndFrom(size_t Pos) {
  if (Pos < FLineFeedFrom || Pos > FLineFeed) {
    // A lone carriage return ends a line too.
    const char* From = FData + Pos;
    const void* N = std::memchr(From, '\n', FSize - Pos);
    size_t End = N ? size_t(static_cast<const char*>(N) - FData) : FSize;
    const void* R = std::memchr(From, '\r', End - Pos);
    FLineFeed = R ? size_t(static_cast<const char*>(R) - FData) : End;
    FLineFeedFrom = Pos;
  }
  return FLineFeed;
}

void TCsvScanner::ScanQuoted(std::vector<TFieldRef>& Fields, TCsvIssues& Issues) {
  const size_t Open = FPos;
  const int64_t OpenLine = FLine;
  const size_t OpenLineStart = FLineStart;
  // Where the closing quote must lie before.
  const size_t Limit = FQuotesInLine ? LineEndFrom(Open) : FSize;
  size_t P = Open + 1;
  bool Escaped = false;
  while (true) {
    const void* Q =
        P < FNoQuoteFrom && P < Limit ? std::memchr(FData + P, '"', Limit - P) : nullptr;
    // A closing quote may lie past the end.
    if (!Q && Limit >= FSize) FTouched = true;
    if (!Q && FQuotesInLine) {
      // A quote that does not close on its line is text.
      FPos = Open;
      ScanUnquoted(Open, Fields, Issues);
      return;
    }
    if (!Q) {
      FSearchedToEnd = true;
      // Nothing closes it: report, read the field as plain text to the next
      // delimiter so one stray quote does not swallow the rest of the file.
      FNoQuoteFrom = std::min(FNoQuoteFrom, P);
      Issues.Add({TCsvIssueKind::UnbalancedQuote, OpenLine, int64_t(Open - OpenLineStart) + 1});
      FPos = Open;
      ScanUnquoted(Open, Fields, Issues);
      return;
    }
    size_t QPos = static_cast<const char*>(Q) - FData;
    // The quote may be the first of a doubled one.
    if (QPos + 1 >= FSize) FTouched = true;
    if (QPos + 1 < FSize && FData[QPos + 1] == '"') {
      Escaped = true;
      P = QPos + 2;
      continue;
    }
    // Line breaks inside the field count as lines.
    for (const char* L = FData + Open + 1; L < FData + QPos;) {
      const void* N = std::memchr(L, '\n', size_t(FData + QPos - L));
      if (!N) break;
      L = static_cast<const char*>(N);
      NewLineAt(size_t(L - FData));
      ++L;
    }
    FPos = QPos + 1;
    if (AtRecordEnd() || FData[FPos] == FDelim) {
      bool High = false;
      for (size_t I = Open + 1; I < QPos && !High && !FQuiet; ++I)
        High = FData[I] & 0x80;
      Push(Open + 1, QPos, Escaped, Fields, Issues, High);
      return;
    }
    // `"ab"c,`: the whole run is kept as it stands, quotes included; in a
    // tab-separated file that is plain text.
    if (FQuotesInLine) {
      FPos = Open;
    } else {
      Issues.Add({TCsvIssueKind::TextAfterQuote, FLine, ColumnOf(FPos)});
    }
    ScanUnquoted(Open, Fields, Issues);
    return;
  }
}

TRecordReader::TRecordReader(const char* Data, char Delimiter, size_t MaxFields)
    : FScanner(Data, 0, Delimiter), FData(Data), FDelim(Delimiter), FMaxFields(MaxFields) {
  FScanner.SetMaxFields(MaxFields);
  FScanner.SetQuiet(true);
}

bool TRecordReader::ReadPlain(size_t Start, size_t End, size_t Keep, std::vector<TFieldRef>& Fields,
                              size_t& Sure, size_t& From) {
  From = Start; // where the field being read begins
  if (FData[From] == '"') return false;
  size_t Block = Start;
  unsigned Special = 0; // of the block at Block, the bytes not yet taken
  while (true) {
    size_t Stop = End;
#if defined(__SSE2__)
    // Every field that ends in a block of sixteen bytes costs a few steps.
    unsigned HighBits = 0;
    while (Special == 0 && Block + 16 <= End)
      if ((Special = SpecialBits(FData + Block, FDelim, HighBits)) == 0) Block += 16;
    if (Special != 0) {
      Stop = Block + size_t(std::countr_zero(Special));
      Special &= Special - 1;
      if (Special == 0) Block += 16;
    } else
#endif
    {
      for (Stop = Block; Stop < End && !IsSpecial(FData[Stop], FDelim); ++Stop) {
      }
      Block = Stop + 1;
    }
    Fields.emplace_back(From, std::min<size_t>(Stop - From, TFieldRef::MaxLength), false);
    // A field that runs to the end may go on past it.
    if (Stop >= End) {
      Sure = Fields.size() - 1;
      return true;
    }
    if (Fields.size() >= Keep || FData[Stop] != FDelim) {
      Sure = Fields.size();
      return true;
    }
    From = Stop + 1;
    if (From >= End) {
      // More bytes could give the last field text.
      Fields.emplace_back(From, 0, false);
      Sure = Fields.size() - 1;
      return true;
    }
    if (FData[From] == '"') return false;
  }
}

size_t TRecordReader::Read(size_t Start, size_t End, std::vector<TFieldRef>& Fields, size_t Want) {
  // Most records have no field that begins with a quote: their fields end
  // at the next delimiter, found without the scanner's bookkeeping.
  Fields.clear();
  const size_t Keep = std::min(Want, FMaxFields);
  size_t Sure = 0, From = Start;
  if (Start < End && Keep > 0 && FData[Start] != '\n' && FData[Start] != '\r' &&
      ReadPlain(Start, End, Keep, Fields, Sure, From))
    return Sure;
  // The scanner reads on from the first field that begins with a quote, as
  // a record of its own: nothing it does depends on the fields before.
  const size_t Before = Fields.size();
  FScanner.Restart(From, End);
  FScanner.SetMaxFields(FMaxFields - Before);
  FScanner.SetStopAfter(Want - Before);
  if (!FScanner.Next(FRest, FIgnored)) return Before;
  Fields.insert(Fields.end(), FRest.begin(), FRest.end());
  return Before + FScanner.SureFields();
}

bool TCsvScanner::Next(std::vector<TFieldRef>& Fields, TCsvIssues& Issues) {
  Fields.clear();
  FFieldsSeen = 0;
  FSearchedToEnd = false;
  FTouched = false;
  FSure = 0;
  // Blank lines hold no record.
  while (FPos < FSize && (FData[FPos] == '\n' || FData[FPos] == '\r'))
    EndRecord();
  if (FPos >= FSize) return false;
  FRecordStart = FPos;
  FRecordLine = FLine;
  while (true) {
    if (FData[FPos] == '"') {
      ScanQuoted(Fields, Issues);
    } else {
      ScanUnquoted(FPos, Fields, Issues);
    }
    if (Fields.size() >= FStopAfter) return true;
    if (FPos < FSize && FData[FPos] == FDelim) {
      ++FPos;
      if (FPos >= FSize) {
        if (++FFieldsSeen <= FMaxFields) Fields.emplace_back(FPos, 0, false);
        break;
      }
      continue;
    }
    break;
  }
  if (FFieldsSeen > FMaxFields)
    Issues.Add({TCsvIssueKind::ManyFields, FRecordLine, 1,
                int(std::min<size_t>(FFieldsSeen, INT32_MAX)), int(FMaxFields)});
  EndRecord();
  return true;
}

} // namespace kydemo
