// The holder's fixed ranges and the extents of its vectors, by holder index.

#include "cellstore/store_client.h"
#include "kygrids/unions.h"

namespace KyGrids {

namespace {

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
  if (Value == FFixedCols) return;
  CheckNotChanging();
  SetFixedRange(*this, FFixedCols, Value, GetColCount(), vcl::SFixedColTooBig);
  // The renumbering re-derives every vector's fixed flag from its index.
  EnumerateCols();
  FClient->ResetCurrent();
  FClient->InvalidateGrid();
}

void TKyCellsHolder::SetFixedRows(int Value) {
  if (Value == FFixedRows) return;
  CheckNotChanging();
  SetFixedRange(*this, FFixedRows, Value, GetRowCount(), vcl::SFixedRowTooBig);
  EnumerateRows();
  FClient->ResetCurrent();
  FClient->InvalidateGrid();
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
  FClient->ExtentChanging(true, Col->GetGridIndex(), Col->FSize, Value);
  Col->FSize = Value;
  FClient->ExtentChanged(true);
}

void TKyCellsHolder::SetRowHeights(int Index, int Value) {
  if (Index >= GetRowCount()) RaiseIndexError();
  TKyCellsVector* Row = FRows.Get(Index);
  if (Row->FSize == Value) return;
  FClient->ExtentChanging(false, Row->GetGridIndex(), Row->FSize, Value);
  Row->FSize = Value;
  FClient->ExtentChanged(false);
}

} // namespace KyGrids
