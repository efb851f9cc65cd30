// The holder's sizing: the counts, ChangeSize and DoChangeSize.
//
// A sizing first takes everything it will allocate (the new vectors, room
// in the lists, in the cell pool and in the grid's maps), so that running
// out of memory leaves the store, the unions and the marks as they were.
// Only then does it change the store, firing its events on the way.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cellstore/cellpool.h"
#include "cellstore/lazy_cells.h"
#include "cellstore/rowpool.h"
#include "cellstore/store_client.h"
#include "kygrids/unions.h"
#include "kyplatform/core/scope.h"

namespace KyGrids {

const char* const STooManyCells = "A grid holds at most 2147483647 cells";

struct TKyCellsHolder::TSizing {
  int Cols = 0, Rows = 0;         // the new counts
  int OldCols = 0, OldRows = 0;   // the counts before
  int ColsFrom = 0, RowsFrom = 0; // first holder index whose numbering may change
  // Made before the store changes; appended in order.
  std::vector<TKyCellsVector*> NewCols, NewRows;
  size_t ColsTaken = 0, RowsTaken = 0;
  // Nothing goes and the fixed counts stay: the mark counts stay exact.
  bool OnlyAdds = false;
  // The kept rows' cell lists were given room for new columns.
  bool RowsRoomTaken = false;

