#pragma once
// Bitmap drawing the grid offers its owners and its own painting: colours
// for the palette, and copies that let the destination show through a
// bitmap's transparent colour.

#include "kygrids/types.h"

namespace KyGrids {

class TKyGridBitmaps {
public:
  // ColorToRGB with vcl::KPaletteRelativeBit set.
  static vcl::TColor PaletteColor(vcl::TColor Color);
  // Copies the source stretched onto the destination, which shows through
  // wherever the source has TransparentColor; written in one step.
  static void StretchBltTransparent(win32::HDC DstDC, int DstX, int DstY, int DstW, int DstH,
                                    win32::HDC SrcDC, int SrcX, int SrcY, int SrcW, int SrcH,
                                    win32::HPALETTE Palette, vcl::TColor TransparentColor);
  // Sizes of 0 or less mean the bitmap's own; clNone copies without masking.
  static void StretchBitmapTransparent(vcl::TCanvas* Dest, vcl::TBitmap* Bitmap,
                                       vcl::TColor TransparentColor, int DstX, int DstY,
                                       int DstW = 0, int DstH = 0, int SrcX = 0, int SrcY = 0,
                                       int SrcW = 0, int SrcH = 0);
  static void DrawBitmapTransparent(vcl::TCanvas* Dest, int DstX, int DstY, vcl::TBitmap* Bitmap,
                                    vcl::TColor TransparentColor);

protected:
  TKyGridBitmaps() = default;
  ~TKyGridBitmaps() = default;
};

} // namespace KyGrids
