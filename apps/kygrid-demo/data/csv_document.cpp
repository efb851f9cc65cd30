#include "csv_document.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "csv_text.h"

namespace kydemo {

namespace {

constexpr size_t FirstChunk = 256;
constexpr size_t LaterChunk = 65536;
// What the tests of a file's first part look at.
constexpr size_t ProbeBytes = 64 * 1024;
constexpr int HeadingSample = 200;
constexpr size_t MaxReserved = size_t(1) << 20;
// A cell in the grid costs its own bytes, its row's pointer to it and its
// place in the file; records beyond what memory holds are not read.
constexpr int64_t BytesPerCell = 40;

int64_t CellBudget() {
  const int64_t Pages = sysconf(_SC_PHYS_PAGES), Page = sysconf(_SC_PAGESIZE);
  const int64_t Memory = Pages > 0 && Page > 0 ? Pages * Page : int64_t(8) << 30;
  return std::min<int64_t>(INT32_MAX, Memory / 2 / BytesPerCell);
}

std::string BaseName(const std::string& Path) {
  size_t Slash = Path.find_last_of('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

} // namespace

TCsvDocument::~TCsvDocument() {
  {
    std::lock_guard<std::mutex> Hold(FLock);
    FStop = true;
  }
  FTaken.notify_all();
  if (FThread.joinable()) FThread.join();
}

bool TCsvDocument::Open(const std::string& Path, std::string& Error) {
  FPath = Path;
  FName = Path == "-" ? "standard input" : BaseName(Path);
  std::string Why;
  if (TCompression Kind = CompressionOf(Path); Kind != TCompression::None) {
    if (FPacked.Open(Path, Kind, Why)) return true;
    Error = FName + ": " + Why;
    return false;
  }
  if (!(Path == "-" ? FFile.OpenStandardInput(Why) : FFile.Open(Path, Why))) {
    Error = FName + ": " + Why;
    return false;
  }
  // A stream is looked at once its first bytes came, on the reading thread.
  return FFile.Streaming() || Prepare(Error);
}

bool TCsvDocument::OpenBytes(const std::string& Name, std::string Bytes, std::string& Error) {
  FPath.clear();
  FName = Name;
  FFile.Adopt(std::move(Bytes));
  return Prepare(Error);
}

bool TCsvDocument::Prepare(std::string& Error) {
  std::string Why = CheckTextFile(FFile.Data(), FFile.Size());
  if (!Why.empty()) {
    Error = FName + ": " + Why;
    return false;
  }
  const size_t Probe = std::min<size_t>(FFile.Size(), 4 * ProbeBytes);
  FStart = BomLength(FFile.Data(), FFile.Size());
  FDelimiter = DetectDelimiter(FFile.Data() + FStart, Probe - FStart, WithoutCompression(FName));
  FTextSize = FFile.Size();
  // A first line of millions of fields is refused before anything is read.
  const char* LineEnd = FFile.Size() > FStart
                            ? static_cast<const char*>(
                                  std::memchr(FFile.Data() + FStart, '\n', FFile.Size() - FStart))
                            : nullptr;
  const size_t FirstLine = (LineEnd ? size_t(LineEnd - FFile.Data()) : FFile.Size()) - FStart;
  if (FirstLine > size_t(MaxColumns)) {
    const int64_t Fields =
        1 + std::count(FFile.Data() + FStart, FFile.Data() + FStart + FirstLine, FDelimiter.load());
    if (Fields > MaxColumns) {
      Error = FName + ": line 1 has " + std::to_string(Fields) + " fields; at most " +
              std::to_string(MaxColumns) + " columns can be shown";
      return false;
    }
  }
  DetectHeading();
  return true;
}

void TCsvDocument::DetectHeading() {
  if (FHeadingMode != THeadingMode::Detect) {
    FHasHeading = FHeadingMode == THeadingMode::Heading;
    return;
  }
  const size_t Probe = std::min<size_t>(FFile.Size(), ProbeBytes);
  TCsvScanner Scanner(FFile.Data(), Probe, FDelimiter, FStart);
  Scanner.SetMaxFields(size_t(MaxColumns));
  std::vector<TFieldRef> First, Fields;
  TCsvIssues Ignored;
  if (!Scanner.Next(First, Ignored)) return;
  std::vector<TTypeGuess> Guesses(First.size());
  std::string Owned;
  // A record cut by the end of the probe is left out.
  for (int R = 0; R < HeadingSample && Scanner.Next(Fields, Ignored); ++R) {
    if (Scanner.TouchedEnd() && Probe < FFile.Size()) break;
    for (size_t C = 0; C < std::min(Fields.size(), Guesses.size()); ++C)
      Guesses[C].Add(FieldView(FFile.Data(), Fields[C], Owned));
  }
  std::vector<std::string> Texts;
  for (TFieldRef F : First)
    Texts.push_back(FieldText(FFile.Data(), F));
  std::vector<std::string_view> Views(Texts.begin(), Texts.end());
  std::vector<TColumnType> Types;
  for (const TTypeGuess& G : Guesses)
    Types.push_back(G.Type());
  FHasHeading = LooksLikeHeading(Views, Types);
}

bool TCsvDocument::Unpack() {
  std::string Text, Error;
  const std::string Broke = FPacked.Unpack(Text, FPackedRead, FStop);
  FFile.Adopt(std::move(Text));
  const bool Ok = Prepare(Error);
  std::lock_guard<std::mutex> Hold(FLock);
  FStopped = !Ok ? Error : Broke.empty() ? std::string() : FName + ": " + Broke;
  return Ok;
}

void TCsvDocument::StartLoad() {
  FStarted = std::chrono::steady_clock::now();
  FThreaded = true;
  FThread = std::thread([this] { Run(); });
}

void TCsvDocument::LoadAll() {
  FStarted = std::chrono::steady_clock::now();
  Run();
}

bool TCsvDocument::NextRecord(TCsvScanner& Scanner, std::vector<TFieldRef>& Fields,
                              TCsvIssues& Issues) {
  if (!FFile.Streaming()) return Scanner.Next(Fields, Issues);
  while (true) {
    const TCsvScanner::TMark Mark = Scanner.Mark();
    const bool Ended = FFile.StreamEnded();
    const bool Got = Scanner.Next(Fields, Issues);
    if (Ended || (Got && !Scanner.TouchedEnd())) return Got;
    Scanner.Rewind(Mark);
    Issues = TCsvIssues();
    // At least twice the bytes from the record's start before it is read
    // again, so a record that needs much more is not read once a block.
    const size_t Have = FFile.Size();
    const size_t Need = Have + std::max<size_t>(ProbeBytes, Have - Mark.Pos);
    while (!FStop && FFile.Size() < Need && FFile.ReadMore(FStop))
      FPosition = FFile.Size();
    if (FStop) return false;
    Scanner.Extend(FFile.Size());
  }
}

bool TCsvDocument::Admit(size_t End, int Columns, size_t Pending) {
  std::string Why;
  // FRecords is written on this thread only.
  const int64_t Records = FRecords + int64_t(Pending);
  if (End > FFile.Intact()) {
    Why = "the file was cut shorter while it was read; F5 reads it again";
  } else if ((Records + 2) * int64_t(std::max(Columns, 1)) > FCellBudget) {
    Why = "only the first " + std::to_string(Records) + " records fit in memory";
  } else {
    return true;
  }
  std::lock_guard<std::mutex> Hold(FLock);
  FStopped = Why;
  return false;
}

void TCsvDocument::Run() {
  if (FPacked.IsOpen() && !Unpack()) {
    FElapsedMicros = 0;
    FDone = true;
    return;
  }
  if (FFile.Streaming()) {
    while (!FStop && FFile.Size() < ProbeBytes && FFile.ReadMore(FStop))
      FPosition = FFile.Size();
    std::string Error;
    if (!Prepare(Error)) {
      std::lock_guard<std::mutex> Hold(FLock);
      FStopped = Error;
      FDone = true;
      return;
    }
  }
  FCellBudget = CellBudget();
  TCsvScanner Scanner(FFile.Data(), FFile.Size(), FDelimiter, FStart);
  Scanner.SetMaxFields(size_t(MaxColumns));
  std::vector<TFieldRef> Fields;
  std::vector<TTypeGuess> Guesses;
  TCsvIssues Issues;
  TRecordChunk Local;
  size_t Target = FirstChunk;
  bool First = FHasHeading;
  int Columns = 0, HeadingFields = -1;
  std::string Owned;
  size_t Released = 0;
  // A record's problems count once it is taken: one read again from a
  // stream, or refused, has none.
  TCsvIssues Own;
  while (!FStop && NextRecord(Scanner, Fields, Own)) {
    if (!Admit(Scanner.Position(), std::max(Columns, int(Fields.size())), Local.Records())) break;
    if (Own.Count() > 0) {
      Issues.Append(Own);
      Own = TCsvIssues();
    }
    if (First) {
      First = false;
      Columns = HeadingFields = int(Fields.size());
      std::lock_guard<std::mutex> Hold(FLock);
      FHeading = Fields;
      FHaveHeading = true;
      FColumns = Columns;
      continue;
    }
    int Count = int(Fields.size());
    if (HeadingFields < 0) HeadingFields = Columns = Count;
    if (Count != HeadingFields) {
      TCsvIssueKind Kind = Count < HeadingFields ? TCsvIssueKind::ShortRow : TCsvIssueKind::LongRow;
      Issues.Add({Kind, Scanner.RecordLine(), 1, Count, HeadingFields});
      Columns = std::max(Columns, Count);
    }
    if (int(Guesses.size()) < Count) Guesses.resize(Count);
    // A column found to hold text stays text: its values need no look.
    for (int C = 0; C < Count; ++C)
      if (Guesses[C].Type() != TColumnType::Text)
        Guesses[C].Add(FieldView(FFile.Data(), Fields[C], Owned));
    Local.Fields.insert(Local.Fields.end(), Fields.begin(), Fields.end());
    Local.Ends.push_back(uint32_t(Local.Fields.size()));
    Local.Lines.push_back(Scanner.RecordLine());
    Local.Starts.push_back(Scanner.RecordStart());
    Local.End = Scanner.Position();
    if (Local.Records() >= Target) {
      FPosition = Scanner.Position();
      Publish(Local, Guesses, Issues, Columns);
      // The text read so far stays in the file, not in this process.
      FFile.Release(Released, Scanner.RecordStart());
      Released = Scanner.RecordStart();
      Target = LaterChunk;
      // Room for the next chunk at once, bounded by a wide file and by what
      // is left to read (a field takes at least its delimiter's byte).
      const size_t Left = FFile.Size() - Scanner.Position() + 1;
      Local.Fields.reserve(std::min({Target * size_t(std::max(Columns, 1)), MaxReserved, Left}));
      Local.Ends.reserve(std::min(Target, Left));
      Local.Lines.reserve(std::min(Target, Left));
      Local.Starts.reserve(std::min(Target, Left));
    }
  }
  if (FFile.StreamFull()) {
    std::lock_guard<std::mutex> Hold(FLock);
    if (FStopped.empty())
      FStopped = "only the first " + std::to_string(FFile.Size() >> 20) +
                 " MiB of standard input fit in memory";
  }
  FPosition = FFile.Size();
  Publish(Local, Guesses, Issues, Columns);
  FElapsedMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now() - FStarted)
                       .count();
  FDone = true;
}

void TCsvDocument::Publish(TRecordChunk& Local, const std::vector<TTypeGuess>& Guesses,
                           TCsvIssues& Issues, int Columns) {
  std::unique_lock<std::mutex> Hold(FLock);
  if (FThreaded) FTaken.wait(Hold, [this] { return FStop || FPending.Records() < MaxPending; });
  FRecords += int64_t(Local.Records());
  if (FPending.Records() == 0) {
    std::swap(FPending, Local);
  } else {
    uint32_t Base = uint32_t(FPending.Fields.size());
    FPending.Fields.insert(FPending.Fields.end(), Local.Fields.begin(), Local.Fields.end());
    for (uint32_t E : Local.Ends)
      FPending.Ends.push_back(Base + E);
    FPending.Lines.insert(FPending.Lines.end(), Local.Lines.begin(), Local.Lines.end());
    FPending.Starts.insert(FPending.Starts.end(), Local.Starts.begin(), Local.Starts.end());
    if (Local.Records() > 0) FPending.End = Local.End;
  }
  Local = TRecordChunk();
  FTypes.resize(Guesses.size());
  for (size_t C = 0; C < Guesses.size(); ++C)
    FTypes[C] = Guesses[C].Type();
  FIssues.Append(Issues);
  Issues = TCsvIssues();
  FColumns = std::max(FColumns, Columns);
}

bool TCsvDocument::TakeChunk(TRecordChunk& Chunk) {
  std::lock_guard<std::mutex> Hold(FLock);
  Chunk = TRecordChunk();
  if (FPending.Records() == 0) return false;
  std::swap(Chunk, FPending);
  FTaken.notify_all();
  return true;
}

bool TCsvDocument::ReadRecord(TRecordReader& Reader, uint64_t Start, uint64_t End,
                              std::vector<TFieldRef>& Fields, size_t Want,
                              size_t* KnownIntact) const {
  // Bytes past the cut read as zeros, or as whatever was written there
  // since: they are never looked at. A cut found by this very read (a page
  // that faulted) means reading again up to it.
  uint64_t Intact = KnownIntact ? *KnownIntact : FFile.Intact();
  size_t Sure = 0;
  while (true) {
    Sure = Reader.Read(size_t(Start), size_t(std::min(End, Intact)), Fields, Want);
    const uint64_t Now = FFile.Intact();
    if (Now == Intact) break;
    Intact = Now;
  }
  if (KnownIntact) *KnownIntact = size_t(Intact);
  if (End <= Intact) return true;
  Fields.resize(std::min(Sure, Fields.size()));
  return false;
}

std::string TCsvDocument::Stopped() const {
  std::lock_guard<std::mutex> Hold(FLock);
  return FStopped;
}

double TCsvDocument::Progress() const {
  // A packed file's text is adopted on the reading thread: only its own
  // counts are read here until then.
  if (FPacked.IsOpen()) {
    const size_t Text = FTextSize.load();
    if (FDone) return 1.0;
    const double Unpacked =
        FPacked.Size() == 0 ? 1.0 : double(FPackedRead.load()) / double(FPacked.Size());
    // Unpacking is the first half of the way, reading the text the second.
    return Text == 0 ? 0.5 * Unpacked : 0.5 + 0.5 * double(FPosition.load()) / double(Text);
  }
  if (FFile.Streaming()) return FDone ? 1.0 : 0.0;
  size_t Size = FFile.Size();
  return Size == 0 || FDone ? 1.0 : double(FPosition.load()) / double(Size);
}

bool TCsvDocument::Ready() const {
  std::lock_guard<std::mutex> Hold(FLock);
  return FDone || FHaveHeading || FRecords > 0;
}

double TCsvDocument::LoadSeconds() const {
  int64_t Micros = FElapsedMicros.load();
  if (Micros < 0)
    Micros = std::chrono::duration_cast<std::chrono::microseconds>(
                 std::chrono::steady_clock::now() - FStarted)
                 .count();
  return double(Micros) / 1e6;
}

std::vector<TFieldRef> TCsvDocument::Heading() const {
  std::lock_guard<std::mutex> Hold(FLock);
  return FHeading;
}

int TCsvDocument::ColumnCount() const {
  std::lock_guard<std::mutex> Hold(FLock);
  return FColumns;
}

int64_t TCsvDocument::RecordCount() const {
  std::lock_guard<std::mutex> Hold(FLock);
  return FRecords;
}

std::vector<TColumnType> TCsvDocument::ColumnTypes() const {
  std::lock_guard<std::mutex> Hold(FLock);
  std::vector<TColumnType> T = FTypes;
  if (int(T.size()) < FColumns) T.resize(FColumns, TColumnType::Empty);
  return T;
}

TCsvIssues TCsvDocument::Issues() const {
  std::lock_guard<std::mutex> Hold(FLock);
  return FIssues;
}

} // namespace kydemo
