// Moving a column or row by dragging its heading with the right button: the
// XOR indicator at the drop place, edge scrolling while the mouse is held
// beyond the scrollable cells, and the move itself.
//
// FMoveIndex is the grid index of the dragged vector, FMovePos where it
// would be dropped. Between two DrawMove calls the indicator is shown once
// or not at all; whatever changes FMovePos or scrolls removes it first.

#include <vector>

#include "grid/invalidation_steps.h"
#include "grid/xor_indicator.h"
#include "interaction/mouse_steps.h"
#include "kygrids/grid.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/windows.h"

namespace KyGrids {

// ---------------------------------------------------------------------------
// Hooks for descendants

bool TKyCustomGrid::BeginColumnDrag(int&, int&, const vcl::TPoint&) {
  return true;
}
bool TKyCustomGrid::BeginRowDrag(int&, int&, const vcl::TPoint&) {
  return true;
}
bool TKyCustomGrid::CheckColumnDrag(int&, int&, const vcl::TPoint&) {
  return true;
}
bool TKyCustomGrid::CheckRowDrag(int&, int&, const vcl::TPoint&) {
  return true;
}
bool TKyCustomGrid::EndColumnDrag(int&, int&, const vcl::TPoint&) {
  return true;
}
bool TKyCustomGrid::EndRowDrag(int&, int&, const vcl::TPoint&) {
  return true;
}

void TKyCustomGrid::DoColumnMoved(int FromIndex, int ToIndex) {
  if (FOnColumnMoved) FOnColumnMoved(this, FromIndex, ToIndex);
}

void TKyCustomGrid::DoRowMoved(int FromIndex, int ToIndex) {
  if (FTracking) StopTracking();
  if (FOnRowMoved) FOnRowMoved(this, FromIndex, ToIndex);
}

// ---------------------------------------------------------------------------
// The drag

bool TKyGridMouseSteps::RightPress(TKyCustomGrid& G, int X, int Y) {
  const TKyGridCoord Cell = G.CalcCoordFromPoint(X, Y, G.CalcDrawInfo());
  const vcl::TPoint Pt = vcl::Point(X, Y);
  bool Started = false;
  if (G.FOptions.Contains(kygoRowMoving) && 0 <= Cell.X && Cell.X < G.GetFixedCols() &&
      Cell.Y >= G.GetFixedRows()) {
    G.FMoveIndex = G.FMovePos = Cell.Y;
    if (G.BeginRowDrag(G.FMoveIndex, G.FMovePos, Pt)) {
      G.FGridState = kygsRowMoving;
      Started = true;
    }
  } else if (G.FOptions.Contains(kygoColMoving) && 0 <= Cell.Y && Cell.Y < G.GetFixedRows() &&
             Cell.X >= G.GetFixedCols()) {
    G.FMoveIndex = G.FMovePos = Cell.X;
    if (G.BeginColumnDrag(G.FMoveIndex, G.FMovePos, Pt)) {
      G.FGridState = kygsColMoving;
      Started = true;
    }
  }
  if (!Started) return false;
  // What waits to be painted would cover part of the indicator.
  G.Update();
  G.DrawMove();
  StartMouseTimer(G);
  G.SetMouseCapture(true);
  return true;
}

// Over the headings and beyond the first partly shown cell the timer moves
// the indicator instead.
void TKyGridMouseSteps::FollowMoving(TKyCustomGrid& G, int X, int Y) {
  TKyGridDrawInfo DrawInfo = G.CalcDrawInfo();
  const TKyGridCoord Cell = G.CalcCoordFromPoint(X, Y, DrawInfo);
  if (Cell.X < G.GetFixedCols() || Cell.Y < G.GetFixedRows() ||
      Cell.X > DrawInfo.Horz.LastFullVisibleCell + 1 ||
      Cell.Y > DrawInfo.Vert.LastFullVisibleCell + 1)
    return;
  if (G.FGridState == kygsColMoving)
    G.MoveAndScroll(X, Cell.X, DrawInfo, DrawInfo.Horz, win32::SB_HORZ, vcl::Point(X, Y));
  else
    G.MoveAndScroll(Y, Cell.Y, DrawInfo, DrawInfo.Vert, win32::SB_VERT, vcl::Point(X, Y));
}

void TKyCustomGrid::MoveAndScroll(int MousePos, int HitIndex, TKyGridDrawInfo& DrawInfo,
                                  TKyGridAxisDrawInfo& Axis, int ScrollBar,
                                  const vcl::TPoint& MousePt) {
  if (UseRightToLeftAlignment() && ScrollBar == win32::SB_HORZ)
    MousePos = GetClientWidth() - MousePos;
  if (HitIndex == FMovePos) return;
  if (FMovePos == Axis.FixedCellCount && MousePos < Axis.FixedBoundary) return;
  if (FMovePos == Axis.GridCellCount - 1 && MousePos > Axis.GridBoundary) return;
  DrawMove();
  if (MousePos < Axis.FixedBoundary) {
    if (FMovePos > Axis.FixedCellCount) {
      ModifyScrollBar(uint32_t(ScrollBar), win32::SB_LINEUP, 0, false);
      Update();
      CalcDrawInfo(DrawInfo);
    }
    HitIndex = Axis.FirstGridCell;
  } else if (MousePos >= Axis.FullVisBoundary) {
    if (FMovePos == Axis.LastFullVisibleCell && FMovePos < Axis.GridCellCount - 1) {
      ModifyScrollBar(uint32_t(ScrollBar), win32::SB_LINEDOWN, 0, false);
      Update();
      CalcDrawInfo(DrawInfo);
    }
    HitIndex = Axis.LastFullVisibleCell;
  } else if (HitIndex < 0) {
    HitIndex = FMovePos;
  }
  const bool Agreed = FGridState == kygsColMoving ? CheckColumnDrag(FMoveIndex, HitIndex, MousePt)
                                                  : CheckRowDrag(FMoveIndex, HitIndex, MousePt);
  if (Agreed) FMovePos = HitIndex;
  DrawMove();
}

void TKyGridMouseSteps::EndMoving(TKyCustomGrid& G, int X, int Y) {
  const bool Cols = G.FGridState == kygsColMoving;
  G.DrawMove();
  StopMouseTimer(G);
  // Without its indicator the drag is over; a change the move's handlers
  // make finds nothing left to cancel.
  G.FGridState = kygsNormal;
  const vcl::TPoint Pt = vcl::Point(X, Y);
  // Capture goes and the state returns to normal also when a step throws.
  struct TRelease {
    TKyCustomGrid* Grid;
    ~TRelease() { Grid->SetMouseCapture(false); }
  } Release{&G};
  int& From = G.FMoveIndex;
  int& To = G.FMovePos;
  const bool Agreed = Cols ? G.EndColumnDrag(From, To, Pt) : G.EndRowDrag(From, To, Pt);
  if (!Agreed || From == To) return;
  if (Cols)
    G.MoveColumn(From, To);
  else
    G.MoveRow(From, To);
  G.UpdateDesigner();
}

void TKyGridMouseSteps::CancelMoving(TKyCustomGrid& G) {
  G.DrawMove();
  StopMouseTimer(G);
  G.SetMouseCapture(false);
}

void TKyCustomGrid::DrawMove() {
  if (!HandleAllocated()) return;
  const bool After = FMovePos > FMoveIndex;
  vcl::TPoint From, To;
  if (FGridState == kygsRowMoving) {
    // The vector's own edge, also under a merged heading.
    const vcl::TRect R = BoxRect(0, FMovePos, 0, FMovePos);
    const int Y = After ? R.Bottom : R.Top;
    From = vcl::Point(0, Y);
    To = vcl::Point(GetClientWidth(), Y);
  } else {
    const vcl::TRect R = BoxRect(FMovePos, 0, FMovePos, 0);
    const bool Mirrored = UseRightToLeftAlignment();
    const int X = After != Mirrored ? R.Right : R.Left;
    From = vcl::Point(X, 0);
    To = vcl::Point(X, GetClientHeight());
  }
  TKyXorIndicator::Toggle(*this, From, To, 5, vcl::clGray);
}

// ---------------------------------------------------------------------------
// The move

namespace {

// The blocks that reach into columns (Cols) or rows Lo - 1 .. Hi + 1: a move
// of Lo .. Hi may split, join or redraw them.
std::vector<TKyGridRect> BlocksNear(TKyCustomGrid& Grid, bool Cols, int Lo, int Hi) {
  std::vector<TKyGridRect> Blocks;
  TKyCellsUnions* Unions = Grid.GetHolder()->GetCellsUnions();
  for (int U = 0; U < Unions->GetUnionsCount(); ++U) {
    TKyCellsUnion* Union = Unions->GetUnions(U);
    for (int B = 0; B < Union->GetGridUnionsCount(); ++B) {
      const TKyGridRect R = Union->GetGridUnions(B)->GridRect();
      const int From = Cols ? R.Left : R.Top, To = Cols ? R.Right : R.Bottom;
      if (From <= Hi + 1 && Lo - 1 <= To) Blocks.push_back(R);
    }
  }
  return Blocks;
}

// Repaints the moved span Lo .. Hi of columns (Cols) or rows across the
// shown part of the other axis, and whole every block near it before the
// move (Before) and after it. Outside the span no cell changed its place,
// so an old block's rectangle still covers its old pixels.
void RepaintMovedSpan(TKyCustomGrid& Grid, bool Cols, int Lo, int Hi,
                      const std::vector<TKyGridRect>& Before) {
  const TKyGridCoord TopLeft = Grid.GetTopLeft();
  // With the span's start scrolled away, its shown part holds other cells
  // of other extents now, and everything after it moves.
  const int FixedAlong = Cols ? Grid.GetFixedCols() : Grid.GetFixedRows();
  if (FixedAlong <= Lo && Lo < (Cols ? TopLeft.X : TopLeft.Y)) return Grid.InvalidateGrid();
  const int Last =
      Cols ? TopLeft.Y + Grid.GetVisibleRowCount() : TopLeft.X + Grid.GetVisibleColCount();
  // With part of the span scrolled away, the shown part may change its
  // extent, and everything after it moves, up to the window's edge.
  const int First = Cols ? TopLeft.X : TopLeft.Y;
  if (Lo >= (Cols ? Grid.GetFixedCols() : Grid.GetFixedRows()) && Lo < First)
    return Grid.InvalidateGrid();
  Grid.InvalidateRect(Cols ? TKyGridRect{Lo, 0, Hi, Last} : TKyGridRect{0, Lo, Last, Hi});
  for (const TKyGridRect& R : Before)
    Grid.InvalidateRect(R);
  for (const TKyGridRect& R : BlocksNear(Grid, Cols, Lo, Hi))
    Grid.InvalidateRect(R);
}

} // namespace

// Both indices are checked also when they are equal. The store keeps fixed
// vectors in place; such a move changes nothing and is not announced.
void TKyCustomGrid::MoveColumn(int FromIndex, int ToIndex) {
  const int HolderFrom = GridToHolderCol(FromIndex), HolderTo = GridToHolderCol(ToIndex);
  if (FromIndex == ToIndex || FromIndex < GetFixedCols() || ToIndex < GetFixedCols()) return;
  // A drag of the program's own would find its vector elsewhere.
  if (FGridState >= kygsRowSizing) CancelMode();
  const int Lo = vcl::Min(FromIndex, ToIndex), Hi = vcl::Max(FromIndex, ToIndex);
  const std::vector<TKyGridRect> Before = BlocksNear(*this, true, Lo, Hi);
  const TKyGridRect OldCurrent = FCurrentRect;
  FHolder->DoMoveColumn(HolderFrom, HolderTo);
  MoveAdjust(FCurrent.X, FromIndex, ToIndex);
  RefreshCurrentRect();
  RepaintMovedSpan(*this, true, Lo, Hi, Before);
  // A current block the move split or joined changes its bands also across
  // lines outside the span.
  if (!(OldCurrent == FCurrentRect)) {
    TKyGridInvalidation::RepaintHighlight(*this, OldCurrent);
    TKyGridInvalidation::RepaintHighlight(*this, FCurrentRect);
  }
  DoColumnMoved(FromIndex, ToIndex);
  ColWidthsChanged();
}

void TKyCustomGrid::MoveRow(int FromIndex, int ToIndex) {
  const int HolderFrom = GridToHolderRow(FromIndex), HolderTo = GridToHolderRow(ToIndex);
  if (FromIndex == ToIndex || FromIndex < GetFixedRows() || ToIndex < GetFixedRows()) return;
  if (FGridState >= kygsRowSizing) CancelMode();
  const int Lo = vcl::Min(FromIndex, ToIndex), Hi = vcl::Max(FromIndex, ToIndex);
  const std::vector<TKyGridRect> Before = BlocksNear(*this, false, Lo, Hi);
  const TKyGridRect OldCurrent = FCurrentRect;
  FHolder->DoMoveRow(HolderFrom, HolderTo);
  MoveAdjust(FCurrent.Y, FromIndex, ToIndex);
  RefreshCurrentRect();
  RepaintMovedSpan(*this, false, Lo, Hi, Before);
  // A current block the move split or joined changes its bands also across
  // lines outside the span.
  if (!(OldCurrent == FCurrentRect)) {
    TKyGridInvalidation::RepaintHighlight(*this, OldCurrent);
    TKyGridInvalidation::RepaintHighlight(*this, FCurrentRect);
  }
  DoRowMoved(FromIndex, ToIndex);
  RowHeightsChanged();
}

} // namespace KyGrids
