// Hiding and showing columns and rows. A hidden vector keeps everything but
// its grid index; showing it puts it back where it was among its neighbours.

#include <optional>

#include "cellstore/holder_steps.h"
#include "cellstore/store_client.h"
#include "kygrids/unions.h"

namespace KyGrids {

void TKyCellsVector::SetVisible(bool Value) {
  TKyCellsHolder::TSteps::ChangeVisible(*FHolder, this, Value);
}

// An unchanged value returns before the client hears of anything. Otherwise the client is prepared
// and told while the old state still stands, then the vector changes and the current cell is
// clamped.
void TKyCellsHolder::TSteps::ChangeVisible(TKyCellsHolder& Holder, TKyCellsVector* Vector,
                                           bool Value) {
  if (Value == Vector->FVisible) return;
  const bool IsCols = Vector->FIsColumn;
  // The grid's follow-up is no longer part of the change.
  std::optional<TChangeScope> Scope(std::in_place, Holder, TChangeScope::TLazyNumbers{});
  Holder.FClient->PrepareStructureChange();
  Holder.FClient->NoteStructureChange();
  Holder.ChangeVisibleLazily(Vector, Value);
  Holder.ClampCurrent(IsCols);
  // The count covers marked vectors that are visible, so hiding a marked one takes one off and
  // showing it adds one; unmarked vectors leave it alone.
  if (Vector->FMarked) {
    Holder.FMarkListChanged = true;
    Holder.FNumbers.VisibleMarkedCount += Value ? 1 : -1;
  }
  Scope.reset();
  Holder.FClient->FinishChangeSize();
}

void TKyCellsHolder::SetVisibleColsRange(const TKyVectorList* Vectors, bool HideListed) {
  TSteps::SetVisibleRange(*this, true, Vectors, HideListed);
}

void TKyCellsHolder::SetVisibleRowsRange(const TKyVectorList* Vectors, bool HideListed) {
  TSteps::SetVisibleRange(*this, false, Vectors, HideListed);
}

// With HideListed the listed vectors are hidden and the rest shown; without it the listed are
// shown and the rest hidden. A null list, or one that names no vector of this holder and axis,
// changes nothing.
void TKyCellsHolder::TSteps::SetVisibleRange(TKyCellsHolder& Holder, bool IsCols,
                                             const TKyVectorList* Vectors, bool HideListed) {
  if (!Vectors) return;
  // The listed vectors are found by their holder indices.
  Holder.SyncNumbers(IsCols);
  const TKyVectorList& List = IsCols ? Holder.FCols : Holder.FRows;
  // Listed keeps the order of Vectors (duplicates once); Others holder order.
  std::vector<TKyCellsVector*> Listed, Others;
  std::vector<bool> InListed(List.Count());
  for (int I = 0; I < Vectors->Count(); ++I) {
    TKyCellsVector* V = Vectors->List()[I];
    if (!V || V->FHolder != &Holder || V->FIsColumn != IsCols) continue;
    const int Index = V->FHolderIndex;
    // The index counts only if the list really holds V there. InListed drops the second mention of
    // a vector, which would otherwise be counted twice in ToShow.
    if (Index < 0 || Index >= List.Count() || List.List()[Index] != V || InListed[Index]) continue;
    InListed[Index] = true;
    Listed.push_back(V);
  }
  if (Listed.empty()) return;
  for (int I = 0; I < List.Count(); ++I)
    if (!InListed[I]) Others.push_back(List.List()[I]);

  std::optional<TChangeScope> Scope(std::in_place, Holder);
  Holder.FClient->PrepareStructureChange();
  int Visible = IsCols ? Holder.FNumbers.ColCount : Holder.FNumbers.RowCount;
  std::vector<TKyCellsVector*>& ToHide = HideListed ? Listed : Others;
  std::vector<TKyCellsVector*>& ToShow = HideListed ? Others : Listed;
  // Hiding stops short of the last visible vector of the kind.
  for (TKyCellsVector* V : ToHide) {
    if (!V->FVisible) continue;
    // This stops the loop only when ToShow is empty, since a vector to show will be visible
    // anyway. With three visible vectors and nothing to show, the first two in ToHide go and the
    // third stays.
    if (Visible + int(ToShow.size()) <= 1) break;
    V->FVisible = false;
    --Visible;
  }
  for (TKyCellsVector* V : ToShow)
    V->FVisible = true;
  Holder.FClient->NoteStructureChange();
  // The flags may have changed anywhere on the axis, so the numbering starts again from 0, and the
  // current cell is clamped after it.
  Holder.Enumerate(IsCols, 0);
  Holder.ClampCurrent(IsCols);
  Scope.reset();
  Holder.FClient->FinishChangeSize();
}

void TKyCellsHolder::SetVisibleAllCols() {
  TSteps::SetVisibleAll(*this, true);
}

void TKyCellsHolder::SetVisibleAllRows() {
  TSteps::SetVisibleAll(*this, false);
}

void TKyCellsHolder::TSteps::SetVisibleAll(TKyCellsHolder& Holder, bool IsCols) {
  TKyVectorList& List = IsCols ? Holder.FCols : Holder.FRows;
  // As many visible vectors as the list holds means none is hidden, so no change is opened.
  if ((IsCols ? Holder.FNumbers.ColCount : Holder.FNumbers.RowCount) >= List.Count()) return;
  std::optional<TChangeScope> Scope(std::in_place, Holder);
  Holder.FClient->PrepareStructureChange();
  for (int I = 0; I < List.Count(); ++I)
    List.List()[I]->FVisible = true;
  Holder.FClient->NoteStructureChange();
  Holder.Enumerate(IsCols, 0);
  Scope.reset();
  Holder.FClient->FinishChangeSize();
}

} // namespace KyGrids
