#pragma once
// The XOR indicator of a sizing or a move as it was drawn, so that a paint
// or a scroll in between keeps it and its removal takes exactly its pixels
// whatever the layout has become. The grid names this struct as a friend.

#include "kygrids/grid.h"

namespace KyGrids {

struct TKyXorIndicator {
  bool Shown = false;
  vcl::TPoint From, To;
  int Width = 1;
  vcl::TPenStyle Style = vcl::psDot;
  vcl::TColor Color = vcl::clBlack;
  // The gaps of the dotted pen take the brush's colour: a paint in between
  // leaves another brush on the canvas.
  vcl::TBrushStyle BrushStyle = vcl::bsSolid;
  vcl::TColor BrushColor = vcl::clWhite;

  // interaction/line_drag.cpp
  // Draws G's indicator on the canvas, or on the window outside a paint.
  static void Draw(TKyCustomGrid& G);
  // Draws the indicator anew at From - To, or removes it when shown.
  static void Toggle(TKyCustomGrid& G, vcl::TPoint From, vcl::TPoint To, int Width,
                     vcl::TColor Color);
};

} // namespace KyGrids
