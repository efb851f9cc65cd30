#pragma once
// The bytes a document reads: a file mapped read-only into memory, bytes
// read from a stream into memory of their own, or bytes handed over. Cells
// of the viewer point into them, so they live as long as the document.
//
// A mapped file may change on disk while it is shown. A page whose bytes are
// gone (the file was cut shorter) would end the process with a bus error:
// such a fault is caught, the pages from there on are replaced by zeros, and
// Intact says how far the bytes are still the file's. Check looks at the file
// on disk for the rest (grown, rewritten, replaced).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <sys/types.h>

namespace kydemo {

// An open or read error in a user's words ("no such file", "permission denied").
std::string FileErrorText(int Code);

enum class TFileChange {
  None,
  Grown,    // longer than when opened; the new bytes are not read
  Shrunk,   // cut shorter: bytes from Intact() on are gone
  Modified, // same place, written to since
  Replaced, // the path names another file now (or none); ours is unchanged
};

const char* DescribeChange(TFileChange Change);

class TMappedFile {
public:
  TMappedFile() = default;
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;
  ~TMappedFile();

  // Maps Path. What is not a regular file is refused before it is opened,
  // so a FIFO or a device never blocks. On failure returns false and Error
  // says why in words a user understands ("no such file", "is a directory").
  bool Open(const std::string& Path, std::string& Error);
  // Standard input: mapped when it is a regular file, else read as a stream
  // by ReadMore.
  bool OpenStandardInput(std::string& Error);
  // Adopts bytes that are not in a file (the embedded sample, tests).
  void Adopt(std::string Bytes);

  // A stream: reads what is there (waiting until some bytes come, or Stop
  // is set) and appends it; false at the end of the stream, on an error or
  // when stopped. Data() stays where it is while the bytes grow. Only the
  // reading thread calls it.
  bool ReadMore(const std::atomic<bool>& Stop);
  bool Streaming() const { return FStream; }
  bool StreamEnded() const { return FStreamEnded.load(); }
  // The stream went on past the room set aside for it; what came is kept.
  bool StreamFull() const { return FStreamFull.load(); }

  // Lets the system take back the pages of a range already read; they come
  // back from the file when touched again. Only for mapped files.
  void Release(size_t From, size_t To) const;

  const char* Data() const { return FData; }
  // For a stream, the bytes read so far.
  size_t Size() const { return FSize.load(std::memory_order_acquire); }
  // The bytes [0, Intact()) are the file's as far as is known; less than
  // Size() once the file was cut shorter.
  size_t Intact() const;
  // Compares the file on disk with what was mapped; a shrunk file also
  // lowers Intact(). Called from the user-interface thread.
  TFileChange Check();

private:
  void Close();
  bool MapFd(int Fd, std::string& Error);

  const char* FData = nullptr;
  std::atomic<size_t> FSize{0};
  size_t FMappedLength = 0; // the mapping's or the stream's reserved bytes
  bool FMapped = false;
  bool FStream = false;
  std::atomic<bool> FStreamEnded{false};
  std::atomic<bool> FStreamFull{false};
  int FFd = -1;
  int FGuard = -1; // the fault guard's slot for this mapping
  std::atomic<size_t> FShrunkTo{SIZE_MAX};
  std::string FPath;
  dev_t FDevice = 0;
  ino_t FInode = 0;
  timespec FModified{};
  std::string FOwned;
};

} // namespace kydemo
