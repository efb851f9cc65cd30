// The holder's fixed ranges and the extents of its vectors, by holder index.

#include "kygrids/grid.h"

namespace KyGrids {

namespace {

// Accepts 0 to Count - 1, so at least one vector stays unfixed: with Count 5, 4 is stored and 5
// throws. Both tests come before the write, so a refused value leaves Field as it was.
void SetFixedRange(TKyCellsHolder& Holder, int& Field, int Value, int Count,
                   const char* TooBigText) {
  if (Value < 0)
    throw EKyInvalidGridOperation(std::string(Holder.ClassName()) + "::" + vcl::SIndexOutOfRange);
  if (Value >= Count)
    throw EKyInvalidGridOperation(std::string(Holder.ClassName()) + "::" + TooBigText);
  Field = Value;
}

} // namespace

void TKyCellsHolder::SetFixedCols(int Value) {
  // An unchanged value returns before the change check, so it is accepted even while the store is
  // changing.
  if (Value == FFixedCols) return;
  CheckNotChanging();
  SetFixedRange(*this, FFixedCols, Value, GetColCount(), vcl::SFixedColTooBig);
  // The renumbering re-derives every vector's fixed flag from its index.
  EnumerateCols();
  FGrid->Initialize();
  FGrid->InvalidateGrid();
}

void TKyCellsHolder::SetFixedRows(int Value) {
  if (Value == FFixedRows) return;
  CheckNotChanging();
  SetFixedRange(*this, FFixedRows, Value, GetRowCount(), vcl::SFixedRowTooBig);
  // Must follow the store of FFixedRows, since the rows' fixed flags are derived from it.
  EnumerateRows();
  FGrid->Initialize();
  FGrid->InvalidateGrid();
}

int TKyCellsHolder::GetColWidths(int Index) const {
  return FCols.Get(Index)->FSize;
}

int TKyCellsHolder::GetRowHeights(int Index) const {
  return FRows.Get(Index)->FSize;
}

void TKyCellsHolder::SetColWidths(int Index, int Value) {
  if (Index >= GetColCount()) RaiseIndexError();
  TKyCellsVector* Col = FCols.Get(Index);
  if (Col->FSize == Value) return;
  // The grid addresses columns by grid index, hence the translation from the holder index. FSize
  // is still the old width during this call, and stays so if it throws.
  FGrid->ResizeCol(Col->GetGridIndex(), Col->FSize, Value);
  Col->FSize = Value;
  FGrid->ColWidthsChanged();
}

void TKyCellsHolder::SetRowHeights(int Index, int Value) {
  if (Index >= GetRowCount()) RaiseIndexError();
  TKyCellsVector* Row = FRows.Get(Index);
  if (Row->FSize == Value) return;
  FGrid->ResizeRow(Row->GetGridIndex(), Row->FSize, Value);
  Row->FSize = Value;
  // Called after the store, so the grid reads the new height here.
  FGrid->RowHeightsChanged();
}

} // namespace KyGrids
