#pragma once
// Private steps of the layout and of scrolling, one axis at a time; the grid
// names both structs as friends.

#include "kygrids/grid.h"

namespace KyGrids {

struct TKyExtentReader; // cellstore/holder_access.h
struct TKyScrollPlan;   // grid/scroll_plan.h

// What the layout walks found last, each with everything its walk read: the
// holder's serial of the axis covers the axis's order, visibility, counts
// and extents; the rest is the grid's. What no input of changed is not
// walked again: a row edit lays out and plans the columns from here, and the
// rows too while the edit leaves the shown ones as they were.
struct TKyLayoutMemo {
  struct TKey {
    uint64_t Serial = 0;
    int Line = 0, Default = 0, First = 0, Extent = 0, AlsoExtent = 0;
    bool operator==(const TKey&) const = default;
  };
  // One axis of CalcDrawInfoXY.
  struct TAxis {
    bool Valid = false;
    TKey Key;
    TKyGridAxisDrawInfo Layout;
  } Horz, Vert;
  // The scroll plan's greatest left column, and the one for AlsoExtent.
  struct TMaxLeft {
    bool Valid = false;
    TKey Key;
    int Result = 0, AlsoResult = 0;
  } MaxLeft;
  // The scroll plan's greatest top row, where its walk back from the last
  // row ended: an append continues from there.
  struct TMaxTop {
    bool Valid = false;
    TKey Key;
    int Count = 0, Result = 0;
    // Some row fitted: the position after the lowest of them, Result.
    bool Fitted = false;
    int64_t PosAtResult = 0;
    // The walk stopped at row FailedAt, which did not fit.
    bool Failed = false;
    int FailedAt = 0;
    int FixedBoundary = 0;
  } MaxTop;
};

// layout.cpp
struct TKyGridAxisLayout {
  // The width of the lines between the cells of one axis.
  static int LineWidth(const TKyCustomGrid& G, bool Horz);
  // What a layout walk of the axis from its top-left cell over Extent
  // pixels reads; First and Extent as given.
  static TKyLayoutMemo::TKey AxisKey(const TKyCustomGrid& G, bool Horz, int First, int Extent);
  // The fixed and the scrollable part of an axis laid out over Extent pixels.
  static void LayOutAxis(const TKyCustomGrid& G, bool Horz, TKyGridAxisDrawInfo& Axis, int Extent);
  // Keeps Axis as the layout of the axis as it is now, which the caller
  // knows a walk would give.
  static void KeepAxis(const TKyCustomGrid& G, bool Horz, const TKyGridAxisDrawInfo& Axis);
  // The extents of one axis for a layout walk, read without a call per cell.
  static TKyExtentReader ExtentReader(const TKyCustomGrid& G, bool Cols);
  // The block a position lies in, or null. Read without making the row: a
  // row whose cells are not made yet has none in a block, and a repaint or
  // a rectangle of a row out of view must not make it.
  static const TKyGridUnion* BlockAt(const TKyCustomGrid& G, int ACol, int ARow);
  // The fixed part of one axis, its counts and its first scrollable cell.
  static void CalcFixedAxis(const TKyCustomGrid& G, bool Horz, TKyGridAxisDrawInfo& Axis);
  static void CalcFixedAxis(const TKyCustomGrid& G, bool Horz, TKyGridAxisDrawInfo& Axis,
                            const TKyExtentReader& Reader);
  // The greatest top-left index of one axis for the extents in Layout, whose
  // fixed part of that axis it lays out; the rest is left as it was.
  static int CalcAxisMaxTopLeft(const TKyCustomGrid& G, bool Horz, TKyGridDrawInfo& Layout);
  // The greatest top row for Key's extent, from the memo when it holds it or
  // the rows before the one the current size change added; Memo is kept.
  static int MaxTopRow(const TKyCustomGrid& G, TKyLayoutMemo::TMaxTop& Memo,
                       const TKyLayoutMemo::TKey& Key);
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
  // A bar's range as the plan read it: Ok as GetScrollRange answered.
  struct TBarRange {
    bool Read = false, Ok = false;
    int Min = 0, Max = 0;
    // The window's style then.
    uint32_t Style = 0;
  };
  // What the bars should show (scroll_plan.h), for the style Bars; Read,
  // when given, gets the ranges of the horizontal and the vertical bar.
  static TKyScrollPlan PlanScrollRange(const TKyCustomGrid& G, TScrollStyle Bars,
                                       TBarRange* Read = nullptr);
  // Sets one bar's range; RangeSet becomes true when it had to be set.
  // Known: the bar's range, read with nothing run since.
  static void SetAxisScrollRange(TKyCustomGrid& G, bool Horz, int Range, bool& RangeSet,
                                 const TBarRange* Known = nullptr);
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
