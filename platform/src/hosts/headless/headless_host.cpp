// The host without a machine behind it.

#include "kyplatform/win32/host.h"

namespace win32 {

bool THeadlessHost::WaitForEvents(int TimeoutMs) {
  if (TimeoutMs < 0) return false;
  FNow += TimeoutMs;
  return true;
}

} // namespace win32
