/*
 * Gives its user one read-only run of bytes behind a pointer and a size, either mapped from a
 * regular file or owned as a string. Open and Adopt both drop what was held before, so pointers
 * into the old bytes end with either call.
 */
#include "mapped_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kydemo {

namespace {

std::string ErrnoText(int Code) {
  switch (Code) {
  case ENOENT:
    return "no such file";
  case EACCES:
  case EPERM:
    return "permission denied";
  case EISDIR:
    return "is a directory";
  default:
    return std::strerror(Code);
  }
}

} // namespace

std::string FileErrorText(int Code) {
  return ErrnoText(Code);
}

TMappedFile::~TMappedFile() {
  Close();
}

void TMappedFile::Close() {
  if (FMapped) munmap(const_cast<char*>(FData), FSize);
  FMapped = false;
  FData = nullptr;
  FSize = 0;
  FOwned.clear();
}

bool TMappedFile::Open(const std::string& Path, std::string& Error) {
  Close();
  int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) {
    Error = ErrnoText(errno);
    return false;
  }
  struct stat St {};
  bool Ok = fstat(Fd, &St) == 0;
  if (!Ok) {
    Error = ErrnoText(errno);
  } else if (S_ISDIR(St.st_mode)) {
    Ok = false;
    Error = "is a directory";
  } else if (!S_ISREG(St.st_mode)) {
    Ok = false;
    Error = "not a regular file";
  } else if (St.st_size > 0) {
    // An empty file does not come here, as mmap refuses length 0; it opens well, with null data
    // and size 0.
    void* P = mmap(nullptr, size_t(St.st_size), PROT_READ, MAP_PRIVATE, Fd, 0);
    if (P == MAP_FAILED) {
      Ok = false;
      Error = ErrnoText(errno);
    } else {
      // The loader reads front to back once; sorting and finding revisit pages.
      madvise(P, size_t(St.st_size), MADV_SEQUENTIAL);
      FData = static_cast<const char*>(P);
      FSize = size_t(St.st_size);
      FMapped = true;
    }
  }
  ::close(Fd);
  return Ok;
}

void TMappedFile::Release(size_t From, size_t To) const {
  if (!FMapped) return;
  const size_t Page = size_t(sysconf(_SC_PAGESIZE));
  // Rounded inwards, so bytes outside the range keep their pages: with pages of 4096, 5000 to
  // 13000 becomes 8192 to 12288.
  From = (From + Page - 1) / Page * Page;
  To = std::min(To, FSize) / Page * Page;
  if (From < To) madvise(const_cast<char*>(FData) + From, To - From, MADV_DONTNEED);
}

void TMappedFile::Adopt(std::string Bytes) {
  Close();
  FOwned = std::move(Bytes);
  // Taken after the move, since a short string's bytes lie inside the string object itself.
  FData = FOwned.data();
  FSize = FOwned.size();
}

} // namespace kydemo
