#include "kyplatform/win32/desktop.h"

namespace win32 {

bool THeadlessHost::WaitForEvents(int TimeoutMs) {
  if (TimeoutMs < 0) return false;
  FNow += TimeoutMs;
  return true;
}

} // namespace win32
