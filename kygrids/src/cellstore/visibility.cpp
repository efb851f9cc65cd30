// Hiding and showing columns and rows. A hidden vector keeps everything but
// its grid index; showing it puts it back where it was among its neighbours.

#include <optional>

#include "cellstore/store_client.h"
#include "kygrids/unions.h"

namespace KyGrids {

void TKyCellsVector::SetVisible(bool Value) {
  FHolder->ChangeVisible(this, Value);
}

void TKyCellsHolder::ChangeVisible(TKyCellsVector* Vector, bool Value) {
  if (Value == Vector->FVisible) return;
  const bool IsCols = Vector->FIsColumn;
  // The grid's follow-up is no longer part of the change.
  std::optional<TChangeScope> Scope(std::in_place, *this, TChangeScope::TLazyNumbers{});
  FClient->PrepareStructureChange();
  FClient->NoteStructureChange();
  ChangeVisibleLazily(Vector, Value);
  ClampCurrent(IsCols);
  if (Vector->FMarked) {
    FMarkListChanged = true;
    FNumbers.VisibleMarkedCount += Value ? 1 : -1;
  }
  Scope.reset();
  FClient->FinishChangeSize();
}

void TKyCellsHolder::SetVisibleColsRange(const TKyVectorList* Vectors, bool HideListed) {
  SetVisibleRange(true, Vectors, HideListed);
}

void TKyCellsHolder::SetVisibleRowsRange(const TKyVectorList* Vectors, bool HideListed) {
  SetVisibleRange(false, Vectors, HideListed);
}

void TKyCellsHolder::SetVisibleRange(bool IsCols, const TKyVectorList* Vectors, bool HideListed) {
  if (!Vectors) return;
  // The listed vectors are found by their holder indices.
  SyncNumbers(IsCols);
  const TKyVectorList& List = IsCols ? FCols : FRows;
  // Listed keeps the order of Vectors (duplicates once); Others holder order.
  std::vector<TKyCellsVector*> Listed, Others;
  std::vector<bool> InListed(List.Count());
  for (int I = 0; I < Vectors->Count(); ++I) {
    TKyCellsVector* V = Vectors->List()[I];
    if (!V || V->FHolder != this || V->FIsColumn != IsCols) continue;
    const int Index = V->FHolderIndex;
    if (Index < 0 || Index >= List.Count() || List.List()[Index] != V || InListed[Index]) continue;
    InListed[Index] = true;
    Listed.push_back(V);
  }
  if (Listed.empty()) return;
  for (int I = 0; I < List.Count(); ++I)
    if (!InListed[I]) Others.push_back(List.List()[I]);

  std::optional<TChangeScope> Scope(std::in_place, *this);
  FClient->PrepareStructureChange();
  int Visible = IsCols ? FNumbers.ColCount : FNumbers.RowCount;
  std::vector<TKyCellsVector*>& ToHide = HideListed ? Listed : Others;
  std::vector<TKyCellsVector*>& ToShow = HideListed ? Others : Listed;
  // Hiding stops short of the last visible vector of the kind.
  for (TKyCellsVector* V : ToHide) {
    if (!V->FVisible) continue;
    if (Visible + int(ToShow.size()) <= 1) break;
    V->FVisible = false;
    --Visible;
  }
  for (TKyCellsVector* V : ToShow)
    V->FVisible = true;
  FClient->NoteStructureChange();
  Enumerate(IsCols, 0);
  ClampCurrent(IsCols);
  Scope.reset();
  FClient->FinishChangeSize();
}

void TKyCellsHolder::SetVisibleAllCols() {
  SetVisibleAll(true);
}

void TKyCellsHolder::SetVisibleAllRows() {
  SetVisibleAll(false);
}

void TKyCellsHolder::SetVisibleAll(bool IsCols) {
  TKyVectorList& List = IsCols ? FCols : FRows;
  if ((IsCols ? FNumbers.ColCount : FNumbers.RowCount) >= List.Count()) return;
  std::optional<TChangeScope> Scope(std::in_place, *this);
  FClient->PrepareStructureChange();
  for (int I = 0; I < List.Count(); ++I)
    List.List()[I]->FVisible = true;
  FClient->NoteStructureChange();
  Enumerate(IsCols, 0);
  Scope.reset();
  FClient->FinishChangeSize();
}

} // namespace KyGrids
