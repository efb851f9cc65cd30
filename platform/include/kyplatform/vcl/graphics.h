#pragma once
// The framework's graphics classes: colours, pen, brush, font, canvas and
// bitmap.

#include <cstdint>
#include <memory>
#include <string>

#include "kyplatform/vcl/classes.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/types.h"

namespace vcl {

// Colour values: 0x00BBGGRR, or 0x80000000 + n for system colour n.
constexpr TColor clSystemColor = TColor(0x80000000);
constexpr TColor SysColor(int Index) {
  return TColor(0x80000000u | unsigned(Index));
}
constexpr TColor clScrollBar = SysColor(0);
constexpr TColor clBackground = SysColor(1);
constexpr TColor clActiveCaption = SysColor(2);
constexpr TColor clInactiveCaption = SysColor(3);
constexpr TColor clMenu = SysColor(4);
constexpr TColor clWindow = SysColor(5);
constexpr TColor clWindowFrame = SysColor(6);
constexpr TColor clMenuText = SysColor(7);
constexpr TColor clWindowText = SysColor(8);
constexpr TColor clCaptionText = SysColor(9);
constexpr TColor clActiveBorder = SysColor(10);
constexpr TColor clInactiveBorder = SysColor(11);
constexpr TColor clAppWorkSpace = SysColor(12);
constexpr TColor clHighlight = SysColor(13);
constexpr TColor clHighlightText = SysColor(14);
constexpr TColor clBtnFace = SysColor(15);
constexpr TColor clBtnShadow = SysColor(16);
constexpr TColor clGrayText = SysColor(17);
constexpr TColor clBtnText = SysColor(18);
constexpr TColor clInactiveCaptionText = SysColor(19);
constexpr TColor clBtnHighlight = SysColor(20);
constexpr TColor cl3DDkShadow = SysColor(21);
constexpr TColor cl3DLight = SysColor(22);
constexpr TColor clInfoText = SysColor(23);
constexpr TColor clInfoBk = SysColor(24);
constexpr TColor clHotLight = SysColor(26);
constexpr TColor clGradientActiveCaption = SysColor(27);
constexpr TColor clGradientInactiveCaption = SysColor(28);
constexpr TColor clMenuHighlight = SysColor(29);
constexpr TColor clMenuBar = SysColor(30);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
// Set in a colour that names the nearest entry of the palette; bitmaps mark
// their automatic transparent colour with it.
constexpr TColor KPaletteRelativeBit = 0x02000000;
constexpr TColor clDefault = 0x20000000;

// A system colour's current RGB value; other values unchanged.
win32::COLORREF ColorToRGB(TColor Color);
// "clBtnFace" for a named colour, "$00BBGGRR" otherwise.
std::string ColorToString(TColor Color);
// A name, "$" hexadecimal or decimal; raises EConvertError otherwise.
TColor StringToColor(const std::string& S);
bool ColorToIdent(TColor Color, std::string& Ident);
bool IdentToColor(const std::string& Ident, TColor& Color);

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
enum TBrushStyle { bsSolid, bsClear };
enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle, 4>;
constexpr TFontStyle fsBold = TFontStyle::fsBold;
constexpr TFontStyle fsItalic = TFontStyle::fsItalic;
constexpr TFontStyle fsUnderline = TFontStyle::fsUnderline;
constexpr TFontStyle fsStrikeOut = TFontStyle::fsStrikeOut;
using TFontCharset = uint8_t;
enum TCanvasOrientation { coLeftToRight, coRightToLeft };
using TCopyMode = uint32_t;
enum TPixelFormat {
  pfDevice,
  pf1bit,
  pf4bit,
  pf8bit,
  pf15bit,
  pf16bit,
  pf24bit,
  pf32bit,
  pfCustom
};
enum TTransparentMode { tmAuto, tmFixed };

// A pen, brush or font: changes fire OnChange; the window-system object is
// made when first asked for and remade after a change.
class TGraphicsObject : public TPersistent {
public:
  ~TGraphicsObject() override;
  const char* ClassName() const override { return "TGraphicsObject"; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  // Lets the owner of a context put the object out of it before the
  // object's handle is replaced.
  void SetOnChanging(TNotifyEvent Value) { FOnChanging = std::move(Value); }
  win32::HGDIOBJ GetHandle();

protected:
  virtual win32::HGDIOBJ CreateHandle() = 0;
  // What the handle is made of, when it fits in Key; equal keys give equal
  // handles. False keeps no handle beyond its change.
  virtual bool HandleKey(uint64_t& Key) const {
    (void)Key;
    return false;
  }
  void Changing();
  void Changed();

private:
  void FreeHandle();
  TNotifyEvent FOnChange;
  TNotifyEvent FOnChanging;
  win32::HGDIOBJ FHandle = nullptr;
  const void* FHandleDesktop = nullptr; // the desktop the handles belong to
  // Handles a change put aside, for when their values come back: a painter
  // that switches a brush between two colours for every cell would make
  // and delete a GDI object at each switch. The oldest goes when full.
  struct TKept {
    uint64_t Key = 0;
    win32::HGDIOBJ Handle = nullptr;
  };
  static constexpr int KKept = 4;
  TKept FKept[KKept];
  int FKeptCount = 0;
};

class TPen : public TGraphicsObject {
public:
  const char* ClassName() const override { return "TPen"; }
  void Assign(TPersistent* Source) override;
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  int GetWidth() const { return FWidth; }
  void SetWidth(int Value);
  TPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  TPenMode GetMode() const { return FMode; }
  void SetMode(TPenMode Value);

protected:
  win32::HGDIOBJ CreateHandle() override;
  bool HandleKey(uint64_t& Key) const override;

private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};

class TBrush : public TGraphicsObject {
public:
  const char* ClassName() const override { return "TBrush"; }
  void Assign(TPersistent* Source) override;
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle GetStyle() const { return FStyle; }
  void SetStyle(TBrushStyle Value);

protected:
  win32::HGDIOBJ CreateHandle() override;
  bool HandleKey(uint64_t& Key) const override;

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

class TFont : public TGraphicsObject {
public:
  // Size in points converts to Height in pixels at this resolution.
  static constexpr int PixelsPerInch = 96;
  const char* ClassName() const override { return "TFont"; }
  void Assign(TPersistent* Source) override;
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value);
  // Points; negative Height is the character height in pixels.
  int GetSize() const;
  void SetSize(int Value);
  int GetHeight() const { return FHeight; }
  void SetHeight(int Value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  TFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TFontCharset GetCharset() const { return FCharset; }
  void SetCharset(TFontCharset Value);

protected:
  win32::HGDIOBJ CreateHandle() override;

private:
  std::string FName = win32::KDefaultFontName;
  int FHeight = -11; // 8 points
  TColor FColor = clWindowText;
  TFontStyles FStyle;
  TFontCharset FCharset = 1; // DEFAULT_CHARSET
};

class TBitmap;

class TCanvas : public TPersistent {
public:
  TCanvas();
  ~TCanvas() override;
  const char* ClassName() const override { return "TCanvas"; }

