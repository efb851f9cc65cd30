// The grid's view of the marking: the marked objects that are visible.

#include "cellstore/holder_access.h"
#include "kygrids/grid.h"

namespace KyGrids {

// Answers questions about marked columns, rows and cells by handing the grid's holder to
// TKyHolderAccess. One lookup serves the three kinds, so each getter must pair its kind with the
// matching static_cast, which has no run-time check.
TKyCellsVector* TKyCustomGrid::GetMarkedCols(int Index) {
  return static_cast<TKyCellsVector*>(
      TKyHolderAccess::VisibleMarkedItem(*FHolder, TKyHolderAccess::TKind::Cols, Index));
}

TKyCellsVector* TKyCustomGrid::GetMarkedRows(int Index) {
  return static_cast<TKyCellsVector*>(
      TKyHolderAccess::VisibleMarkedItem(*FHolder, TKyHolderAccess::TKind::Rows, Index));
}

TKyCell* TKyCustomGrid::GetMarkedCells(int Index) {
  return static_cast<TKyCell*>(
      TKyHolderAccess::VisibleMarkedItem(*FHolder, TKyHolderAccess::TKind::Cells, Index));
}

int TKyCustomGrid::GetMarkedCount() {
  return TKyHolderAccess::VisibleMarkedCount(*FHolder);
}

} // namespace KyGrids