  // Refuses (STooManyCells), before anything changes, what cannot be counted.
  static void CheckFits(const TKyCellsHolder& H, int ACols, int ARows);
  static void Stage(TKyCellsHolder& H, TSizing& S);
  static void Unstage(TKyCellsHolder& H, TSizing& S) noexcept;
  static void Run(TKyCellsHolder& H, TSizing& S);
  static void AppendVectors(TKyCellsHolder& H, TSizing& S, bool IsCols);
  static void FillRows(TKyCellsHolder& H, int FromRow, int ACols);
  static void PruneUnionsBeyond(TKyCellsHolder& H, int ACols, int ARows);
};

void TKyCellsHolder::SetColCount(int Value) {
  if (Value < 1) Value = 1;
  if (Value != GetColCount()) ChangeSize(Value, GetRowCount());
}

void TKyCellsHolder::SetRowCount(int Value) {
  if (Value < 1) Value = 1;
  if (Value != GetRowCount()) ChangeSize(GetColCount(), Value);
}

// A fixed count left at its default is not stored: it must survive a count
// that it still fits, all vectors fixed included.
void TKyCellsHolder::SetStoredCount(bool IsCols, int Value) {
  Value = vcl::Max(Value, 0);
  if (Value == (IsCols ? GetColCount() : GetRowCount())) return;
  const int FixedCols = FFixedCols, FixedRows = FFixedRows;
  IsCols ? ChangeSize(Value, GetRowCount()) : ChangeSize(GetColCount(), Value);
  if (FixedCols <= GetColCount()) SetStoredFixed(true, FixedCols);
  if (FixedRows <= GetRowCount()) SetStoredFixed(false, FixedRows);
}

void TKyCellsHolder::TSizing::CheckFits(const TKyCellsHolder& H, int ACols, int ARows) {
  if (int64_t(vcl::Max(ACols, 0)) * vcl::Max(ARows, 0) > INT32_MAX)
    throw EKyInvalidGridOperation(std::string(H.ClassName()) + "::" + STooManyCells);
}

void TKyCellsHolder::ChangeSize(int ACols, int ARows) {
  CheckNotChanging();
  TSizing::CheckFits(*this, ACols, ARows);
  FClient->PrepareChangeSize();
  const int OldCols = GetColCount(), OldRows = GetRowCount();
  const int OldFixedCols = FFixedCols, OldFixedRows = FFixedRows;
  kycore::TFirstError Errors;
  Errors.Run([&] { DoChangeSize(ACols, ARows); });
  // A handler that stopped the sizing after the store had changed: the grid
  // follows the store before the handler's error goes on.
  if (!Errors.Failed() || OldCols != GetColCount() || OldRows != GetRowCount() ||
      OldFixedCols != FFixedCols || OldFixedRows != FFixedRows)
    Errors.Run([this] { FClient->FinishChangeSize(); });
  Errors.Rethrow();
}

void TKyCellsHolder::DoChangeSize(int ACols, int ARows) {
  TSizing::CheckFits(*this, ACols, ARows);
  TChangeScope Scope(*this);
  PutAllRowsInColumnOrder();
  TSizing S;
  S.Cols = vcl::Max(ACols, 0);
  S.Rows = vcl::Max(ARows, 0);
  S.OldCols = GetColCount();
  S.OldRows = GetRowCount();
  S.ColsFrom = vcl::Min(S.OldCols, S.Cols);
  S.RowsFrom = vcl::Min(S.OldRows, S.Rows);
  TSizing::Stage(*this, S);
  kycore::TRunOnExit Unstage([&] { TSizing::Unstage(*this, S); });
  TSizing::PruneUnionsBeyond(*this, S.Cols, S.Rows);
  const int OldFixedCols = FFixedCols, OldFixedRows = FFixedRows;
  if (FFixedCols >= S.Cols) {
    FFixedCols = S.Cols > 1 ? S.Cols - 1 : 0;
    S.ColsFrom = vcl::Min(S.ColsFrom, FFixedCols);
  }
  if (FFixedRows >= S.Rows) {
    FFixedRows = S.Rows > 1 ? S.Rows - 1 : 0;
    S.RowsFrom = vcl::Min(S.RowsFrom, FFixedRows);
  }
  S.OnlyAdds = S.Cols >= S.OldCols && S.Rows >= S.OldRows && FFixedCols == OldFixedCols &&
               FFixedRows == OldFixedRows;
  kycore::TFirstError Errors;
  if (!Errors.Run([&] { TSizing::Run(*this, S); })) {
    // A handler stopped the sizing: finish it quietly so that no list keeps
    // a destroyed object and every row keeps one cell per column.
    kycore::TRestoreOnExit<bool> Finishing(FFinishing, true);
    TSizing::Run(*this, S);
  }
  Errors.Rethrow();
}

// Everything the sizing allocates, taken before the store changes. On
// failure what was taken goes back.
void TKyCellsHolder::TSizing::Stage(TKyCellsHolder& H, TSizing& S) {
  const int NewCols = vcl::Max(S.Cols - S.OldCols, 0);
  const int NewRows = vcl::Max(S.Rows - S.OldRows, 0);
  const int KeptCols = vcl::Min(S.OldCols, S.Cols), KeptRows = vcl::Min(S.OldRows, S.Rows);
  // Unmade rows get no cells; new rows are left unmade while cells are
  // made on demand.
  const int MadeKept = vcl::Min(KeptRows, H.GetRowCount() - H.FUnmadeRows);
  const int MadeNew = H.FCellsOnDemand ? 0 : NewRows;
  kycore::TRunOnExit Unstage([&] { TSizing::Unstage(H, S); });
  S.NewCols.reserve(size_t(NewCols));
  for (int I = 0; I < NewCols; ++I)
    S.NewCols.push_back(new TKyCellsVector(&H, true, false, true, H.FClient->DefaultExtent(true)));
  S.NewRows.reserve(size_t(NewRows));
  for (int I = 0; I < NewRows; ++I)
    S.NewRows.push_back(H.NewRowVector(false, true, S.Cols));
  if (S.Cols > H.FCols.Capacity()) H.FCols.SetCapacity(S.Cols);
  if (S.Rows > H.FRows.Capacity()) H.FRows.SetCapacity(S.Rows);
  S.RowsRoomTaken = NewCols > 0 && MadeKept > 0;
  for (int R = 0; NewCols > 0 && MadeKept > 0 && R < KeptRows; ++R)
    if (!H.FRows.List()[R]->FUnmade) H.GrowCellList(H.FRows.List()[R], S.Cols);
  for (int C = 0; MadeNew > 0 && C < KeptCols; ++C)
    H.FCellPool->Reserve(H.FCols.List()[C], MadeNew);
  for (TKyCellsVector* Col : S.NewCols)
    if (MadeKept + MadeNew > 0) H.FCellPool->Reserve(Col, MadeKept + MadeNew);
  H.FOnDemand->Promised = {KeptCols, MadeNew, MadeKept + MadeNew, KeptCols,
                           S.Rows > S.OldRows ? S.OldRows : INT32_MAX};
  H.ReserveMap(true, S.Cols);
  H.ReserveMap(false, S.Rows);
  Unstage.Dismiss();
}

// Gives back what the sizing took and did not use; the lists keep exactly
// the room of their counts again.
void TKyCellsHolder::TSizing::Unstage(TKyCellsHolder& H, TSizing& S) noexcept {
  for (size_t I = S.ColsTaken; I < S.NewCols.size(); ++I)
    delete S.NewCols[I];
  for (size_t I = S.RowsTaken; I < S.NewRows.size(); ++I)
    H.FreeVector(S.NewRows[I]);
  S.NewCols.clear();
  S.NewRows.clear();
  S.ColsTaken = S.RowsTaken = 0;
  // Shrinking a block in place does not fail; should it, the room stays.
  auto Trim = [](auto& List) {
    try {
      List.SetCapacity(List.Count());
    } catch (...) {
    }
  };
  Trim(H.FCols);
  Trim(H.FRows);
  // Only room given for new columns can be left over; a sizing that added
  // rows alone does not walk the rows it kept.
  for (int R = 0; S.RowsRoomTaken && R < H.FRows.Count(); ++R)
    Trim(H.FRows.List()[R]->FRowCells);
  S.RowsRoomTaken = false;
  H.FOnDemand->Promised = {};
  H.FCellPool->ReleaseUnused();
}

// Each step only does what is still missing, so a sizing interrupted by a
// handler can be run again to completion. A handler that threw on the last
// removal leaves nothing to remove but the trimming still to do.
void TKyCellsHolder::TSizing::Run(TKyCellsHolder& H, TSizing& S) {
  if (S.Cols > H.GetColCount()) {
    AppendVectors(H, S, true);
  } else {
    if (S.Cols < H.GetColCount()) H.DestroyVectors(H.FCols, S.Cols);
    H.FCols.SetCapacity(S.Cols);
  }
  if (S.Rows <= H.GetRowCount()) {
    if (S.Rows < H.GetRowCount()) H.DestroyVectors(H.FRows, S.Rows);
    H.FRows.SetCapacity(S.Rows);
  }
  if (S.Cols < S.OldCols) {
    for (int R = 0; R < H.GetRowCount(); ++R) {
      TKyCellList& Cells = H.FRows.List()[R]->FRowCells;
      if (Cells.Count() > S.Cols) H.DestroyCells(Cells, S.Cols);
      // A row appended by an interrupted run gets its cells further on.
      if (Cells.Count() == S.Cols) Cells.SetCapacity(S.Cols);
    }
  }
  if (S.Rows > H.GetRowCount()) AppendVectors(H, S, false);
  {
    // Reading the counts after rows joined a large store then walks nothing.
    kycore::TRestoreOnExit<bool> Keep(H.FKeepMarkCounts, S.OnlyAdds);
    H.EnumerateCols(S.ColsFrom);
    H.EnumerateRows(S.RowsFrom);
  }
  if (!H.FFinishing) {
    for (int I = S.OldCols; I < H.GetColCount(); ++I)
      H.FireInitVector(H.FCols.List()[I]);
    for (int I = S.OldRows; I < H.GetRowCount(); ++I)
      H.FireInitVector(H.FRows.List()[I]);
  }
  // The new vectors are announced: rows made from here on get every cell.
  H.FOnDemand->Promised.CellCols = H.FOnDemand->Promised.NewRowsFrom = INT32_MAX;
  bool ColsGrew = S.Cols > S.OldCols;
  if (ColsGrew || S.Rows > S.OldRows) FillRows(H, ColsGrew || H.FFinishing ? 0 : S.OldRows, S.Cols);
}

// Appends the staged vectors of one kind up to the new count.
void TKyCellsHolder::TSizing::AppendVectors(TKyCellsHolder& H, TSizing& S, bool IsCols) {
  TKyVectorList& List = IsCols ? H.FCols : H.FRows;
  const int Fixed = IsCols ? H.FFixedCols : H.FFixedRows;
  const int Count = IsCols ? S.Cols : S.Rows;
  std::vector<TKyCellsVector*>& Staged = IsCols ? S.NewCols : S.NewRows;
  size_t& Taken = IsCols ? S.ColsTaken : S.RowsTaken;
  for (int I = List.Count(); I < Count; ++I) {
    TKyCellsVector* V = Staged[Taken++];
    V->FFixed = I < Fixed;
    List.Add(V);
  }
}

// Gives every row from FromRow on a cell for each of the first ACols columns.
void TKyCellsHolder::TSizing::FillRows(TKyCellsHolder& H, int FromRow, int ACols) {
  TKyCellsVector* const* Cols = H.FCols.List();
  TKyCellsVector* const* Rows = H.FRows.List();
  for (int R = FromRow, N = H.FRows.Count(); R < N; ++R) {
    TKyCellsVector* Row = Rows[R];
    TKyCellList& Cells = Row->FRowCells;
    if (Cells.Count() >= ACols || Row->FUnmade) continue;
    Cells.SetCapacity(ACols);
    while (Cells.Count() < ACols) {
      TKyCell* Cell = H.NewCell(Cols[Cells.Count()], Row);
      Cells.Add(Cell);
      H.FireInitCell(Cell);
    }
  }
}

void TKyCellsHolder::TSizing::PruneUnionsBeyond(TKyCellsHolder& H, int ACols, int ARows) {
  if (ACols >= H.GetColCount() && ARows >= H.GetRowCount()) return;
  auto Doomed = [ACols, ARows](const TKyCell* Cell) {
    return Cell->GetHolderCol() >= ACols || Cell->GetHolderRow() >= ARows;
  };
  // A block that shrinks or goes keeps its old pixels (text centred over it)
  // unless its old area is repainted, in the layout of before the sizing.
  // A cell outside the blocks shows the main cell's text, which may go too.
  for (int I = 0; I < H.FCellsUnions->GetUnionsCount(); ++I) {
    const TKyCellsUnion* U = H.FCellsUnions->FUnions.List()[I];
    const TKyCellList& Cells = *U->FCells;
    if (std::none_of(Cells.List(), Cells.List() + Cells.Count(), Doomed)) continue;
    for (int B = 0; B < U->GetGridUnionsCount(); ++B)
      H.FClient->InvalidateRect(U->FGridUnions.List()[B]->GridRect());
    for (int C = 0; C < Cells.Count(); ++C) {
      const TKyCell* Cell = Cells.List()[C];
      const int Col = Cell->GetGridCol(), Row = Cell->GetGridRow();
      if (Col >= 0 && Row >= 0 && Cell->GetGridUnionIndex() < 0)
        H.FClient->InvalidateCell(Col, Row);
    }
  }
  kycore::TRestoreOnExit<bool> Freeing(H.FFreeingUnions, true);
  H.FCellsUnions->RemoveCellsWhere(Doomed);
}

} // namespace KyGrids
