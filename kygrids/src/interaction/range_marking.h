#pragma once
// The steps of marking from the keyboard and the mouse, private to the grid's
// interaction sources; the grid names this struct as a friend.

#include "kygrids/grid.h"

namespace KyGrids {

struct TKyGridRangeMarking {
  enum class TMarkMode { Unmark, Mark, Toggle };
  static void MarkKeyRange(TKyCustomGrid& G, const TKyGridCoord& Start, const TKyGridCoord& Finish,
                           TMarkMode Mode);
  // The first Shift with a movement key in cells marking anchors a range at
  // the cell the focus leaves; any other key ends the range.
  static void StartKeyRange(TKyCustomGrid& G, vcl::TShiftState Shift, bool Movement);
  static void MarkAfterMovement(TKyCustomGrid& G, TKyGridCoord RangeStart, vcl::TShiftState Shift);
  static void ToggleCurrentMark(TKyCustomGrid& G);
  static void ToggleCurrentCellMark(TKyCustomGrid& G);
  static void ToggleCellRect(TKyCustomGrid& G, int Left, int Right, int Top, int Bottom,
                             int SkipCol, int SkipRow);
  static void ChangeCellRange(TKyCustomGrid& G);
  static void ChangeUnionRange(TKyCustomGrid& G);
};

} // namespace KyGrids
