/*
 * Provides a document's bytes from a file mapping, a stream or an adopted string, all behind one
 * pointer and size. Open and OpenStandardInput lead to MapFd for regular files; other standard
 * input gets a large reserved range that ReadMore fills in place. File mappings register in a
 * process-wide table that the SIGBUS handler searches, and the handler leaves the first lost page
 * there for Intact to read. Check compares the open file, then its path, with what was recorded
 * when mapping.
 */
#include "mapped_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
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

// Empty for a regular file, else why it is refused.
std::string KindRefused(mode_t Mode) {
  if (S_ISREG(Mode)) return {};
  if (S_ISDIR(Mode)) return "is a directory";
  if (S_ISFIFO(Mode)) return "not a regular file (a pipe); read it with: kygrid-demo - < NAME";
  if (S_ISCHR(Mode) || S_ISBLK(Mode)) return "not a regular file (a device)";
  if (S_ISSOCK(Mode)) return "not a regular file (a socket)";
  return "not a regular file";
}

// --- The fault guard ---------------------------------------------------------
// A bus error in a guarded mapping (its file was cut shorter) replaces the
// mapping from the faulting page on by zero pages and lets the reader go on.
// Signals are the process's, so the slots are too; lock-free, as the handler
// may run on any thread at any time.

struct TGuardSlot {
  std::atomic<uintptr_t> Begin{0};
  std::atomic<uintptr_t> End{0};
  std::atomic<uintptr_t> FirstFault{UINTPTR_MAX};
};
constexpr int GuardSlots = 64;
TGuardSlot GGuards[GuardSlots];
struct sigaction GPrevious {};
uintptr_t GPageSize = 4096;
std::once_flag GInstalled;

// MAP_FIXED replaces the pages in place, so pointers into the range stay valid and read zeros.
bool ZeroFrom(uintptr_t Page, uintptr_t End) {
  return mmap(reinterpret_cast<void*>(Page), End - Page, PROT_READ,
              MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED;
}

void OnBusError(int Signal, siginfo_t* Info, void* Context) {
  const auto At = reinterpret_cast<uintptr_t>(Info->si_addr);
  for (TGuardSlot& S : GGuards) {
    const uintptr_t Begin = S.Begin.load(), End = S.End.load();
    if (Begin == 0 || At < Begin || At >= End) continue;
    // Rounds down to the page start, as the page size is a power of two: with 4096, 0x5123 becomes
    // 0x5000.
    const uintptr_t Page = At & ~(GPageSize - 1);
    if (!ZeroFrom(Page, End)) break;
    uintptr_t Old = S.FirstFault.load();
    // Keeps the lowest page seen. A failed exchange loads the current value into Old, so the loop
    // also ends when another thread has stored a lower page.
    while (Page < Old && !S.FirstFault.compare_exchange_weak(Old, Page)) {
    }
    return; // the access is made again and reads zeros
  }
  // Not ours: whoever handled it before, or the default end.
  if ((GPrevious.sa_flags & SA_SIGINFO) && GPrevious.sa_sigaction) {
    GPrevious.sa_sigaction(Signal, Info, Context);
  } else if (GPrevious.sa_handler != SIG_DFL && GPrevious.sa_handler != SIG_IGN &&
             GPrevious.sa_handler) {
    GPrevious.sa_handler(Signal);
  } else {
    // With the default action back in place, returning repeats the faulting access, and this time
    // the signal ends the process.
    struct sigaction Default {};
    Default.sa_handler = SIG_DFL;
    sigaction(SIGBUS, &Default, nullptr);
  }
}

void InstallGuard() {
  // Set before the handler is installed, as the handler rounds addresses with it.
  GPageSize = uintptr_t(sysconf(_SC_PAGESIZE));
  struct sigaction A {};
  A.sa_sigaction = OnBusError;
  A.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&A.sa_mask);
  sigaction(SIGBUS, &A, &GPrevious);
}

int Guard(const void* Data, size_t Length) {
  std::call_once(GInstalled, InstallGuard);
  for (int I = 0; I < GuardSlots; ++I) {
    uintptr_t Free = 0;
    if (GGuards[I].Begin.load() != 0) continue;
    // Begin is written last: the handler skips a slot while Begin is 0, so the end and the cleared
    // fault mark have to be there first.
    GGuards[I].FirstFault = UINTPTR_MAX;
    GGuards[I].End = reinterpret_cast<uintptr_t>(Data) + Length;
    if (GGuards[I].Begin.compare_exchange_strong(Free, reinterpret_cast<uintptr_t>(Data))) return I;
  }
  return -1; // more mappings than slots: that one goes unguarded
}

