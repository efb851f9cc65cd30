// The views of the top-level windows: made, shown, sized and titled to match
// their windows, and presented when their window has painted, only where
// the picture changed.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"

namespace win32 {

namespace {

// More bands than this go to SDL as their bounding box.
constexpr size_t KMaxPresentRects = 32;

bool IsToolWindow(HWND Handle) {
  return DWORD(GetWindowLongPtrA(Handle, GWL_EXSTYLE)) & WS_EX_TOOLWINDOW;
}

std::string TitleOf(HWND Handle, const std::string& Fallback) {
  std::string Text(size_t(GetWindowTextLengthA(Handle)) + 1, '\0');
  Text.resize(size_t(GetWindowTextA(Handle, Text.data(), int(Text.size()))));
  return Text.empty() ? Fallback : Text;
}

// The bands of rows where Now differs from Before, each as wide as its
// differing pixels; both are the same size.
std::vector<SDL_Rect> ChangedBands(const TSurface& Before, const TSurface& Now) {
  std::vector<SDL_Rect> Bands;
  size_t RowBytes = size_t(Now.Width) * sizeof(uint32_t);
  for (int Y = 0; Y < Now.Height; ++Y) {
    const uint32_t* A = Before.Row(Y);
    const uint32_t* B = Now.Row(Y);
    if (std::memcmp(A, B, RowBytes) == 0) continue;
    int L = 0, R = Now.Width;
    while (A[L] == B[L])
      ++L;
    while (A[R - 1] == B[R - 1])
      --R;
    SDL_Rect* Last = Bands.empty() ? nullptr : &Bands.back();
    if (Last && Last->y + Last->h == Y) {
      int Right = std::max(Last->x + Last->w, R);
      Last->x = std::min(Last->x, L);
      Last->w = Right - Last->x;
      ++Last->h;
    } else {
      Bands.push_back(SDL_Rect{L, Y, R - L, 1});
    }
  }
  if (Bands.size() > KMaxPresentRects) {
    SDL_Rect Box = Bands.front();
    for (const SDL_Rect& B : Bands)
      SDL_UnionRect(&Box, &B, &Box);
    Bands.assign(1, Box);
  }
  return Bands;
}

} // namespace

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
  bool Hidden = false;
  for (HWND H : Tops) {
    bool Visible = IsWindowVisible(H) != 0;
    if (Visible && !FViews.count(H)) MakeView(H);
    auto It = FViews.find(H);
    if (It == FViews.end()) continue;
    Hidden |= It->second.Shown && !Visible;
    MatchView(H, It->second, Visible);
  }
  // A view that goes may take the desktop's input focus with it (no window
  // manager hands it on): the window now active gets it.
  if (Hidden) {
    auto Active = FViews.find(GetActiveWindow());
    if (Active != FViews.end() && Active->second.Shown) {
      SDL_RaiseWindow(Active->second.Window);
      SDL_SetWindowInputFocus(Active->second.Window);
    }
  }
  // A window with a paint pending holds pixels that are not right yet; it
  // is shown once the paint ran.
  for (auto& [H, V] : FViews)
    if (V.Dirty && V.Shown && !Access()->PaintPending(H)) PresentView(H, V);
}

void TSdlHostImpl::MatchView(HWND Handle, TView& View, bool Visible) {
  TRect R;
  GetWindowRect(Handle, &R);
  int W = std::max(R.Width(), 1), Ht = std::max(R.Height(), 1);
  if (W != View.Width || Ht != View.Height) {
    SDL_SetWindowSize(View.Window, W, Ht);
    View.Width = W;
    View.Height = Ht;
    View.Dirty = true;
  }
  if (IsToolWindow(Handle) && (R.Left != View.Left || R.Top != View.Top)) {
    SDL_SetWindowPosition(View.Window, R.Left, R.Top);
    View.Left = R.Left;
    View.Top = R.Top;
  }
  std::string Title = TitleOf(Handle, FTitle);
  if (Title != View.Title) {
    SDL_SetWindowTitle(View.Window, Title.c_str());
    View.Title = Title;
  }
  if (Visible != View.Shown) {
    View.Shown = Visible;
    View.Dirty = Visible;
    Visible ? SDL_ShowWindow(View.Window) : SDL_HideWindow(View.Window);
    // The desktop gives a menu shown the keyboard; the keys belong to the
    // window it was opened on.
    if (Visible && IsToolWindow(Handle))
      if (SDL_Window* Active = GetView(GetActiveWindow())) SDL_SetWindowInputFocus(Active);
  }
}