  // The context drawn into; the canvas selects its pen, brush and font into
  // it before drawing and takes them out again when the handle changes.
  win32::HDC GetHandle();
  void SetHandle(win32::HDC Value);
  bool HandleAllocated() const { return FHandle != nullptr; }
  // The handle with the current pen, brush, font and colours in it, for
  // window-system calls made straight on the context.
  win32::HDC GetPreparedHandle() { return Prepare(); }

  TPen* GetPen() const { return FPen.get(); }
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  TBrush* GetBrush() const { return FBrush.get(); }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TCopyMode GetCopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
  TPoint GetPenPos();
  void SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }
  // Right to left while the context's mapping mirrors x.
  TCanvasOrientation GetCanvasOrientation();
  TRect GetClipRect();

  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void FillRect(const TRect& R);
  void FrameRect(const TRect& R);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void Draw(int X, int Y, TBitmap* Graphic);
  void StretchDraw(const TRect& R, TBitmap* Graphic);
  void TextOut(int X, int Y, const std::string& Text);
  // Text at (X, Y) clipped to R, which the brush fills first when solid.
  void TextRect(const TRect& R, int X, int Y, const std::string& Text);
  TPoint TextExtent(const std::string& Text);
  int TextWidth(const std::string& Text) { return TextExtent(Text).X; }
  int TextHeight(const std::string& Text) { return TextExtent(Text).Y; }
  TColor GetPixels(int X, int Y);
  void SetPixels(int X, int Y, TColor Value);

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  const TNotifyEvent& GetOnChanging() const { return FOnChanging; }
  void SetOnChanging(TNotifyEvent Value) { FOnChanging = std::move(Value); }

protected:
  // A canvas that makes its own context (a bitmap's) does it here.
  virtual void CreateHandle() {}
  void Changing();
  void Changed();
  // Before drawing: a handle, with the current pen, brush and font in it.
  win32::HDC Prepare();
  // The handle alone; raises EInvalidOperation when there is none.
  win32::HDC DrawingHandle();
  void DeselectObjects();

private:
  win32::HDC FHandle = nullptr;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TFont> FFont;
  TCopyMode FCopyMode = 0x00CC0020; // SRCCOPY
  // What Prepare has put into the context; cleared when an object changes.
  bool FPenSelected = false, FBrushSelected = false, FFontSelected = false;
  win32::HGDIOBJ FOldPen = nullptr, FOldBrush = nullptr, FOldFont = nullptr;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnChanging;
};

// A bitmap of 32-bit pixels or, when Monochrome, 1 bit per pixel, with a
// canvas that draws into it.
class TBitmap : public TPersistent {
public:
  TBitmap();
  ~TBitmap() override;
  const char* ClassName() const override { return "TBitmap"; }
  void Assign(TPersistent* Source) override;

