/*
 * Decompresses gzip, xz and zstd files into one string. CompressionOf picks the format by the
 * name's ending; Open checks that the file is a regular one with the matching leading bytes, and
 * keeps its descriptor. Unpack then reads the file block by block and drives a TDecoder, whose
 * Step hides the differences between the three libraries. When the data breaks, the text decoded
 * up to there stays with the caller and the returned message says where.
 */
#include "compressed_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <lzma.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>
#include <zstd.h>

#include "csv_text.h"
#include "mapped_file.h"

namespace kydemo {

namespace {

constexpr size_t ReadSize = size_t(1) << 20;
// Smaller than a frame of the smallest files, so a decoder hands out what it
// decoded as it goes rather than all of a frame at its end.
constexpr size_t ZstdBite = 1024;
// Output passes through a buffer of 32 KiB, so one block of packed input may take many steps.
constexpr size_t OutSize = size_t(32) << 10;

bool EndsWith(const std::string& S, const char* Tail) {
  const size_t N = std::strlen(Tail);
  // The name must be longer than the ending, so a file called just ".gz" is not taken as packed,
  // and WithoutCompression cannot return an empty name for it.
  return S.size() > N && S.compare(S.size() - N, N, Tail) == 0;
}

const char* KindName(TCompression Kind) {
  switch (Kind) {
  case TCompression::Gzip:
    return "gzip";
  case TCompression::Xz:
    return "xz";
  case TCompression::Zstd:
    return "zstd";
  default:
    return "compressed";
  }
}

bool MagicMatches(TCompression Kind, const unsigned char* B, size_t N) {
  switch (Kind) {
  case TCompression::Gzip:
    return N >= 2 && B[0] == 0x1F && B[1] == 0x8B;
  case TCompression::Xz:
    // The literal is split because the hex escape would otherwise take in the 7 after it;
    // comparing 6 bytes includes the closing zero byte.
    return N >= 6 && std::memcmp(B,
                                 "\xFD"
                                 "7zXZ\0",
                                 6) == 0;
  case TCompression::Zstd:
    return N >= 4 && B[0] == 0x28 && B[1] == 0xB5 && B[2] == 0x2F && B[3] == 0xFD;
  default:
    return false;
  }
}

// One format's decoder, driven in steps: each takes what input it can and
// gives what output fits. Finish says no more input will come.
class TDecoder {
public:
  // End closes the whole input, not one member or frame. More does not promise progress: Unpack
  // sees a stall by Taken and Given both being zero.
  enum TResult { More, End, Failed };
  virtual ~TDecoder() = default;
  virtual TResult Step(const uint8_t* In, size_t InSize, bool Finish, size_t& Taken, uint8_t* Out,
                       size_t Room, size_t& Given, std::string& Why) = 0;
};

// gzip members may follow one another; the text is all of them in order.
class TGzipDecoder : public TDecoder {
public:
  TGzipDecoder() {
    // 15 is the largest window, and adding 16 makes zlib accept the gzip wrapper only.
    if (inflateInit2(&FZ, 15 + 16) != Z_OK) throw std::bad_alloc();
  }
  ~TGzipDecoder() override { inflateEnd(&FZ); }
  TResult Step(const uint8_t* In, size_t InSize, bool Finish, size_t& Taken, uint8_t* Out,
               size_t Room, size_t& Given, std::string& Why) override {
    Taken = Given = 0;
    // FIdle holds between members. Input that stops there is complete; if it stops inside a
    // member, no End comes and Unpack reports the file as cut short.
    if (Finish && FIdle && InSize == 0) return End;
    FZ.next_in = const_cast<Bytef*>(In);
    FZ.avail_in = uInt(InSize);
    FZ.next_out = Out;
    FZ.avail_out = uInt(Room);
    const int R = inflate(&FZ, Z_NO_FLUSH);
    Taken = InSize - FZ.avail_in;
    Given = Room - FZ.avail_out;
    if (R == Z_STREAM_END) {
      // Made ready for another member. Bytes after this one are not counted in Taken, so they come
      // back in the next step.
      inflateReset(&FZ);
      FIdle = true;
      return More;
    }
    // Z_BUF_ERROR only says that this call could not move on, for want of input or room; it is no
    // sign of bad data.
    if (R == Z_OK || R == Z_BUF_ERROR) {
      if (Taken > 0) FIdle = false;
      return More;
    }
    Why = FZ.msg ? FZ.msg : R == Z_MEM_ERROR ? "out of memory" : "corrupt data";
    return Failed;
  }

private:
  z_stream FZ{};
  bool FIdle = true;
};

class TXzDecoder : public TDecoder {
public:
  TXzDecoder() {
    // No memory limit is set. With LZMA_CONCATENATED the decoder goes on to a following stream,
    // and reports LZMA_STREAM_END only once it is told LZMA_FINISH.
    if (lzma_stream_decoder(&FS, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK) throw std::bad_alloc();
  }
  ~TXzDecoder() override { lzma_end(&FS); }
  TResult Step(const uint8_t* In, size_t InSize, bool Finish, size_t& Taken, uint8_t* Out,
               size_t Room, size_t& Given, std::string& Why) override {
    FS.next_in = In;
    FS.avail_in = InSize;
    FS.next_out = Out;
    FS.avail_out = Room;
    const lzma_ret R = lzma_code(&FS, Finish ? LZMA_FINISH : LZMA_RUN);
    Taken = InSize - FS.avail_in;
    Given = Room - FS.avail_out;
    switch (R) {
    case LZMA_STREAM_END:
      return End;
    case LZMA_OK:
    case LZMA_BUF_ERROR:
      return More;
    case LZMA_MEM_ERROR:
    case LZMA_MEMLIMIT_ERROR:
      Why = "out of memory";
      return Failed;
    case LZMA_FORMAT_ERROR:
      Why = "not an xz stream";
      return Failed;
    case LZMA_OPTIONS_ERROR:
      Why = "unsupported options";
      return Failed;
    default:
      Why = "the LZMA data does not decode";
      return Failed;
    }
  }

private:
  lzma_stream FS = LZMA_STREAM_INIT;
};

class TZstdDecoder : public TDecoder {
public:
  TZstdDecoder() : FD(ZSTD_createDStream()) {
    if (!FD) throw std::bad_alloc();
  }
  ~TZstdDecoder() override { ZSTD_freeDStream(FD); }
  TResult Step(const uint8_t* In, size_t InSize, bool Finish, size_t& Taken, uint8_t* Out,
               size_t Room, size_t& Given, std::string& Why) override {
    Taken = Given = 0;
    // As with gzip, the input may end only between frames.
    if (Finish && FIdle && InSize == 0) return End;
    // A failing call reports none of what it decoded; small bites keep the
    // loss at the block that broke.
    ZSTD_inBuffer I{In, std::min(InSize, ZstdBite), 0};
    ZSTD_outBuffer O{Out, Room, 0};
    const size_t R = ZSTD_decompressStream(FD, &O, &I);
    Taken = I.pos;
    Given = O.pos;
    if (ZSTD_isError(R)) {
      Why = ZSTD_getErrorName(R);
      return Failed;
    }
    // 0: a frame is complete and all of it handed out. A call that moved
    // nothing answers for the next frame instead.
    if (Taken > 0 || Given > 0) FIdle = R == 0;
    return More;
  }

private:
  ZSTD_DStream* FD;
  bool FIdle = true;
};

std::unique_ptr<TDecoder> MakeDecoder(TCompression Kind) {
  switch (Kind) {
  case TCompression::Gzip:
    return std::make_unique<TGzipDecoder>();
  case TCompression::Xz:
    return std::make_unique<TXzDecoder>();
  // None would land here as well, but Open turns it down, since MagicMatches has no match for it.
  default:
    return std::make_unique<TZstdDecoder>();
  }
}

} // namespace

TCompression CompressionOf(const std::string& Path) {
  if (EndsWith(Path, ".gz")) return TCompression::Gzip;
  if (EndsWith(Path, ".xz")) return TCompression::Xz;
  if (EndsWith(Path, ".zst")) return TCompression::Zstd;
  return TCompression::None;
}

std::string WithoutCompression(const std::string& Name) {
  // Takes off one ending at most: "a.csv.gz" gives "a.csv", and "a.gz.xz" gives "a.gz".
  for (const char* Tail : {".gz", ".xz", ".zst"})
    if (EndsWith(Name, Tail)) return Name.substr(0, Name.size() - std::strlen(Tail));
  return Name;
}

TCompressedFile::~TCompressedFile() {
  if (FFd >= 0) ::close(FFd);
}

bool TCompressedFile::Open(const std::string& Path, TCompression Kind, std::string& Error) {
  // Not blocking: a FIFO named like a packed file must not hang the open.
  int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (Fd < 0) {
    Error = FileErrorText(errno);
    return false;
  }
  struct stat St {};
  // Got, not the buffer size, goes to MagicMatches, so a file shorter than its magic fails there
  // instead of being compared with the zero filling.
  unsigned char Magic[6] = {};
  ssize_t Got = 0;
  if (fstat(Fd, &St) != 0) {
    Error = FileErrorText(errno);
  } else if (S_ISDIR(St.st_mode)) {
    Error = "is a directory";
  } else if (!S_ISREG(St.st_mode)) {
    Error = "not a regular file";
  } else if ((Got = ::pread(Fd, Magic, sizeof Magic, 0)) < 0) {
    Error = FileErrorText(errno);
  } else if (!MagicMatches(Kind, Magic, size_t(Got))) {
    Error = std::string("not a ") + KindName(Kind) + " file";
  } else {
    // From here the object owns the descriptor and its destructor closes it; the failing branches
    // fall through to the close below.
    FFd = Fd;
    FSize = size_t(St.st_size);
    FKind = Kind;
    return true;
  }
  ::close(Fd);
  return false;
}

std::string TCompressedFile::Unpack(std::string& Text, std::atomic<size_t>& Read,
                                    const std::atomic<bool>& Stop) {
  // An empty result means that the stream was decoded to its end or that Stop was set; the caller
  // has to tell these apart by its own flag.
  if (FFd < 0) return "not open";
  std::unique_ptr<TDecoder> Decoder;
  std::vector<uint8_t> In(ReadSize), Out(OutSize);
  size_t Offset = 0; // packed bytes read from the file
  std::string Why;
  // Text is captured by reference, so the message counts the bytes held at the time of the
  // failure.
  auto Broke = [&](size_t At, const std::string& What) {
    return What + " at byte " + Grouped(int64_t(At)) + " of " + Grouped(int64_t(FSize)) +
           "; showing the " + Grouped(int64_t(Text.size())) + " bytes before it";
  };
  try {
    Decoder = MakeDecoder(FKind);
    while (!Stop) {
      // Offset counts bytes the decoder took, not bytes read. If it took 1,000,000 of a block of
      // 1,048,576, the next read starts at 1,000,000 and fetches the rest again.
      const ssize_t Got = ::pread(FFd, In.data(), In.size(), off_t(Offset));
      if (Got < 0) return Broke(Offset, std::string("read error (") + FileErrorText(errno) + ")");
      const bool Finish = Got == 0;
      size_t Used = 0;
      // At the end of the input the decoder still hands out what it holds.
      while (true) {
        size_t Taken = 0, Given = 0;
        const TDecoder::TResult R = Decoder->Step(In.data() + Used, size_t(Got) - Used, Finish,
                                                  Taken, Out.data(), Out.size(), Given, Why);
        Used += Taken;
        // Appended before the result is looked at, because a step that ends or fails may still
        // have given output.
        Text.append(reinterpret_cast<const char*>(Out.data()), Given);
        if (R == TDecoder::Failed) return Broke(Offset + Used, "corrupt data (" + Why + ")");
        if (R == TDecoder::End) return {};
        // Nothing moved: the decoder wants more input, or at the end of the file has no more to
        // give.
        if (Taken == 0 && Given == 0) break;
      }
      // A complete stream has already returned through End in the loop above, so arriving here
      // with no input left means that it is unfinished.
      if (Finish) return Broke(FSize, "cut short: the stream ends unfinished");
      // Without this, the same block would be read again from the same offset without end.
      if (Used == 0) return Broke(Offset, "corrupt data (no progress)");
      Offset += Used;
      Read = Offset;
    }
  } catch (const std::bad_alloc&) {
    // Reached when making the decoder or growing Text runs out of memory; a failed append leaves
    // Text as it was, so what was decoded before is kept.
    return Broke(Offset, "out of memory");
  }
  return {};
}

} // namespace kydemo
