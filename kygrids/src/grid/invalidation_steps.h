#pragma once
// Private steps of invalidation and of the grid's side of a size change; the
// grid names this struct as a friend.

#include "kygrids/grid.h"

namespace KyGrids {

// What PrepareChangeSize writes for the matching DoChangeSize.
struct TKySizeChange {
  // The whole layout before the change when OldLaidOut; else only the
  // top-left cell.
  TKyGridDrawInfo OldDrawInfo;
  bool OldLaidOut = false;
  int OldColCount = 0, OldRowCount = 0;
  TKyGridCoord OldCurrent, OldTopLeft;
  TKyGridRect OldCurrentRect;
  // The holder's serials then.
  uint64_t PreparedColsSerial = 0, PreparedRowsSerial = 0;
  // Set by the store between the two: the change added, moved or removed
  // nothing on the other axis, nor before grid index ChangeFrom on the axis
  // ChangeInCols names; -1 when it did not say.
  int ChangeFrom = -1;
  bool ChangeInCols = false;
  // DoChangeSize's client rectangle, for the scroll plan that follows it.
  bool ClientKnown = false;
  vcl::TRect Client;
};

// invalidation.cpp, except where noted
struct TKyGridInvalidation {
  // The same steps as the public calls, for a layout the caller has just
  // computed and that nothing has changed since.
  static void InvalidateRect(TKyCustomGrid& G, const TKyGridRect& GridRect,
                             const TKyGridDrawInfo& DrawInfo);
  static void InvalidateLine(TKyCustomGrid& G, bool Cols, int Index,
                             const TKyGridDrawInfo& DrawInfo);
  // The shown ones of the lines From .. To, each line whole.
  static void InvalidateLines(TKyCustomGrid& G, bool Cols, int From, int To,
                              const TKyGridDrawInfo& DrawInfo);
  // The focus and the current column and row bands of current rectangle R.
  static void RepaintHighlight(TKyCustomGrid& G, const TKyGridRect& R);
  // Repaints the old highlight and the current one, by the options (focus.cpp).
  static void RepaintCurrentMove(TKyCustomGrid& G, TKyGridRect OldRect, bool OldChanged,
                                 const TKyGridCoord& OldCell, bool OldValid, bool Show);
  // True when the cell was not shown, whatever the scroll did (focus.cpp).
  static bool ClampInView(TKyCustomGrid& G, const TKyGridCoord& Coord,
                          const TKyGridDrawInfo& DrawInfo);
  // From the first cell whose position may have moved.
  static void RepaintFrom(TKyCustomGrid& G, const TKyGridAxisDrawInfo& Old,
                          const TKyGridDrawInfo& New, bool Cols);
  // The layout after a size change: the one before it when the change
  // provably moved nothing shown, else a fresh one.
  static TKyGridDrawInfo LayoutAfterChange(const TKyCustomGrid& G);
  // DoChangeSize's re-focusing, which asks the owner alone when nothing
  // the focus shows can have moved.
  static void RefocusAfterChange(TKyCustomGrid& G);
  // Keeps the top-left cell off the fixed cells after a sizing.
  static void KeepTopLeftInGrid(TKyCustomGrid& G);
  static void KeepCurrentInGrid(TKyCustomGrid& G);
};

} // namespace KyGrids
