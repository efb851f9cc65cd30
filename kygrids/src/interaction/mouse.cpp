// The mouse: one state machine over FGridState, driven by the press, move
// and release handlers and by the grid's timer.
//
// Vocabulary:
//   press    a button goes down: it may start an operation (focus moving,
//            range marking, sizing; with the right button on a heading,
//            moving) or arm a fixed-cell button;
//   follow   a move while an operation runs carries it on;
//   release  a button goes up: the operation ends with its last step;
//   cancel   the window system or another control takes the mouse away: the
//            operation ends without its last step.
// Button tracking runs beside the state, which stays kygsNormal meanwhile.
// Every press, move and release ends with the inherited handler, which fires
// the owner's mouse event; only a sizing press fires none.

#include "grid/message_handlers.h"
#include "interaction/mouse_steps.h"
#include "interaction/range_marking.h"
#include "kygrids/grid.h"
#include "kyplatform/core/scope.h"
#include "kyplatform/vcl/controls.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/windows.h"

namespace KyGrids {

using vcl::TShiftState;

void TKyGridMouseSteps::StartMouseTimer(TKyCustomGrid& G) {
  if (G.HandleAllocated())
    win32::SetTimer(G.GetWindowHandle(), TKyCustomGrid::KMouseTimerId,
                    TKyCustomGrid::KMouseTimerPeriod, nullptr);
}

void TKyGridMouseSteps::StopMouseTimer(TKyCustomGrid& G) {
  if (G.HandleAllocated()) win32::KillTimer(G.GetWindowHandle(), TKyCustomGrid::KMouseTimerId);
}

void TKyCustomGrid::MouseDown(vcl::TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!EditMouseDown()) return;
  if (!GetComponentState().Contains(vcl::csDesigning) &&
      (CanFocus() || !vcl::GetParentForm(this))) {
    SetFocus();
    // A handler of the focus change may have given the focus elsewhere.
    if (!IsActiveControl()) {
      SetMouseCapture(false);
      return;
    }
  }
  bool Moving = false;
  if (Button == vcl::mbRight) {
    Moving = TKyGridMouseSteps::RightPress(*this, X, Y);
  } else if (Button == vcl::mbLeft) {
    if (Shift.Contains(vcl::ssDouble)) {
      const TKyGridCoord Cell = CalcCoordFromPoint(X, Y, CalcDrawInfo());
      const bool OnFixed =
          (0 <= Cell.X && Cell.X < GetFixedCols()) || (0 <= Cell.Y && Cell.Y < GetFixedRows());
      if (!FOptions.Contains(kygoSupportFixedButtons) || !OnFixed) DblClick();
      if (!OnFixed && Cell.X >= 0 && Cell.Y >= 0) EditDblClick(Cell.X, Cell.Y);
    } else if (TKyGridMouseSteps::LeftPress(*this, Shift, X, Y)) {
      return;
    }
  }
  // The owner's handler may not break the press the grid has acted on.
  try {
    vcl::TCustomControl::MouseDown(Button, Shift, X, Y);
  } catch (...) {
    // A drag begun by this press ends whole: a removed indicator with the
    // drag still running would leave the XOR marker out of step.
    if (Moving && (FGridState == kygsColMoving || FGridState == kygsRowMoving)) {
      TKyGridMouseSteps::CancelMoving(*this);
      FGridState = kygsNormal;
    }
  }
}

bool TKyGridMouseSteps::LeftPress(TKyCustomGrid& G, TShiftState Shift, int X, int Y) {
  // A left press while a button is armed means its release went elsewhere:
  // that button ends first and repaints raised.
  G.StopTracking();
  TKyGridDrawInfo DrawInfo = G.CalcDrawInfo();
  G.CalcSizingState(X, Y, G.FGridState, G.FSizingIndex, G.FSizingPos, G.FSizingOfs, DrawInfo);
  if (G.FGridState != kygsNormal) {
    if (G.FGridState == kygsColSizing && G.UseRightToLeftAlignment())
      G.FSizingPos = G.GetClientWidth() - G.FSizingPos;
    // What waits to be painted would cover part of the line and spoil its removal.
    G.Update();
    G.DrawSizingLine(DrawInfo);
    return true;
  }
  const TKyGridCoord Cell = G.CalcCoordFromPoint(X, Y, DrawInfo);
  // A point beyond the last column or row is no cell, fixed or not.
  if (Cell.X < 0 || Cell.Y < 0) return false;
  if (Cell.X < G.GetFixedCols() || Cell.Y < G.GetFixedRows()) {
    if (G.FOptions.Contains(kygoSupportFixedButtons) &&
        !G.GetComponentState().Contains(vcl::csDesigning))
      PressFixedButton(G, Cell.X, Cell.Y, X, Y);
    return false;
  }
  PressScrollable(G, Cell.X, Cell.Y, Shift.Contains(vcl::ssShift));
  return false;
}

