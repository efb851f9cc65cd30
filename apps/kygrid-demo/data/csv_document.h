#pragma once
// A CSV file being read: its mapping, heading, column types and problems, and
// the records read so far, handed over in chunks. Reading runs on a thread of
// its own; everything public may be called from the user-interface thread
// while it runs.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "column_types.h"
#include "compressed_file.h"
#include "csv_scan.h"
#include "mapped_file.h"

namespace kydemo {

// Records read since the last hand-over; record I has the fields
// [Ends[I - 1], Ends[I]) of Fields (from 0 for the first). Its bytes begin
// at Starts[I] and end where the next record's begin; the last one's at End.
struct TRecordChunk {
  std::vector<TFieldRef> Fields;
  std::vector<uint32_t> Ends;
  std::vector<int64_t> Lines; // the line each record starts on
  std::vector<uint64_t> Starts;
  uint64_t End = 0;
  size_t Records() const { return Ends.size(); }
};

// Whether the first record names the columns.
enum class THeadingMode { Detect, Heading, NoHeading };

class TCsvDocument {
public:
  // Columns beyond this many are not read: a line of 26 million commas
  // would otherwise take every byte of memory.
  static constexpr int MaxColumns = 100000;

  TCsvDocument() = default;
  TCsvDocument(const TCsvDocument&) = delete;
  TCsvDocument& operator=(const TCsvDocument&) = delete;
  ~TCsvDocument();

  // Maps the file ("-" reads standard input). False with Error set
  // ("data.csv: permission denied") when it cannot be read as text; nothing
  // is loaded then. A .gz, .xz or .zst file is only opened here: loading
  // unpacks it first, and Stopped tells what was wrong with it.
  bool Open(const std::string& Path, std::string& Error);
  // Reads bytes that are not a file (the embedded sample, tests).
  bool OpenBytes(const std::string& Name, std::string Bytes, std::string& Error);

  // Before loading: whether the first record is a heading (by default told
  // from its values against the types of the records after it).
  void SetHeadingMode(THeadingMode Mode) { FHeadingMode = Mode; }
  // Known once the first chunk is out.
  bool HasHeading() const { return FHasHeading.load(); }

  // Reading on a thread; chunks become available through TakeChunk. The first
  // chunk is small so the first screen comes at once.
  void StartLoad();
  // Reading on the calling thread, to the end.
  void LoadAll();
  // Moves what was read since the last call into Chunk; false when there was
  // nothing new.
  bool TakeChunk(TRecordChunk& Chunk);
  bool Done() const { return FDone.load(); }
  // The heading is known (or reading ended): the document can be shown.
  bool Ready() const;
  // How far reading is, from 0 to 1.
  double Progress() const;
  double LoadSeconds() const;

  // Gives the pages of the file back to the system after a pass over it
  // (sorting, finding); they come back from the file as they are read.
  void ReleaseText(size_t Upto = SIZE_MAX) const { FFile.Release(0, std::min(Upto, FFile.Size())); }

  const std::string& Name() const { return FName; }
  const std::string& Path() const { return FPath; }
  char Delimiter() const { return FDelimiter.load(); }
  const char* Data() const { return FFile.Data(); }
  size_t Size() const { return FFile.Size(); }
  // Standard input read as it comes: Progress knows no end, BytesRead counts.
  // A packed file's text is adopted on the reading thread: these ask its own
  // counts instead.
  bool Streaming() const { return !FPacked.IsOpen() && FFile.Streaming(); }
  size_t BytesRead() const { return FPacked.IsOpen() ? FPackedRead.load() : FFile.Size(); }
  // Whether a field's bytes are still the file's (the file may have been
  // cut shorter on disk since).
  bool Intact(TFieldRef F) const { return F.Offset() + F.Length() <= FFile.Intact(); }
  // A reader of single records by the rules this document is read with;
  // made once the document is ready.
  TRecordReader RecordReader() const {
    return TRecordReader(FFile.Data(), FDelimiter.load(), size_t(MaxColumns));
  }
  // Reads again the record whose bytes are [Start, End) (a chunk's), with
  // none of its fields padded on. False when the file was cut shorter
  // through or before it: Fields then holds only the fields that are whole
  // and sure, every other field of the record is gone. With Want, only the
  // first Want fields are read. KnownIntact, when given, is IntactSize() as
  // the caller just read it, and becomes the one the fields hold for.
  bool ReadRecord(TRecordReader& Reader, uint64_t Start, uint64_t End,
                  std::vector<TFieldRef>& Fields, size_t Want = SIZE_MAX,
                  size_t* KnownIntact = nullptr) const;
  // How far the file's bytes are intact; it only ever goes down.
  size_t IntactSize() const { return FFile.Intact(); }
  // A place that is never Intact: a field whose bytes are gone.
  TFieldRef GonePlace() const {
    return TFieldRef(std::min<uint64_t>(FFile.Intact(), TFieldRef::MaxOffset), 1, false);
  }
  // What changed on disk since the file was opened; see TMappedFile::Check.
  // A packed file is read whole into memory: what happens on disk after
  // does not touch it.
  TFileChange CheckFile() { return FPacked.IsOpen() ? TFileChange::None : FFile.Check(); }
  // Why reading stopped before the end ("standard input: binary data"), or
  // empty; known when Done.
  std::string Stopped() const;
  // The heading's fields; known once the first chunk is out.
  std::vector<TFieldRef> Heading() const;
  int ColumnCount() const;
  int64_t RecordCount() const;
  std::vector<TColumnType> ColumnTypes() const;
  TCsvIssues Issues() const;

private:
  bool Prepare(std::string& Error);
  void DetectHeading();
  // Unpacks a packed file into memory; false when its text cannot be read.
  bool Unpack();
  void Run();
  bool NextRecord(TCsvScanner& Scanner, std::vector<TFieldRef>& Fields, TCsvIssues& Issues);
  // Whether a record that ends at End may join the Pending ones not yet
  // published: its bytes are intact and the grid has room for its cells.
  // Says why in FStopped when not.
  bool Admit(size_t End, int Columns, size_t Pending);
  void Publish(TRecordChunk& Local, const std::vector<TTypeGuess>& Guesses, TCsvIssues& Issues,
               int Columns);

  TMappedFile FFile;
  // A packed file is read through FPacked into memory that FFile adopts.
  TCompressedFile FPacked;
  std::atomic<size_t> FPackedRead{0};
  std::atomic<size_t> FTextSize{0}; // FFile's size once its text is there
  std::string FPath, FName;
  std::atomic<char> FDelimiter{','};
  size_t FStart = 0;
  THeadingMode FHeadingMode = THeadingMode::Detect;
  std::atomic<bool> FHasHeading{true};
  // Cells the grid may hold, from the memory there is.
  int64_t FCellBudget = 0;
  std::thread FThread;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FDone{false};
  std::atomic<size_t> FPosition{0};
  std::chrono::steady_clock::time_point FStarted;
  std::atomic<int64_t> FElapsedMicros{-1};

  // A thread that reads waits while this many records are not taken yet, so
  // a slow taker never holds a second index of the whole file.
  static constexpr size_t MaxPending = 1 << 16;
  bool FThreaded = false;
  std::condition_variable FTaken;

  mutable std::mutex FLock;
  // Under FLock.
  TRecordChunk FPending;
  std::vector<TFieldRef> FHeading;
  bool FHaveHeading = false;
  std::vector<TColumnType> FTypes;
  TCsvIssues FIssues;
  int FColumns = 0;
  int64_t FRecords = 0;
  std::string FStopped;
};

} // namespace kydemo
