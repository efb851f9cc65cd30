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

#include "kygrids/grid.h"
#include "kyplatform/core/scope.h"
#include "kyplatform/vcl/controls.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/windows.h"

namespace KyGrids {

using vcl::TShiftState;

void TKyCustomGrid::StartMouseTimer() {
  if (HandleAllocated())
    win32::SetTimer(GetWindowHandle(), KMouseTimerId, KMouseTimerPeriod, nullptr);
}

void TKyCustomGrid::StopMouseTimer() {
  if (HandleAllocated()) win32::KillTimer(GetWindowHandle(), KMouseTimerId);
}

void TKyCustomGrid::MouseDown(vcl::TMouseButton Button, TShiftState Shift, int X, int Y) {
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
    Moving = RightPress(X, Y);
  } else if (Button == vcl::mbLeft) {
    if (Shift.Contains(vcl::ssDouble)) {
      const TKyGridCoord Cell = CalcCoordFromPoint(X, Y, CalcDrawInfo());
      const bool OnFixed =
          (0 <= Cell.X && Cell.X < GetFixedCols()) || (0 <= Cell.Y && Cell.Y < GetFixedRows());
      if (!FOptions.Contains(kygoSupportFixedButtons) || !OnFixed) DblClick();
    } else if (LeftPress(Shift, X, Y)) {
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
      CancelMoving();
      FGridState = kygsNormal;
    }
  }
}

// True when sizing began; then nothing else happens for this press.
bool TKyCustomGrid::LeftPress(TShiftState Shift, int X, int Y) {
  TKyGridDrawInfo DrawInfo = CalcDrawInfo();
  CalcSizingState(X, Y, FGridState, FSizingIndex, FSizingPos, FSizingOfs, DrawInfo);
  if (FGridState != kygsNormal) {
    if (FGridState == kygsColSizing && UseRightToLeftAlignment())
      FSizingPos = GetClientWidth() - FSizingPos;
    // What waits to be painted would cover part of the line and spoil its removal.
    Update();
    DrawSizingLine(DrawInfo);
    return true;
  }
  const TKyGridCoord Cell = CalcCoordFromPoint(X, Y, DrawInfo);
  // A point beyond the last column or row is no cell, fixed or not.
  if (Cell.X < 0 || Cell.Y < 0) return false;
  if (Cell.X < GetFixedCols() || Cell.Y < GetFixedRows()) {
    if (FOptions.Contains(kygoSupportFixedButtons) &&
        !GetComponentState().Contains(vcl::csDesigning))
      PressFixedButton(Cell.X, Cell.Y, X, Y);
    return false;
  }
  PressScrollable(Cell.X, Cell.Y, Shift.Contains(vcl::ssShift));
  return false;
}

void TKyCustomGrid::PressScrollable(int ACol, int ARow, bool RangeMarking) {
  StartMouseTimer();
  if (!RangeMarking) {
    FGridState = kygsFocusMoving;
    MoveCurrent(ACol, ARow, true);
  } else {
    FGridState = kygsRangeMarking;
    FHolder->GetCellsUnions()->StoreMarkStatuses();
    MoveCurrent(ACol, ARow, true);
    ToggleCurrentMark();
    FMarkAnchor = FMarkEnd = FCurrent;
  }
  MoveCurrent(ACol, ARow, true);
}

void TKyCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
  if (FTracking) TrackButton(X, Y);
  switch (FGridState) {
  case kygsFocusMoving:
  case kygsRangeMarking:
    FollowMouse(X, Y);
    break;
  case kygsRowSizing:
  case kygsColSizing:
    FollowSizing(X, Y);
    break;
  case kygsRowMoving:
  case kygsColMoving:
    FollowMoving(X, Y);
    break;
  default:
    break;
  }
  vcl::TCustomControl::MouseMove(Shift, X, Y);
}

// Over the fixed cells and beyond the first partly shown cell the focus
// stays; there the timer scrolls towards the mouse instead.
void TKyCustomGrid::FollowMouse(int X, int Y) {
  const TKyGridDrawInfo DrawInfo = CalcDrawInfo();
  const TKyGridCoord Cell = CalcCoordFromPoint(X, Y, DrawInfo);
  if (Cell.X < GetFixedCols() || Cell.Y < GetFixedRows() ||
      Cell.X > DrawInfo.Horz.LastFullVisibleCell + 1 ||
      Cell.Y > DrawInfo.Vert.LastFullVisibleCell + 1)
    return;
  if (!(Cell == FCurrent)) MoveCurrent(Cell.X, Cell.Y, true);
  if (FGridState == kygsRangeMarking) ChangeMarkRange();
}

void TKyCustomGrid::MouseUp(vcl::TMouseButton Button, TShiftState Shift, int X, int Y) {
  ReleaseFixedButton(X, Y);
  const kycore::TRunOnExit BackToNormal([this] { FGridState = kygsNormal; });
  switch (FGridState) {
  case kygsFocusMoving:
  case kygsRangeMarking: {
    {
      // The operation is over also when its last step fails.
      const kycore::TRunOnExit StopTimer([this] { StopMouseTimer(); });
      MouseMove(Shift, X, Y);
    }
    Click();
    break;
  }
  case kygsRowSizing:
  case kygsColSizing:
    EndSizing();
    break;
  case kygsRowMoving:
  case kygsColMoving:
    EndMoving(X, Y);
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
    StopMouseTimer();
    break;
  case kygsRowSizing:
  case kygsColSizing:
    DrawSizingLine(CalcDrawInfo());
    break;
  case kygsRowMoving:
  case kygsColMoving:
    CancelMoving();
    break;
  default:
    break;
  }
}

void TKyCustomGrid::WMCancelMode(vcl::TMessage& Message) {
  StopTracking();
  vcl::TCustomControl::Dispatch(Message);
  CancelMode();
}

void TKyCustomGrid::CMCancelMode(vcl::TMessage& Message) {
  vcl::TCustomControl::Dispatch(Message);
  CancelMode();
}

void TKyCustomGrid::WMNCHitTest(vcl::TMessage& Message) {
  vcl::TCustomControl::Dispatch(Message);
  FHitTest = ScreenToClient(vcl::TWMNCHitTest(Message).Pos());
}

void TKyCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
  const TKyGridCoord Cell = MouseCoord(X, Y);
  ACol = Cell.X;
  ARow = Cell.Y;
}

} // namespace KyGrids
