/*
 * Loads a delimited text from a plain file, a packed file or bytes in memory, and hands its
 * records on in chunks while the scan is still running. Open or OpenBytes sets the source first;
 * then StartLoad does Run on a thread of its own, or LoadAll does it in the caller. Run gathers
 * records in a local chunk without holding the lock, and Publish moves them under FLock into
 * FPending, which TakeChunk empties. A packed source is decompressed at the start of Run, so its
 * text is checked there and not in Open.
 */
#include "csv_document.h"

#include <algorithm>

#include "csv_text.h"

namespace kydemo {

namespace {

// The first 256 records are published at once, so a reader has rows early; after that the larger
// chunk means taking the lock less often.
constexpr size_t FirstChunk = 256;
constexpr size_t LaterChunk = 65536;

std::string BaseName(const std::string& Path) {
  size_t Slash = Path.find_last_of('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

} // namespace

TCsvDocument::~TCsvDocument() {
  {
    // Set under the lock, so Publish cannot test FStop, find it false and then miss the notify
    // before it sleeps; the join below would then hang.
    std::lock_guard<std::mutex> Hold(FLock);
    FStop = true;
  }
  FTaken.notify_all();
  if (FThread.joinable()) FThread.join();
}

bool TCsvDocument::Open(const std::string& Path, std::string& Error) {
  FPath = Path;
  FName = BaseName(Path);
  std::string Why;
  // Success here covers the packed file alone. Text that turns out unusable shows up later,
  // through SourceProblem.
  if (TCompression Kind = CompressionOf(Path); Kind != TCompression::None) {
    if (FPacked.Open(Path, Kind, Why)) return true;
    Error = FName + ": " + Why;
    return false;
  }
  if (!FFile.Open(Path, Why)) {
    Error = FName + ": " + Why;
    return false;
  }
  return Prepare(Error);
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
  FStart = BomLength(FFile.Data(), FFile.Size());
  // The name goes in without its packing suffix, so "a.tsv.gz" is judged as "a.tsv", and the byte
  // order mark is left out of the sample.
  FDelimiter =
      DetectDelimiter(FFile.Data() + FStart, FFile.Size() - FStart, WithoutCompression(FName));
  // Progress takes a zero size to mean that a packed source has no text yet, so this moves it on
  // to its second half.
  FTextSize = FFile.Size();
  return true;
}

bool TCsvDocument::Unpack() {
  std::string Text, Error;
  const std::string Broke = FPacked.Unpack(Text, FPackedRead, FStop);
  // Adopted even when unpacking broke off: the records before the break still load, and
  // FSourceProblem tells of the break.
  FFile.Adopt(std::move(Text));
  const bool Ok = Prepare(Error);
  std::lock_guard<std::mutex> Hold(FLock);
  FSourceProblem = !Ok ? Error : Broke.empty() ? std::string() : FName + ": " + Broke;
  return Ok;
}

void TCsvDocument::StartLoad() {
  FStarted = std::chrono::steady_clock::now();
  // Set before the thread starts, since Publish reads it there to decide whether it may wait.
  FThreaded = true;
  FThread = std::thread([this] { Run(); });
}

void TCsvDocument::LoadAll() {
  FStarted = std::chrono::steady_clock::now();
  Run();
}

void TCsvDocument::Run() {
  if (FPacked.IsOpen() && !Unpack()) {
    FElapsedMicros = 0;
    FDone = true;
    return;
  }
  TCsvScanner Scanner(FFile.Data(), FFile.Size(), FDelimiter, FStart);
  std::vector<TFieldRef> Fields;
  std::vector<TTypeGuess> Guesses;
  TCsvIssues Issues;
  TRecordChunk Local;
  size_t Target = FirstChunk;
  bool First = true;
  int Columns = 0, HeadingFields = 0;
  std::string Owned;
  size_t Released = 0;
  while (!FStop && Scanner.Next(Fields, Issues)) {
    if (First) {
      First = false;
      // The first record fixes the expected field count and goes to FHeading; it is neither
      // counted in FRecords nor used for the type guesses.
      Columns = HeadingFields = int(Fields.size());
      std::lock_guard<std::mutex> Hold(FLock);
      FHeading = Fields;
      FHaveHeading = true;
      FColumns = Columns;
      continue;
    }
    int Count = int(Fields.size());
    // Measured against the heading, not the widest row: with 3 headings, a row of 5 raises Columns
    // to 5, yet a following row of 4 is still a LongRow.
    if (Count != HeadingFields) {
      TCsvIssueKind Kind = Count < HeadingFields ? TCsvIssueKind::ShortRow : TCsvIssueKind::LongRow;
      Issues.Add({Kind, Scanner.RecordLine(), 1, Count, HeadingFields});
      Columns = std::max(Columns, Count);
    }
    if (int(Guesses.size()) < Count) Guesses.resize(Count);
    for (int C = 0; C < Count; ++C)
      Guesses[C].Add(FieldView(FFile.Data(), Fields[C], Owned));
    Local.Fields.insert(Local.Fields.end(), Fields.begin(), Fields.end());
    // Ends are running totals: rows of 3 and 2 fields give 3 and 5.
    Local.Ends.push_back(uint32_t(Local.Fields.size()));
    Local.Lines.push_back(Scanner.RecordLine());
    if (Local.Records() >= Target) {
      FPosition = Scanner.Position();
      Publish(Local, Guesses, Issues, Columns);
      // The text read so far stays in the file, not in this process.
      FFile.Release(Released, Scanner.RecordStart());
      Released = Scanner.RecordStart();
      Target = LaterChunk;
    }
  }
  FPosition = FFile.Size();
  // Hands over what is left below the target, with the last issues and types. It must come before
  // FDone, or a reader could see the load as done while records are still to come.
  Publish(Local, Guesses, Issues, Columns);
  FElapsedMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now() - FStarted)
                       .count();
  FDone = true;
}

void TCsvDocument::Publish(TRecordChunk& Local, const std::vector<TTypeGuess>& Guesses,
                           TCsvIssues& Issues, int Columns) {
  std::unique_lock<std::mutex> Hold(FLock);
  // With LoadAll no other thread is counted on to take chunks, so waiting could block for good.
  // The limit is tested before merging, so FPending may pass MaxPending by one local chunk.
  if (FThreaded) FTaken.wait(Hold, [this] { return FStop || FPending.Records() < MaxPending; });
  FRecords += int64_t(Local.Records());
  if (FPending.Records() == 0) {
    std::swap(FPending, Local);
  } else {
    // Ends count from the start of their own chunk, so they shift on merging: with 10 fields
    // pending, ends 3 and 6 become 13 and 16.
    uint32_t Base = uint32_t(FPending.Fields.size());
    FPending.Fields.insert(FPending.Fields.end(), Local.Fields.begin(), Local.Fields.end());
    for (uint32_t E : Local.Ends)
      FPending.Ends.push_back(Base + E);
    FPending.Lines.insert(FPending.Lines.end(), Local.Lines.begin(), Local.Lines.end());
  }
  Local = TRecordChunk();
  // Guesses cover the whole load so far and replace the old types, while records and issues are
  // only what is new since the last call, hence the resets.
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
  // False means nothing is waiting now, not that the load is over.
  if (FPending.Records() == 0) return false;
  std::swap(Chunk, FPending);
  FTaken.notify_all();
  return true;
}

double TCsvDocument::Progress() const {
  const size_t Text = FTextSize.load();
  // Also keeps an empty plain text from dividing by zero. For a packed source, half the file
  // unpacked gives 0.25 and half the text scanned 0.75.
  if (FDone || (Text == 0 && !FPacked.IsOpen())) return 1.0;
  const double Scanned = Text == 0 ? 0.0 : double(FPosition.load()) / double(Text);
  if (!FPacked.IsOpen()) return Scanned;
  // Unpacking is the first half of the way, reading the text the second.
  const double Unpacked =
      FPacked.Size() == 0 ? 1.0 : double(FPackedRead.load()) / double(FPacked.Size());
  return Text == 0 ? 0.5 * Unpacked : 0.5 + 0.5 * Scanned;
}

bool TCsvDocument::Ready() const {
  std::lock_guard<std::mutex> Hold(FLock);
  return FDone || FHaveHeading;
}

std::string TCsvDocument::SourceProblem() const {
  std::lock_guard<std::mutex> Hold(FLock);
  return FSourceProblem;
}

double TCsvDocument::LoadSeconds() const {
  // Negative while the load runs, so the time is then measured up to now.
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
  // Types exist only as far as data rows have reached; columns known from the heading alone are
  // filled up as Empty.
  if (int(T.size()) < FColumns) T.resize(FColumns, TColumnType::Empty);
  return T;
}

TCsvIssues TCsvDocument::Issues() const {
  std::lock_guard<std::mutex> Hold(FLock);
  return FIssues;
}

} // namespace kydemo
