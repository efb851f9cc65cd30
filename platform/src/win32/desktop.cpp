#include "kyplatform/desktop.h"

#include "win32/gdi_state.h"
#include "win32/window_state.h"

namespace win32 {

namespace {
TDesktop* GCurrent = nullptr;
} // namespace

TDesktop::TDesktop()
    : FWindows(std::make_unique<detail::TWindowState>()),
      FGdi(std::make_unique<detail::TGdiState>()), FPrevious(GCurrent) {
  GCurrent = this;
}

TDesktop::~TDesktop() {
  if (GCurrent == this) GCurrent = FPrevious;
}

TDesktop* TDesktop::Current() { return GCurrent; }

} // namespace win32