void Unguard(int Slot) {
  if (Slot < 0) return;
  // Begin goes first, which takes the slot out of the handler's search before its end is cleared.
  GGuards[Slot].Begin = 0;
  GGuards[Slot].End = 0;
}

} // namespace

std::string FileErrorText(int Code) {
  return ErrnoText(Code);
}

const char* DescribeChange(TFileChange Change) {
  switch (Change) {
  case TFileChange::None:
    return "";
  case TFileChange::Grown:
    return "the file grew on disk; F5 reads it again";
  case TFileChange::Shrunk:
    return "the file was cut shorter on disk; F5 reads it again";
  case TFileChange::Modified:
    return "the file changed on disk; F5 reads it again";
  case TFileChange::Replaced:
    return "the file was replaced on disk; F5 reads it again";
  }
  return "";
}

TMappedFile::~TMappedFile() {
  Close();
}

void TMappedFile::Close() {
  // Before munmap: a slot still in use would let the handler map zero pages over addresses that
  // may by then belong to something else.
  Unguard(FGuard);
  FGuard = -1;
  if (FMapped || FStream) munmap(const_cast<char*>(FData), FMappedLength);
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
  FMapped = FStream = false;
  FStreamEnded = false;
  FStreamFull = false;
  FData = nullptr;
  FSize = 0;
  FMappedLength = 0;
  FShrunkTo = SIZE_MAX;
  FOwned.clear();
}

bool TMappedFile::Open(const std::string& Path, std::string& Error) {
  Close();
  // Asked before opening: opening a FIFO waits for a writer.
  struct stat St {};
  if (::stat(Path.c_str(), &St) != 0) {
    Error = ErrnoText(errno);
    return false;
  }
  if (std::string Why = KindRefused(St.st_mode); !Why.empty()) {
    Error = Why;
    return false;
  }
  // Non-blocking in case the name was given to a FIFO in between.
  int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (Fd < 0) {
    Error = ErrnoText(errno);
    return false;
  }
  FPath = Path;
  return MapFd(Fd, Error);
}

