/*
 * Turns calls made on the abstract store client into calls on one grid, so the store can work
 * without knowing the grid's type. Most requests forward straight to a grid method, which then
 * does its own checks and repainting. A few read or write the grid's fields directly, and nothing
 * else in the grid reacts to those until a further request asks for it. No state is kept here
 * besides the grid reference.
 */
#pragma once
// The grid's side of the seam with its cell store: each request of the
// store becomes the grid call that does it.

#include "cellstore/store_client.h"
#include "grid/invalidation_steps.h"
#include "kygrids/grid.h"

namespace KyGrids {

// Being nested in the grid class gives it access to the grid's non-public members, which the
// direct field accesses rely on.
class TKyCustomGrid::TStoreClient final : public TKyStoreClient {
public:
  explicit TStoreClient(TKyCustomGrid& AGrid) : G(AGrid) {}

  TKyGridOptions Options() const override { return G.FOptions; }
  int DefaultExtent(bool IsCols) const override {
    return IsCols ? G.FDefaultColWidth : G.FDefaultRowHeight;
  }
  [[noreturn]] void RaiseIndexError() const override { G.RaiseIndexError(); }

  void ChangeBeginning() override { G.EditStoreChangeBegins(); }
  void PrepareChangeSize() override { G.PrepareChangeSize(); }
  void PrepareStructureChange() override { G.PrepareChangeSize(true); }
  void FinishChangeSize() override { G.DoChangeSize(); }
  void NoteStructureChange() override { G.FStructureChanged = true; }
  // Only records the axis and index in the grid's shared size-change state; nothing is laid out or
  // repainted here.
  void NoteChangeFrom(bool IsCols, int GridIndex) override {
    G.FSizeChange->ChangeInCols = IsCols;
    G.FSizeChange->ChangeFrom = GridIndex;
  }
  void ExtentChanging(bool IsCols, int Index, int OldSize, int NewSize) override {
    if (IsCols)
      G.ResizeCol(Index, OldSize, NewSize);
    else
      G.ResizeRow(Index, OldSize, NewSize);
  }
  void ExtentChanged(bool IsCols) override {
    if (IsCols)
      G.ColWidthsChanged();
    else
      G.RowHeightsChanged();
  }

  // Can pull the top-left cell back and run the owner's code, so a TopLeft() read before this call
  // may be out of date after it.
  void UpdateScrollRange() override { G.UpdateScrollRange(); }

  TKyGridCoord Current() const override { return G.FCurrent; }
  TKyGridCoord TopLeft() const override { return G.FTopLeft; }
  // Refers to the live field, not a copy: a caller that needs the old rectangle after a change
  // must copy it first.
  const TKyGridRect& CurrentRect() const override { return G.FCurrentRect; }
  // Writes one coordinate and leaves the other, FCurrentRect and the screen as they were.
  void PlaceCurrent(bool IsCols, int Index) override {
    (IsCols ? G.FCurrent.X : G.FCurrent.Y) = Index;
  }
  void ResetCurrent() override { G.Initialize(); }
  void RefocusCurrent() override { G.RefocusCurrent(); }
  void RefreshCurrentRect() override { G.RefreshCurrentRect(); }
  void MoveTopLeft(int ALeft, int ATop) override { G.MoveTopLeft(ALeft, ATop); }
  void MoveToRow(int ARow) override { G.SetRow(ARow); }

  void InvalidateGrid() override { G.InvalidateGrid(); }
  void InvalidateRect(const TKyGridRect& GridRect) override { G.InvalidateRect(GridRect); }
  void InvalidateCell(int ACol, int ARow) override { G.InvalidateCell(ACol, ARow); }
  void InvalidateCol(int ACol) override { G.InvalidateCol(ACol); }
  void InvalidateRow(int ARow) override { G.InvalidateRow(ARow); }
  void RepaintCurrentMove(const TKyGridRect& OldRect, const TKyGridCoord& OldCell) override {
    TKyGridInvalidation::RepaintCurrentMove(G, OldRect, true, OldCell, true, false);
  }

  bool DoMarkCol(TKyCellsVector* V, bool MarkValue) override { return G.DoMarkCol(V, MarkValue); }
  bool DoMarkRow(TKyCellsVector* V, bool MarkValue) override { return G.DoMarkRow(V, MarkValue); }
  bool DoMarkCell(TKyCell* Cell, bool MarkValue) override { return G.DoMarkCell(Cell, MarkValue); }
  void DoInitCell(TKyCell* Cell) override { G.DoInitCell(Cell); }
  void DoInitCells(TKyCell* const* Cells, int Count) override {
    for (int I = 0; I < Count; ++I)
      G.DoInitCell(Cells[I]);
  }
  void DoFreeCell(TKyCell* Cell) override { G.DoFreeCell(Cell); }
  void DoInitCellsVector(TKyCellsVector* V) override { G.DoInitCellsVector(V); }
  void DoFreeCellsVector(TKyCellsVector* V) override { G.DoFreeCellsVector(V); }

private:
  TKyCustomGrid& G;
};

} // namespace KyGrids
