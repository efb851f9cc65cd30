// SDL events as the window system's input. Mouse and keys are queued raw
// (the loop resolves them to windows when it takes them out); window
// changes act at once, as nothing is being dispatched while the loop waits.

#include <algorithm>
#include <cmath>

#include "hosts/sdl/sdl_host.h"
#include "kyplatform/win32/windows.h"

namespace win32 {

namespace {

constexpr int KModifierKeys[3] = {VK_SHIFT, VK_CONTROL, VK_MENU};
constexpr Uint16 KModifierMasks[3] = {KMOD_SHIFT, KMOD_CTRL, KMOD_ALT};

int ModifierIndex(int VirtualKey) {
  for (int I = 0; I < 3; ++I)
    if (KModifierKeys[I] == VirtualKey) return I;
  return -1;
}

// Children are invalidated with their parent, RDW_ALLCHILDREN style.
void InvalidateTree(HWND Handle) {
  RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool NoActivate(HWND H) {
  return DWORD(GetWindowLongPtrA(H, GWL_EXSTYLE)) & WS_EX_NOACTIVATE;
}

} // namespace

TSdlHostImpl::TView* TSdlHostImpl::ViewOfId(Uint32 WindowId, HWND& Handle) {
  for (auto& [H, V] : FViews)
    if (SDL_GetWindowID(V.Window) == WindowId && IsWindow(H)) {
      Handle = H;
      return &V;
    }
  return nullptr;
}

TPoint TSdlHostImpl::ToScreen(HWND Handle, int X, int Y) const {
  TRect R;
  GetWindowRect(Handle, &R);
  return TPoint{R.Left + X, R.Top + Y};
}

void TSdlHostImpl::Translate(const SDL_Event& E) {
  switch (E.type) {
  case SDL_QUIT:
    PostQuitMessage(0);
    return;
  case SDL_WINDOWEVENT:
    return TranslateWindowEvent(E.window);
  case SDL_KEYDOWN:
  case SDL_KEYUP:
    return TranslateKey(E.key);
  case SDL_TEXTINPUT:
    return TranslateText(E.text);
  case SDL_TEXTEDITING:
    return TranslateComposition(E.edit);
  case SDL_MOUSEMOTION:
    return TranslateMotion(E.motion);
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
    return TranslateButton(E.button);
  case SDL_MOUSEWHEEL:
    return TranslateWheel(E.wheel);
  case SDL_DROPFILE:
    return TranslateDrop(E.drop);
  default:
    return;
  }
}

void TSdlHostImpl::TranslateDrop(const SDL_DropEvent& E) {
  HWND Handle = nullptr;
  // SDL names the window, or none; then the frontmost window takes it.
  if (!ViewOfId(E.windowID, Handle)) {
    std::vector<HWND> Tops = Access()->TopLevelWindows();
    Handle = Tops.empty() ? nullptr : Tops.back();
  }
  if (E.file) {
    if (Handle) Access()->InjectDropFiles(Handle, {std::string(E.file)});
    SDL_free(E.file);
  }
}

void TSdlHostImpl::TranslateWindowEvent(const SDL_WindowEvent& E) {
  HWND H = nullptr;
  TView* V = ViewOfId(E.windowID, H);
  if (!V) return;
  switch (E.event) {
  case SDL_WINDOWEVENT_SIZE_CHANGED:
    V->Width = E.data1;
    V->Height = E.data2;
    V->Dirty = true;
    SetWindowPos(H, nullptr, 0, 0, E.data1, E.data2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  case SDL_WINDOWEVENT_MOVED:
    V->Left = E.data1;
    V->Top = E.data2;
    SetWindowPos(H, nullptr, E.data1, E.data2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  case SDL_WINDOWEVENT_EXPOSED:
    V->Dirty = true;
    V->Picture = TSurface{}; // what the screen shows is unknown now
    InvalidateTree(H);
    return;
  case SDL_WINDOWEVENT_ENTER:
    Access()->Raise(H);
    return;
  case SDL_WINDOWEVENT_FOCUS_GAINED:
    MatchModifiers(Uint16(SDL_GetModState()), -1);
    // A menu never becomes the active window, whatever the desktop says.
    if (GetActiveWindow() != H && !NoActivate(H)) SetActiveWindow(H);
    return;
  case SDL_WINDOWEVENT_FOCUS_LOST: {
    if (GetActiveWindow() != H) return;
    // Showing a menu hands it the desktop's focus for a moment: the keys
    // stay with this window.
    HWND To = nullptr;
    SDL_Window* Now = SDL_GetKeyboardFocus();
    if (Now && ViewOfId(SDL_GetWindowID(Now), To) && (To == H || NoActivate(To))) return;
    // Keys held now are released where this program cannot see them.
    MatchModifiers(0, -1);
    SetFocus(nullptr);
    SetActiveWindow(nullptr);
    return;
  }
  case SDL_WINDOWEVENT_CLOSE:
    PostMessageA(H, WM_CLOSE, 0, 0);
    return;
  default:
    return;
  }
}

void TSdlHostImpl::SetModifier(int Index, bool Down) {
  if (FModifiers[Index] == Down) return;
  FModifiers[Index] = Down;
  Access()->InjectKey(KModifierKeys[Index], Down);
}

void TSdlHostImpl::MatchModifiers(Uint16 Mods, int Skip) {
  for (int I = 0; I < 3; ++I)
    if (I != Skip) SetModifier(I, (Mods & KModifierMasks[I]) != 0);
}

void TSdlHostImpl::TranslateKey(const SDL_KeyboardEvent& E) {
  HWND H = nullptr;
  if (!ViewOfId(E.windowID, H)) return;
  bool Down = E.type == SDL_KEYDOWN;
  int Key = VirtualKeyOf(E.keysym);
  int Modifier = ModifierIndex(Key);
  // The event's modifier state is the truth: a Shift pressed while another
  // program had the keyboard still counts for this key.
  MatchModifiers(E.keysym.mod, Modifier);
  if (Modifier >= 0) {
    // Releasing one of two held Shift keys leaves Shift down.
    SetModifier(Modifier, Down || (E.keysym.mod & KModifierMasks[Modifier]) != 0);
    return;
  }
  if (Key) Access()->InjectKey(Key, Down);
}

void TSdlHostImpl::TranslateText(const SDL_TextInputEvent& E) {
  HWND H = nullptr;
  if (!ViewOfId(E.windowID, H)) return;
  if (!(FModifiers[2] && !FModifiers[1])) return Access()->InjectText(E.text);
  HWND Target = GetFocus();
  if (!Target) return;
  // Alt with a character is a menu key, one message a byte as the keys are.
  for (const char* C = E.text; *C; ++C)
    PostMessageA(Target, WM_SYSCHAR, WPARAM(uint8_t(*C)), 1);
}

void TSdlHostImpl::TranslateComposition(const SDL_TextEditingEvent& E) {
  HWND H = nullptr;
  if (!ViewOfId(E.windowID, H)) return;
  std::string Text = E.text;
  // SDL counts the caret in characters.
  size_t At = 0;
  for (int Chars = 0; At < Text.size() && Chars < E.start; ++Chars)
    do
      ++At;
    while (At < Text.size() && (uint8_t(Text[At]) & 0xC0) == 0x80);
  Access()->InjectComposition(Text, int(At));
}

void TSdlHostImpl::TranslateButton(const SDL_MouseButtonEvent& E) {
  HWND H = nullptr;
  if (!ViewOfId(E.windowID, H)) return;
  int Button = E.button == SDL_BUTTON_LEFT     ? 0
               : E.button == SDL_BUTTON_RIGHT  ? 1
               : E.button == SDL_BUTTON_MIDDLE ? 2
                                               : -1;
  if (Button < 0) return;
  FPointer[H] = TPoint{E.x, E.y};
  Access()->Raise(H);
  FButtons[Button] = E.type == SDL_MOUSEBUTTONDOWN;
  Access()->InjectMouseButton(Button, FButtons[Button], ToScreen(H, E.x, E.y));
}

void TSdlHostImpl::TranslateMotion(const SDL_MouseMotionEvent& E) {
  HWND H = nullptr;
  if (!ViewOfId(E.windowID, H)) return;
  FPointer[H] = TPoint{E.x, E.y};
  Access()->Raise(H);
  TPoint At = ToScreen(H, E.x, E.y);
  // A button SDL saw go up where this program could not (outside the
  // window, while another had the keyboard) is released here first.
  const Uint32 Masks[3] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK};
  for (int B = 0; B < 3; ++B)
    if (FButtons[B] && !(E.state & Masks[B])) {
      FButtons[B] = false;
      Access()->InjectMouseButton(B, false, At);
    }
  Access()->InjectMouseMove(At);
}

void TSdlHostImpl::TranslateWheel(const SDL_MouseWheelEvent& E) {
  HWND H = nullptr;
  if (!ViewOfId(E.windowID, H)) return;
#if SDL_VERSION_ATLEAST(2, 26, 0)
  TPoint At{E.mouseX, E.mouseY};
#else
  TPoint At = FPointer[H];
#endif
#if SDL_VERSION_ATLEAST(2, 0, 18)
  double Notches = E.preciseY != 0 ? double(E.preciseY) : double(E.y);
#else
  double Notches = E.y;
#endif
  if (E.direction == SDL_MOUSEWHEEL_FLIPPED) Notches = -Notches;
  int Delta = int(std::lround(Notches * 120));
  if (Delta) Access()->InjectMouseWheel(Delta, ToScreen(H, At.X, At.Y));
}

} // namespace win32
