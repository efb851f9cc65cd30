// Files dropped on a window: the host lists them, the window asks for them
// through the drop handle and releases it.

#include <algorithm>
#include <cstring>

#include "win32/window_state.h"

namespace win32 {

namespace {

const std::vector<std::string>* Files(HDROP Drop) {
  TDesktop* D = TDesktop::Current();
  if (!D) return nullptr;
  auto& Drops = D->Windows().Drops;
  auto It = Drops.find(reinterpret_cast<uintptr_t>(Drop));
  return It == Drops.end() ? nullptr : &It->second;
}

} // namespace

UINT DragQueryFileA(HDROP Drop, UINT File, char* Buffer, UINT Size) {
  const std::vector<std::string>* F = Files(Drop);
  if (!F) return 0;
  if (File == 0xFFFFFFFFu) return UINT(F->size());
  if (File >= F->size()) return 0;
  const std::string& Path = (*F)[File];
  if (Buffer && Size > 0) {
    size_t N = std::min<size_t>(Path.size(), Size - 1);
    std::memcpy(Buffer, Path.data(), N);
    Buffer[N] = '\0';
    return UINT(N);
  }
  return UINT(Path.size());
}

void DragFinish(HDROP Drop) {
  if (TDesktop* D = TDesktop::Current())
    D->Windows().Drops.erase(reinterpret_cast<uintptr_t>(Drop));
}

} // namespace win32