void TSdlHostImpl::MakeView(HWND Handle) {
  TRect R;
  GetWindowRect(Handle, &R);
  int W = std::max(R.Width(), 1), Ht = std::max(R.Height(), 1);
  std::string Title = TitleOf(Handle, FTitle);
  // A menu shows where it was put, without a frame, and takes no focus; an
  // owned form where its program placed it, over its owner; a form of its
  // own goes where the desktop's window manager puts it.
  const bool Tool = IsToolWindow(Handle);
  SDL_Window* OwnerView = Tool ? nullptr : GetView(GetWindow(Handle, GW_OWNER));
  const int X = OwnerView ? R.Left : SDL_WINDOWPOS_CENTERED;
  const int Y = OwnerView ? R.Top : SDL_WINDOWPOS_CENTERED;
  SDL_Window* Window =
      Tool ? SDL_CreateWindow(Title.c_str(), R.Left, R.Top, W, Ht,
                              SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_HIDDEN)
           : SDL_CreateWindow(Title.c_str(), X, Y, W, Ht, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!Window) {
    SDL_Log("cannot open a window: %s", SDL_GetError());
    return;
  }
  TView& V = FViews[Handle];
  V.Window = Window;
  V.Width = W;
  V.Height = Ht;
  V.Title = Title;
  V.Left = R.Left;
  V.Top = R.Top;
  if (Tool) return;
  // The window manager keeps an owned view in front of its owner's.
  if (OwnerView) SDL_SetWindowModalFor(Window, OwnerView);
  // The window takes the place SDL gave its view.
  int PlacedX = 0, PlacedY = 0;
  SDL_GetWindowPosition(Window, &PlacedX, &PlacedY);
  if (PlacedX != R.Left || PlacedY != R.Top)
    SetWindowPos(Handle, nullptr, PlacedX, PlacedY, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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
  // A new or resized window surface holds nothing we drew: it all goes.
  bool Whole = Target != View.Target || Target->w != Composed.Width ||
               Target->h != Composed.Height || View.Picture.Width != Composed.Width ||
               View.Picture.Height != Composed.Height;
  std::vector<SDL_Rect> Rects;
  if (Whole) {
    // Whatever the window surface has beyond the window (a size change on
    // its way) shows the window colour instead of old pixels.
    uint32_t Face = ColorRefToPixel(GetSysColor(COLOR_BTNFACE));
    SDL_FillRect(Target, nullptr,
                 SDL_MapRGB(Target->format, Uint8(Face >> 16), Uint8(Face >> 8), Uint8(Face)));
    Rects.push_back(SDL_Rect{0, 0, Target->w, Target->h});
  } else {
    Rects = ChangedBands(View.Picture, Composed);
  }
  View.Target = Target;
  if (!Rects.empty()) {
    SDL_Surface* Source =
        SDL_CreateRGBSurfaceWithFormatFrom(Composed.Pixels.data(), Composed.Width, Composed.Height,
                                           32, Composed.Width * 4, SDL_PIXELFORMAT_RGB888);
    if (!Source) return;
    for (SDL_Rect R : Rects) {
      SDL_Rect To = R;
      SDL_BlitSurface(Source, &R, Target, &To);
    }
    SDL_FreeSurface(Source);
    SDL_UpdateWindowSurfaceRects(View.Window, Rects.data(), int(Rects.size()));
    ++FPresentCount;
    const auto Now = std::chrono::steady_clock::now();
    FLongestGap = std::max(FLongestGap, Now - FGapFrom);
    FGapFrom = Now;
  }
  View.Picture = std::move(Composed);
}

double TSdlHostImpl::TakeLongestPresentGap() {
  const auto Now = std::chrono::steady_clock::now();
  const auto Longest = std::max(FLongestGap, Now - FGapFrom);
  FLongestGap = {};
  FGapFrom = Now;
  return std::chrono::duration<double>(Longest).count();
}

} // namespace win32
