// SDL keys as Win32 virtual-key codes. Letters, digits and punctuation
// follow the keyboard layout (SDL's key code); the other keys follow their
// place on the keyboard (the scan code).

#include "hosts/sdl/sdl_host.h"

namespace win32 {

namespace {

struct TKeyPair {
  // A scan code in KScanKeys but a key code in KPunctuation, so the two tables must be searched
  // with different fields of the keysym.
  int From;
  int VirtualKey;
};

// Left and right Shift, Ctrl and Alt share one code each, the same VK_SHIFT, VK_CONTROL and
// VK_MENU that ModifierIndex looks for; side-specific codes here would keep TranslateKey from
// treating them as modifiers.
constexpr TKeyPair KScanKeys[] = {
    {SDL_SCANCODE_RETURN, 0x0D},      {SDL_SCANCODE_ESCAPE, 0x1B},
    {SDL_SCANCODE_BACKSPACE, 0x08},   {SDL_SCANCODE_TAB, 0x09},
    {SDL_SCANCODE_SPACE, 0x20},       {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C}, {SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDL_SCANCODE_PAUSE, 0x13},       {SDL_SCANCODE_INSERT, 0x2D},
    {SDL_SCANCODE_HOME, 0x24},        {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_DELETE, 0x2E},      {SDL_SCANCODE_END, 0x23},
    {SDL_SCANCODE_PAGEDOWN, 0x22},    {SDL_SCANCODE_RIGHT, 0x27},
    {SDL_SCANCODE_LEFT, 0x25},        {SDL_SCANCODE_DOWN, 0x28},
    {SDL_SCANCODE_UP, 0x26},          {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F},   {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_MINUS, 0x6D},    {SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDL_SCANCODE_KP_ENTER, 0x0D},    {SDL_SCANCODE_APPLICATION, 0x5D},
    {SDL_SCANCODE_LCTRL, 0x11},       {SDL_SCANCODE_RCTRL, 0x11},
    {SDL_SCANCODE_LSHIFT, 0x10},      {SDL_SCANCODE_RSHIFT, 0x10},
    {SDL_SCANCODE_LALT, 0x12},        {SDL_SCANCODE_RALT, 0x12},
    {SDL_SCANCODE_LGUI, 0x5B},        {SDL_SCANCODE_RGUI, 0x5C},
};

// The keypad's digits and point: numbers with Num Lock, moves without.
struct TPadKey {
  int Scan;
  int Number;
  int Move;
};
constexpr TPadKey KPadKeys[] = {
    {SDL_SCANCODE_KP_0, 0x60, 0x2D},      {SDL_SCANCODE_KP_1, 0x61, 0x23},
    {SDL_SCANCODE_KP_2, 0x62, 0x28},      {SDL_SCANCODE_KP_3, 0x63, 0x22},
    {SDL_SCANCODE_KP_4, 0x64, 0x25},      {SDL_SCANCODE_KP_5, 0x65, 0x0C},
    {SDL_SCANCODE_KP_6, 0x66, 0x27},      {SDL_SCANCODE_KP_7, 0x67, 0x24},
    {SDL_SCANCODE_KP_8, 0x68, 0x26},      {SDL_SCANCODE_KP_9, 0x69, 0x21},
    {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x2E},
};

// SDL's key code for a printable key is its unshifted character, so plain character literals serve
// as keys here.
constexpr TKeyPair KPunctuation[] = {
    {';', 0xBA}, {'=', 0xBB}, {',', 0xBC},  {'-', 0xBD}, {'.', 0xBE},  {'/', 0xBF},
    {'`', 0xC0}, {'[', 0xDB}, {'\\', 0xDC}, {']', 0xDD}, {'\'', 0xDE},
};

} // namespace

// Tries the position tables first and the layout's key code last; the first match wins.
int VirtualKeyOf(const SDL_Keysym& Key) {
  // Num Lock is read from this event's own modifier state: keypad 7 gives 0x67 with it on and
  // 0x24, the code of Home, with it off.
  for (const TPadKey& P : KPadKeys)
    if (P.Scan == Key.scancode) return (Key.mod & KMOD_NUM) ? P.Number : P.Move;
  for (const TKeyPair& P : KScanKeys)
    if (P.From == Key.scancode) return P.VirtualKey;
  // Both numberings run without gaps from F1 to F12, so the offset carries over: F3 is 0x70 + 2 =
  // 0x72.
  if (Key.scancode >= SDL_SCANCODE_F1 && Key.scancode <= SDL_SCANCODE_F12)
    return 0x70 + (Key.scancode - SDL_SCANCODE_F1);
  SDL_Keycode Sym = Key.sym;
  // SDL names letters by their lower case and Win32 by their upper case, with or without Shift.
  if (Sym >= SDLK_a && Sym <= SDLK_z) return 'A' + (Sym - SDLK_a);
  if (Sym >= SDLK_0 && Sym <= SDLK_9) return '0' + (Sym - SDLK_0);
  for (const TKeyPair& P : KPunctuation)
    if (P.From == Sym) return P.VirtualKey;
  // TranslateKey injects nothing for 0.
  return 0;
}

} // namespace win32
