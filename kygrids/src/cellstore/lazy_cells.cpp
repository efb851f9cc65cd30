// Cells made on demand: rows that the holder creates while the option is on
// get no cells until something reads them.
//
// Vocabulary. A row is made when it holds its cells, one for each column,
// and unmade before. Making gives an unmade row of the store its cells all
// at once, in column order, then announces them. It may happen at any time,
// also from an event handler while a change runs: the row then holds what
// the made rows hold at that moment (an empty slot where a deletion emptied
// a column's, no cells yet of the columns a sizing has still to announce)
// and gets the rest with them.

#include "cellstore/lazy_cells.h"
#include "cellstore/cellpool.h"
#include "cellstore/rowpool.h"
#include "cellstore/store_client.h"
#include "kyplatform/core/scope.h"

namespace KyGrids {

void TKyCellsHolder::MakeCells(TKyCellsVector* Row) {
  // A row on its way out (no longer in the list) stays unmade: its list is
  // empty, as a made row's is by the time its release events fire.
  const int H = HolderIndexOf(Row);
  if (unsigned(H) >= unsigned(FRows.Count()) || FRows.List()[H] != Row) return;
  // A sizing gives its new rows their cells after announcing them.
  if (H >= FOnDemand->Promised.NewRowsFrom) return;
  const int N = FCols.Count();
  // Before a sizing has announced its new columns, made rows hold no cells
  // of them yet; it gives them, this row's with them.
  const int Now = vcl::Min(N, FOnDemand->Promised.CellCols);
  TKyCellsVector* const* Cols = FCols.List();
  // Everything that can fail comes first. A sizing that runs keeps the room
  // it took for its own cells.
  GrowCellList(Row, N);
  for (int C = 0; C < N; ++C)
    if (Cols[C])
      FCellPool->Reserve(Cols[C], (C < FOnDemand->Promised.KeptCols ? FOnDemand->Promised.ForKept
                                                                    : FOnDemand->Promised.ForNew) +
                                      1);
  // A new bucket must find room when the rows behind are put in order.
  if (FRowsBehind && FCellsByBucket.size() < FCellPool->BucketCount())
    FCellsByBucket.resize(FCellPool->BucketCount());
  if (Now < N) ++FOnDemand->Promised.ForNew;
  TKyCellList& Cells = Row->FRowCells;
  for (int C = 0; C < Now; ++C)
    Cells.Add(Cols[C] ? NewCell(Cols[C], Row) : nullptr);
  Row->FUnmade = false;
  Row->FColOrder = uint32_t(FColOrder);
  --FUnmadeRows;
  ++FOnDemand->RowsMade;
  // Handlers of the new cells may read the store but not change it, as
  // those of a sizing's cells.
  kycore::TRestoreOnExit<bool> Changing(FChanging, true);
  for (int C = 0; C < Now; ++C)
    if (TKyCell* Cell = Cells.List()[C]) FClient->DoInitCell(Cell);
}

void TKyCellsHolder::SetCellsOnDemand(bool Value) {
  if (Value == FCellsOnDemand) return;
  CheckNotChanging();
  // Every row is made before the option goes, so that a failure leaves it on.
  for (int R = 0; !Value && FUnmadeRows > 0 && R < FRows.Count(); ++R)
    FRows.List()[R]->Cells();
  FCellsOnDemand = Value;
}

} // namespace KyGrids
