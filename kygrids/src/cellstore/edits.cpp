// Structural edits of the cell store: appending, inserting, deleting, moving
// and sorting vectors. Cells keep their identity throughout.
//
// Event handlers run only while the store is whole: new cells exist before
// their creation events fire, and a handler that throws during a deletion
// lets the deletion finish quietly before its error goes on.

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "cellstore/cellpool.h"
#include "cellstore/holder_access.h"
#include "cellstore/store_client.h"
#include "kygrids/unions.h"
#include "kyplatform/core/check.h"
#include "kyplatform/core/scope.h"

namespace KyGrids {

template <class Fn> void TKyCellsHolder::Attempt(std::exception_ptr& Err, Fn&& F) {
  try {
    F();
  } catch (...) {
    if (!Err) Err = std::current_exception();
    FFinishing = true;
  }
}

void TKyCellsHolder::FinishEdit(bool TellGrid, std::exception_ptr Err) {
  if (TellGrid) {
    if (!Err) {
      FClient->FinishChangeSize();
    } else {
      try {
        FClient->FinishChangeSize();
      } catch (...) {
      }
    }
  }
  if (Err) std::rethrow_exception(Err);
}

void TKyCellsHolder::ClampCurrent(bool IsCols) {
  const TKyGridCoord Coord = FClient->Current();
  int Current = IsCols ? Coord.X : Coord.Y;
  const int Fixed = IsCols ? FNumbers.FixedCols : FNumbers.FixedRows;
  const int Count = IsCols ? FNumbers.ColCount : FNumbers.RowCount;
  if (Current < Fixed) Current = Fixed;
  if (Current >= Count) Current = Count - 1;
  if (Current != (IsCols ? Coord.X : Coord.Y)) FClient->PlaceCurrent(IsCols, Current);
}

// ---------------------------------------------------------------------------
// Appending and inserting

TKyCellsVector* TKyCellsHolder::AddCol(bool AVisible) {
  return InsertVector(true, GetColCount(), AVisible, true);
}

TKyCellsVector* TKyCellsHolder::AddRow(bool AVisible) {
  return InsertVector(false, GetRowCount(), AVisible, true);
}

TKyCellsVector* TKyCellsHolder::InsertCol(int Index, bool AVisible) {
  if (Index >= GetColCount()) return AddCol(AVisible);
  return InsertVector(true, vcl::Max(Index, 0), AVisible, false);
}

TKyCellsVector* TKyCellsHolder::InsertRow(int Index, bool AVisible) {
  if (Index >= GetRowCount()) return AddRow(AVisible);
  return InsertVector(false, vcl::Max(Index, 0), AVisible, false);
}

TKyCellsVector* TKyCellsHolder::InsertVector(bool IsCols, int Index, bool AVisible,
                                             bool Appending) {
  TKyVectorList& List = IsCols ? FCols : FRows;
  // Handlers of the store's events may not change it; the grid's own
  // follow-up is no longer part of the change.
  std::optional<TChangeScope> Scope(std::in_place, *this, TChangeScope::TLazyNumbers{});
  const int Fixed = IsCols ? FFixedCols : FFixedRows;
  // Hidden, it still pushes a vector out of the fixed range, which may give
  // the grid its first scrollable one.
  const bool TellGrid = AVisible || Index < Fixed;
  if (TellGrid) FClient->PrepareChangeSize();
  const int Size = IsCols ? FClient->DefaultExtent(true) : FClient->DefaultExtent(false);
  auto Cells = IsCols ? nullptr : std::make_unique<TKyCellList>();
  if (Cells) Cells->SetCapacity(GetColCount());
  auto Drop = [](TKyCellsVector* V) { delete V; };
  std::unique_ptr<TKyCellsVector, decltype(Drop)> Vector(
      new TKyCellsVector(this, IsCols, Index < Fixed, AVisible, Size, Cells.get()), Drop);
  TKyCellsVector* V = Vector.get();
  // Every list grows before anything is put in, so a failed allocation
  // leaves the store as it was.
  if (List.Count() == List.Capacity())
    List.SetCapacity(List.Count() + vcl::Max(4, List.Count() / 4));
  if (IsCols) {
    // Row cell lists are kept at their exact size.
    for (int R = 0; R < GetRowCount(); ++R) {
      TKyCellList& RowCells = *FRows.List()[R]->FCells;
      RowCells.SetCapacity(RowCells.Count() + 1);
    }
  }
  int Made = 0;
  try {
    if (IsCols) {
      for (; Made < GetRowCount(); ++Made) {
        TKyCellsVector* Row = FRows.List()[Made];
        Row->FCells->Insert(Index, NewCell(V, Row));
      }
    } else {
      for (; Made < GetColCount(); ++Made)
        Cells->Add(NewCell(FCols.List()[Made], V));
    }
    if (AVisible) ReserveMap(IsCols, (IsCols ? FNumbers.ColCount : FNumbers.RowCount) + 1);
  } catch (...) {
    // Out of memory: the cells made so far go again, unannounced.
    for (int I = 0; I < Made; ++I) {
      TKyCellList& From = IsCols ? *FRows.List()[I]->FCells : *Cells;
      const int At = IsCols ? Index : 0;
      FCellPool->Delete(From.List()[At]);
      From.Delete(At);
    }
    for (int R = 0; IsCols && R < GetRowCount(); ++R)
      FRows.List()[R]->FCells->SetCapacity(FRows.List()[R]->FCells->Count());
    if (IsCols) FCellPool->CloseBucket(V);
    throw;
  }
  // From here on nothing allocates.
  InsertLazily(IsCols, Index, Vector.release());
  Cells.release();

  std::exception_ptr Err;
  try {
    FireInitVector(V);
    if (IsCols) {
      for (int R = 0; R < GetRowCount(); ++R)
        FireInitCell(FRows.List()[R]->FCells->List()[Index]);
    } else {
      for (int C = 0; C < GetColCount(); ++C)
        FireInitCell(V->FCells->List()[C]);
    }
  } catch (...) {
    Err = std::current_exception();
  }
  if (TellGrid && !Appending) {
    FClient->NoteStructureChange();
    ClampCurrent(IsCols);
  }
  Scope.reset();
  FinishEdit(TellGrid, Err);
  return V;
}

// ---------------------------------------------------------------------------
// Deleting

void TKyCellsHolder::DeleteCol(int Index) {
  if (Index < 0 || Index >= GetColCount()) RaiseIndexError();
  if (GetColCount() == 1) return;
  std::vector<bool> Doomed(GetColCount());
  Doomed[Index] = true;
  DeleteVectors(true, Doomed);
}

void TKyCellsHolder::DeleteRow(int Index) {
  if (Index < 0 || Index >= GetRowCount()) RaiseIndexError();
  if (GetRowCount() == 1) return;
  std::vector<bool> Doomed(GetRowCount());
  Doomed[Index] = true;
  DeleteVectors(false, Doomed);
}

void TKyCellsHolder::DeleteColsRange(const TKyVectorList* Vectors) {
  std::vector<bool> Own = OwnVectors(Vectors, true);
  if (!Own.empty()) DeleteVectors(true, Own);
}

void TKyCellsHolder::DeleteRowsRange(const TKyVectorList* Vectors) {
  std::vector<bool> Own = OwnVectors(Vectors, false);
  if (!Own.empty()) DeleteVectors(false, Own);
}

// Which holder indices of the kind Vectors names; entries that are not this
// holder's vectors of the kind are left out.
std::vector<bool> TKyCellsHolder::OwnVectors(const TKyVectorList* Vectors, bool IsCols) const {
  const TKyVectorList& List = IsCols ? FCols : FRows;
  std::vector<bool> Own;
  if (!Vectors) return Own;
  // The listed vectors are found by their holder indices.
  const_cast<TKyCellsHolder*>(this)->SyncNumbers(IsCols);
  for (int I = 0; I < Vectors->Count(); ++I) {
    const TKyCellsVector* V = Vectors->List()[I];
    if (!V || V->FHolder != this || V->FIsColumn != IsCols) continue;
    const int Index = V->FHolderIndex;
    if (Index < 0 || Index >= List.Count() || List.List()[Index] != V) continue;
    if (Own.empty()) Own.resize(List.Count());
    Own[Index] = true;
  }
  return Own;
}

void TKyCellsHolder::PruneUnionsOf(const TKyCellsVector* Vector) {
  kycore::TRestoreOnExit<bool> Freeing(FFreeingUnions, true);
  const bool IsCols = Vector->FIsColumn;
  FCellsUnions->RemoveCellsWhere([Vector, IsCols](const TKyCell* Cell) {
    return (IsCols ? Cell->GetColVector() : Cell->FRowVector) == Vector;
  });
}

// Destroys the cells of column Col (at holder index Index) in every row and
// the column itself, leaving empty slots.
void TKyCellsHolder::DestroyDeletedCol(TKyCellsVector* Col, int Index) {
  std::exception_ptr Err;
  for (int R = 0; R < GetRowCount(); ++R) {
    TKyCell*& Slot = FRows.List()[R]->FCells->List()[Index];
    TKyCell* Cell = Slot;
    Slot = nullptr;
    Attempt(Err, [&] { DestroyCell(Cell); });
  }
  FCols.List()[Index] = nullptr;
  bool Gone = false;
  Attempt(Err, [&] { DestroyVector(Col, Gone); });
  if (Err) std::rethrow_exception(Err);
}

void TKyCellsHolder::DestroyDeletedRow(TKyCellsVector* Row) {
  FRows.List()[Row->FHolderIndex] = nullptr;
  std::exception_ptr Err;
  bool Gone = false;
  // A handler that throws stops the cells' release part-way; the second
  // pass runs quietly.
  while (!Gone)
    Attempt(Err, [&] { DestroyVector(Row, Gone); });
  if (Err) std::rethrow_exception(Err);
}

// Doomed is indexed by holder index.
void TKyCellsHolder::DeleteVectors(bool IsCols, const std::vector<bool>& Doomed) {
  TKyVectorList& List = IsCols ? FCols : FRows;
  std::optional<TChangeScope> Scope(std::in_place, *this);
  FClient->PrepareChangeSize();
  const bool WasFinishing = FFinishing;
  std::exception_ptr Err;
  int Remaining = List.Count();
  int First = List.Count();
  // Holder indices stay those from before the call until the end.
  for (int I = 0, N = List.Count(); I < N && Remaining > 1; ++I) {
    if (!Doomed[I]) continue;
    TKyCellsVector* V = List.List()[I];
    Attempt(Err, [&] { PruneUnionsOf(V); });
    Attempt(Err, [&] {
      if (IsCols)
        DestroyDeletedCol(V, I);
      else
        DestroyDeletedRow(V);
    });
    First = vcl::Min(First, I);
    --Remaining;
  }
  FFinishing = WasFinishing;
  if (IsCols) {
    for (int R = 0; R < GetRowCount(); ++R) {
      TKyCellList& Cells = *FRows.List()[R]->FCells;
      Cells.Pack();
      Cells.SetCapacity(Cells.Count());
    }
  }
  List.Pack();
  List.SetCapacity(List.Count());
  // Every vector may be fixed, but not more than there are.
  int& Fixed = IsCols ? FFixedCols : FFixedRows;
  Fixed = vcl::Min(Fixed, List.Count());
  FClient->NoteStructureChange();
  Enumerate(IsCols, First);
  ClampCurrent(IsCols);
  Scope.reset();
  FinishEdit(true, Err);
}

// ---------------------------------------------------------------------------
// Moving and sorting

void TKyCellsHolder::DoMoveColumn(int FromIndex, int ToIndex) {
  MoveVector(true, FromIndex, ToIndex);
}

void TKyCellsHolder::DoMoveRow(int FromIndex, int ToIndex) {
  MoveVector(false, FromIndex, ToIndex);
}

void TKyCellsHolder::MoveVector(bool IsCols, int FromIndex, int ToIndex) {
  TKyVectorList& List = IsCols ? FCols : FRows;
  const int Fixed = IsCols ? FFixedCols : FFixedRows;
  if (!List.Get(FromIndex)->FVisible || !List.Get(ToIndex)->FVisible) return;
  if (FromIndex < Fixed || ToIndex < Fixed) return;
  TChangeScope Scope(*this);
  List.Move(FromIndex, ToIndex);
  if (IsCols) {
    for (int R = 0; R < GetRowCount(); ++R)
      FRows.List()[R]->FCells->Move(FromIndex, ToIndex);
  }
  Enumerate(IsCols, vcl::Min(FromIndex, ToIndex));
}

// Arrange puts the rows from From on in their new order; the rest is common.
template <class TArrange> void TKyCellsHolder::SortRowsWith(bool KeepFixed, TArrange Arrange) {
  // Without a current cell (or with one the store's own sizing left behind)
  // the grid places one afresh after the sort.
  const TKyGridCoord CurrentCell = FClient->Current();
  TKyCellsVector* Current =
      CurrentCell.X >= 0 && CurrentCell.Y >= 0 && CurrentCell.Y < FNumbers.RowCount
          ? FRows.List()[MapEntry(false, CurrentCell.Y)]
          : nullptr;
  const int From = KeepFixed ? vcl::Min(FFixedRows, GetRowCount()) : 0;
  std::optional<TChangeScope> Scope(std::in_place, *this);
  Arrange(FRows, From);
  // The renumbering projects the unions afresh.
  Enumerate(false, From);
  Scope.reset();
  FMarkListChanged = true;
  FClient->InvalidateGrid();
  // Rows that became fixed leave neither the top-left cell nor the focus
  // on a heading row.
  const int Fixed = FNumbers.FixedRows;
  const TKyGridCoord TopLeft = FClient->TopLeft();
  if (TopLeft.Y < Fixed) FClient->MoveTopLeft(TopLeft.X, Fixed);
  // Rows that became fixed may have taken the last scrollable one, or
  // rows that left the fixed range given one back.
  if (!Current || Fixed >= FNumbers.RowCount) return FClient->RefocusCurrent();
  if (Current->FFixed || Current->FGridIndex < Fixed) {
    if (FClient->Current().Y < Fixed) FClient->MoveToRow(Fixed);
    return;
  }
  FClient->MoveToRow(Current->FGridIndex);
}

void TKyCellsHolder::Sort(TListSortCompare Compare, bool KeepFixed) {
  auto Cmp = [Compare](TKyCellsVector* A, TKyCellsVector* B) { return Compare(A, B); };
  SortRowsWith(KeepFixed, [&](TKyVectorList& Rows, int From) {
    if (From == 0) {
      Rows.Sort(Cmp);
      return;
    }
    TKyVectorList Tail;
    Tail.SetCount(Rows.Count() - From);
    std::copy(Rows.List() + From, Rows.List() + Rows.Count(), Tail.List());
    Tail.Sort(Cmp);
    std::copy(Tail.List(), Tail.List() + Tail.Count(), Rows.List() + From);
  });
}

namespace {

// Places 0..N-1 ordered by Keys, equal keys in place order: a stable radix
// sort by 16-bit digits that skips the digits every key shares.
std::vector<uint32_t> OrderByKeys(const std::vector<uint64_t>& Keys) {
  const uint32_t Count = uint32_t(Keys.size());
  std::vector<uint32_t> Order(Count), Next(Count), Starts(65536);
  for (uint32_t I = 0; I < Count; ++I)
    Order[I] = I;
  for (int Shift = 0; Shift < 64 && Count > 0; Shift += 16) {
    std::fill(Starts.begin(), Starts.end(), 0);
    for (uint64_t K : Keys)
      ++Starts[(K >> Shift) & 0xFFFF];
    if (Starts[(Keys[0] >> Shift) & 0xFFFF] == Count) continue;
    uint32_t Sum = 0;
    for (uint32_t& S : Starts)
      Sum += std::exchange(S, Sum);
    for (uint32_t I : Order)
      Next[Starts[(Keys[I] >> Shift) & 0xFFFF]++] = I;
    Order.swap(Next);
  }
  return Order;
}

} // namespace

void TKyCellsHolder::Sort(TKyRowSortKey Key, bool KeepFixed) {
  SortRowsWith(KeepFixed, [Key](TKyVectorList& Rows, int From) {
    TKyCellsVector** Items = Rows.List() + From;
    const size_t Count = size_t(vcl::Max(Rows.Count() - From, 0));
    // The sign bit flipped, signed keys order as unsigned ones.
    std::vector<uint64_t> Keys(Count);
    for (size_t I = 0; I < Count; ++I)
      Keys[I] = uint64_t(Key(Items[I])) ^ (uint64_t(1) << 63);
    const std::vector<uint32_t> Order = OrderByKeys(Keys);
    std::vector<TKyCellsVector*> Old(Items, Items + Count);
    for (size_t I = 0; I < Count; ++I)
      Items[I] = Old[Order[I]];
  });
}

} // namespace KyGrids
