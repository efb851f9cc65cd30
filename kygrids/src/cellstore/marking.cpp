// Marking: the flags of cells and vectors with their consent, the holder's
// list of marked objects and the grid's list of the visible ones, and the
// counters that let the counts be read without a rebuild.
//
// Vocabulary. The kind is what the options mark (rows win over columns,
// columns over cells). An object counts when it is of the kind, its flag is
// set and it is not fixed; it is visible when its column and row are. The
// lists are current or stale; a stale list is empty and rebuilt by the next
// read of an entry. The counters are exact unless marked for a recount,
// which the next read of a count does without building the lists.

#include "cellstore/holder_steps.h"
#include "cellstore/store_client.h"
#include "kygrids/unions.h"

namespace KyGrids {

// ---------------------------------------------------------------------------
// Flags

bool TKyCell::GetMarked() const {
  return FMarked || (FInUnion && GetUnion()->GetMarked());
}

void TKyCell::SetMarked(bool Value) {
  TKyCellsHolder* Holder = FRowVector->FHolder;
  TKyStoreClient* Grid = Holder->FClient;
  if (!Grid->Options().Contains(kygoCellsMarking) || Value == FMarked) return;
  TKyCellsVector* Col = GetColVector();
  if (Col->FFixed || FRowVector->FFixed) return;
  Holder->CheckNotChanging();
  if (FInUnion) return GetUnion()->SetMarked(Value);
  if (!Holder->AskMarkConsent([&] { return Grid->DoMarkCell(this, Value); })) return;
  Holder->SetCellMark(this, Value);
  if (Col->FVisible && FRowVector->FVisible)
    Grid->InvalidateCell(Col->GetGridIndex(), FRowVector->GetGridIndex());
}

void TKyCellsVector::SetMarked(bool Value) {
  TKyStoreClient* Grid = FHolder->FClient;
  if (!Grid->Options().Contains(FIsColumn ? kygoColsMarking : kygoRowsMarking)) return;
  if (FFixed || Value == FMarked) return;
  FHolder->CheckNotChanging();
  if (!FHolder->AskMarkConsent(
          [&] { return FIsColumn ? Grid->DoMarkCol(this, Value) : Grid->DoMarkRow(this, Value); }))
    return;
  TKyCellsHolder::TSteps::SyncMarkKind(*FHolder);
  FMarked = Value;
  FHolder->FMarkListChanged = true;
  const auto Kind = FIsColumn ? TKyCellsHolder::TMarkKind::Cols : TKyCellsHolder::TMarkKind::Rows;
  if (FHolder->FMarkKind == Kind) TKyCellsHolder::TSteps::CountMark(*FHolder, Value, FVisible);
  FHolder->FCellsUnions->TryChangeMarked(this, Value);
  if (!FVisible) return;
  if (FIsColumn)
    Grid->InvalidateCol(GetGridIndex());
  else
    Grid->InvalidateRow(GetGridIndex());
}

// ---------------------------------------------------------------------------
// Kind and counters

TKyCellsHolder::TMarkKind TKyCellsHolder::TSteps::MarkKind(const TKyCellsHolder& Holder) {
  const TKyGridOptions Options = Holder.FClient->Options();
  if (Options.Contains(kygoRowsMarking)) return TMarkKind::Rows;
  if (Options.Contains(kygoColsMarking)) return TMarkKind::Cols;
  if (Options.Contains(kygoCellsMarking)) return TMarkKind::Cells;
  return TMarkKind::None;
}

void TKyCellsHolder::TSteps::SyncMarkKind(TKyCellsHolder& Holder) {
  const TMarkKind Kind = MarkKind(Holder);
  if (Kind == Holder.FMarkKind) return;
  Holder.FMarkKind = Kind;
  Holder.MarkStateChanged();
}

void TKyCellsHolder::MarkStateChanged() {
  FMarkListChanged = true;
  if (!FKeepMarkCounts) FMarkCountsStale = true;
  // Keeps the blocks: a stale list is never read, only rebuilt.
  FMarkList.SetCount(0);
  FNumbers.VisibleMarkList.SetCount(0);
}

void TKyCellsHolder::TSteps::CountMark(TKyCellsHolder& Holder, bool Value, bool Visible) {
  const int Step = Value ? 1 : -1;
  Holder.FMarkedCount += Step;
  if (Visible) Holder.FNumbers.VisibleMarkedCount += Step;
}

void TKyCellsHolder::SetCellMark(TKyCell* Cell, bool Value) {
  if (Cell->FMarked == Value) return;
  TSteps::SyncMarkKind(*this);
  Cell->FMarked = Value;
  FMarkListChanged = true;
  const TKyCellsVector* Col = Cell->GetColVector();
  const TKyCellsVector* Row = Cell->FRowVector;
  if (FMarkKind == TMarkKind::Cells && !Col->FFixed && !Row->FFixed)
    TSteps::CountMark(*this, Value, Col->FVisible && Row->FVisible);
}

// The walks over the store. Handlers of a change may read the marks while
// the store is half rebuilt: a destroyed vector or cell has left an empty
// slot or the end of its list, and a growing row may not have all its
// cells yet. Only what exists is visited.
template <class Fn> void TKyCellsHolder::TSteps::ForEachMarked(TKyCellsHolder& Holder, Fn&& Found) {
  if (Holder.FMarkKind == TMarkKind::Rows || Holder.FMarkKind == TMarkKind::Cols) {
    const TKyVectorList& List = Holder.FMarkKind == TMarkKind::Rows ? Holder.FRows : Holder.FCols;
    const int From = Holder.FMarkKind == TMarkKind::Rows ? Holder.FFixedRows : Holder.FFixedCols;
    TKyCellsVector* const* V = List.List();
    for (int I = From, N = List.Count(); I < N; ++I)
      if (V[I] && V[I]->FMarked) Found(V[I], V[I]->FVisible);
  } else if (Holder.FMarkKind == TMarkKind::Cells) {
    TKyCellsVector* const* Rows = Holder.FRows.List();
    TKyCellsVector* const* Cols = Holder.FCols.List();
    for (int R = Holder.FFixedRows, NR = Holder.FRows.Count(); R < NR; ++R) {
      if (!Rows[R]) continue;
      // Unmade rows hold no cell, so no mark.
      const TKyCellList& Row = *Rows[R]->MadeCells();
      TKyCell* const* Cells = Row.List();
      const bool RowVisible = Rows[R]->FVisible;
      for (int C = Holder.FFixedCols, NC = vcl::Min(Holder.FCols.Count(), Row.Count()); C < NC; ++C)
        if (Cells[C] && Cols[C] && Cells[C]->FMarked)
          Found(Cells[C], RowVisible && Cols[C]->FVisible);
    }
  }
}

void TKyCellsHolder::TSteps::RecountMarks(TKyCellsHolder& Holder) {
  int Count = 0, Visible = 0;
  ForEachMarked(Holder, [&](void*, bool Shown) {
    ++Count;
    Visible += Shown;
  });
  Holder.FMarkedCount = Count;
  Holder.FNumbers.VisibleMarkedCount = Visible;
  Holder.FMarkCountsStale = false;
}

// ---------------------------------------------------------------------------
// Lists

void TKyCellsHolder::GenerateMarkList() {
  TSteps::SyncMarkKind(*this);
  vcl::TList<void*>& Visible = FNumbers.VisibleMarkList;
  FMarkList.SetCount(0);
  Visible.SetCount(0);
  // Exact counts size the lists exactly; otherwise vectors get room for all
  // of their kind and cells grow, since rows times columns may be huge.
  const bool Exact = !FMarkCountsStale;
  if (Exact || FMarkKind == TMarkKind::None) {
    FMarkList.SetCapacity(FMarkKind == TMarkKind::None ? 0 : FMarkedCount);
    Visible.SetCapacity(FMarkKind == TMarkKind::None ? 0 : FNumbers.VisibleMarkedCount);
  } else if (FMarkKind != TMarkKind::Cells) {
    const bool Rows = FMarkKind == TMarkKind::Rows;
    FMarkList.SetCapacity((Rows ? FRows : FCols).Count());
    Visible.SetCapacity(vcl::Max(Rows ? FNumbers.RowCount : FNumbers.ColCount, 0));
  }
  TSteps::ForEachMarked(*this, [&](void* Item, bool Shown) {
    FMarkList.Add(Item);
    if (Shown) Visible.Add(Item);
  });
  FMarkedCount = FMarkList.Count();
  FNumbers.VisibleMarkedCount = Visible.Count();
  FMarkCountsStale = false;
  FMarkListChanged = false;
}

void* TKyCellsHolder::TSteps::MarkedItem(TKyCellsHolder& Holder, TMarkKind Kind, int Index) {
  SyncMarkKind(Holder);
  if (Holder.FMarkListChanged) Holder.GenerateMarkList();
  if (Index < 0 || Index >= Holder.FMarkList.Count()) Holder.RaiseIndexError();
  return Holder.FMarkKind == Kind ? Holder.FMarkList.List()[Index] : nullptr;
}

TKyCellsVector* TKyCellsHolder::GetMarkedCols(int Index) {
  return static_cast<TKyCellsVector*>(TSteps::MarkedItem(*this, TMarkKind::Cols, Index));
}

TKyCellsVector* TKyCellsHolder::GetMarkedRows(int Index) {
  return static_cast<TKyCellsVector*>(TSteps::MarkedItem(*this, TMarkKind::Rows, Index));
}

TKyCell* TKyCellsHolder::GetMarkedCells(int Index) {
  return static_cast<TKyCell*>(TSteps::MarkedItem(*this, TMarkKind::Cells, Index));
}

int TKyCellsHolder::GetMarkedCount() {
  TSteps::SyncMarkKind(*this);
  if (!FMarkListChanged) return FMarkList.Count();
  if (FMarkCountsStale) TSteps::RecountMarks(*this);
  return FMarkedCount;
}

void* TKyCellsHolder::VisibleMarkedItem(TMarkKind Kind, int Index) {
  TSteps::SyncMarkKind(*this);
  if (FMarkListChanged) GenerateMarkList();
  const vcl::TList<void*>& Visible = FNumbers.VisibleMarkList;
  if (Index < 0 || Index >= Visible.Count()) FClient->RaiseIndexError();
  return FMarkKind == Kind ? Visible.List()[Index] : nullptr;
}

int TKyCellsHolder::VisibleMarkedCount() {
  TSteps::SyncMarkKind(*this);
  if (!FMarkListChanged) return FNumbers.VisibleMarkList.Count();
  if (FMarkCountsStale) TSteps::RecountMarks(*this);
  return FNumbers.VisibleMarkedCount;
}

void TKyCellsHolder::ClearMark() {
  CheckNotChanging();
  for (int I = 0; I < FCols.Count(); ++I)
    FCols.List()[I]->FMarked = false;
  for (int R = 0; R < FRows.Count(); ++R) {
    TKyCellsVector* Row = FRows.List()[R];
    Row->FMarked = false;
    TKyCell* const* Cells = Row->FRowCells.List();
    for (int C = 0, N = Row->FRowCells.Count(); C < N; ++C)
      Cells[C]->FMarked = false;
  }
  // A union left marked would show marked with nothing listed.
  for (int I = 0; I < FCellsUnions->GetUnionsCount(); ++I)
    FCellsUnions->GetUnions(I)->FMarked = false;
  FMarkKind = TSteps::MarkKind(*this);
  FMarkList.Clear();
  FNumbers.VisibleMarkList.Clear();
  FMarkListChanged = false;
  FMarkCountsStale = false;
  FMarkedCount = 0;
  FNumbers.VisibleMarkedCount = 0;
  FClient->InvalidateGrid();
}

} // namespace KyGrids
