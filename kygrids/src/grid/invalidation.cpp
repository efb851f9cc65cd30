// Invalidation in grid terms, and the grid's side of a change of the
// holder's counts or structure.

#include <utility>

#include "grid/axis_steps.h"
#include "grid/invalidation_steps.h"
#include "kygrids/grid.h"
#include "kyplatform/core/scope.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/windows.h"

namespace KyGrids {

using vcl::TRect;

void TKyCustomGrid::InvalidateGrid() {
  Invalidate();
}

void TKyCustomGrid::InvalidateRect(const TKyGridRect& GridRect) {
  if (!HandleAllocated()) return;
  TRect R;
  GridRectToScreenRect(GridRect, R, true);
  win32::InvalidateRect(GetWindowHandle(), &R, false);
}

void TKyGridInvalidation::InvalidateRect(TKyCustomGrid& G, const TKyGridRect& GridRect,
                                         const TKyGridDrawInfo& DrawInfo) {
  if (!G.HandleAllocated()) return;
  TRect R;
  TKyGridAxisLayout::GridRectToScreenRect(G, GridRect, R, true, DrawInfo);
  win32::InvalidateRect(G.GetWindowHandle(), &R, false);
}

void TKyCustomGrid::InvalidateCell(int ACol, int ARow) {
  const TKyGridUnion* Block = TKyGridAxisLayout::BlockAt(*this, ACol, ARow);
  if (!Block) {
    InvalidateRect(TKyGridRect{ACol, ARow, ACol, ARow});
    return;
  }
  // Only the part of the block from the first shown scrollable cell on has
  // a rectangle.
  TKyGridRect R = Block->GridRect();
  if (GetFixedCols() <= R.Left && R.Left < FTopLeft.X) R.Left = FTopLeft.X;
  if (GetFixedRows() <= R.Top && R.Top < FTopLeft.Y) R.Top = FTopLeft.Y;
  if (R.Left > R.Right || R.Top > R.Bottom) return;
  InvalidateRect(R);
}

// The shown part of column Index (Cols) or row Index, whole union blocks
// included. Along the line, Last is just past the last wholly shown cell,
// so that a partly shown one is included.
void TKyGridInvalidation::InvalidateLine(TKyCustomGrid& G, bool Cols, int Index,
                                         const TKyGridDrawInfo& DrawInfo) {
  if (!G.HandleAllocated()) return;
  const int First = Cols ? G.FTopLeft.Y : G.FTopLeft.X;
  const int Fixed = Cols ? G.GetFixedRows() : G.GetFixedCols();
  const int Count = Cols ? G.GetRowCount() : G.GetColCount();
  const TKyGridAxisDrawInfo& Along = Cols ? DrawInfo.Vert : DrawInfo.Horz;
  const int Last = vcl::Max(Along.LastFullVisibleCell - First + 1, 1) + First;
  auto Shown = [&](int I) { return I < Count && (I < Fixed || First <= I); };
  auto Cell = [&](int I) { return Cols ? GridCoord(Index, I) : GridCoord(I, Index); };
  bool Unioned = false;
  for (int I = 0; I <= Last && !Unioned; ++I)
    Unioned = Shown(I) && TKyGridAxisLayout::BlockAt(G, Cell(I).X, Cell(I).Y);
  if (!Unioned) {
    InvalidateRect(G, GridRectFromCoords(Cell(0), Cell(Last)), DrawInfo);
    return;
  }
  for (int I = 0; I <= Last; ++I)
    if (Shown(I)) G.InvalidateCell(Cell(I).X, Cell(I).Y);
}

// Lines that are not shown have no pixels of their own, but a block that
// crosses one may reach into the shown part; so a band of many lines costs
// its shown lines and one look at the blocks.
void TKyGridInvalidation::InvalidateLines(TKyCustomGrid& G, bool Cols, int From, int To,
                                          const TKyGridDrawInfo& DrawInfo) {
  if (!G.HandleAllocated() || From > To) return;
  const int Fixed = Cols ? G.GetFixedCols() : G.GetFixedRows();
  const int First = Cols ? G.FTopLeft.X : G.FTopLeft.Y;
  const TKyGridAxisDrawInfo& Axis = Cols ? DrawInfo.Horz : DrawInfo.Vert;
  const int Last = Axis.LastFullVisibleCell + 1;
  for (int I = From; I <= vcl::Min(To, Fixed - 1); ++I)
    InvalidateLine(G, Cols, I, DrawInfo);
  for (int I = vcl::Max(From, First); I <= vcl::Min(To, Last); ++I)
    InvalidateLine(G, Cols, I, DrawInfo);
  const bool Before = vcl::Max(From, Fixed) <= vcl::Min(To, First - 1);
  const bool After = vcl::Max(From, Last + 1) <= To;
  if (!Before && !After) return;
  const TKyCellsUnions* Unions = G.GetHolder()->GetCellsUnions();
  for (int U = 0; U < Unions->GetUnionsCount(); ++U) {
    const TKyCellsUnion* Union = Unions->GetUnions(U);
    for (int B = 0; B < Union->GetGridUnionsCount(); ++B) {
      const TKyGridRect& R = Union->GetGridUnions(B)->GridRect();
      const int Low = Cols ? R.Left : R.Top, High = Cols ? R.Right : R.Bottom;
      if (Low <= To && From <= High) InvalidateRect(G, R, DrawInfo);
    }
  }
}

// The part of R and of its bands that still exists: a size change may have
// taken the old block's columns but not its rows.
void TKyGridInvalidation::RepaintHighlight(TKyCustomGrid& G, const TKyGridRect& R) {
  if (!G.HandleAllocated() || R.Left < 0 || R.Top < 0) return;
  const TKyGridDrawInfo Layout = G.CalcDrawInfo();
  const int Right = vcl::Min(R.Right, G.GetColCount() - 1);
  const int Bottom = vcl::Min(R.Bottom, G.GetRowCount() - 1);
  if (R.Left <= Right && R.Top <= Bottom)
    InvalidateRect(G, TKyGridRect{R.Left, R.Top, Right, Bottom}, Layout);
  if (G.FOptions.Contains(kygoShowCurCol)) InvalidateLines(G, true, R.Left, Right, Layout);
  if (G.FOptions.Contains(kygoShowCurRow)) InvalidateLines(G, false, R.Top, Bottom, Layout);
}

void TKyCustomGrid::InvalidateCol(int ACol) {
  if (HandleAllocated()) TKyGridInvalidation::InvalidateLine(*this, true, ACol, CalcDrawInfo());
}

void TKyCustomGrid::InvalidateRow(int ARow) {
  if (HandleAllocated()) TKyGridInvalidation::InvalidateLine(*this, false, ARow, CalcDrawInfo());
}

// ---------------------------------------------------------------------------
// Size changes

void TKyCustomGrid::PrepareChangeSize(bool WholeRepaint) {
  // A sizing or moving drag names its vector by grid index, which the change
  // may take away or give to another vector: it ends as if cancelled, its
  // line removed in the layout it was drawn in.
  if (FGridState >= kygsRowSizing) CancelMode();
  // Before a structure change only the top-left cell is compared with.
  FSizeChange->OldLaidOut = HandleAllocated() && !WholeRepaint;
  const TKyGridNumbers& N = FHolder->GetGridNumbers();
  FSizeChange->PreparedColsSerial = N.ColsSerial;
  FSizeChange->PreparedRowsSerial = N.RowsSerial;
  if (FSizeChange->OldLaidOut) {
    CalcDrawInfo(FSizeChange->OldDrawInfo);
  } else if (HandleAllocated()) {
    FSizeChange->OldDrawInfo.Horz.FirstGridCell = FTopLeft.X;
    FSizeChange->OldDrawInfo.Vert.FirstGridCell = FTopLeft.Y;
  }
  FSizeChange->OldColCount = GetColCount();
  FSizeChange->OldRowCount = GetRowCount();
  FSizeChange->OldCurrent = FCurrent;
  FSizeChange->OldTopLeft = FTopLeft;
  FSizeChange->OldCurrentRect = FCurrentRect;
  FSizeChange->ChangeFrom = -1;
}

namespace {

bool SameShownPart(const TKyGridAxisDrawInfo& A, const TKyGridAxisDrawInfo& B) {
  return A.EffectiveLineWidth == B.EffectiveLineWidth && A.FixedBoundary == B.FixedBoundary &&
         A.FixedCellCount == B.FixedCellCount && A.FirstGridCell == B.FirstGridCell &&
         A.GridExtent == B.GridExtent && A.GridBoundary == B.GridBoundary &&
         A.FullVisBoundary == B.FullVisBoundary && A.LastFullVisibleCell == B.LastFullVisibleCell;
}

} // namespace

// The shown part of an axis is the same when the first cell it did not show
// whole lies before the change, and the top-left cell, the client size and
// the fixed part are as they were. Every other way of changing a shown
// extent repaints the whole grid.
TKyGridDrawInfo TKyGridInvalidation::LayoutAfterChange(const TKyCustomGrid& G) {
  TKySizeChange& Change = *G.FSizeChange;
  const TRect Client = G.GetClientRect();
  // Nothing runs between here and the scroll plan that could resize the window.
  Change.ClientKnown = true;
  Change.Client = Client;
  const TKyGridDrawInfo& Before = Change.OldDrawInfo;
  const bool Cols = Change.ChangeInCols;
  const TKyGridAxisDrawInfo& Old = Cols ? Before.Horz : Before.Vert;
  if (!Change.OldLaidOut || Change.ChangeFrom < 0 ||
      Old.LastFullVisibleCell + 1 >= Change.ChangeFrom || !(G.FTopLeft == Change.OldTopLeft))
    return G.CalcDrawInfo();
  // The store's own renumbering was all that changed the axes: the fixed
  // parts are as they were unless the lines changed.
  const TKyGridNumbers& N = G.FHolder->GetGridNumbers();
  const bool OwnChangeOnly = (Cols ? N.RowsSerial == Change.PreparedRowsSerial
                                   : N.ColsSerial == Change.PreparedColsSerial) &&
                             (Cols ? N.ColsSerial : N.RowsSerial) ==
                                 (Cols ? Change.PreparedColsSerial : Change.PreparedRowsSerial) + 1;
  if (OwnChangeOnly && Before.Horz.EffectiveLineWidth == TKyGridAxisLayout::LineWidth(G, true) &&
      Before.Vert.EffectiveLineWidth == TKyGridAxisLayout::LineWidth(G, false)) {
    if (Before.Horz.GridExtent != Client.Width() || Before.Vert.GridExtent != Client.Height())
      return G.CalcDrawInfo();
    TKyGridDrawInfo New = Before;
    New.Horz.GridCellCount = G.GetColCount();
    New.Vert.GridCellCount = G.GetRowCount();
    // This is also what walking the changed axis would give: the next
    // edit's layout starts from it (the other one is kept as it was).
    TKyGridAxisLayout::KeepAxis(G, Cols, Cols ? New.Horz : New.Vert);
    return New;
  }
  TKyGridDrawInfo New;
  G.CalcFixedInfo(New);
  auto Kept = [](const TKyGridAxisDrawInfo& A, const TKyGridAxisDrawInfo& B, int Extent) {
    return A.EffectiveLineWidth == B.EffectiveLineWidth && A.FixedBoundary == B.FixedBoundary &&
           A.FixedCellCount == B.FixedCellCount && A.FirstGridCell == B.FirstGridCell &&
           A.GridExtent == Extent;
  };
  if (!Kept(Before.Horz, New.Horz, Client.Width()) || !Kept(Before.Vert, New.Vert, Client.Height()))
    return G.CalcDrawInfo();
  for (auto [From, To] : {std::pair{&Before.Horz, &New.Horz}, {&Before.Vert, &New.Vert}}) {
    To->GridExtent = From->GridExtent;
    To->GridBoundary = From->GridBoundary;
    To->FullVisBoundary = From->FullVisBoundary;
    To->LastFullVisibleCell = From->LastFullVisibleCell;
  }
  return New;
}

// Everything right of (Cols) or below the first cell whose position may have
// moved is repainted. When that cell no longer exists there is nothing to
// keep: the whole client area is repainted.
void TKyGridInvalidation::RepaintFrom(TKyCustomGrid& G, const TKyGridAxisDrawInfo& Old,
                                      const TKyGridDrawInfo& NewInfo, bool Cols) {
  const TKyGridAxisDrawInfo& New = Cols ? NewInfo.Horz : NewInfo.Vert;
  const int First = vcl::Min(Old.LastFullVisibleCell, New.LastFullVisibleCell);
  const int Count = Cols ? G.GetColCount() : G.GetRowCount();
  const int Other = Cols ? G.GetRowCount() : G.GetColCount();
  if (First < 0 || First >= Count || Other == 0) {
    G.InvalidateGrid();
    return;
  }
  // Only the ends of the axes change here. When nothing was removed (a
  // removal may cut a union block) and the first added cell lies past the
  // partly shown one in an unchanged layout, every shown cell stays as it was.
  const bool Grew = G.GetColCount() >= G.FSizeChange->OldColCount &&
                    G.GetRowCount() >= G.FSizeChange->OldRowCount;
  const int Unchanged = Cols ? G.FSizeChange->OldColCount : G.FSizeChange->OldRowCount;
  if (Grew && Unchanged > New.LastFullVisibleCell + 1 && SameShownPart(Old, New)) return;
  // The cell is taken on a line of the other axis that is shown: without
  // fixed lines its first one may be scrolled away and have no rectangle.
  const int OtherFixed = Cols ? G.GetFixedRows() : G.GetFixedCols();
  const int OtherFirst =
      OtherFixed > 0 ? 0 : vcl::Min(Cols ? G.FTopLeft.Y : G.FTopLeft.X, Other - 1);
  TRect R = Cols ? TKyGridAxisLayout::CellRect(G, First, OtherFirst, NewInfo)
                 : TKyGridAxisLayout::CellRect(G, OtherFirst, First, NewInfo);
  // To the far edge across the whole other axis; mirrored, the cells after
  // First lie to its left.
  if (Cols) {
    R.Top = 0;
    if (G.UseRightToLeftAlignment())
      R.Left = 0;
    else
      R.Right = G.GetWidth();
  } else {
    R.Left = 0;
    R.Right = G.GetWidth();
  }
  R.Bottom = G.GetHeight();
  win32::InvalidateRect(G.GetWindowHandle(), &R, false);
}

// A top-left cell among the fixed ones would stay wrong after the counts
// come back. One beyond the last cell is pulled back by the scroll range.
void TKyGridInvalidation::KeepTopLeftInGrid(TKyCustomGrid& G) {
  G.FTopLeft.X = vcl::Max(G.FTopLeft.X, G.GetFixedCols());
  G.FTopLeft.Y = vcl::Max(G.FTopLeft.Y, G.GetFixedRows());
}

// The current cell stays among the scrollable cells, fixed first; without a
// scrollable column or row there is none, and it comes back at the first
// scrollable cell.
void TKyCustomGrid::RefocusCurrent() {
  TKyGridInvalidation::KeepCurrentInGrid(*this);
  if (HasCurrentCell()) MoveCurrent(FCurrent.X, FCurrent.Y, true);
}

// Re-placing the current cell repaints it and scrolls it into view. When
// it and its block are where they were before the change and it is still
// shown whole, the change itself repainted every position it moved and
// there is nothing to scroll: the owner is only asked. A focus handler may
// change what this relies on, so with one the cell is re-placed in full.
void TKyGridInvalidation::RefocusAfterChange(TKyCustomGrid& G) {
  KeepCurrentInGrid(G);
  if (!G.HasCurrentCell()) return;
  const TKyGridCoord C = G.FCurrent;
  const bool Unmoved = !G.FOnFocusCell && C == G.FSizeChange->OldCurrent &&
                       G.FCurrentRect == G.FSizeChange->OldCurrentRect &&
                       G.FTopLeft == G.FSizeChange->OldTopLeft &&
                       TKyGridAxisLayout::AxisShowsWhole(G, true, C.X) &&
                       TKyGridAxisLayout::AxisShowsWhole(G, false, C.Y);
  if (Unmoved)
    G.DoCanFocusCell(C.X, C.Y);
  else
    G.MoveCurrent(C.X, C.Y, true);
}

// The rectangle follows at once, so that an error before the re-focus
// leaves no cell without one, nor one to a cell that is gone.
void TKyGridInvalidation::KeepCurrentInGrid(TKyCustomGrid& G) {
  const TKyGridRect None{-1, -1, -1, -1};
  TKyGridCoord& C = G.FCurrent;
  if (G.GetFixedCols() >= G.GetColCount() || G.GetFixedRows() >= G.GetRowCount()) {
    C = GridCoord(-1, -1);
    // The old highlight and its bands go with the last scrollable vector.
    if (!(G.FCurrentRect == None)) G.InvalidateGrid();
    G.FCurrentRect = None;
    return;
  }
  if (C.Y >= G.GetRowCount()) C.Y = G.GetRowCount() - 1;
  if (C.X >= G.GetColCount()) C.X = G.GetColCount() - 1;
  if (C.Y < G.GetFixedRows()) C.Y = G.GetFixedRows();
  if (C.X < G.GetFixedCols()) C.X = G.GetFixedCols();
  // Coming back, the cell has its rectangle even when its owner refuses it.
  if (G.FCurrentRect == None) G.RefreshCurrentRect();
}

void TKyCustomGrid::DoChangeSize() {
  TKyGridInvalidation::KeepCurrentInGrid(*this);
  // The projection may have changed the current block, or taken the last
  // scrollable cell; the re-focusing below may be refused, or a handler may
  // stop the rest, and keep the rectangle. The old highlight goes where the
  // repaint of what moved does not reach.
  const TKyGridRect OldRect = FCurrentRect;
  RefreshCurrentRect();
  if (!(OldRect == FCurrentRect)) {
    // The old highlight and its bands go with the last scrollable vector.
    if (!HasCurrentCell()) {
      InvalidateGrid();
    } else {
      TKyGridInvalidation::RepaintHighlight(*this, OldRect);
      TKyGridInvalidation::RepaintHighlight(*this, FCurrentRect);
    }
  }
  TKyGridInvalidation::KeepTopLeftInGrid(*this);
  // The pixel offset belongs to a lone column; with more, columns are laid
  // out from their starts, as hit tests and the layout take them.
  if (FColOffset != 0 && GetColCount() != 1) {
    FColOffset = 0;
    FStructureChanged = true;
  }
  {
    const bool WasDoubleBuffered = GetDoubleBuffered();
    SetDoubleBuffered(true);
    kycore::TRunOnExit Restore([&] {
      SetDoubleBuffered(WasDoubleBuffered);
      FSizeChange->ClientKnown = false;
    });
    if (FStructureChanged || FTopLeft.X != FSizeChange->OldDrawInfo.Horz.FirstGridCell ||
        FTopLeft.Y != FSizeChange->OldDrawInfo.Vert.FirstGridCell) {
      InvalidateGrid();
      FStructureChanged = false;
    } else if (HandleAllocated() && !FSizeChange->OldLaidOut) {
      // No layout from before the change to compare with.
      InvalidateGrid();
    } else if (HandleAllocated()) {
      const TKyGridDrawInfo New = TKyGridInvalidation::LayoutAfterChange(*this);
      TKyGridInvalidation::RepaintFrom(*this, FSizeChange->OldDrawInfo.Horz, New, true);
      TKyGridInvalidation::RepaintFrom(*this, FSizeChange->OldDrawInfo.Vert, New, false);
    }
    UpdateScrollRange();
  }
  TKyGridInvalidation::RefocusAfterChange(*this);
  SizeChanged(FSizeChange->OldColCount, FSizeChange->OldRowCount);
}

// ---------------------------------------------------------------------------
// Notifications

void TKyCustomGrid::ResizeCol(int, int, int) {
  InvalidateGrid();
}

void TKyCustomGrid::ResizeRow(int, int, int) {
  InvalidateGrid();
}

void TKyCustomGrid::ColWidthsChanged() {
  StopTracking();
  UpdateScrollRange();
  if (FOnColumnSized) FOnColumnSized(this);
}

void TKyCustomGrid::RowHeightsChanged() {
  StopTracking();
  UpdateScrollRange();
  if (FOnRowSized) FOnRowSized(this);
}

void TKyCustomGrid::TopLeftChanged() {
  StopTracking();
  if (FOnTopLeftChanged) FOnTopLeftChanged(this);
}

void TKyCustomGrid::UpdateDesigner() {
  const vcl::TComponentState State = GetComponentState();
  if (!State.Contains(vcl::csDesigning) || !HandleAllocated() || State.Contains(vcl::csUpdating))
    return;
  vcl::TCustomForm* Form = vcl::GetParentForm(this);
  if (Form && Form->GetDesigner()) Form->GetDesigner()->Modified();
}

} // namespace KyGrids
