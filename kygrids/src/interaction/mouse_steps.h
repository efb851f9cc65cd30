#pragma once
// The steps of the mouse state machine (mouse.cpp, buttons.cpp, moving.cpp,
// line_drag.cpp), private to the grid's interaction sources; the grid names
// this struct as a friend.

#include "kygrids/grid.h"

namespace KyGrids {

struct TKyGridMouseSteps {
  // True when sizing began; then nothing else happens for this press.
  static bool LeftPress(TKyCustomGrid& G, vcl::TShiftState Shift, int X, int Y);
  static void PressFixedButton(TKyCustomGrid& G, int ACol, int ARow, int X, int Y);
  static void PressScrollable(TKyCustomGrid& G, int ACol, int ARow, bool RangeMarking);
  static void FollowMouse(TKyCustomGrid& G, int X, int Y);
  static void ReleaseFixedButton(TKyCustomGrid& G, int X, int Y);
  // True when a double click at (X, Y) on a sizing line went to the owner's handler.
  static bool SizingLineDblClick(TKyCustomGrid& G, int X, int Y);
  // True when a drag of a column or row began.
  static bool RightPress(TKyCustomGrid& G, int X, int Y);
  static void StartMouseTimer(TKyCustomGrid& G);
  static void StopMouseTimer(TKyCustomGrid& G);
  // line_drag.cpp
  static void FollowSizing(TKyCustomGrid& G, int X, int Y);
  static void EndSizing(TKyCustomGrid& G);
  // moving.cpp
  static void FollowMoving(TKyCustomGrid& G, int X, int Y);
  static void EndMoving(TKyCustomGrid& G, int X, int Y);
  static void CancelMoving(TKyCustomGrid& G);
};

} // namespace KyGrids
