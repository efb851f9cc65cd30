// The clipboard: the host holds it, so a real desktop shares it with other
// programs and a headless one keeps it for tests.

#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/host.h"
#include "kyplatform/win32/windows.h"

namespace win32 {

void SetClipboardText(const std::string& Text) {
  if (TDesktop* D = TDesktop::Current()) D->Host().SetClipboardText(Text);
}

std::string GetClipboardText() {
  TDesktop* D = TDesktop::Current();
  return D ? D->Host().GetClipboardText() : std::string();
}

} // namespace win32
