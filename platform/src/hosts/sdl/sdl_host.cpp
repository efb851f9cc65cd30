// The SDL2 host: the clock, sleeping until the next event, the views of the
// top-level windows and the cursor.

#include "hosts/sdl/sdl_host.h"

#include <algorithm>
#include <cstdlib>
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

TSdlHostImpl::TSdlHostImpl(std::string Title)
    : FTitle(std::move(Title)), FStart(std::chrono::steady_clock::now()) {
  // The window system decides when the program ends: when its last window
  // is gone, not when SDL's last window is asked to close.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  FStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

TSdlHostImpl::~TSdlHostImpl() {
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
  SDL_Event E;
  int Got = TimeoutMs < 0 ? SDL_WaitEvent(&E) : SDL_WaitEventTimeout(&E, TimeoutMs);
  if (Got) {
    Translate(E);
    while (SDL_PollEvent(&E))
      Translate(E);
  }
  return true;
}

void TSdlHostImpl::Present(HWND Window) {
  auto It = FViews.find(Window);
  if (It != FViews.end()) It->second.Dirty = true;
}

SDL_Window* TSdlHostImpl::GetView(HWND Window) const {
  auto It = FViews.find(Window);
  return It == FViews.end() ? nullptr : It->second.Window;
}

uint32_t TSdlHostImpl::GetViewId(HWND Window) const {
  SDL_Window* View = GetView(Window);
  return View ? SDL_GetWindowID(View) : 0;
}

void TSdlHostImpl::SyncViews() {
  for (auto It = FViews.begin(); It != FViews.end();) {
    auto Next = std::next(It);
    if (!IsWindow(It->first)) DropView(It);
    It = Next;
  }
  if (!Access()) return;
  // Matching may send messages, which may change the list.
  std::vector<HWND> Tops = Access()->TopLevelWindows();
  for (HWND H : Tops) {
    bool Visible = IsWindowVisible(H) != 0;
    if (Visible && !FViews.count(H)) MakeView(H);
    auto It = FViews.find(H);
    if (It == FViews.end()) continue;
    TView& V = It->second;
    TRect R;
    GetWindowRect(H, &R);
    int W = std::max(R.Width(), 1), Ht = std::max(R.Height(), 1);
    if (W != V.Width || Ht != V.Height) {
      SDL_SetWindowSize(V.Window, W, Ht);
      V.Width = W;
      V.Height = Ht;
      V.Dirty = true;
    }
    if (Visible != V.Shown) {
      V.Shown = Visible;
      V.Dirty = Visible;
      Visible ? SDL_ShowWindow(V.Window) : SDL_HideWindow(V.Window);
    }
  }
  // A window with a paint pending holds pixels that are not right yet; it
  // is shown once the paint ran.
  for (auto& [H, V] : FViews)
    if (V.Dirty && V.Shown && !Access()->PaintPending(H)) PresentView(H, V);
}

void TSdlHostImpl::MakeView(HWND Handle) {
  TRect R;
  GetWindowRect(Handle, &R);
  int W = std::max(R.Width(), 1), Ht = std::max(R.Height(), 1);
  SDL_Window* Window =
      SDL_CreateWindow(FTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, W, Ht,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!Window) {
    SDL_Log("cannot open a window: %s", SDL_GetError());
    return;
  }
  TView& V = FViews[Handle];
  V.Window = Window;
  V.Width = W;
  V.Height = Ht;
  // The window takes the place SDL gave its view.
  int X = 0, Y = 0;
  SDL_GetWindowPosition(Window, &X, &Y);
  if (X != R.Left || Y != R.Top)
    SetWindowPos(Handle, nullptr, X, Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TSdlHostImpl::DropView(std::map<HWND, TView>::iterator It) {
  SDL_DestroyWindow(It->second.Window);
  FPointer.erase(It->first);
  FViews.erase(It);
}

void TSdlHostImpl::PresentView(HWND Handle, TView& View) {
  View.Dirty = false;
  TSurface Composed;
  if (!Access()->Compose(Handle, Composed) || Composed.Width == 0 || Composed.Height == 0) return;
  SDL_Surface* Target = SDL_GetWindowSurface(View.Window);
  if (!Target) return;
  SDL_Surface* Source =
      SDL_CreateRGBSurfaceWithFormatFrom(Composed.Pixels.data(), Composed.Width, Composed.Height,
                                         32, Composed.Width * 4, SDL_PIXELFORMAT_RGB888);
  if (!Source) return;
  // Whatever the window surface has beyond the window (a size change on its
  // way) shows the window colour instead of old pixels.
  if (Target->w > Composed.Width || Target->h > Composed.Height) {
    uint32_t Face = ColorRefToPixel(GetSysColor(COLOR_BTNFACE));
    SDL_FillRect(Target, nullptr,
                 SDL_MapRGB(Target->format, Uint8(Face >> 16), Uint8(Face >> 8), Uint8(Face)));
  }
  SDL_BlitSurface(Source, nullptr, Target, nullptr);
  SDL_FreeSurface(Source);
  SDL_UpdateWindowSurface(View.Window);
  ++FPresentCount;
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

void TSdlHostImpl::SetClipboardText(const std::string& Text) {
  SDL_SetClipboardText(Text.c_str());
}

std::string TSdlHostImpl::GetClipboardText() const {
  char* Text = SDL_GetClipboardText();
  std::string Out = Text ? Text : "";
  SDL_free(Text);
  return Out;
}

} // namespace win32
