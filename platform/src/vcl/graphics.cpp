// Colours, their names, and the pen, brush and font.

#include "kyplatform/vcl/graphics.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/gdi.h"

namespace vcl {

namespace {

// Converts colours to and from text and manages the window system's handles behind pen, brush and
// font. A handle is made on the first GetHandle and set aside by Changing, which runs before the
// fields are altered. Where HandleKey can describe the state in 64 bits, the old handle goes into
// the small store FKept, and GetHandle takes it back when the same state returns. All handles of
// an object belong to one desktop, FHandleDesktop, and are forgotten without deletion once another
// desktop is current.
struct TColorName {
  TColor Value;
  const char* Name;
};

constexpr TColorName KColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// Compares without regard to case. The casts to uint8_t matter because tolower is undefined for
// negative char values, which bytes above 127 can be.
bool SameText(const std::string& A, const char* B) {
  size_t N = std::strlen(B);
  if (A.size() != N) return false;
  for (size_t I = 0; I < N; ++I)
    if (std::tolower(uint8_t(A[I])) != std::tolower(uint8_t(B[I]))) return false;
  return true;
}

} // namespace

win32::COLORREF ColorToRGB(TColor Color) {
  // A negative value, one with the top bit set, names a system colour by its low byte: 0x8000000F
  // asks for system colour 15. Other values pass through unchanged.
  if (Color < 0) return win32::GetSysColor(int(Color & 0xFF));
  return win32::COLORREF(Color);
}

// Ident is left untouched when no name matches. Should two entries share a value, the earlier one
// gives the name.
bool ColorToIdent(TColor Color, std::string& Ident) {
  for (const TColorName& N : KColorNames)
    if (N.Value == Color) {
      Ident = N.Name;
      return true;
    }
  return false;
}

bool IdentToColor(const std::string& Ident, TColor& Color) {
  for (const TColorName& N : KColorNames)
    if (SameText(Ident, N.Name)) {
      Color = N.Value;
      return true;
    }
  return false;
}

std::string ColorToString(TColor Color) {
  std::string S;
  if (ColorToIdent(Color, S)) return S;
  char Buf[16];
  // Always eight digits, so that StringToColor reads back the same 32 bits: -2 becomes $FFFFFFFE.
  // With the sign and the terminator this takes 10 of the 16 bytes.
  std::snprintf(Buf, sizeof Buf, "$%08X", unsigned(Color));
  return Buf;
}

// Tries the names first, then a number: decimal, or hexadecimal after $ or 0x.
TColor StringToColor(const std::string& S) {
  TColor C;
  if (IdentToColor(S, C)) return C;
  const char* P = S.c_str();
  int Base = 10;
  if (*P == '$')
    ++P, Base = 16;
  else if (P[0] == '0' && (P[1] == 'x' || P[1] == 'X'))
    P += 2, Base = 16;
  bool Negative = Base == 10 && *P == '-';
  // strtoull accepts a sign by itself, so a plus, or a minus after a hexadecimal prefix, is
  // refused beforehand.
  if (*P == '\0' || *P == '+' || (*P == '-' && Base == 16))
    throw EConvertError("'" + S + "' is not a valid color");
  char* End = nullptr;
  unsigned long long V = std::strtoull(Negative ? P + 1 : P, &End, Base);
  // Text left over after the digits is an error, and so is a value wider than 32 bits.
  if (*End != '\0' || V > 0xFFFFFFFFull) throw EConvertError("'" + S + "' is not a valid color");
  // The negation is done in unsigned arithmetic, where wrapping is defined: "-1" gives 0u - 1 =
  // 0xFFFFFFFF, which is -1 again as a TColor.
  return TColor(uint32_t(Negative ? 0u - uint32_t(V) : uint32_t(V)));
}

// --- TGraphicsObject -------------------------------------------------------

TGraphicsObject::~TGraphicsObject() {
  FreeHandle();
}

void TGraphicsObject::FreeHandle() {
  // Handles of a desktop that is gone went with it.
  if (FHandleDesktop == win32::TDesktop::Current()) {
    if (FHandle) win32::DeleteObject(FHandle);
    for (int I = 0; I < FKeptCount; ++I)
      win32::DeleteObject(FKept[I].Handle);
  }
  FHandle = nullptr;
  FKeptCount = 0;
  FHandleDesktop = nullptr;
}

// Returns null while there is no desktop. The handle remains the object's property and may be
// deleted by a later change, so callers should ask again instead of storing it.
win32::HGDIOBJ TGraphicsObject::GetHandle() {
  // Handles of another desktop are only forgotten; deleting them here would address the wrong
  // desktop.
  if (FHandleDesktop != win32::TDesktop::Current()) {
    FHandle = nullptr;
    FKeptCount = 0;
    FHandleDesktop = nullptr;
  }
  if (!FHandle && win32::TDesktop::Current()) {
    uint64_t Key = 0;
    const bool Keyed = HandleKey(Key);
    // A handle found in the store moves out of it, so it is never both current and kept, and
    // FreeHandle cannot delete it twice.
    for (int I = 0; Keyed && I < FKeptCount; ++I)
      if (FKept[I].Key == Key) {
        FHandle = FKept[I].Handle;
        // Closes the gap and keeps the order of age, with the oldest at index 0.
        std::copy(FKept + I + 1, FKept + FKeptCount, FKept + I);
        --FKeptCount;
        break;
      }
    if (!FHandle) FHandle = CreateHandle();
    FHandleDesktop = win32::TDesktop::Current();
  }
  return FHandle;
}

// Must run while the fields still hold the old values, because HandleKey reads them to label the
// outgoing handle. Called after the assignment, it would file the old handle under the new state.
void TGraphicsObject::Changing() {
  if (FOnChanging) FOnChanging(this);
  if (!FHandle) return;
  uint64_t Key = 0;
  // A handle without a key could not be found again, so it is deleted, unless its desktop has
  // already gone.
  if (FHandleDesktop != win32::TDesktop::Current() || !HandleKey(Key)) {
    if (FHandleDesktop == win32::TDesktop::Current()) win32::DeleteObject(FHandle);
    FHandle = nullptr;
    return;
  }
  // When the store is full, the handle kept longest is deleted to make room at the end.
  if (FKeptCount == KKept) {
    win32::DeleteObject(FKept[0].Handle);
    std::copy(FKept + 1, FKept + KKept, FKept);
    --FKeptCount;
  }
  FKept[FKeptCount++] = TKept{Key, FHandle};
  FHandle = nullptr;
}

void TGraphicsObject::Changed() {
  if (FOnChange) FOnChange(this);
}

// Each setter: nothing when the value is unchanged; else the handle goes,
// the value is stored and OnChange fires.
#define KY_GRAPHICS_SETTER(Class, Field, Value)                                                    \
  if (Field == Value) return;                                                                      \
  Changing();                                                                                      \
  Field = Value;                                                                                   \
  Changed()

// --- TPen --------------------------------------------------------------------

void TPen::Assign(TPersistent* Source) {
  auto* P = dynamic_cast<TPen*>(Source);
  if (!P) return TPersistent::Assign(Source);
  // One Changing and Changed pair covers all the fields, so listeners hear of a single change. It
  // fires even when the values are equal.
  Changing();
  FColor = P->FColor;
  FWidth = P->FWidth;
  FStyle = P->FStyle;
  FMode = P->FMode;
  Changed();
}

void TPen::SetColor(TColor Value) {
  KY_GRAPHICS_SETTER(TPen, FColor, Value);
}
void TPen::SetWidth(int Value) {
  if (Value < 0) Value = 0;
  KY_GRAPHICS_SETTER(TPen, FWidth, Value);
}
void TPen::SetStyle(TPenStyle Value) {
  KY_GRAPHICS_SETTER(TPen, FStyle, Value);
}
void TPen::SetMode(TPenMode Value) {
  KY_GRAPHICS_SETTER(TPen, FMode, Value);
}

// FMode is left out because CreateHandle does not use it; a field that CreateHandle starts to use
// must enter the key too.
bool TPen::HandleKey(uint64_t& Key) const {
  // The width has 24 bits, 8 to 31. A larger one would run into the colour, so such pens are not
  // kept.
  if (FWidth > 0xFFFFFF) return false;
  // Colour 0xFF, width 2 and style 1 give 0x000000FF00000201.
  Key = uint64_t(uint32_t(FColor)) << 32 | uint64_t(uint32_t(FWidth)) << 8 | uint64_t(FStyle);
  return true;
}

win32::HGDIOBJ TPen::CreateHandle() {
  // Indexed by FStyle, so the order must match that of TPenStyle.
  static constexpr int KStyles[] = {win32::PS_SOLID,      win32::PS_DASH,       win32::PS_DOT,
                                    win32::PS_DASHDOT,    win32::PS_DASHDOTDOT, win32::PS_NULL,
                                    win32::PS_INSIDEFRAME};
  return win32::CreatePen(KStyles[FStyle], FWidth, ColorToRGB(FColor));
}

// --- TBrush ------------------------------------------------------------------

void TBrush::Assign(TPersistent* Source) {
  auto* B = dynamic_cast<TBrush*>(Source);
  if (!B) return TPersistent::Assign(Source);
  Changing();
  FColor = B->FColor;
  FStyle = B->FStyle;
  Changed();
}

void TBrush::SetColor(TColor Value) {
  // The style is tested as well: setting the same colour on a clear brush still has to make it
  // solid.
  if (FColor == Value && FStyle == bsSolid) return;
  Changing();
  FColor = Value;
  // Giving a clear brush a colour makes it solid, as the framework does.
  FStyle = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle Value) {
  KY_GRAPHICS_SETTER(TBrush, FStyle, Value);
}

bool TBrush::HandleKey(uint64_t& Key) const {
  // The style takes the low 8 bits and the colour the 32 above them, so no two states share a key.
  Key = uint64_t(uint32_t(FColor)) << 8 | uint64_t(FStyle);
  return true;
}

win32::HGDIOBJ TBrush::CreateHandle() {
  win32::LOGBRUSH LB;
  LB.lbStyle = FStyle == bsClear ? win32::BS_NULL : win32::BS_SOLID;
  LB.lbColor = ColorToRGB(FColor);
  return win32::CreateBrushIndirect(LB);
}

// --- TFont -------------------------------------------------------------------

void TFont::Assign(TPersistent* Source) {
  auto* F = dynamic_cast<TFont*>(Source);
  if (!F) return TPersistent::Assign(Source);
  Changing();
  FName = F->FName;
  FHeight = F->FHeight;
  FColor = F->FColor;
  FStyle = F->FStyle;
  FCharset = F->FCharset;
  Changed();
}

void TFont::SetName(const std::string& Value) {
  // An empty name is ignored and the present one stays.
  if (Value.empty()) return;
  KY_GRAPHICS_SETTER(TFont, FName, Value);
}
// Sizes are points and heights are pixels with the sign reversed. At 96 pixels per inch, size 8 is
// stored as height -11 (10.67 rounded), which reads back as 8 (8.25 rounded).
int TFont::GetSize() const {
  return -MulDiv(FHeight, 72, PixelsPerInch);
}
void TFont::SetSize(int Value) {
  SetHeight(-MulDiv(Value, PixelsPerInch, 72));
}
void TFont::SetHeight(int Value) {
  KY_GRAPHICS_SETTER(TFont, FHeight, Value);
}
void TFont::SetColor(TColor Value) {
  KY_GRAPHICS_SETTER(TFont, FColor, Value);
}
void TFont::SetStyle(TFontStyles Value) {
  KY_GRAPHICS_SETTER(TFont, FStyle, Value);
}
void TFont::SetCharset(TFontCharset Value) {
  KY_GRAPHICS_SETTER(TFont, FCharset, Value);
}

win32::HGDIOBJ TFont::CreateHandle() {
  win32::LOGFONTA LF;
  LF.lfHeight = FHeight;
  LF.lfWeight = FStyle.Contains(fsBold) ? win32::FW_BOLD : win32::FW_NORMAL;
  LF.lfItalic = FStyle.Contains(fsItalic);
  LF.lfUnderline = FStyle.Contains(fsUnderline);
  LF.lfStrikeOut = FStyle.Contains(fsStrikeOut);
  LF.lfCharSet = FCharset;
  // The face name field is of fixed size; longer names are cut.
  std::strncpy(LF.lfFaceName, FName.c_str(), win32::LF_FACESIZE - 1);
  return win32::CreateFontIndirectA(LF);
}

#undef KY_GRAPHICS_SETTER

} // namespace vcl
