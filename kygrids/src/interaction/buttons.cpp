// Fixed cells as push buttons: a left press arms the button, it shows pressed
// while the mouse is on it, and a release on the pressed cell clicks it. The
// cells of a merged block are one button that speaks for the main cell.

#include "grid/message_handlers.h"
#include "interaction/mouse_steps.h"
#include "kygrids/grid.h"
#include "kyplatform/vcl/controls.h"
#include "kyplatform/win32/windows.h"

namespace KyGrids {

namespace {

// The cell the owner hears of: a union's main cell stands for the union.
TKyCell* SpeakingCell(TKyCell* Cell) {
  return Cell->GetBelongsToUnion() ? Cell->GetUnion()->MainCell() : Cell;
}

} // namespace

void TKyCustomGrid::CheckFixedCellButton(int ACol, int ARow, bool& Enabled) {
  if (ACol < 0 || ARow < 0 || (ACol >= GetFixedCols() && ARow >= GetFixedRows())) {
    Enabled = false;
    return;
  }
  if (FOnCheckButton) FOnCheckButton(this, SpeakingCell(GetCells(ACol, ARow)), ACol, ARow, Enabled);
}

void TKyCustomGrid::DoFixedCellClick(int ACol, int ARow) {
  if (FOnFixedCellClick) FOnFixedCellClick(this, SpeakingCell(GetCells(ACol, ARow)), ACol, ARow);
}

void TKyCustomGrid::DoSizingDblClick(TKyGridState State, int Index) {
  if (FOnSizingDblClick) FOnSizingDblClick(this, State, Index);
}

// Without a handler a double click on a sizing line stays what it was: a
// second press that sizes.
bool TKyGridMouseSteps::SizingLineDblClick(TKyCustomGrid& G, int X, int Y) {
  if (!G.FOnSizingDblClick) return false;
  TKyGridDrawInfo DrawInfo = G.CalcDrawInfo();
  TKyGridState State = kygsNormal;
  int Index = 0, Pos = 0, Ofs = 0;
  G.CalcSizingState(X, Y, State, Index, Pos, Ofs, DrawInfo);
  if (State == kygsNormal) return false;
  G.DoSizingDblClick(State, Index);
  return true;
}

void TKyGridMouseSteps::PressFixedButton(TKyCustomGrid& G, int ACol, int ARow, int X, int Y) {
  bool Enabled = true;
  G.CheckFixedCellButton(ACol, ARow, Enabled);
  if (!Enabled) {
    vcl::Beep();
    return;
  }
  G.SetMouseCapture(true);
  G.FTracking = true;
  G.FTrackCol = ACol;
  G.FTrackRow = ARow;
  G.TrackButton(X, Y);
}

void TKyCustomGrid::TrackButton(int X, int Y) {
  // The counts may have shrunk under a held button: its cell is gone, and
  // the change repainted the grid already.
  const bool CellExists =
      FTrackCol >= 0 && FTrackRow >= 0 && FTrackCol < GetColCount() && FTrackRow < GetRowCount();
  TKyGridRect Area{FTrackCol, FTrackRow, FTrackCol, FTrackRow};
  if (CellExists) {
    const TKyCell* Cell = GetCells(FTrackCol, FTrackRow);
    if (Cell->GetUnioned()) Area = Cell->GetGridUnion()->GridRect();
  }
  const TKyGridCoord Under = MouseCoord(X, Y);
  const bool Down =
      vcl::PtInRect(GetClientRect(), vcl::Point(X, Y)) && PtInGridRect(Under.X, Under.Y, Area);
  if (Down == FTrackDown) return;
  FTrackDown = Down;
  if (CellExists) InvalidateCell(FTrackCol, FTrackRow);
}

void TKyCustomGrid::StopTracking() {
  if (!FTracking) return;
  TrackButton(-1, -1);
  FTracking = false;
  SetMouseCapture(false);
}

// Only a release on the very cell that was pressed clicks, although a whole
// merged block shows pressed.
void TKyGridMouseSteps::ReleaseFixedButton(TKyCustomGrid& G, int X, int Y) {
  if (!G.FTracking || G.FTrackRow < 0 || G.FTrackCol < 0) return;
  const int ACol = G.FTrackCol, ARow = G.FTrackRow;
  const bool Counts = vcl::PtInRect(G.GetClientRect(), vcl::Point(X, Y)) &&
                      G.MouseCoord(X, Y) == GridCoord(ACol, ARow);
  G.StopTracking();
  if (Counts && ARow < G.GetRowCount() && ACol < G.GetColCount()) G.DoFixedCellClick(ACol, ARow);
}

// A double click on a sizing line goes to the owner when it listens; a fast
// second click on a button is a second press, not a double click.
void TKyGridMessages::WMLButtonDblClk(TKyCustomGrid& G, vcl::TMessage& Message) {
  const vcl::TWMMouse M(Message);
  if (TKyGridMouseSteps::SizingLineDblClick(G, M.XPos, M.YPos)) return;
  const TKyGridCoord Cell = G.MouseCoord(M.XPos, M.YPos);
  const bool OnFixed =
      (0 <= Cell.X && Cell.X < G.GetFixedCols()) || (0 <= Cell.Y && Cell.Y < G.GetFixedRows());
  if (!G.FOptions.Contains(kygoSupportFixedButtons) || !OnFixed) {
    G.vcl::TCustomControl::Dispatch(Message);
    return;
  }
  G.SendCancelMode(&G);
  if (G.GetControlStyle().Contains(vcl::csCaptureMouse)) G.SetMouseCapture(true);
  if (!G.GetControlStyle().Contains(vcl::csNoStdEvents))
    G.MouseDown(vcl::mbLeft, vcl::KeysToShiftState(vcl::Word(M.Keys)) - vcl::ssDouble, M.XPos,
                M.YPos);
}

} // namespace KyGrids
