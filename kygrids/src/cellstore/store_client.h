#pragma once
// What the cell store may ask of the control it belongs to, and nothing
// more. The store and its unions see the grid only through this interface;
// TKyCustomGrid answers it.

#include "kygrids/cellstore.h"
#include "kygrids/types.h"

namespace KyGrids {

class TKyStoreClient {
public:
  virtual TKyGridOptions Options() const = 0;
  // The extent a new column (IsCols) or row gets.
  virtual int DefaultExtent(bool IsCols) const = 0;
  // The error of an index out of range, named after the control.
  [[noreturn]] virtual void RaiseIndexError() const = 0;

  // --- A change of the counts or the order --------------------------------
  // Before any change of the store begins (a structural edit, a sizing, a
  // change of the fixed counts); the control ends what depends on the
  // store as it is.
  virtual void ChangeBeginning() = 0;
  // Before and after a change of the visible counts; after it the control
  // re-lays itself out and keeps its cells in the grid.
  virtual void PrepareChangeSize() = 0;
  // PrepareChangeSize for a change that will note a structure change.
  virtual void PrepareStructureChange() = 0;
  virtual void FinishChangeSize() = 0;
  // The order or the set of visible vectors changed.
  virtual void NoteStructureChange() = 0;
  // Between the two: the change added, moved or removed nothing on the
  // other axis, nor before grid index GridIndex on this one.
  virtual void NoteChangeFrom(bool IsCols, int GridIndex) = 0;
  // Called just before an extent changes; Index is -1 for a hidden vector.
  virtual void ExtentChanging(bool IsCols, int Index, int OldSize, int NewSize) = 0;
  virtual void ExtentChanged(bool IsCols) = 0;
  // The fixed counts changed: the scroll bars count from the fixed part.
  virtual void UpdateScrollRange() = 0;

  // --- The current and the top-left cell, in grid indices -----------------
  virtual TKyGridCoord Current() const = 0;
  virtual TKyGridCoord TopLeft() const = 0;
  virtual const TKyGridRect& CurrentRect() const = 0;
  // Puts one axis of the current cell at Index without a repaint or an event.
  virtual void PlaceCurrent(bool IsCols, int Index) = 0;
  // The first scrollable cell becomes current and top-left.
  virtual void ResetCurrent() = 0;
  // The current cell kept among the scrollable cells, or none while there
  // are none, and asked for again.
  virtual void RefocusCurrent() = 0;
  virtual void RefreshCurrentRect() = 0;
  virtual void MoveTopLeft(int ALeft, int ATop) = 0;
  virtual void MoveToRow(int ARow) = 0;

  // --- Repaint ------------------------------------------------------------
  virtual void InvalidateGrid() = 0;
  virtual void InvalidateRect(const TKyGridRect& GridRect) = 0;
  virtual void InvalidateCell(int ACol, int ARow) = 0;
  virtual void InvalidateCol(int ACol) = 0;
  virtual void InvalidateRow(int ARow) = 0;
  // The old current block and the current one, as a move of the focus does.
  virtual void RepaintCurrentMove(const TKyGridRect& OldRect, const TKyGridCoord& OldCell) = 0;

  // --- The store's events -------------------------------------------------
  virtual bool DoMarkCol(TKyCellsVector* CellsVector, bool MarkValue) = 0;
  virtual bool DoMarkRow(TKyCellsVector* CellsVector, bool MarkValue) = 0;
  virtual bool DoMarkCell(TKyCell* Cell, bool MarkValue) = 0;
  virtual void DoInitCell(TKyCell* Cell) = 0;
  // DoInitCell for each in turn: one call for the cells of a new row.
  virtual void DoInitCells(TKyCell* const* Cells, int Count) = 0;
  virtual void DoFreeCell(TKyCell* Cell) = 0;
  virtual void DoInitCellsVector(TKyCellsVector* CellsVector) = 0;
  virtual void DoFreeCellsVector(TKyCellsVector* CellsVector) = 0;

protected:
  ~TKyStoreClient() = default;
};

// Inline: it runs once for every cell a change makes.
inline void TKyCellsHolder::FireInitCell(TKyCell* Cell) {
  if (!FFinishing) FClient->DoInitCell(Cell);
}

} // namespace KyGrids
