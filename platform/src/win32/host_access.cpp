// The part of the desktop a host may reach.

#include <algorithm>

#include "kyplatform/win32/host.h"
#include "win32/window_state.h"

namespace win32 {

using namespace detail;

namespace {

// Walks depth first and stops at the first non-empty update region. A hidden window ends its
// branch, so an invalid child under a hidden parent does not count, just as TakePaint makes no
// WM_PAINT for it.
bool TreePaintPending(const TWindowState& S, HWND Handle) {
  TWindow* W = S.Find(Handle);
  if (!W || !(W->Style & WS_VISIBLE)) return false;
  if (!W->Update.Empty()) return true;
  return std::any_of(W->Children.begin(), W->Children.end(),
                     [&](HWND C) { return TreePaintPending(S, C); });
}

} // namespace

std::vector<HWND> THostAccess::TopLevelWindows() const {
  return FDesktop.Windows().TopLevels;
}

// TopLevels runs back to front, so the last entry is the frontmost. With [A, B, C] and B owned by
// A, raising A gives [B, C, A] and then [C, A, B]. An unknown handle leaves the order alone.
void THostAccess::Raise(HWND TopLevel) {
  auto& T = FDesktop.Windows().TopLevels;
  auto It = std::find(T.begin(), T.end(), TopLevel);
  if (It == T.end()) return;
  T.erase(It);
  T.push_back(TopLevel);
  // What the window owns stays in front of it, in its order.
  std::vector<HWND> Owned;
  for (HWND H : T)
    if (GetWindow(H, GW_OWNER) == TopLevel) Owned.push_back(H);
  // The owned handles are gathered first because erasing and appending while walking T would
  // invalidate that loop's iterators.
  for (HWND H : Owned) {
    T.erase(std::find(T.begin(), T.end(), H));
    T.push_back(H);
  }
}

bool THostAccess::PaintPending(HWND TopLevel) const {
  return TreePaintPending(FDesktop.Windows(), TopLevel);
}

bool THostAccess::Compose(HWND TopLevel, TSurface& Out) const {
  const auto& T = FDesktop.Windows().TopLevels;
  if (std::find(T.begin(), T.end(), TopLevel) == T.end()) return false;
  return ComposeWindow(TopLevel, &Out) != 0;
}

void THostAccess::InjectMouseMove(TPoint ScreenPos) {
  FDesktop.InjectMouseMove(ScreenPos);
}

void THostAccess::InjectMouseButton(int Button, bool Down, TPoint ScreenPos) {
  FDesktop.InjectMouseButton(Button, Down, ScreenPos);
}

void THostAccess::InjectMouseWheel(int Delta, TPoint ScreenPos) {
  FDesktop.InjectMouseWheel(Delta, ScreenPos);
}

void THostAccess::InjectKey(int VirtualKey, bool Down) {
  FDesktop.InjectKey(VirtualKey, Down);
}

void THostAccess::InjectText(const std::string& Text) {
  FDesktop.InjectText(Text);
}

void THostAccess::InjectComposition(const std::string& Text, int Cursor) {
  FDesktop.InjectComposition(Text, Cursor);
}

void THostAccess::InjectDropFiles(HWND TopLevel, std::vector<std::string> Paths) {
  detail::TWindowState& W = FDesktop.Windows();
  if (!W.Find(TopLevel) || Paths.empty()) return;
  // Only the id travels in the message; the paths wait in Drops under it, stored before the post
  // so that the receiver can look them up.
  uintptr_t Id = W.NextDropId++;
  W.Drops[Id] = std::move(Paths);
  PostMessageA(TopLevel, WM_DROPFILES, WPARAM(Id), 0);
}

int64_t THostAccess::Now() const {
  return FDesktop.Host().Now();
}

} // namespace win32