bool TMappedFile::OpenStandardInput(std::string& Error) {
  Close();
  struct stat St {};
  if (fstat(0, &St) == 0 && S_ISREG(St.st_mode)) {
    // A duplicate, so that Close closes the copy and leaves descriptor 0 open.
    int Fd = fcntl(0, F_DUPFD_CLOEXEC, 0);
    if (Fd >= 0) return MapFd(Fd, Error);
  }
  // Address room for the whole stream, taken up only as bytes come.
  for (size_t Room = size_t(1) << 40; Room >= (size_t(1) << 24); Room /= 4) {
    void* P = mmap(nullptr, Room, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // A refused reservation is tried again at a quarter of the size, from 1 TiB down to 16 MiB.
    if (P == MAP_FAILED) continue;
    FData = static_cast<const char*>(P);
    FMappedLength = Room;
    FStream = true;
    FFd = fcntl(0, F_DUPFD_CLOEXEC, 0);
    return true;
  }
  Error = "no memory to read standard input into";
  return false;
}

bool TMappedFile::MapFd(int Fd, std::string& Error) {
  FFd = Fd;
  struct stat St {};
  if (fstat(Fd, &St) != 0) {
    // Taken before Close, whose own system calls could overwrite errno.
    Error = ErrnoText(errno);
    Close();
    return false;
  }
  // Asked again on the open descriptor, since the name may have come to mean something else after
  // the check in Open.
  if (std::string Why = KindRefused(St.st_mode); !Why.empty()) {
    Error = Why;
    Close();
    return false;
  }
  FDevice = St.st_dev;
  FInode = St.st_ino;
  FModified = St.st_mtim;
  // mmap refuses a length of 0, so an empty file counts as opened but has no mapping and a null
  // Data().
  if (St.st_size == 0) return true;
  void* P = mmap(nullptr, size_t(St.st_size), PROT_READ, MAP_PRIVATE, Fd, 0);
  if (P == MAP_FAILED) {
    Error = ErrnoText(errno);
    Close();
    return false;
  }
  // The loader reads front to back once; sorting and finding revisit pages.
  madvise(P, size_t(St.st_size), MADV_SEQUENTIAL);
  FData = static_cast<const char*>(P);
  FSize = size_t(St.st_size);
  FMappedLength = size_t(St.st_size);
  FMapped = true;
  FGuard = Guard(FData, FMappedLength);
  return true;
}

bool TMappedFile::ReadMore(const std::atomic<bool>& Stop) {
  if (!FStream || FStreamEnded) return false;
  // A writer that sends nothing must not keep the viewer from closing.
  pollfd Wait{FFd, POLLIN, 0};
  while (!Stop) {
    const int Ready = ::poll(&Wait, 1, 100);
    // A timeout or an interrupted wait goes round again and looks at Stop, at most about 100 ms
    // later. Other poll errors leave the loop, so that read reports them.
    if (Ready > 0 || (Ready < 0 && errno != EINTR)) break;
  }
  if (Stop) return false;
  const size_t Have = FSize.load(std::memory_order_relaxed);
  // Takes at most 1 MiB a call and never more than the room left. No room has to be caught before
  // read, where a length of 0 would look like the end of the stream.
  const size_t Want = std::min<size_t>(size_t(1) << 20, FMappedLength - Have);
  if (Want == 0) {
    FStreamFull = true;
    FStreamEnded = true;
    return false;
  }
  ssize_t Got = 0;
  do {
    Got = ::read(FFd, const_cast<char*>(FData) + Have, Want);
  } while (Got < 0 && errno == EINTR);
  if (Got <= 0) {
    FStreamEnded = true;
    return false;
  }
  // Published after the bytes are in place; it pairs with the acquire in Size(), so a thread that
  // sees the new size also sees the bytes.
  FSize.store(Have + size_t(Got), std::memory_order_release);
  return true;
}

size_t TMappedFile::Intact() const {
  // The smallest of three limits: the size, the shortest length Check saw, and the first page that
  // faulted.
  size_t N = std::min(Size(), FShrunkTo.load());
  if (FGuard >= 0) {
    uintptr_t Fault = GGuards[FGuard].FirstFault.load();
    if (Fault != UINTPTR_MAX) N = std::min(N, size_t(Fault - reinterpret_cast<uintptr_t>(FData)));
  }
  return N;
}

TFileChange TMappedFile::Check() {
  if (!FMapped || FFd < 0) return TFileChange::None;
  struct stat St {};
  if (fstat(FFd, &St) != 0) return TFileChange::None;
  TFileChange Change = TFileChange::None;
  const size_t Now = size_t(std::max<off_t>(St.st_size, 0));
  if (Now < Size()) {
    // Only ever lowered, so a file that grows back does not make the lost bytes count as intact
    // again.
    if (Now < FShrunkTo.load()) FShrunkTo = Now;
    // The pages past the end read as zeros from now on, without a fault.
    const uintptr_t Begin = reinterpret_cast<uintptr_t>(FData);
    // Rounds up to the first page wholly past the new end: cut to 5000 bytes with 4096-byte pages,
    // zeros start at 8192. The rest of the page before it stays with the file.
    const uintptr_t Page = (Begin + Now + GPageSize - 1) & ~(GPageSize - 1);
    if (Page < Begin + FMappedLength) ZeroFrom(Page, Begin + FMappedLength);
    Change = TFileChange::Shrunk;
  } else if (Intact() < Size()) {
    Change = TFileChange::Shrunk; // cut, then written again
  } else if (Now > Size()) {
    Change = TFileChange::Grown;
  } else if (St.st_mtim.tv_sec != FModified.tv_sec || St.st_mtim.tv_nsec != FModified.tv_nsec) {
    Change = TFileChange::Modified;
  }
  // A change to our own file is reported before a replaced path. Without a path, as for standard
  // input, there is no name to compare.
  if (Change != TFileChange::None || FPath.empty()) return Change;
  struct stat Named {};
  if (::stat(FPath.c_str(), &Named) != 0 || Named.st_ino != FInode || Named.st_dev != FDevice)
    return TFileChange::Replaced;
  return TFileChange::None;
}

void TMappedFile::Release(size_t From, size_t To) const {
  // An anonymous stream mapping has no file behind it, so dropping its pages would lose the bytes.
  if (!FMapped) return;
  const size_t Page = size_t(sysconf(_SC_PAGESIZE));
  // Rounds inward so that only whole pages inside the range are dropped: with 4096-byte pages,
  // 5000 to 20000 becomes 8192 to 16384.
  From = (From + Page - 1) / Page * Page;
  To = std::min(To, Size()) / Page * Page;
  if (From < To) madvise(const_cast<char*>(FData) + From, To - From, MADV_DONTNEED);
}

void TMappedFile::Adopt(std::string Bytes) {
  Close();
  FOwned = std::move(Bytes);
  // Taken after the move, because a short string keeps its characters inside the string object
  // itself.
  FData = FOwned.data();
  FSize = FOwned.size();
}

} // namespace kydemo
