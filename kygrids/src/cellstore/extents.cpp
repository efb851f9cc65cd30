// The holder's fixed ranges and the extents of its vectors, by holder index.

#include "cellstore/store_client.h"
#include "kygrids/unions.h"

namespace KyGrids {

namespace {

// AllFixed lets every vector be fixed, as deletions can leave a store.
void SetFixedRange(TKyCellsHolder& Holder, int& Field, int Value, int Count, const char* TooBigText,
                   bool AllFixed) {
  if (Value < 0)
    throw EKyInvalidGridOperation(std::string(Holder.ClassName()) + "::" + vcl::SIndexOutOfRange);
  if (Value > Count || (Value == Count && !AllFixed))
    throw EKyInvalidGridOperation(std::string(Holder.ClassName()) + "::" + TooBigText);
  Field = Value;
}

} // namespace

void TKyCellsHolder::SetFixedCols(int Value) {
  ChangeFixed(true, Value, false);
}

void TKyCellsHolder::SetFixedRows(int Value) {
  ChangeFixed(false, Value, false);
}

void TKyCellsHolder::SetStoredFixed(bool IsCols, int Value) {
  ChangeFixed(IsCols, Value, true);
}

void TKyCellsHolder::ChangeFixed(bool IsCols, int Value, bool AllFixed) {
  int& Field = IsCols ? FFixedCols : FFixedRows;
  if (Value == Field) return;
  CheckNotChanging();
  FClient->ChangeBeginning();
  SetFixedRange(*this, Field, Value, IsCols ? GetColCount() : GetRowCount(),
                IsCols ? vcl::SFixedColTooBig : vcl::SFixedRowTooBig, AllFixed);
  // The renumbering re-derives every vector's fixed flag from its index.
  IsCols ? EnumerateCols() : EnumerateRows();
  FClient->ResetCurrent();
  FClient->InvalidateGrid();
  // The bars' range and position count from the fixed part.
  FClient->UpdateScrollRange();
}

int TKyCellsHolder::GetColWidths(int Index) const {
  return FCols.Get(Index)->FSize;
}

int TKyCellsHolder::GetRowHeights(int Index) const {
  return FRows.Get(Index)->FSize;
}

void TKyCellsHolder::SetColWidths(int Index, int Value) {
  if (Index >= GetColCount()) RaiseIndexError();
  Value = LimitExtent(Value);
  TKyCellsVector* Col = FCols.Get(Index);
  if (Col->FSize == Value) return;
  FClient->ChangeBeginning();
  FClient->ExtentChanging(true, Col->GetGridIndex(), Col->FSize, Value);
  Col->FSize = Value;
  ExtentsChanged(true);
  FClient->ExtentChanged(true);
}

void TKyCellsHolder::SetRowHeights(int Index, int Value) {
  if (Index >= GetRowCount()) RaiseIndexError();
  Value = LimitExtent(Value);
  TKyCellsVector* Row = FRows.Get(Index);
  if (Row->FSize == Value) return;
  FClient->ChangeBeginning();
  FClient->ExtentChanging(false, Row->GetGridIndex(), Row->FSize, Value);
  Row->FSize = Value;
  ExtentsChanged(false);
  FClient->ExtentChanged(false);
}

} // namespace KyGrids
