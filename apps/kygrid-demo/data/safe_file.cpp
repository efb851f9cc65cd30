/*
 * Saves a file through a chain of sinks: the producer's bytes pass through an optional packer,
 * which compresses them in 64 KiB chunks, into a sink that buffers small pieces and writes to a
 * descriptor. WriteFileSafely drives the chain over a temporary file and renames that onto the
 * target only after the packer has ended its stream, the buffer is empty and the data is synced.
 * Sinks report failure by returning false and keep the reason for Error(), which becomes the
 * message for the user.
 */
#include "safe_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <lzma.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>
#include <zstd.h>

#include "mapped_file.h"

namespace kydemo {

namespace {

// Small pieces gather in a buffer; large spans (untouched runs of the file)
// go to the system as they are.
class TFdSink : public TByteSink {
public:
  explicit TFdSink(int Fd) : FFd(Fd) { FBuffer.reserve(Buffer); }
  bool Write(const char* Bytes, size_t Size) override {
    // The first system error sticks: later writes and flushes stop here, so no bytes can land
    // after a gap.
    if (FErrno) return false;
    if (FBuffer.size() + Size <= Buffer) {
      FBuffer.insert(FBuffer.end(), Bytes, Bytes + Size);
      return true;
    }
    // What does not fit goes straight out, after the buffered bytes so the order holds. With
    // 65,000 bytes buffered, 536 more still fit; 537 cause a flush and a direct write.
    return Flush() && Raw(Bytes, Size);
  }
  bool Flush() {
    if (FErrno) return false;
    const bool Ok = Raw(FBuffer.data(), FBuffer.size());
    FBuffer.clear();
    return Ok;
  }
  std::string Error() const override { return FErrno ? FileErrorText(FErrno) : std::string(); }
  int Errno() const { return FErrno; }

private:
  static constexpr size_t Buffer = size_t(1) << 16;
  bool Raw(const char* Bytes, size_t Size) {
    while (Size > 0) {
      const ssize_t N = ::write(FFd, Bytes, Size);
      // A signal may interrupt the call before anything was written; the same bytes are then tried
      // again.
      if (N < 0 && errno == EINTR) continue;
      if (N <= 0) {
        // A write of 0 bytes sets no errno, so it counts as EIO instead of looping forever.
        FErrno = N < 0 ? errno : EIO;
        return false;
      }
      // The system may take only part of the span; the loop goes on with the rest.
      Bytes += N;
      Size -= size_t(N);
    }
    return true;
  }
  int FFd;
  int FErrno = 0;
  std::vector<char> FBuffer;
};

// Packs what is written into the sink under it; Finish ends the stream.
class TPackSink : public TByteSink {
public:
  explicit TPackSink(TFdSink& Out) : FOut(Out) {}
  virtual bool Finish() = 0;
  // The packer's own failure comes first; without one, the reason can only lie in the sink below.
  std::string Error() const override { return FFailed.empty() ? FOut.Error() : FFailed; }

protected:
  bool Give(const uint8_t* Bytes, size_t Size) {
    return FOut.Write(reinterpret_cast<const char*>(Bytes), Size);
  }
  TFdSink& FOut;
  std::string FFailed;
  uint8_t FChunk[1 << 16];
};

class TGzipSink : public TPackSink {
public:
  explicit TGzipSink(TFdSink& Out) : TPackSink(Out) {
    // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer instead
    // of its own.
    FReady = deflateInit2(&FZ, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    if (!FReady) FFailed = "out of memory";
  }
  ~TGzipSink() override {
    if (FReady) deflateEnd(&FZ);
  }
  bool Write(const char* Bytes, size_t Size) override { return Run(Bytes, Size, Z_NO_FLUSH); }
  bool Finish() override { return Run(nullptr, 0, Z_FINISH); }

private:
  bool Run(const char* Bytes, size_t Size, int Flush) {
    if (!FReady) return false;
    FZ.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Bytes));
    // zlib counts in 32 bits: a large span goes in pieces.
    while (true) {
      // With 32-bit counts, a span of 5 GiB goes as 4,294,967,295 bytes and then 1,073,741,825.
      // Only the last piece carries the caller's flush mode, so the stream cannot end early;
      // next_in moves on by itself.
      const size_t Piece = std::min<size_t>(Size, UINT_MAX);
      FZ.avail_in = uInt(Piece);
      int R;
      do {
        FZ.next_out = FChunk;
        FZ.avail_out = sizeof FChunk;
        R = deflate(&FZ, Piece == Size ? Flush : Z_NO_FLUSH);
        if (R == Z_STREAM_ERROR) {
          FFailed = "could not pack the text";
          return false;
        }
        if (!Give(FChunk, sizeof FChunk - FZ.avail_out)) return false;
      } while (FZ.avail_out == 0 || (Flush == Z_FINISH && Piece == Size && R != Z_STREAM_END));
      Size -= Piece;
      if (Size == 0) return true;
    }
  }
  z_stream FZ{};
  bool FReady = false;
};

class TXzSink : public TPackSink {
public:
  explicit TXzSink(TFdSink& Out) : TPackSink(Out) {
    FReady = lzma_easy_encoder(&FS, 3, LZMA_CHECK_CRC64) == LZMA_OK;
    if (!FReady) FFailed = "out of memory";
  }
  // LZMA_STREAM_INIT makes lzma_end valid even when the encoder could not be set up, so FReady
  // need not be asked.
  ~TXzSink() override { lzma_end(&FS); }
  bool Write(const char* Bytes, size_t Size) override { return Run(Bytes, Size, LZMA_RUN); }
  bool Finish() override { return Run(nullptr, 0, LZMA_FINISH); }

private:
  bool Run(const char* Bytes, size_t Size, lzma_action Action) {
    if (!FReady) return false;
    FS.next_in = reinterpret_cast<const uint8_t*>(Bytes);
    FS.avail_in = Size;
    while (true) {
      FS.next_out = FChunk;
      FS.avail_out = sizeof FChunk;
      const lzma_ret R = lzma_code(&FS, Action);
      if (R != LZMA_OK && R != LZMA_STREAM_END) {
        FFailed = R == LZMA_MEM_ERROR ? "out of memory" : "could not pack the text";
        return false;
      }
      if (!Give(FChunk, sizeof FChunk - FS.avail_out)) return false;
      // While running, input used up with room left in the chunk means nothing more is due now;
      // the encoder may still hold bytes back until Finish.
      if (Action == LZMA_FINISH ? R == LZMA_STREAM_END : FS.avail_in == 0 && FS.avail_out > 0)
        return true;
    }
  }
  lzma_stream FS = LZMA_STREAM_INIT;
  bool FReady = false;
};

class TZstdSink : public TPackSink {
public:
  explicit TZstdSink(TFdSink& Out) : TPackSink(Out), FC(ZSTD_createCCtx()) {
    if (!FC) FFailed = "out of memory";
  }
  ~TZstdSink() override { ZSTD_freeCCtx(FC); }
  bool Write(const char* Bytes, size_t Size) override { return Run(Bytes, Size, ZSTD_e_continue); }
  bool Finish() override { return Run(nullptr, 0, ZSTD_e_end); }

private:
  bool Run(const char* Bytes, size_t Size, ZSTD_EndDirective Mode) {
    if (!FC) return false;
    ZSTD_inBuffer In{Bytes, Size, 0};
    while (true) {
      ZSTD_outBuffer Out{FChunk, sizeof FChunk, 0};
      const size_t Left = ZSTD_compressStream2(FC, &Out, &In, Mode);
      if (ZSTD_isError(Left)) {
        FFailed = ZSTD_getErrorName(Left);
        return false;
      }
      if (!Give(FChunk, Out.pos)) return false;
      // Ending repeats until zstd reports 0 bytes left to flush. Otherwise it is enough that the
      // input is consumed, since what the context still holds comes out later.
      if (Mode == ZSTD_e_end ? Left == 0 : In.pos == In.size) return true;
    }
  }
  ZSTD_CCtx* FC;
};

std::unique_ptr<TPackSink> PackSink(TCompression Kind, TFdSink& Out) {
  switch (Kind) {
  case TCompression::Gzip:
    return std::make_unique<TGzipSink>(Out);
  case TCompression::Xz:
    return std::make_unique<TXzSink>(Out);
  case TCompression::Zstd:
    return std::make_unique<TZstdSink>(Out);
  default:
    // Null stands for no packing; the caller then writes to the file sink directly.
    return nullptr;
  }
}

std::string BaseName(const std::string& Path) {
  const size_t Slash = Path.find_last_of('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

// "data.csv" gives ".", "/data.csv" gives "/" and "/a/data.csv" gives "/a", so the result can
// always be opened as a directory name or have a file name added.
std::string DirName(const std::string& Path) {
  const size_t Slash = Path.find_last_of('/');
  if (Slash == std::string::npos) return ".";
  return Slash == 0 ? "/" : Path.substr(0, Slash);
}

// The file a path names in the end: a link is followed, so the link stays
// and the file it points to gets the new bytes.
std::string FinalPath(const std::string& Path) {
  char Real[PATH_MAX];
  struct stat St {};
  if (::lstat(Path.c_str(), &St) == 0 && S_ISLNK(St.st_mode) && ::realpath(Path.c_str(), Real))
    return Real;
  return Path;
}

// A rename is an entry in the directory, so the directory must be synced for it to outlast a
// crash. Failures are ignored because the new file is already in place by then.
void SyncDirectory(const std::string& Dir) {
  const int Fd = ::open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return;
  ::fsync(Fd);
  ::close(Fd);
}

} // namespace

TFileIdentity IdentityOf(const std::string& Path) {
  TFileIdentity Id;
  struct stat St {};
  // Follows links, so the identity is that of the file pointed to. When stat fails for whatever
  // reason, the result is the default with Exists false.
  if (::stat(Path.c_str(), &St) != 0) return Id;
  Id.Exists = true;
  Id.Device = St.st_dev;
  Id.Inode = St.st_ino;
  Id.Size = St.st_size;
  Id.Modified = St.st_mtim;
  return Id;
}

bool WriteFileSafely(const std::string& Path, TCompression Kind,
                     const std::function<bool(TByteSink&)>& Produce, std::string& Error) {
  const std::string Target = FinalPath(Path);
  const std::string Name = BaseName(Path);
  struct stat Old {};
  const bool Exists = ::stat(Target.c_str(), &Old) == 0;
  // The rename would put a plain file in place of a device or pipe, so these are refused before
  // anything is created.
  if (Exists && !S_ISREG(Old.st_mode)) {
    Error = Name + ": not a regular file";
    return false;
  }
  // The temporary file lies in the target's directory because rename cannot cross file systems.
  // mkstemp replaces the X's in Temp itself, which later steps use as the name.
  std::string Temp = DirName(Target) + "/." + BaseName(Target) + ".saving-XXXXXX";
  const int Fd = ::mkstemp(Temp.data());
  if (Fd < 0) {
    Error = Name + ": cannot write in " + DirName(Target) + ": " + FileErrorText(errno);
    return false;
  }
  bool Ok = true;
  if (Exists) {
    // The owner stays where the system lets it; the permissions always.
    [[maybe_unused]] const int Owned = ::fchown(Fd, Old.st_uid, Old.st_gid);
    // Comes after fchown, which can clear the set-user-ID and set-group-ID bits.
    Ok = ::fchmod(Fd, Old.st_mode & 07777) == 0;
  } else {
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    // mkstemp makes files private to their owner; a new file gets the usual mode instead, 0644
    // under a mask of 022.
    Ok = ::fchmod(Fd, 0666 & ~Mask) == 0;
  }
  TFdSink File(Fd);
  std::unique_ptr<TPackSink> Pack = PackSink(Kind, File);
  TByteSink& Sink = Pack ? static_cast<TByteSink&>(*Pack) : File;
  std::string Why = Ok ? std::string() : FileErrorText(errno);
  // The order matters: Finish pushes the packer's last bytes into File, and Flush then empties
  // File's buffer. The first failure skips the rest.
  if (Ok) Ok = Produce(Sink) && (!Pack || Pack->Finish()) && File.Flush();
  if (!Ok && Why.empty()) Why = Sink.Error();
  // Data must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (Ok && ::fsync(Fd) != 0) {
    Ok = false;
    Why = FileErrorText(errno);
  }
  // The descriptor is closed on failure too, but an error here counts only when nothing failed
  // earlier.
  if (::close(Fd) != 0 && Ok) {
    Ok = false;
    Why = FileErrorText(errno);
  }
  if (Ok && ::rename(Temp.c_str(), Target.c_str()) != 0) {
    Ok = false;
    Why = FileErrorText(errno);
  }
  if (!Ok) {
    ::unlink(Temp.c_str());
    Error = Name + ": " + (Why.empty() ? std::string("could not be written") : Why);
    return false;
  }
  SyncDirectory(DirName(Target));
  return true;
}

} // namespace kydemo
