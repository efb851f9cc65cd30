// The grid's view of the marking: the marked objects that are visible.

#include "kygrids/grid.h"

namespace KyGrids {

TKyCellsVector* TKyCustomGrid::GetMarkedCols(int Index) {
  return static_cast<TKyCellsVector*>(
      FHolder->VisibleMarkedItem(TKyCellsHolder::TMarkKind::Cols, Index));
}

TKyCellsVector* TKyCustomGrid::GetMarkedRows(int Index) {
  return static_cast<TKyCellsVector*>(
      FHolder->VisibleMarkedItem(TKyCellsHolder::TMarkKind::Rows, Index));
}

TKyCell* TKyCustomGrid::GetMarkedCells(int Index) {
  return static_cast<TKyCell*>(FHolder->VisibleMarkedItem(TKyCellsHolder::TMarkKind::Cells, Index));
}

int TKyCustomGrid::GetMarkedCount() {
  return FHolder->VisibleMarkedCount();
}

} // namespace KyGrids
