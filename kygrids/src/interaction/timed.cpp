// The timer that keeps a mouse operation going while the mouse stands
// still, the wheel, the focus messages and the remaining notifications.

#include "grid/message_handlers.h"
#include "kygrids/grid.h"
#include "kyplatform/vcl/controls.h"
#include "kyplatform/win32/windows.h"

namespace KyGrids {

// ---------------------------------------------------------------------------
// Timer

void TKyGridMessages::WMTimer(TKyCustomGrid& G, vcl::TMessage&) {
  // The state is read once, so the whole tick serves one operation. A tick in any other state does
  // nothing.
  const TKyGridState State = G.FGridState;
  if (State != kygsFocusMoving && State != kygsRangeMarking && State != kygsRowMoving &&
      State != kygsColMoving)
    return;
  vcl::TPoint Pt;
  win32::GetCursorPos(&Pt);
  Pt = G.ScreenToClient(Pt);
  TKyGridDrawInfo DrawInfo = G.CalcDrawInfo();
  const TKyGridCoord Cell = G.CalcCoordFromPoint(Pt.X, Pt.Y, DrawInfo);
  if (State == kygsColMoving) {
    G.MoveAndScroll(Pt.X, Cell.X, DrawInfo, DrawInfo.Horz, win32::SB_HORZ, Pt);
    return;
  }
  if (State == kygsRowMoving) {
    G.MoveAndScroll(Pt.Y, Cell.Y, DrawInfo, DrawInfo.Vert, win32::SB_VERT, Pt);
    return;
  }
  // The direction is a set, so a mouse beyond a corner scrolls along both axes in one tick.
  // Between the fixed boundary and the last fully visible edge it stays empty and nothing scrolls;
  // over a partly visible last column it already asks for more.
  TKyGridScrollDirection Direction;
  const TKyGridAxisDrawInfo& H = DrawInfo.Horz;
  if (!G.UseRightToLeftAlignment()) {
    if (Pt.X < H.FixedBoundary)
      Direction += kysdLeft;
    else if (Pt.X > H.FullVisBoundary)
      Direction += kysdRight;
  } else {
    // The boundaries are measured from the side where the columns begin, which is the right edge
    // here, so they are turned into window coordinates first. With a client width of 400,
    // FixedBoundary 50 and FullVisBoundary 380, L is 20 and R is 350: a mouse at 10 asks for
    // kysdRight, one at 360 for kysdLeft.
    const int L = G.GetClientWidth() - H.FullVisBoundary;
    const int R = G.GetClientWidth() - H.FixedBoundary;
    if (Pt.X < L)
      Direction += kysdRight;
    else if (Pt.X > R)
      Direction += kysdLeft;
  }
  if (Pt.Y < DrawInfo.Vert.FixedBoundary)
    Direction += kysdUp;
  else if (Pt.Y > DrawInfo.Vert.FullVisBoundary)
    Direction += kysdDown;
  if (!Direction.Empty()) G.TimedScroll(Direction);
}

// Steps the current cell by at most one column and one row per call, so the pace is that of the
// timer. Each step is limited on its own: at the last column a diagonal scroll still moves down.
void TKyCustomGrid::TimedScroll(TKyGridScrollDirection Direction) {
  if (!HasCurrentCell()) return;
  TKyGridCoord To = FCurrent;
  if (Direction.Contains(kysdLeft) && To.X > GetFixedCols()) --To.X;
  if (Direction.Contains(kysdRight) && To.X < GetColCount() - 1) ++To.X;
  if (Direction.Contains(kysdUp) && To.Y > GetFixedRows()) --To.Y;
  if (Direction.Contains(kysdDown) && To.Y < GetRowCount() - 1) ++To.Y;
  // Both limits reached, or opposite directions cancelling out: there is no move and the marked
  // range stays as it is.
  if (To == FCurrent) return;
  MoveCurrent(To.X, To.Y, true);
  // The range follows only after the move, and the state is read afresh from the grid here, not
  // taken from the tick.
  if (FGridState == kygsRangeMarking) ChangeMarkRange();
}

// ---------------------------------------------------------------------------
// Wheel: one notch moves the current cell by one, and is always handled.

bool TKyCustomGrid::DoMouseWheelDown(vcl::TShiftState Shift, const vcl::TPoint& MousePos) {
  // The inherited method goes first, and if it reports the notch as handled the current cell stays
  // where it is.
  if (vcl::TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
  if (!HasCurrentCell()) return true;
  // Ctrl turns the notch sideways. At the last column nothing moves then, because the row branch
  // is tied to Ctrl being up.
  if (Shift.Contains(vcl::ssCtrl)) {
    if (FCurrent.X < GetColCount() - 1) SetCol(FCurrent.X + 1);
  } else if (FCurrent.Y < GetRowCount() - 1) {
    SetRow(FCurrent.Y + 1);
  }
  return true;
}

// The counterpart of DoMouseWheelDown. Its lower limits are the fixed counts, not zero, so the
// wheel cannot carry the current cell into the fixed columns or rows.
bool TKyCustomGrid::DoMouseWheelUp(vcl::TShiftState Shift, const vcl::TPoint& MousePos) {
  if (vcl::TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
  if (!HasCurrentCell()) return true;
  if (Shift.Contains(vcl::ssCtrl)) {
    if (FCurrent.X > GetFixedCols()) SetCol(FCurrent.X - 1);
  } else if (FCurrent.Y > GetFixedRows()) {
    SetRow(FCurrent.Y - 1);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Focus: an inactive grid has colours of its own, so all of it repaints.

void TKyGridMessages::WMSetFocus(TKyCustomGrid& G, vcl::TMessage& Message) {
  // The inherited handling runs first, so the repaint and the event come after it. WParam names
  // the window that lost the focus.
  G.vcl::TCustomControl::Dispatch(Message);
  // Back from the cell editor, which had the keyboard for the grid.
  if (!G.IsEditorWindow(reinterpret_cast<win32::HWND>(Message.WParam))) G.InvalidateGrid();
  if (G.FOnChangeFocus) G.FOnChangeFocus(&G);
}

void TKyGridMessages::WMKillFocus(TKyCustomGrid& G, vcl::TMessage& Message) {
  G.vcl::TCustomControl::Dispatch(Message);
  // WParam is the window that gets the focus here. When that is the cell editor the grid keeps its
  // active look, so no repaint is needed; the event is raised all the same.
  if (!G.IsEditorWindow(reinterpret_cast<win32::HWND>(Message.WParam))) G.InvalidateGrid();
  if (G.FOnChangeFocus) G.FOnChangeFocus(&G);
}

// ---------------------------------------------------------------------------
// Notifications

void TKyGridMessages::CMFontChanged(TKyCustomGrid& G, vcl::TMessage& Message) {
  G.vcl::TCustomControl::Dispatch(Message);
}

void TKyGridMessages::CMCtl3DChanged(TKyCustomGrid& G, vcl::TMessage& Message) {
  G.vcl::TCustomControl::Dispatch(Message);
  // Window styles are set when the window is created, so a new one is made for them to follow the
  // changed setting.
  G.RecreateWnd();
}

// Lets the form designer pass presses on sizing zones to the grid.
void TKyGridMessages::CMDesignHitTest(TKyCustomGrid& G, vcl::TMessage& Message) {
  // A nonzero result hands the mouse message to the grid at design time; zero leaves it to the
  // designer, which selects or drags the control.
  const vcl::TWMMouse M(Message);
  Message.Result = G.Sizing(M.XPos, M.YPos) ? win32::LRESULT(-1) : 0;
}

} // namespace KyGrids
