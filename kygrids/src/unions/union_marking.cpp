// Marking of unions as a whole: with consent for the main cell, in step with
// whole columns and rows being marked, remembered for range marking; and the
// paint counters of their blocks.

#include "cellstore/store_client.h"
#include "kygrids/unions.h"

namespace KyGrids {

// A disabled union is not in force and stays unmarked.
void TKyCellsUnion::SetMarked(bool Value) {
  if (Value == FMarked || !FEnabled) return;
  TKyCellsHolder* Holder = FOwner->FHolder;
  Holder->CheckNotChanging();
  if (!Holder->AskMarkConsent([&] { return Holder->FClient->DoMarkCell(FMainCell, Value); }))
    return;
  FMarked = Value;
  for (int I = 0; I < FCells->Count(); ++I)
    Holder->SetCellMark(FCells->List()[I], Value);
  Invalidate();
}

// A union is marked while any of its visible columns (rows) is: the rule by
// which the projection computes the mark. Only the unions' marks change;
// a union whose mark changed is repainted, since its cells may lie outside
// the vector the caller repaints.
bool TKyCellsUnions::TryChangeMarked(TKyCellsVector* Vector, bool Value) {
  if (!Vector->FVisible) return false;
  const bool IsCol = Vector->FIsColumn;
  if (!FHolder->FClient->Options().Contains(IsCol ? kygoColsMarking : kygoRowsMarking))
    return false;
  bool Changed = false;
  for (int U = 0; U < FUnions.Count(); ++U) {
    TKyCellsUnion* Union = FUnions.List()[U];
    const TKyCell* Main = Union->FMainCell;
    if (!Union->FEnabled || Main->GetColVector()->FFixed || Main->FRowVector->FFixed) continue;
    if (Union->FMarked == Value) continue;
    bool InVector = false, OtherMarked = false;
    for (int I = 0; I < Union->FCells->Count(); ++I) {
      const TKyCell* Cell = Union->FCells->List()[I];
      const TKyCellsVector* Side = IsCol ? Cell->GetColVector() : Cell->FRowVector;
      if (Side == Vector)
        InVector = true;
      else
        OtherMarked = OtherMarked || (Side->FVisible && Side->FMarked);
    }
    const bool Marked = Value || OtherMarked;
    if (!InVector || Marked == Union->FMarked) continue;
    Union->FMarked = Marked;
    Union->Invalidate();
    Changed = true;
  }
  return Changed;
}

void TKyCellsUnions::StoreMarkStatuses() {
  for (int U = 0; U < FUnions.Count(); ++U)
    FUnions.List()[U]->FStoredMarked = FUnions.List()[U]->FMarked;
}

void TKyCellsUnions::ResetPaintCounters() {
  for (int U = 0; U < FUnions.Count(); ++U) {
    const TKyCellsUnion* Union = FUnions.List()[U];
    for (int B = 0; B < Union->FGridUnions.Count(); ++B)
      Union->FGridUnions.List()[B]->SetPaintCounter(0);
  }
}

} // namespace KyGrids
