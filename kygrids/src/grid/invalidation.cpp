// The grid's side of a change of the holder's counts or structure.

#include "KyGrids.h"

namespace KyGrids {

void TKyCustomGrid::PrepareChangeSize() {
  FOldColCount = FColCount;
  FOldRowCount = FRowCount;
}

void TKyCustomGrid::DoChangeSize() {
  if (FCurrent.Y >= FRowCount) FCurrent.Y = FRowCount - 1;
  if (FCurrent.X >= FColCount) FCurrent.X = FColCount - 1;
  if (FCurrent.Y < FFixedRows) FCurrent.Y = FFixedRows;
  if (FCurrent.X < FFixedCols) FCurrent.X = FFixedCols;
  FStructureChanged = false;
  // Re-focusing: the current cell must exist and its rectangle follow the
  // new projection; no cell to focus is the caller's error.
  RefreshCurrentRect();
  SizeChanged(FOldColCount, FOldRowCount);
}

} // namespace KyGrids
