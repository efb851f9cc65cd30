// Drawing services for one cell: the dispatchers of the drawing events, cell
// text, and bitmaps drawn with one colour transparent.

#include "kygrids/grid.h"
#include "kyplatform/core/scope.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/gdi.h"

namespace KyGrids {

using vcl::TRect;

namespace {

// The handlers of the first and last drawing event draw in window
// coordinates: the canvas is unmirrored around them, also when they raise.
class TUnmirroredCall {
public:
  // Rect is rewritten in place, so callers pass a copy of their own that outlives the guard's
  // construction and goes to the handler.
  TUnmirroredCall(TKyCustomGrid* Grid, TRect& Rect) : FGrid(Grid) {
    if (!Grid->UseRightToLeftAlignment()) return;
    const int W = Grid->GetClientWidth();
    // Worked out before Rect.Right is overwritten, as it depends on the old value. With a client
    // width of 400, 10..60 becomes 340..390.
    const int Left = W - Rect.Right;
    Rect.Right = W - Rect.Left;
    Rect.Left = Left;
    Grid->ChangeGridOrientation(false);
    FMirrored = true;
  }
  ~TUnmirroredCall() {
    // The flag, not the alignment, decides: a handler may change the alignment meanwhile, and only
    // what the constructor did is to be undone.
    if (FMirrored) FGrid->ChangeGridOrientation(true);
  }
  // A copy would turn the orientation back a second time when destroyed.
  TUnmirroredCall(const TUnmirroredCall&) = delete;
  TUnmirroredCall& operator=(const TUnmirroredCall&) = delete;

private:
  TKyCustomGrid* FGrid;
  bool FMirrored = false;
};

} // namespace

// ---------------------------------------------------------------------------
// Dispatchers

bool TKyCustomGrid::DoBeforeDrawCell(TKyCell* Cell, int ACol, int ARow, TKyGridDrawStates State,
                                     const TRect& Rect) {
  // False, the answer without a handler or from one that leaves it alone, lets the painter go on
  // with its own drawing.
  bool CustomDraw = false;
  if (!FOnBeforeDrawCell) return CustomDraw;
  // The handler gets a copy, so whatever it does to the rectangle does not reach the painter's
  // cell rectangle.
  TRect Copy = Rect;
  TUnmirroredCall Guard(this, Copy);
  FOnBeforeDrawCell(this, Cell, ACol, ARow, State, Copy, CustomDraw);
  return CustomDraw;
}

// Unlike the first and last events, this one keeps the painter's orientation, so in a
// right-to-left grid the handler draws in mirrored coordinates. True means the cell's field is
// drawn and the fill is left out.
bool TKyCustomGrid::DoDrawCellField(TKyCell* Cell, int ACol, int ARow, TKyGridDrawStates State,
                                    const TRect& Rect) {
  bool CustomDraw = false;
  if (!FOnDrawCellField) return CustomDraw;
  TRect Copy = Rect;
  FOnDrawCellField(this, Cell, ACol, ARow, State, Copy, CustomDraw);
  return CustomDraw;
}

// The rectangle, index and alignments are the caller's own variables: the handler's changes go
// straight back, and without a handler the caller's defaults stand.
void TKyCustomGrid::DoDrawImage(TKyCell* Cell, int ACol, int ARow, TKyGridDrawStates State,
                                TRect& Rect, int& ImageIndex, TAlignment& HorAlignment,
                                TKyVertAlignment& VertAlignment) {
  if (FOnDrawImage)
    FOnDrawImage(this, Cell, ACol, ARow, State, Rect, ImageIndex, HorAlignment, VertAlignment);
}

void TKyCustomGrid::DoDrawCellText(TKyCell* Cell, int ACol, int ARow, TKyGridDrawStates State,
                                   TRect& Rect, std::string& CellText, bool& Multiline,
                                   TAlignment& HorAlignment, TKyVertAlignment& VertAlignment) {
  if (FOnDrawCellText)
    FOnDrawCellText(this, Cell, ACol, ARow, State, Rect, CellText, Multiline, HorAlignment,
                    VertAlignment);
}

void TKyCustomGrid::DoAfterDrawCell(TKyCell* Cell, int ACol, int ARow, TKyGridDrawStates State,
                                    const TRect& Rect) {
  if (!FOnAfterDrawCell) return;
  TRect Copy = Rect;
  // Declared after Copy, so it is destroyed first, and the canvas is mirrored again before the
  // painter moves on to the next cell.
  TUnmirroredCall Guard(this, Copy);
  FOnAfterDrawCell(this, Cell, ACol, ARow, State, Copy);
}

// ---------------------------------------------------------------------------
// Text

void TKyCustomGrid::DrawCellTextEx(const std::string& Text, const TRect& Rect,
                                   TAlignment HorAlignment, TKyVertAlignment VertAlignment,
                                   bool Multiline) {
  // Both tables are indexed by the enumeration values, so their order must follow the
  // enumerations. The range checks below keep the index inside them.
  static constexpr win32::UINT HorFlags[] = {win32::DT_LEFT, win32::DT_RIGHT, win32::DT_CENTER};
  static constexpr win32::UINT VertFlags[] = {win32::DT_TOP, win32::DT_VCENTER, win32::DT_BOTTOM};
  // A value from outside the enumerations, as a handler may leave, means the default.
  if (HorAlignment > taCenter) HorAlignment = taLeftJustify;
  if (VertAlignment > kyvaBottomJustify) VertAlignment = kyvaCenter;
  // DrawText honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE, so wrapped text
  // starts at the top.
  if (Multiline) VertAlignment = kyvaTopJustify;
  // The flags share no bits, so adding them equals combining them. DT_NOPREFIX keeps an ampersand
  // in the text as a character instead of an underline mark.
  const win32::UINT Format = HorFlags[HorAlignment] + VertFlags[VertAlignment] +
                             win32::DT_END_ELLIPSIS + win32::DT_NOPREFIX + win32::DT_EXPANDTABS +
                             (Multiline ? win32::DT_WORDBREAK : win32::DT_SINGLELINE);
  // DrawTextA takes a rectangle it may write to, hence the copy.
  TRect R = Rect;
  win32::HDC DC = GetCanvas()->GetPreparedHandle();
  // The caller sets the flag when the cell holds only a fill of the brush's colour. Otherwise the
  // background mode stays as the canvas prepared it.
  if (FTextOnFill) win32::SetBkMode(DC, win32::TRANSPARENT);
  win32::DrawTextA(DC, Text.data(), int(Text.size()), &R, Format);
}

// Kept to one centred line: the vertical alignment and the multiline argument are ignored.
void TKyCustomGrid::DrawCellText(const std::string& Text, const TRect& Rect,
                                 TAlignment HorAlignment, TKyVertAlignment, bool) {
  DrawCellTextEx(Text, Rect, HorAlignment, kyvaCenter, false);
}

// ---------------------------------------------------------------------------
// Bitmaps

vcl::TColor TKyGridBitmaps::PaletteColor(vcl::TColor Color) {
  // System colours are resolved to RGB first; the added bit makes GDI match the colour through the
  // palette selected in the context.
  return vcl::TColor(vcl::ColorToRGB(Color) | vcl::KPaletteRelativeBit);
}

namespace {

// A context compatible with DstDC holding a bitmap of its own; the bitmap
// and the context go in the stated order when it is released.
struct TScratchDC {
  win32::HDC DC = nullptr;
  win32::HGDIOBJ Old = nullptr;
  void Make(win32::HDC Compatible, win32::HBITMAP Bitmap) {
    DC = win32::CreateCompatibleDC(Compatible);
    // The bitmap that came with the context is kept, because it has to be selected again before
    // the own one can be deleted.
    Old = win32::SelectObject(DC, Bitmap);
  }
  // Selecting the old bitmap returns the own one, which is then free to be deleted. The context
  // must still exist, so DeleteDC comes later.
  void ReleaseBitmap() { win32::DeleteObject(win32::SelectObject(DC, Old)); }
};

struct TPalettes {
  win32::HPALETTE Dst = nullptr, SrcCopy = nullptr, Mask = nullptr, Back = nullptr;
};

// Returns the palettes that were selected before, for the caller to put back. Each selection is
// realized at once, so that the following blits map their colours through it.
TPalettes SelectPalettes(win32::HPALETTE Palette, win32::HDC DstDC, win32::HDC SrcCopy,
                         win32::HDC Mask, win32::HDC Back) {
  TPalettes Old;
  Old.Dst = win32::SelectPalette(DstDC, Palette, true);
  win32::RealizePalette(DstDC);
  Old.SrcCopy = win32::SelectPalette(SrcCopy, Palette, false);
  win32::RealizePalette(SrcCopy);
  Old.Mask = win32::SelectPalette(Mask, Palette, false);
  win32::RealizePalette(Mask);
  Old.Back = win32::SelectPalette(Back, Palette, true);
  win32::RealizePalette(Back);
  return Old;
}

} // namespace

// Combines source and destination off screen through two masks and copies the result over in one
// blit, so no half-finished state shows. Masks and source copy have the source size, Back the
// destination size; stretching happens only on the way into Back.
void TKyGridBitmaps::StretchBltTransparent(win32::HDC DstDC, int DstX, int DstY, int DstW, int DstH,
                                           win32::HDC SrcDC, int SrcX, int SrcY, int SrcW, int SrcH,
                                           win32::HPALETTE Palette, vcl::TColor TransparentColor) {
  using namespace win32;
  TScratchDC InvMask, Mask, Back, SrcCopy;
  InvMask.Make(DstDC, CreateBitmap(SrcW, SrcH, 1, 1, nullptr));
  Mask.Make(DstDC, CreateBitmap(SrcW, SrcH, 1, 1, nullptr));
  // Made compatible with DstDC, not with the new memory context, whose initial bitmap is
  // monochrome and would yield a monochrome one.
  Back.Make(DstDC, CreateCompatibleBitmap(DstDC, DstW, DstH));
  SrcCopy.Make(DstDC, CreateCompatibleBitmap(DstDC, SrcW, SrcH));
  TPalettes OldPalettes;
  if (Palette) OldPalettes = SelectPalettes(Palette, DstDC, SrcCopy.DC, Mask.DC, Back.DC);
  SetMapMode(SrcDC, GetMapMode(DstDC));
  SetMapMode(SrcCopy.DC, GetMapMode(DstDC));
  BitBlt(SrcCopy.DC, 0, 0, SrcW, SrcH, SrcDC, SrcX, SrcY, SRCCOPY);
  // A blit from colour to monochrome turns pixels of the source's background colour white and all
  // others black. With the transparent colour as background, Mask becomes white exactly where the
  // image is transparent.
  const COLORREF OldBk = SetBkColor(SrcCopy.DC, COLORREF(PaletteColor(TransparentColor)));
  BitBlt(Mask.DC, 0, 0, SrcW, SrcH, SrcCopy.DC, 0, 0, SRCCOPY);
  // Must be undone before InvMask is blitted into SrcCopy: a monochrome source takes its white
  // from the destination's background colour, and the transparent colour there would spoil the
  // AND.
  SetBkColor(SrcCopy.DC, OldBk);
  BitBlt(InvMask.DC, 0, 0, SrcW, SrcH, Mask.DC, 0, 0, NOTSRCCOPY);
  BitBlt(Back.DC, 0, 0, DstW, DstH, DstDC, DstX, DstY, SRCCOPY);
  // White leaves the destination as it is and black clears it, so Back now has black holes where
  // the image is opaque.
  StretchBlt(Back.DC, 0, 0, DstW, DstH, Mask.DC, 0, 0, SrcW, SrcH, SRCAND);
  // The inverse for the image: its transparent pixels turn black, the opaque ones stay.
  BitBlt(SrcCopy.DC, 0, 0, SrcW, SrcH, InvMask.DC, 0, 0, SRCAND);
  // At each pixel one side is black, so OR keeps the other: a transparent pixel gives destination
  // OR 0, an opaque one 0 OR image.
  StretchBlt(Back.DC, 0, 0, DstW, DstH, SrcCopy.DC, 0, 0, SrcW, SrcH, SRCPAINT);
  BitBlt(DstDC, DstX, DstY, DstW, DstH, Back.DC, 0, 0, SRCCOPY);
  if (Palette) {
    // The former palettes go back while the contexts still exist; DstDC belongs to the caller and
    // must be left with its own.
    SelectPalette(Back.DC, OldPalettes.Back, false);
    SelectPalette(Mask.DC, OldPalettes.Mask, false);
    SelectPalette(SrcCopy.DC, OldPalettes.SrcCopy, false);
    SelectPalette(DstDC, OldPalettes.Dst, true);
  }
  InvMask.ReleaseBitmap();
  Mask.ReleaseBitmap();
  Back.ReleaseBitmap();
  SrcCopy.ReleaseBitmap();
  DeleteDC(Back.DC);
  DeleteDC(InvMask.DC);
  DeleteDC(Mask.DC);
  DeleteDC(SrcCopy.DC);
}

void TKyGridBitmaps::StretchBitmapTransparent(vcl::TCanvas* Dest, vcl::TBitmap* Bitmap,
                                              vcl::TColor TransparentColor, int DstX, int DstY,
                                              int DstW, int DstH, int SrcX, int SrcY, int SrcW,
                                              int SrcH) {
  if (DstW <= 0) DstW = Bitmap->GetWidth();
  if (DstH <= 0) DstH = Bitmap->GetHeight();
  // One missing source dimension selects the whole bitmap, and the given source origin is dropped
  // with it.
  if (SrcW <= 0 || SrcH <= 0) {
    SrcX = SrcY = 0;
    SrcW = Bitmap->GetWidth();
    SrcH = Bitmap->GetHeight();
  }
  const win32::HDC DstDC = Dest->GetPreparedHandle();
  // Drops surplus rows and columns when shrinking instead of merging them, which would blend
  // colours.
  if (!Bitmap->GetMonochrome()) win32::SetStretchBltMode(DstDC, win32::COLORONCOLOR);
  // The bitmap's canvas only lends its context: its listeners hear nothing.
  vcl::TCanvas* Source = Bitmap->GetCanvas();
  vcl::TNotifyEvent OldChange = Source->GetOnChange();
  Source->SetOnChange(nullptr);
  // Puts the handler back on every way out, also when a call below raises.
  kycore::TRunOnExit Restore([&] { Source->SetOnChange(std::move(OldChange)); });
  {
    const win32::HDC SrcDC = Source->GetHandle();
    // clNone means no transparency: a plain stretch, which also honours the copy mode of the
    // destination canvas.
    if (TransparentColor == vcl::clNone) {
      win32::StretchBlt(DstDC, DstX, DstY, DstW, DstH, SrcDC, SrcX, SrcY, SrcW, SrcH,
                        Dest->GetCopyMode());
    } else {
      // In a monochrome bitmap white is the transparent colour, whatever the caller passed.
      const vcl::TColor Transparent =
          Bitmap->GetMonochrome() ? vcl::clWhite : vcl::TColor(vcl::ColorToRGB(TransparentColor));
      StretchBltTransparent(DstDC, DstX, DstY, DstW, DstH, SrcDC, SrcX, SrcY, SrcW, SrcH,
                            Bitmap->GetPalette(), Transparent);
    }
  }
}

// Draws the whole bitmap in its own size; source and destination sizes are equal, so nothing is
// stretched.
void TKyGridBitmaps::DrawBitmapTransparent(vcl::TCanvas* Dest, int DstX, int DstY,
                                           vcl::TBitmap* Bitmap, vcl::TColor TransparentColor) {
  const int W = Bitmap->GetWidth(), H = Bitmap->GetHeight();
  StretchBitmapTransparent(Dest, Bitmap, TransparentColor, DstX, DstY, W, H, 0, 0, W, H);
}

// The rectangle is not used, so the bitmap is not clipped to it. The palette bit is taken off the
// colour here and set again by PaletteColor on the way to the mask.
void TKyCustomGrid::DrawMaskedBitmap(const TRect&, int DstX, int DstY, vcl::TBitmap* Bitmap) {
  DrawBitmapTransparent(GetCanvas(), DstX, DstY, Bitmap,
                        vcl::TColor(Bitmap->GetTransparentColor() & ~vcl::KPaletteRelativeBit));
}

} // namespace KyGrids
