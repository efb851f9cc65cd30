#pragma once
// A gzip, xz or zstd file, unpacked whole into memory so that cells can
// point into the text as they do into a mapped file. A stream that breaks
// keeps what came before the break, and says where it broke.

#include <atomic>
#include <cstddef>
#include <string>

namespace kydemo {

enum class TCompression { None, Gzip, Xz, Zstd };

// By the name's ending: ".gz", ".xz", ".zst".
TCompression CompressionOf(const std::string& Path);
// "data.tsv.gz" -> "data.tsv"; other names as they are.
std::string WithoutCompression(const std::string& Name);

class TCompressedFile {
public:
  TCompressedFile() = default;
  TCompressedFile(const TCompressedFile&) = delete;
  TCompressedFile& operator=(const TCompressedFile&) = delete;
  ~TCompressedFile();

  // Opens Path and checks that it starts as Kind says; false with Error in
  // a user's words ("no such file", "not a gzip file") otherwise.
  bool Open(const std::string& Path, TCompression Kind, std::string& Error);
  // Unpacks to the end into Text. Read counts the packed bytes taken so far;
  // Stop ends early. Empty when the whole stream was sound, otherwise what
  // went wrong and where ("corrupt data at byte 1,234 of 9,999: ...").
  std::string Unpack(std::string& Text, std::atomic<size_t>& Read, const std::atomic<bool>& Stop);

  bool IsOpen() const { return FFd >= 0; }
  // The packed file's size in bytes.
  size_t Size() const { return FSize; }

private:
  int FFd = -1;
  size_t FSize = 0;
  TCompression FKind = TCompression::None;
};

} // namespace kydemo
