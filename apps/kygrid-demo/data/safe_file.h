#pragma once
// Writing a whole file so that it is either all there or as it was: the
// bytes go to a new file beside it, which is flushed to disk and renamed
// over the old one, whose permissions it takes. A full disk or a crash
// leaves the old file untouched.

#include <ctime>
#include <functional>
#include <string>
#include <sys/types.h>

#include "compressed_file.h"
#include "csv_writer.h"

namespace kydemo {

// What a path named on disk when it was looked at.
struct TFileIdentity {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
  bool operator==(const TFileIdentity& O) const {
    return Exists == O.Exists && Device == O.Device && Inode == O.Inode && Size == O.Size &&
           Modified.tv_sec == O.Modified.tv_sec && Modified.tv_nsec == O.Modified.tv_nsec;
  }
};
TFileIdentity IdentityOf(const std::string& Path);

// Writes what Produce puts into its sink to Path, packed as Kind. False with
// Error in a user's words ("data.csv: no space left on device") when it
// could not; the file at Path is then as it was.
bool WriteFileSafely(const std::string& Path, TCompression Kind,
                     const std::function<bool(TByteSink&)>& Produce, std::string& Error);

} // namespace kydemo
