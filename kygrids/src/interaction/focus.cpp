// Focus movement: the current cell and the top-left cell. Every change of
// the current cell goes through MoveCurrent, which asks the owner, keeps the
// current rectangle and repaints the old and the new highlight.

#include "grid/invalidation_steps.h"
#include "kygrids/grid.h"

namespace KyGrids {

namespace {

// The old rectangle clipped to the grid; false when nothing of it is left.
bool ClipOld(TKyGridRect& R, int ColCount, int RowCount) {
  if (!GridRectsOverlap(R, TKyGridRect{0, 0, ColCount - 1, RowCount - 1})) return false;
  R.Left = vcl::Max(R.Left, 0);
  R.Top = vcl::Max(R.Top, 0);
  R.Right = vcl::Min(R.Right, ColCount - 1);
  R.Bottom = vcl::Min(R.Bottom, RowCount - 1);
  return true;
}

} // namespace

void TKyCustomGrid::MoveCurrent(int ACol, int ARow, bool Show) {
  if (ACol < 0 || ARow < 0 || ACol >= GetColCount() || ARow >= GetRowCount()) RaiseIndexError();
  EditBeforeMove();
  if (ACol >= GetColCount() || ARow >= GetRowCount()) RaiseIndexError();
  if (!DoCanFocusCell(ACol, ARow)) return;
  // The owner may have changed the counts while it was asked.
  if (ACol >= GetColCount() || ARow >= GetRowCount()) RaiseIndexError();
  const TKyGridCoord OldCell = FCurrent;
  const TKyGridRect OldRect = FCurrentRect;
  FCurrent = GridCoord(ACol, ARow);
  RefreshCurrentRect();
  // The counts may have shrunk since the old cell was current; a program
  // may have made a fixed cell current, whose bands are painted too.
  const bool OldValid = !(OldCell == FCurrent) && 0 <= OldCell.X && OldCell.X < GetColCount() &&
                        0 <= OldCell.Y && OldCell.Y < GetRowCount();
  TKyGridInvalidation::RepaintCurrentMove(*this, OldRect, !(OldRect == FCurrentRect), OldCell,
                                          OldValid, Show);
}

// The old highlight goes before ClampInView, which paints what is pending
// before it scrolls; the new one after the scroll.
void TKyGridInvalidation::RepaintCurrentMove(TKyCustomGrid& G, TKyGridRect OldRect, bool OldChanged,
                                             const TKyGridCoord& OldCell, bool OldValid,
                                             bool Show) {
  const TKyGridCoord& Cur = G.FCurrent;
  const bool RepaintOld = OldChanged && ClipOld(OldRect, G.GetColCount(), G.GetRowCount());
  const bool OldUnion = OldValid && G.GetCells(OldCell.X, OldCell.Y)->GetUnioned();
  const bool NewUnion = G.GetCells(Cur.X, Cur.Y)->GetUnioned();
  const bool ShowCol = G.FOptions.Contains(kygoShowCurCol);
  const bool ShowRow = G.FOptions.Contains(kygoShowCurRow);
  // One layout serves until a scroll, which may run the owner's code.
  TKyGridDrawInfo Layout = G.CalcDrawInfo();
  auto Clamp = [&] {
    if (Show && ClampInView(G, Cur, Layout)) G.CalcDrawInfo(Layout);
  };
  if (!ShowCol && !ShowRow) {
    if (RepaintOld) InvalidateRect(G, OldRect, Layout);
    Clamp();
    InvalidateRect(G, G.FCurrentRect, Layout);
    return;
  }
  // A band is repainted line by line, so that a block crossing it is
  // repainted whole and not left half highlighted.
  auto Band = [&](bool Cols, int From, int To) { InvalidateLines(G, Cols, From, To, Layout); };
  const TKyGridRect& New = G.FCurrentRect;
  if (ShowCol) {
    if (OldUnion && RepaintOld)
      Band(true, OldRect.Left, OldRect.Right);
    else if (OldValid)
      InvalidateLine(G, true, OldCell.X, Layout);
    Clamp();
    if (NewUnion)
      Band(true, New.Left, New.Right);
    else
      InvalidateLine(G, true, Cur.X, Layout);
  }
  if (ShowRow) {
    if (OldUnion && RepaintOld)
      Band(false, OldRect.Top, OldRect.Bottom);
    else if (OldValid)
      InvalidateLine(G, false, OldCell.Y, Layout);
    Clamp();
    if (NewUnion)
      Band(false, New.Top, New.Bottom);
    else
      InvalidateLine(G, false, Cur.Y, Layout);
  }
}

bool TKyCustomGrid::DoCanFocusCell(int ACol, int ARow) {
  bool CanFocus = true;
  if (FOnFocusCell) FOnFocusCell(this, GetCells(ACol, ARow), ACol, ARow, CanFocus);
  return CanFocus;
}

void TKyCustomGrid::FocusCell(int ACol, int ARow, bool) {
  MoveCurrent(ACol, ARow, true);
  Click();
}

void TKyCustomGrid::MoveColRow(int ACol, int ARow, bool, bool Show) {
  MoveCurrent(ACol, ARow, Show);
}

void TKyCustomGrid::SetCol(int Value) {
  if (Value != FCurrent.X) FocusCell(Value, FCurrent.Y, true);
}

void TKyCustomGrid::SetRow(int Value) {
  if (Value != FCurrent.Y) FocusCell(FCurrent.X, Value, true);
}

// Positions beyond the scrollable cells or the greatest top-left would show
// no cell or an empty band; they are limited rather than accepted.
void TKyCustomGrid::MoveTopLeft(int ALeft, int ATop) {
  if (HandleAllocated() && GetColCount() > 0 && GetRowCount() > 0) {
    const TKyGridCoord Max =
        CalcMaxTopLeft(GridCoord(GetColCount() - 1, GetRowCount() - 1), CalcDrawInfo());
    ALeft = vcl::Min(ALeft, Max.X);
    ATop = vcl::Min(ATop, Max.Y);
  } else {
    ALeft = vcl::Min(ALeft, GetColCount() - 1);
    ATop = vcl::Min(ATop, GetRowCount() - 1);
  }
  // An axis without cells has a fixed count of -1; its top-left stays 0.
  ALeft = vcl::Max(ALeft, vcl::Max(GetFixedCols(), 0));
  ATop = vcl::Max(ATop, vcl::Max(GetFixedRows(), 0));
  if (GridCoord(ALeft, ATop) == FTopLeft) return;
  Update();
  const TKyGridCoord OldTopLeft = FTopLeft;
  FTopLeft = GridCoord(ALeft, ATop);
  TopLeftMoved(OldTopLeft);
}

void TKyCustomGrid::SetLeftCol(int Value) {
  if (Value != FTopLeft.X) MoveTopLeft(Value, FTopLeft.Y);
}

void TKyCustomGrid::SetTopRow(int Value) {
  if (Value != FTopLeft.Y) MoveTopLeft(FTopLeft.X, Value);
}

void TKyCustomGrid::ClampInView(const TKyGridCoord& Coord) {
  if (HandleAllocated()) TKyGridInvalidation::ClampInView(*this, Coord, CalcDrawInfo());
}

bool TKyGridInvalidation::ClampInView(TKyCustomGrid& G, const TKyGridCoord& Coord,
                                      const TKyGridDrawInfo& DrawInfo) {
  if (!G.HandleAllocated()) return false;
  TKyGridCoord& Origin = G.FTopLeft;
  // A fixed cell is always shown: its axis needs no scrolling.
  const bool FixedX = Coord.X < G.GetFixedCols(), FixedY = Coord.Y < G.GetFixedRows();
  const bool ShownX =
      FixedX || (Origin.X <= Coord.X && Coord.X <= DrawInfo.Horz.LastFullVisibleCell);
  const bool ShownY =
      FixedY || (Origin.Y <= Coord.Y && Coord.Y <= DrawInfo.Vert.LastFullVisibleCell);
  if (ShownX && ShownY) return false;
  const TKyGridCoord OldTopLeft = Origin;
  const TKyGridCoord MaxTopLeft = G.CalcMaxTopLeft(Coord, DrawInfo);
  G.Update();
  auto Scroll = [](int& TopLeft, int C, bool Fixed, int Last, int Max) {
    if (Fixed) return;
    if (C < TopLeft)
      TopLeft = C;
    else if (C > Last)
      TopLeft = Max;
  };
  Scroll(Origin.X, Coord.X, FixedX, DrawInfo.Horz.LastFullVisibleCell, MaxTopLeft.X);
  Scroll(Origin.Y, Coord.Y, FixedY, DrawInfo.Vert.LastFullVisibleCell, MaxTopLeft.Y);
  G.TopLeftMoved(OldTopLeft);
  return true;
}

void TKyCustomGrid::MoveAdjust(int& CurIndex, int FromIndex, int ToIndex) const {
  if (CurIndex == FromIndex) {
    CurIndex = ToIndex;
  } else if (vcl::Min(FromIndex, ToIndex) <= CurIndex && CurIndex <= vcl::Max(FromIndex, ToIndex)) {
    CurIndex += FromIndex > ToIndex ? 1 : -1;
  }
}

} // namespace KyGrids
