// The holder's marks.

#include "kygrids/grid.h"

namespace KyGrids {

void TKyCellsHolder::ClearMark() {
  for (int I = 0, N = FCols.Count(); I < N; ++I)
    FCols.List()[I]->FMarked = false;
  for (int R = 0, N = FRows.Count(); R < N; ++R) {
    TKyCellsVector* Row = FRows.List()[R];
    Row->FMarked = false;
    for (int C = 0, M = Row->FCells->Count(); C < M; ++C)
      Row->FCells->List()[C]->FMarked = false;
  }
  FMarkList.Clear();
  FGrid->FVisibleMarkList->Clear();
  FMarkListChanged = false;
  FMarksDropped = false;
  FMarkedCount = 0;
  FGrid->FVisibleMarkedCount = 0;
  FGrid->InvalidateGrid();
}

} // namespace KyGrids
