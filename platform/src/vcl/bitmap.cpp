// The bitmap and its canvas.

#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/gdi.h"

namespace vcl {

// The canvas of a bitmap: its context is the bitmap's memory context.
class TBitmapCanvas : public TCanvas {
public:
  explicit TBitmapCanvas(TBitmap* ABitmap) : FBitmap(ABitmap) {}
  const char* ClassName() const override { return "TBitmapCanvas"; }

protected:
  // Reached from GetHandle while the canvas has no context. GetContext makes the bitmap's own
  // handles first if there are none yet.
  void CreateHandle() override { SetHandle(FBitmap->GetContext()); }

private:
  TBitmap* FBitmap;
};

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
  // The canvas goes first: its destructor selects its pen, brush and font out of the context,
  // which must still exist then.
  FCanvas.reset();
  FreeContext();
}

void TBitmap::FreeContext() {
  if (FCanvas) FCanvas->SetHandle(nullptr);
  // Handles belong to the desktop they were made on. If that one is no longer current they are
  // only forgotten, not deleted.
  bool Alive = FDesktop && FDesktop == win32::TDesktop::Current();
  if (Alive && FDC) {
    // GDI does not delete a bitmap that is selected into a context, so the original one goes back
    // in before either is deleted.
    win32::SelectObject(FDC, FOldBitmap);
    win32::DeleteDC(FDC);
  }
  if (Alive && FHandle) win32::DeleteObject(FHandle);
  FDC = nullptr;
  FHandle = nullptr;
  FOldBitmap = nullptr;
  FDesktop = nullptr;
}

// Builds the new bitmap and context in full before freeing the old ones, since the old pixels may
// have to be copied across. The new bitmap starts white, so whatever the copy does not cover stays
// white.
void TBitmap::Recreate(int AWidth, int AHeight, bool Mono, bool KeepPixels) {
  win32::HBITMAP New = win32::CreateBitmap(AWidth, AHeight, 1, Mono ? 1 : 32, nullptr);
  win32::HDC NewDC = win32::CreateCompatibleDC(nullptr);
  win32::HGDIOBJ Old = win32::SelectObject(NewDC, New);
  win32::RECT All = Rect(0, 0, AWidth, AHeight);
  win32::FillRect(NewDC, &All, win32::GetStockObject(win32::WHITE_BRUSH));
  if (KeepPixels && FHandle && FDesktop == win32::TDesktop::Current()) {
    // Into one bit, white stays white and every other colour turns black.
    win32::COLORREF OldBk = win32::SetBkColor(FDC, win32::RGB(255, 255, 255));
    // FWidth and FHeight still hold the old size here. Going from 10x4 to 6x8 copies 6x4 pixels
    // and leaves the lower four rows white.
    win32::BitBlt(NewDC, 0, 0, Min(AWidth, FWidth), Min(AHeight, FHeight), FDC, 0, 0,
                  win32::SRCCOPY);
    win32::SetBkColor(FDC, OldBk);
  }
  FreeContext();
  FHandle = New;
  FDC = NewDC;
  FOldBitmap = Old;
  FDesktop = win32::TDesktop::Current();
  FWidth = AWidth;
  FHeight = AHeight;
  FMonochrome = Mono;
}

win32::HDC TBitmap::GetContext() {
  GetHandle();
  return FDC;
}

win32::HBITMAP TBitmap::GetHandle() {
  // Handles are made on first use, and made again when the desktop has changed. Old handles are
  // cleared without being freed, so FreeContext inside Recreate finds nothing to delete; the
  // pixels start again as white.
  if (!FHandle || FDesktop != win32::TDesktop::Current()) {
    FHandle = nullptr;
    FDC = nullptr;
    FDesktop = nullptr;
    if (FCanvas) FCanvas->SetHandle(nullptr);
    Recreate(FWidth, FHeight, FMonochrome, false);
  }
  return FHandle;
}

TCanvas* TBitmap::GetCanvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TBitmapCanvas>(this);
    // Drawing through the canvas is thereby reported as a change of the bitmap itself.
    FCanvas->SetOnChange([this](TObject*) { Changed(); });
  }
  return FCanvas.get();
}

void TBitmap::Changed() {
  if (FOnChange) FOnChange(this);
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = Max(0, AWidth);
  AHeight = Max(0, AHeight);
  if (AWidth == FWidth && AHeight == FHeight) return;
  Recreate(AWidth, AHeight, FMonochrome, true);
  Changed();
}

void TBitmap::SetMonochrome(bool Value) {
  if (Value == FMonochrome) return;
  Recreate(FWidth, FHeight, Value, true);
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  // One bit per pixel is held in FMonochrome alone, so pf1bit is stored as pfDevice here.
  FPixelFormat = Value == pf1bit ? pfDevice : Value;
  SetMonochrome(Value == pf1bit);
}

TColor TBitmap::GetTransparentColor() {
  if (FTransparentMode == tmFixed) return FTransparentColor;
  if (Empty()) return clNone;
  // In automatic mode the bottom left pixel decides: for a bitmap 16 rows high, the one at (0,
  // 15).
  win32::COLORREF C = win32::GetPixel(GetContext(), 0, FHeight - 1);
  return TColor(C) | KPaletteRelativeBit;
}

void TBitmap::SetTransparentColor(TColor Value) {
  FTransparentColor = Value;
  FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == FTransparentMode) return;
  FTransparentMode = Value;
  if (Value == tmAuto)
    FTransparentColor = clDefault;
  else
    FTransparentColor = GetTransparentColor();
  Changed();
}

void TBitmap::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Changed();
}

void TBitmap::Assign(TPersistent* Source) {
  auto* B = dynamic_cast<TBitmap*>(Source);
  if (!B) return TPersistent::Assign(Source);
  // Without this test Recreate would wipe the pixels that are about to be copied.
  if (B == this) return;
  Recreate(B->FWidth, B->FHeight, B->FMonochrome, false);
  win32::BitBlt(FDC, 0, 0, FWidth, FHeight, B->GetContext(), 0, 0, win32::SRCCOPY);
  FPixelFormat = B->FPixelFormat;
  FPalette = B->FPalette;
  FTransparentColor = B->FTransparentColor;
  FTransparentMode = B->FTransparentMode;
  FTransparent = B->FTransparent;
  Changed();
}

void TBitmap::LoadFromFile(const std::string& FileName) {
  win32::TSurface Loaded;
  // Reading into a separate surface first means that a failed load leaves the bitmap as it was.
  if (!win32::ReadSurfacePng(Loaded, FileName))
    throw Exception("Cannot load bitmap from \"" + FileName + "\"");
  // The new bitmap takes the size of the loaded surface, so FWidth and FHeight still match once
  // that surface is moved into it.
  Recreate(Loaded.Width, Loaded.Height, false, false);
  *win32::GetBitmapSurface(FHandle) = std::move(Loaded);
  Changed();
}

void TBitmap::SaveToFile(const std::string& FileName) {
  const win32::TSurface* S = win32::GetBitmapSurface(GetHandle());
  if (!S || !win32::WriteSurfacePng(*S, FileName))
    throw Exception("Cannot save bitmap to \"" + FileName + "\"");
}

} // namespace vcl
