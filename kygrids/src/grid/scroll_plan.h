#pragma once
// What the scroll bars should show, worked out from the layout and the
// client size alone; UpdateScrollRange (scrolling.cpp) sets it.
//
// Showing a bar narrows the client area, which can change what the other
// bar must show. The plan follows the order the bars have always been set
// in: the horizontal bar for the width without the vertical one, the
// vertical bar for the height that leaves, and the horizontal bar once more
// for the width a shown vertical bar leaves.

#include "kygrids/types.h"

namespace KyGrids {

struct TKyScrollInput {
  // The client size now, and the size it would have without bars.
  int Width = 0, Height = 0;
  int FullWidth = 0, FullHeight = 0;
  // The width of the vertical bar and the height of the horizontal one.
  int BarWidth = 0, BarHeight = 0;
  bool AllowHorz = false, AllowVert = false;
  int FixedCols = 0, FixedRows = 0;
  // A single visible column scrolls by pixels: its width.
  bool SingleCol = false;
  int SingleColWidth = 0;
  // Kept for an axis whose bar the style does not allow.
  TKyGridCoord TopLeft;
  // One bar position per top-left index instead of 0..KScrollScaleMax.
  bool FullRange = false;
};

struct TKyScrollPlan {
  // The bars' ranges; a bar shows when its range is not empty.
  int HorzRange = 0, VertRange = 0;
  // The greatest top-left cell, as found for the plan's layout.
  TKyGridCoord Max;
  // The client size with the planned bars, and the one it was planned from.
  int Width = 0, Height = 0;
  int FromWidth = 0, FromHeight = 0;
  // Max was found for exactly that client size.
  bool MaxKnown = false;
};

constexpr int KScrollScaleMax = 127;

// MaxLeft(Extent, AlsoExtent, AlsoResult) answers the greatest left column
// for a client width Extent and, in the same walk, AlsoResult for
// AlsoExtent (unless that is Extent); MaxTop(Extent) the greatest top row.
template <class FMaxLeft, class FMaxTop>
TKyScrollPlan PlanScrollBars(const TKyScrollInput& In, FMaxLeft&& MaxLeft, FMaxTop&& MaxTop) {
  TKyScrollPlan P;
  P.Max = In.TopLeft;
  P.FromWidth = In.Width;
  P.FromHeight = In.Height;
  auto HorzRange = [&](int M, int Width) {
    if (In.SingleCol) return In.SingleColWidth - Width > 0 ? In.SingleColWidth - Width : 0;
    return In.FixedCols < M ? (In.FullRange ? M - In.FixedCols : KScrollScaleMax) : 0;
  };
  int Narrow = -1;
  if (In.AllowHorz) {
    P.Max.X = MaxLeft(In.FullWidth, In.Width, Narrow);
    P.HorzRange = HorzRange(P.Max.X, In.Width);
  }
  const int Height = In.FullHeight - (P.HorzRange > 0 ? In.BarHeight : 0);
  if (In.AllowVert) {
    P.Max.Y = MaxTop(Height);
    P.VertRange =
        In.FixedRows < P.Max.Y ? (In.FullRange ? P.Max.Y - In.FixedRows : KScrollScaleMax) : 0;
  }
  P.Width = In.FullWidth - (P.VertRange > 0 ? In.BarWidth : 0);
  P.Height = Height;
  int LaidOutWidth = In.FullWidth;
  if (P.Width != In.FullWidth) {
    LaidOutWidth = P.Width;
    if (In.AllowHorz) {
      int Unused;
      P.Max.X = P.Width == In.Width && In.Width != In.FullWidth ? Narrow
                                                                : MaxLeft(P.Width, P.Width, Unused);
      P.HorzRange = HorzRange(P.Max.X, P.Width);
      P.Height = In.FullHeight - (P.HorzRange > 0 ? In.BarHeight : 0);
    }
  }
  P.MaxKnown = LaidOutWidth == P.Width && Height == P.Height;
  return P;
}

} // namespace KyGrids