void TKyGridMouseSteps::PressScrollable(TKyCustomGrid& G, int ACol, int ARow, bool RangeMarking) {
  StartMouseTimer(G);
  if (!RangeMarking) {
    G.FGridState = kygsFocusMoving;
    G.MoveCurrent(ACol, ARow, true);
  } else {
    G.FGridState = kygsRangeMarking;
    G.FHolder->GetCellsUnions()->StoreMarkStatuses();
    G.MoveCurrent(ACol, ARow, true);
    TKyGridRangeMarking::ToggleCurrentMark(G);
    G.FMarkAnchor = G.FMarkEnd = G.FCurrent;
  }
  G.MoveCurrent(ACol, ARow, true);
}

void TKyCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
  if (FTracking) TrackButton(X, Y);
  switch (FGridState) {
  case kygsFocusMoving:
  case kygsRangeMarking:
    TKyGridMouseSteps::FollowMouse(*this, X, Y);
    break;
  case kygsRowSizing:
  case kygsColSizing:
    TKyGridMouseSteps::FollowSizing(*this, X, Y);
    break;
  case kygsRowMoving:
  case kygsColMoving:
    TKyGridMouseSteps::FollowMoving(*this, X, Y);
    break;
  default:
    break;
  }
  vcl::TCustomControl::MouseMove(Shift, X, Y);
}

// Over the fixed cells and beyond the first partly shown cell the focus
// stays; there the timer scrolls towards the mouse instead.
void TKyGridMouseSteps::FollowMouse(TKyCustomGrid& G, int X, int Y) {
  const TKyGridDrawInfo DrawInfo = G.CalcDrawInfo();
  const TKyGridCoord Cell = G.CalcCoordFromPoint(X, Y, DrawInfo);
  if (Cell.X < G.GetFixedCols() || Cell.Y < G.GetFixedRows() ||
      Cell.X > DrawInfo.Horz.LastFullVisibleCell + 1 ||
      Cell.Y > DrawInfo.Vert.LastFullVisibleCell + 1)
    return;
  if (!(Cell == G.FCurrent)) G.MoveCurrent(Cell.X, Cell.Y, true);
  if (G.FGridState == kygsRangeMarking) G.ChangeMarkRange();
}

void TKyCustomGrid::MouseUp(vcl::TMouseButton Button, TShiftState Shift, int X, int Y) {
  TKyGridMouseSteps::ReleaseFixedButton(*this, X, Y);
  const kycore::TRunOnExit BackToNormal([this] { FGridState = kygsNormal; });
  switch (FGridState) {
  case kygsFocusMoving:
  case kygsRangeMarking: {
    {
      // The operation is over also when its last step fails.
      const kycore::TRunOnExit StopTimer([this] { TKyGridMouseSteps::StopMouseTimer(*this); });
      MouseMove(Shift, X, Y);
    }
    Click();
    break;
  }
  case kygsRowSizing:
  case kygsColSizing:
    TKyGridMouseSteps::EndSizing(*this);
    break;
  case kygsRowMoving:
  case kygsColMoving:
    TKyGridMouseSteps::EndMoving(*this, X, Y);
    break;
  default:
    break;
  }
  vcl::TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TKyCustomGrid::CancelMode() {
  const kycore::TRunOnExit BackToNormal([this] { FGridState = kygsNormal; });
  switch (FGridState) {
  case kygsFocusMoving:
  case kygsRangeMarking:
    TKyGridMouseSteps::StopMouseTimer(*this);
    break;
  case kygsRowSizing:
  case kygsColSizing:
    DrawSizingLine(CalcDrawInfo());
    break;
  case kygsRowMoving:
  case kygsColMoving:
    TKyGridMouseSteps::CancelMoving(*this);
    break;
  default:
    break;
  }
}

void TKyGridMessages::WMCancelMode(TKyCustomGrid& G, vcl::TMessage& Message) {
  G.StopTracking();
  G.vcl::TCustomControl::Dispatch(Message);
  G.CancelMode();
}

void TKyGridMessages::CMCancelMode(TKyCustomGrid& G, vcl::TMessage& Message) {
  G.vcl::TCustomControl::Dispatch(Message);
  G.CancelMode();
}

void TKyGridMessages::WMNCHitTest(TKyCustomGrid& G, vcl::TMessage& Message) {
  G.vcl::TCustomControl::Dispatch(Message);
  G.FHitTest = G.ScreenToClient(vcl::TWMNCHitTest(Message).Pos());
}

void TKyCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
  const TKyGridCoord Cell = MouseCoord(X, Y);
  ACol = Cell.X;
  ARow = Cell.Y;
}

} // namespace KyGrids
