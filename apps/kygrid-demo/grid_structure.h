#pragma once
// The structural edits the viewer makes to the grid's store, in one place.

#include <functional>

#include "KyGrids.h"

namespace kydemo {

// -1, 0 or 1 for two row vectors.
using TRowCompare = std::function<int(KyGrids::TKyCellsVector*, KyGrids::TKyCellsVector*)>;

// False where the grid cannot do it.
bool SortHolderRows(KyGrids::TKyCellsHolder* Holder, const TRowCompare& Compare);
bool SetVectorVisible(KyGrids::TKyCellsVector* Vector, bool Visible);
bool ShowAllCols(KyGrids::TKyCellsHolder* Holder);
bool MoveHolderCol(KyGrids::TKyCellsHolder* Holder, int FromIndex, int ToIndex);

} // namespace kydemo