  int GetWidth() const { return FWidth; }
  void SetWidth(int Value) { SetSize(Value, FHeight); }
  int GetHeight() const { return FHeight; }
  void SetHeight(int Value) { SetSize(FWidth, Value); }
  void SetSize(int AWidth, int AHeight);
  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  TCanvas* GetCanvas();
  win32::HBITMAP GetHandle();
  bool GetMonochrome() const { return FMonochrome; }
  void SetMonochrome(bool Value);
  TPixelFormat GetPixelFormat() const { return FMonochrome ? pf1bit : FPixelFormat; }
  // pf1bit makes the bitmap monochrome; every other format keeps 32 bits.
  void SetPixelFormat(TPixelFormat Value);
  // Palettes have no effect here; a bitmap has none unless one is given.
  win32::HPALETTE GetPalette() const { return FPalette; }
  void SetPalette(win32::HPALETTE Value) { FPalette = Value; }
  // tmAuto: the bottom-left pixel with KPaletteRelativeBit set (clNone when the
  // bitmap is empty); tmFixed: the colour given.
  TColor GetTransparentColor();
  void SetTransparentColor(TColor Value);
  TTransparentMode GetTransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  // PNG files; a file that cannot be read or written raises vcl::Exception.
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
  friend class TBitmapCanvas;
  void Changed();
  // The memory context the bitmap is selected into.
  win32::HDC GetContext();
  void Recreate(int AWidth, int AHeight, bool Mono, bool KeepPixels);
  void FreeContext();

  int FWidth = 0;
  int FHeight = 0;
  bool FMonochrome = false;
  TPixelFormat FPixelFormat = pfDevice;
  win32::HPALETTE FPalette = nullptr;
  TColor FTransparentColor = clDefault;
  TTransparentMode FTransparentMode = tmAuto;
  bool FTransparent = false;
  win32::HBITMAP FHandle = nullptr;
  win32::HDC FDC = nullptr;
  win32::HGDIOBJ FOldBitmap = nullptr;
  const void* FDesktop = nullptr;
  std::unique_ptr<TCanvas> FCanvas;
  TNotifyEvent FOnChange;
};

} // namespace vcl
