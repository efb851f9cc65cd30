#pragma once
// A file mapped read-only into memory. Cells of the viewer point into the
// mapping, so it lives as long as the document that reads it.

#include <cstddef>
#include <string>

namespace kydemo {

// An open or read error in a user's words ("no such file", "permission denied").
std::string FileErrorText(int Code);

class TMappedFile {
public:
  TMappedFile() = default;
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;
  ~TMappedFile();

  // Maps Path; on failure returns false and Error says why in words a user
  // understands ("no such file", "permission denied", "is a directory").
  bool Open(const std::string& Path, std::string& Error);
  // Adopts bytes that are not in a file (the embedded sample, tests).
  void Adopt(std::string Bytes);

  // Lets the system take back the pages of a range already read; they come
  // back from the file when touched again. Only for mapped files.
  void Release(size_t From, size_t To) const;

  const char* Data() const { return FData; }
  size_t Size() const { return FSize; }

private:
  void Close();

  const char* FData = nullptr;
  size_t FSize = 0;
  bool FMapped = false;
  std::string FOwned;
};

} // namespace kydemo
