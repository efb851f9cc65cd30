// The SDL2 host: the clock, sleeping until the next event, the views of the
// top-level windows and the cursor.

#include "hosts/sdl/sdl_host.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"

namespace win32 {

std::unique_ptr<TSdlHost> TSdlHost::Create(const std::string& Title) {
  return std::make_unique<TSdlHostImpl>(Title);
}

std::unique_ptr<THost> CreateSdlHost(bool AnyDriver, std::string& Error) {
  auto Host = std::make_unique<TSdlHostImpl>("KyGrids");
  if (!Host->GetStarted()) {
    Error = SDL_GetError();
    return nullptr;
  }
  // SDL falls back to drivers without a screen; they count as a display only
  // when asked for by name.
  std::string Driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* Asked = std::getenv("SDL_VIDEODRIVER");
  bool Virtual = Driver == "offscreen" || Driver == "dummy";
  if (AnyDriver || !Virtual || (Asked && Driver == Asked)) return Host;
  Error = "no display";
  return nullptr;
}

namespace {

// Wayland cannot work without a runtime directory, and its library says so
// on stderr when SDL only probes it; without one SDL tries every other
// driver. A driver the user names is left alone.
void SkipWaylandWithoutRuntimeDir() {
  if (std::getenv("SDL_VIDEODRIVER")) return;
  const char* Dir = std::getenv("XDG_RUNTIME_DIR");
  struct stat Info;
  if (Dir && *Dir && stat(Dir, &Info) == 0 && S_ISDIR(Info.st_mode)) return;
  std::string Others;
  for (int I = 0; I < SDL_GetNumVideoDrivers(); ++I) {
    std::string Name = SDL_GetVideoDriver(I);
    if (Name == "wayland") continue;
    Others += (Others.empty() ? "" : ",") + Name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, Others.c_str());
}

} // namespace

TSdlHostImpl::TSdlHostImpl(std::string Title)
    : FTitle(std::move(Title)), FStart(std::chrono::steady_clock::now()) {
  // The window system decides when the program ends: when its last window
  // is gone, not when SDL's last window is asked to close.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The plain window surface: SDL's default draws it through GL, which
  // without a GPU is a software GL with a dozen threads and a hundred MB.
  // SDL_FRAMEBUFFER_ACCELERATION in the environment still has the last word.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SkipWaylandWithoutRuntimeDir();
  FStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

TSdlHostImpl::~TSdlHostImpl() {
#if KY_HAVE_X11
  FSelection.reset();
#endif
  if (!FStarted) return;
  while (!FViews.empty())
    DropView(FViews.begin());
  for (auto& [Shape, Cursor] : FCursors)
    SDL_FreeCursor(Cursor);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int64_t TSdlHostImpl::Now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now() - FStart).count();
}

bool TSdlHostImpl::WaitForEvents(int TimeoutMs) {
  SyncViews();
  // The program ends with its last window; a hidden one may still come
  // back, from a timer for instance.
  if (!Access() || Access()->TopLevelWindows().empty()) return false;
#if KY_HAVE_X11
  // SDL cannot wake for the selection's connection: while there is
  // something to serve, the sleep is cut short.
  if (FSelection) {
    FSelection->Serve();
    const int Limit = FSelection->WaitLimitMs();
    if (Limit >= 0 && (TimeoutMs < 0 || TimeoutMs > Limit)) TimeoutMs = Limit;
  }
#endif
  SDL_Event E;
  int Got = TimeoutMs < 0 ? SDL_WaitEvent(&E) : SDL_WaitEventTimeout(&E, TimeoutMs);
  if (Got) {
    Translate(E);
    while (SDL_PollEvent(&E))
      Translate(E);
  }
#if KY_HAVE_X11
  if (FSelection) FSelection->Serve();
#endif
  return true;
}

void TSdlHostImpl::Present(HWND Window) {
  auto It = FViews.find(Window);
  if (It != FViews.end()) It->second.Dirty = true;
}

namespace {

SDL_SystemCursor SystemCursorOf(int Shape) {
  switch (Shape) {
  case IDC_IBEAM:
    return SDL_SYSTEM_CURSOR_IBEAM;
  case IDC_WAIT:
    return SDL_SYSTEM_CURSOR_WAIT;
  case IDC_APPSTARTING:
    return SDL_SYSTEM_CURSOR_WAITARROW;
  case IDC_CROSS:
    return SDL_SYSTEM_CURSOR_CROSSHAIR;
  case IDC_SIZENWSE:
    return SDL_SYSTEM_CURSOR_SIZENWSE;
  case IDC_SIZENESW:
    return SDL_SYSTEM_CURSOR_SIZENESW;
  // A horizontal split moves a boundary left and right.
  case IDC_SIZEWE:
  case IDC_HSPLIT:
    return SDL_SYSTEM_CURSOR_SIZEWE;
  case IDC_SIZENS:
  case IDC_VSPLIT:
    return SDL_SYSTEM_CURSOR_SIZENS;
  case IDC_SIZEALL:
    return SDL_SYSTEM_CURSOR_SIZEALL;
  case IDC_NO:
    return SDL_SYSTEM_CURSOR_NO;
  case IDC_HAND:
    return SDL_SYSTEM_CURSOR_HAND;
  default:
    return SDL_SYSTEM_CURSOR_ARROW;
  }
}

} // namespace

void TSdlHostImpl::ShowCursorShape(int Shape) {
  if (!FStarted) return;
  if (Shape == 0) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_Cursor*& Cursor = FCursors[SystemCursorOf(Shape)];
  if (!Cursor) Cursor = SDL_CreateSystemCursor(SystemCursorOf(Shape));
  if (Cursor) SDL_SetCursor(Cursor);
  SDL_ShowCursor(SDL_ENABLE);
}

void TSdlHostImpl::CaptureMouse(bool On) {
  // Without it a release outside the window is lost once the window has no
  // keyboard focus, and the drag would go on.
  if (FStarted) SDL_CaptureMouse(On ? SDL_TRUE : SDL_FALSE);
}

TPoint TSdlHostImpl::ScreenSize() const {
  SDL_DisplayMode Mode;
  if (!FStarted || SDL_GetDesktopDisplayMode(0, &Mode) != 0) return TPoint{};
  return TPoint{Mode.w, Mode.h};
}

namespace {

// SDL's own click counting uses these settings, with these defaults.
constexpr int KSdlDoubleClickMs = 500;
constexpr int KSdlDoubleClickRadius = 32;

int HintOr(const char* Name, int Default) {
  const char* Value = SDL_GetHint(Name);
  return Value && *Value ? SDL_atoi(Value) : Default;
}

} // namespace

int TSdlHostImpl::DoubleClickTime() const {
  return HintOr(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, KSdlDoubleClickMs);
}

int TSdlHostImpl::DoubleClickDistance() const {
  return HintOr(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, KSdlDoubleClickRadius);
}

void TSdlHostImpl::SetClipboardText(const std::string& Text) {
#if KY_HAVE_X11
  if (!FSelectionTried && FStarted) {
    FSelectionTried = true;
    const char* Driver = SDL_GetCurrentVideoDriver();
    if (Driver && std::string(Driver) == "x11") FSelection = TXSelection::Open();
  }
  if (FSelection) {
    FSelection->Set(Text);
    return;
  }
#endif
  SDL_SetClipboardText(Text.c_str());
}

std::string TSdlHostImpl::GetClipboardText() const {
#if KY_HAVE_X11
  // Asking X for our own selection would wait on ourselves.
  if (FSelection && FSelection->Owned()) return FSelection->Text();
#endif
  char* Text = SDL_GetClipboardText();
  std::string Out = Text ? Text : "";
  SDL_free(Text);
  return Out;
}

} // namespace win32
