#pragma once
// Private steps of the layout and of scrolling, one axis at a time; the grid
// names both structs as friends.

#include "kygrids/grid.h"

namespace KyGrids {

struct TKyExtentReader; // cellstore/holder_access.h
struct TKyScrollPlan;   // grid/scroll_plan.h

// layout.cpp
struct TKyGridAxisLayout {
  // The extents of one axis for a layout walk, read without a call per cell.
  static TKyExtentReader ExtentReader(const TKyCustomGrid& G, bool Cols);
  // The fixed part of one axis, its counts and its first scrollable cell.
  static void CalcFixedAxis(const TKyCustomGrid& G, bool Horz, TKyGridAxisDrawInfo& Axis);
  static void CalcFixedAxis(const TKyCustomGrid& G, bool Horz, TKyGridAxisDrawInfo& Axis,
                            const TKyExtentReader& Reader);
  // The greatest top-left index of one axis for the extents in Layout, whose
  // fixed part of that axis it lays out; the rest is left as it was.
  static int CalcAxisMaxTopLeft(const TKyCustomGrid& G, bool Horz, TKyGridDrawInfo& Layout);
  // The same, and in the same walk the index for the axis's extent AlsoExtent.
  static int CalcAxisMaxTopLeft(const TKyCustomGrid& G, bool Horz, TKyGridDrawInfo& Layout,
                                int AlsoExtent, int& AlsoResult);
  // Whether cell Index of an axis is shown whole, as a fresh layout's
  // LastFullVisibleCell would say, walking no further than the cell.
  static bool AxisShowsWhole(const TKyCustomGrid& G, bool Horz, int Index);
  // The public calls' steps for a layout the caller has just computed and
  // that nothing has changed since.
  static void GridRectToScreenRect(const TKyCustomGrid& G, TKyGridRect GridRect,
                                   vcl::TRect& ScreenRect, bool IncludeLine,
                                   const TKyGridDrawInfo& DrawInfo);
  static vcl::TRect CellRect(const TKyCustomGrid& G, int ACol, int ARow,
                             const TKyGridDrawInfo& DrawInfo);
};

// scrolling.cpp
struct TKyGridScrolling {
  // What the bars should show (scroll_plan.h), for the style Bars.
  static TKyScrollPlan PlanScrollRange(const TKyCustomGrid& G, TScrollStyle Bars);
  // Sets one bar's range; RangeSet becomes true when it had to be set.
  static void SetAxisScrollRange(TKyCustomGrid& G, bool Horz, int Range, bool& RangeSet);
  static void SetBarPos(TKyCustomGrid& G, int Bar, int Value, int MirrorMax);
  // KnownMax: the greatest top-left for the client size Width x Height, or null.
  static void UpdateScrollPos(TKyCustomGrid& G, const TKyGridCoord* KnownMax, int Width,
                              int Height);
  static void ScrollColumnPixels(TKyCustomGrid& G, uint32_t ScrollCode, int Pos, int Factor,
                                 const TKyGridDrawInfo& DrawInfo);
  static void MoveColOffset(TKyCustomGrid& G, int NewOffset);
  static int DigitWidth(TKyCustomGrid& G);
};

} // namespace KyGrids
