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
#include "cellstore/holder_steps.h"
#include "cellstore/lazy_cells.h"
#include "cellstore/store_client.h"
#include "kygrids/unions.h"
#include "kyplatform/core/check.h"
#include "kyplatform/core/scope.h"

namespace KyGrids {

template <class Fn> void TKyCellsHolder::Attempt(kycore::TFirstError& Errors, Fn&& F) {
  if (!Errors.Run(std::forward<Fn>(F))) FFinishing = true;
}

void TKyCellsHolder::FinishEdit(bool TellGrid, kycore::TFirstError& Errors) {
  if (TellGrid) Errors.Run([this] { FClient->FinishChangeSize(); });
  Errors.Rethrow();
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

// What an insertion takes before the store changes, as a sizing does
// (resize.cpp): the new vector, room in the lists, its cells and room in
// the map. On failure what was taken goes back.
struct TKyCellsHolder::TInsertion {
  bool IsCols = false;
  int Index = 0;
  bool Visible = false;
  // Owned, with a row's cell list, until it is put in.
  TKyCellsVector* Vector = nullptr;
  // Cells made so far (for a column: the rows passed).
  int Made = 0;
  int OldCapacity = 0;
  // A column's new cells in made rows, announced from here while some rows
  // are unmade: a handler may make one, which announces its cells itself.
  bool ByList = false;
  std::vector<TKyCell*> Announce;

  static void Stage(TKyCellsHolder& H, TInsertion& I);
  static void Unstage(TKyCellsHolder& H, TInsertion& I) noexcept;
};

void TKyCellsHolder::TInsertion::Stage(TKyCellsHolder& H, TInsertion& I) {
  TKyVectorList& List = I.IsCols ? H.FCols : H.FRows;
  I.OldCapacity = List.Capacity();
  kycore::TRunOnExit Unstage([&] { TInsertion::Unstage(H, I); });
  const int Fixed = I.IsCols ? H.FFixedCols : H.FFixedRows;
  I.Vector = I.IsCols ? new TKyCellsVector(&H, true, I.Index < Fixed, I.Visible,
                                           H.FClient->DefaultExtent(true))
                      : H.NewRowVector(I.Index < Fixed, I.Visible, H.GetColCount());
  TKyCellsVector* V = I.Vector;
  // Every list grows before anything is put in, so a failed allocation
  // leaves the store as it was.
  if (List.Count() == List.Capacity())
    List.SetCapacity(List.Count() + vcl::Max(4, List.Count() / 4));
  if (I.IsCols) {
    const int MadeRows = H.GetRowCount() - H.FUnmadeRows;
    I.ByList = H.FUnmadeRows > 0;
    if (I.ByList) I.Announce.reserve(size_t(MadeRows));
    // Row cell lists are kept at their exact size.
    for (int R = 0; MadeRows > 0 && R < H.GetRowCount(); ++R)
      if (!H.FRows.List()[R]->FUnmade)
        H.GrowCellList(H.FRows.List()[R], H.FRows.List()[R]->FRowCells.Count() + 1);
    for (; I.Made < H.GetRowCount(); ++I.Made) {
      TKyCellsVector* Row = H.FRows.List()[I.Made];
      if (Row->FUnmade) continue;
      TKyCell* Cell = H.NewCell(V, Row);
      Row->FRowCells.Insert(I.Index, Cell);
      if (I.ByList) I.Announce.push_back(Cell);
    }
  } else if (!V->FUnmade) {
    // Read once: nothing the loop calls changes them.
    TKyCellPool& Pool = *H.FCellPool;
    TKyCellsVector* const* Cols = H.FCols.List();
    TKyCellList& RowCells = V->FRowCells;
    for (const int N = H.GetColCount(); I.Made < N; ++I.Made)
      RowCells.Add(Pool.New(Cols[I.Made], V));
  }
  if (I.Visible) H.ReserveMap(I.IsCols, (I.IsCols ? H.FNumbers.ColCount : H.FNumbers.RowCount) + 1);
  Unstage.Dismiss();
}

// The cells made so far go again, unannounced, and the lists get their
// room back.
void TKyCellsHolder::TInsertion::Unstage(TKyCellsHolder& H, TInsertion& I) noexcept {
  for (int K = 0; K < I.Made; ++K) {
    if (I.IsCols && H.FRows.List()[K]->FUnmade) continue;
    TKyCellList& From = I.IsCols ? H.FRows.List()[K]->FRowCells : I.Vector->FRowCells;
    const int At = I.IsCols ? I.Index : 0;
    H.FCellPool->Delete(From.List()[At]);
    From.Delete(At);
  }
  I.Made = 0;
  // Shrinking a block in place does not fail; should it, the room stays.
  auto Trim = [](auto& List, int Capacity) {
    try {
      List.SetCapacity(Capacity);
    } catch (...) {
    }
  };
  for (int R = 0; I.IsCols && R < H.GetRowCount(); ++R)
    Trim(H.FRows.List()[R]->FRowCells, H.FRows.List()[R]->FRowCells.Count());
  Trim(I.IsCols ? H.FCols : H.FRows, I.OldCapacity);
  // A column's bucket closes with it; a row's cell list goes with it.
  if (I.Vector) H.FreeVector(I.Vector);
  I.Vector = nullptr;
}

TKyCellsVector* TKyCellsHolder::InsertVector(bool IsCols, int Index, bool AVisible,
                                             bool Appending) {
  // Handlers of the store's events may not change it; the grid's own
  // follow-up is no longer part of the change.
  std::optional<TChangeScope> Scope(std::in_place, *this, TChangeScope::TLazyNumbers{});
  if (IsCols) PutAllRowsInColumnOrder();
  // Hidden, it still pushes a vector out of the fixed range, which may give
  // the grid its first scrollable one.
  const bool TellGrid = AVisible || Index < (IsCols ? FFixedCols : FFixedRows);
  if (TellGrid && !Appending)
    FClient->PrepareStructureChange();
  else if (TellGrid)
    FClient->PrepareChangeSize();
  // Appended, a visible vector moves nothing before it and nothing across.
  if (TellGrid && Appending && AVisible)
    FClient->NoteChangeFrom(IsCols, IsCols ? FNumbers.ColCount : FNumbers.RowCount);
  TInsertion Ins;
  Ins.IsCols = IsCols;
  Ins.Index = Index;
  Ins.Visible = AVisible;
  TInsertion::Stage(*this, Ins);
  // From here on nothing allocates.
  TKyCellsVector* V = std::exchange(Ins.Vector, nullptr);
  const bool RowMade = !IsCols && !V->FUnmade;
  FUnionMarkRecomputed = false;
  InsertLazily(IsCols, Index, V);
  // Inserted, it moves nothing before it and nothing across.
  if (TellGrid && !Appending && AVisible) FClient->NoteChangeFrom(IsCols, V->FGridIndex);
  // Hidden, the vector changes nothing the grid shows but the marks that
  // the projection worked out afresh.
  if (!TellGrid && FUnionMarkRecomputed) FClient->InvalidateGrid();

  kycore::TFirstError Errors;
  Errors.Run([&] {
    FireInitVector(V);
    if (IsCols && Ins.ByList) {
      for (TKyCell* Cell : Ins.Announce)
        FireInitCell(Cell);
    } else if (IsCols) {
      for (int R = 0; R < GetRowCount(); ++R)
        FireInitCell(FRows.List()[R]->FRowCells.List()[Index]);
    } else if (RowMade && !FFinishing) {
      FClient->DoInitCells(V->FRowCells.List(), GetColCount());
    }
  });
  if (TellGrid && !Appending) {
    FClient->NoteStructureChange();
    ClampCurrent(IsCols);
  }
  Scope.reset();
  FinishEdit(TellGrid, Errors);
  return V;
}

// ---------------------------------------------------------------------------
// Deleting

void TKyCellsHolder::DeleteCol(int Index) {
  if (Index < 0 || Index >= GetColCount()) RaiseIndexError();
  if (GetColCount() == 1) return;
  std::vector<bool> Doomed(GetColCount());
  Doomed[Index] = true;
  TSteps::DeleteVectors(*this, true, Doomed);
}

void TKyCellsHolder::DeleteRow(int Index) {
  if (Index < 0 || Index >= GetRowCount()) RaiseIndexError();
  if (GetRowCount() == 1) return;
  std::vector<bool> Doomed(GetRowCount());
  Doomed[Index] = true;
  TSteps::DeleteVectors(*this, false, Doomed);
}

void TKyCellsHolder::DeleteColsRange(const TKyVectorList* Vectors) {
  std::vector<bool> Own = TSteps::OwnVectors(*this, Vectors, true);
  if (!Own.empty()) TSteps::DeleteVectors(*this, true, Own);
}

void TKyCellsHolder::DeleteRowsRange(const TKyVectorList* Vectors) {
  std::vector<bool> Own = TSteps::OwnVectors(*this, Vectors, false);
  if (!Own.empty()) TSteps::DeleteVectors(*this, false, Own);
}

// Which holder indices of the kind Vectors names; entries that are not this
// holder's vectors of the kind are left out.
std::vector<bool> TKyCellsHolder::TSteps::OwnVectors(const TKyCellsHolder& Holder,
                                                     const TKyVectorList* Vectors, bool IsCols) {
  const TKyVectorList& List = IsCols ? Holder.FCols : Holder.FRows;
  std::vector<bool> Own;
  if (!Vectors) return Own;
  // The listed vectors are found by their holder indices.
  const_cast<TKyCellsHolder*>(&Holder)->SyncNumbers(IsCols);
  for (int I = 0; I < Vectors->Count(); ++I) {
    const TKyCellsVector* V = Vectors->List()[I];
    if (!V || V->FHolder != &Holder || V->FIsColumn != IsCols) continue;
    const int Index = V->FHolderIndex;
    if (Index < 0 || Index >= List.Count() || List.List()[Index] != V) continue;
    if (Own.empty()) Own.resize(List.Count());
    Own[Index] = true;
  }
  return Own;
}

void TKyCellsHolder::TSteps::PruneUnionsOf(TKyCellsHolder& Holder, const TKyCellsVector* Vector) {
  kycore::TRestoreOnExit<bool> Freeing(Holder.FFreeingUnions, true);
  const bool IsCols = Vector->FIsColumn;
  Holder.FCellsUnions->RemoveCellsWhere([Vector, IsCols](const TKyCell* Cell) {
    return (IsCols ? Cell->GetColVector() : Cell->FRowVector) == Vector;
  });
}

// Destroys the cells of column Col (at holder index Index) in every row and
// the column itself, leaving empty slots.
void TKyCellsHolder::TSteps::DestroyDeletedCol(TKyCellsHolder& Holder, TKyCellsVector* Col,
                                               int Index) {
  kycore::TFirstError Errors;
  auto DestroyAt = [&](int R) {
    TKyCellsVector* Row = Holder.FRows.List()[R];
    if (Row->FUnmade) return;
    TKyCell*& Slot = Row->FRowCells.List()[Index];
    TKyCell* Cell = std::exchange(Slot, nullptr);
    if (Cell) Holder.Attempt(Errors, [&] { Holder.DestroyCell(Cell); });
  };
  const uint64_t Made = Holder.FOnDemand->RowsMade;
  for (int R = 0; R < Holder.GetRowCount(); ++R)
    DestroyAt(R);
  Holder.FCols.List()[Index] = nullptr;
  // A handler may have made a row the walk had passed, with a cell of the
  // column; rows made from here on get an empty slot.
  for (int R = 0; Made != Holder.FOnDemand->RowsMade && R < Holder.GetRowCount(); ++R)
    DestroyAt(R);
  bool Gone = false;
  Holder.Attempt(Errors, [&] { Holder.DestroyVector(Col, Gone); });
  Errors.Rethrow();
}

void TKyCellsHolder::TSteps::DestroyDeletedRow(TKyCellsHolder& Holder, TKyCellsVector* Row) {
  Holder.FRows.List()[Row->FHolderIndex] = nullptr;
  kycore::TFirstError Errors;
  bool Gone = false;
  // A handler that throws stops the cells' release part-way; the second
  // pass runs quietly.
  while (!Gone)
    Holder.Attempt(Errors, [&] { Holder.DestroyVector(Row, Gone); });
  Errors.Rethrow();
}

// Doomed is indexed by holder index.
void TKyCellsHolder::TSteps::DeleteVectors(TKyCellsHolder& Holder, bool IsCols,
                                           const std::vector<bool>& Doomed) {
  TKyVectorList& List = IsCols ? Holder.FCols : Holder.FRows;
  std::optional<TChangeScope> Scope(std::in_place, Holder);
  if (IsCols) Holder.PutAllRowsInColumnOrder();
  Holder.FClient->PrepareStructureChange();
  const bool WasFinishing = Holder.FFinishing;
  kycore::TFirstError Errors;
  int Remaining = List.Count();
  int First = List.Count();
  // Holder indices stay those from before the call until the end.
  for (int I = 0, N = List.Count(); I < N && Remaining > 1; ++I) {
    if (!Doomed[I]) continue;
    TKyCellsVector* V = List.List()[I];
    Holder.Attempt(Errors, [&] { PruneUnionsOf(Holder, V); });
    Holder.Attempt(Errors, [&] {
      if (IsCols)
        DestroyDeletedCol(Holder, V, I);
      else
        DestroyDeletedRow(Holder, V);
    });
    First = vcl::Min(First, I);
    --Remaining;
  }
  Holder.FFinishing = WasFinishing;
  if (IsCols) {
    for (int R = 0; R < Holder.GetRowCount(); ++R) {
      TKyCellList& Cells = Holder.FRows.List()[R]->FRowCells;
      Cells.Pack();
      Cells.SetCapacity(Cells.Count());
    }
  }
  List.Pack();
  List.SetCapacity(List.Count());
  // Every vector may be fixed, but not more than there are.
  int& Fixed = IsCols ? Holder.FFixedCols : Holder.FFixedRows;
  Fixed = vcl::Min(Fixed, List.Count());
  Holder.FClient->NoteStructureChange();
  Holder.Enumerate(IsCols, First);
  Holder.ClampCurrent(IsCols);
  Scope.reset();
  Holder.FinishEdit(true, Errors);
}

// ---------------------------------------------------------------------------
// Moving and sorting

void TKyCellsHolder::DoMoveColumn(int FromIndex, int ToIndex) {
  TSteps::MoveVector(*this, true, FromIndex, ToIndex);
}

void TKyCellsHolder::DoMoveRow(int FromIndex, int ToIndex) {
  TSteps::MoveVector(*this, false, FromIndex, ToIndex);
}

void TKyCellsHolder::CountColumnMoves(uint64_t N) {
  constexpr uint64_t KEvery = uint64_t(1) << 31;
  KY_CHECK(N < KEvery);
  FCellsByBucket.resize(FCellPool->BucketCount());
  if (FColOrder % KEvery + N >= KEvery) PutAllRowsInColumnOrder();
  FColOrder += N;
  FRowsBehind = true;
}

void TKyCellsHolder::TSteps::MoveVector(TKyCellsHolder& Holder, bool IsCols, int FromIndex,
                                        int ToIndex) {
  TKyVectorList& List = IsCols ? Holder.FCols : Holder.FRows;
  const int Fixed = IsCols ? Holder.FFixedCols : Holder.FFixedRows;
  if (!List.Get(FromIndex)->FVisible || !List.Get(ToIndex)->FVisible) return;
  if (FromIndex < Fixed || ToIndex < Fixed) return;
  TChangeScope Scope(Holder);
  if (IsCols) {
    // Rows follow when next read.
    Holder.CountColumnMoves(1);
  }
  List.Move(FromIndex, ToIndex);
  Holder.Enumerate(IsCols, vcl::Min(FromIndex, ToIndex));
  // The projection may have split or joined the current block.
  if (Holder.CurrentInGrid()) Holder.FClient->RefreshCurrentRect();
}

// Arrange puts the rows from From on in their new order; the rest is common.
template <class TArrange>
void TKyCellsHolder::TSteps::SortRowsWith(TKyCellsHolder& Holder, bool KeepFixed,
                                          TArrange Arrange) {
  // Without a current cell (or with one the store's own sizing left behind)
  // the grid places one afresh after the sort.
  TKyCellsVector* Current =
      Holder.CurrentInGrid()
          ? Holder.FRows.List()[Holder.MapEntry(false, Holder.FClient->Current().Y)]
          : nullptr;
  const int From = KeepFixed ? vcl::Min(Holder.FFixedRows, Holder.GetRowCount()) : 0;
  std::optional<TChangeScope> Scope(std::in_place, Holder);
  Arrange(Holder.FRows, From);
  // The renumbering projects the unions afresh.
  Holder.Enumerate(false, From);
  Scope.reset();
  // The projection may have dissolved the current block; SetRow below does
  // nothing when the current row keeps its grid index.
  if (Holder.CurrentInGrid()) Holder.FClient->RefreshCurrentRect();
  Holder.FMarkListChanged = true;
  // Rows that became fixed leave neither the top-left cell nor the focus
  // on a heading row. The top-left moves first: its scroll moves pixels
  // painted in the order before, which the repaint after it replaces.
  const int Fixed = Holder.FNumbers.FixedRows;
  const TKyGridCoord TopLeft = Holder.FClient->TopLeft();
  if (TopLeft.Y < Fixed) Holder.FClient->MoveTopLeft(TopLeft.X, Fixed);
  Holder.FClient->InvalidateGrid();
  // Rows that became fixed may have taken the last scrollable one, or
  // rows that left the fixed range given one back.
  if (!Current || Fixed >= Holder.FNumbers.RowCount) return Holder.FClient->RefocusCurrent();
  if (Current->FFixed || Current->FGridIndex < Fixed) {
    if (Holder.FClient->Current().Y < Fixed) Holder.FClient->MoveToRow(Fixed);
    return;
  }
  Holder.FClient->MoveToRow(Current->FGridIndex);
}

namespace {

// A bottom-up merge sort that calls Compare once per step and never leaves
// its runs, so that a comparator that is no order (one that never answers
// 0, or always -1) still gives some order of the same rows, in n log n
// steps. Consistent comparators get a stable sort.
void MergeSortRows(std::vector<TKyCellsVector*>& Rows, TListSortCompare Compare) {
  const size_t N = Rows.size();
  std::vector<TKyCellsVector*> Buffer(N);
  for (size_t Width = 1; Width < N; Width *= 2) {
    for (size_t Lo = 0; Lo < N; Lo += 2 * Width) {
      const size_t Mid = std::min(Lo + Width, N), Hi = std::min(Lo + 2 * Width, N);
      size_t L = Lo, R = Mid, Out = Lo;
      while (L < Mid && R < Hi)
        Buffer[Out++] = Compare(Rows[L], Rows[R]) > 0 ? Rows[R++] : Rows[L++];
      while (L < Mid)
        Buffer[Out++] = Rows[L++];
      while (R < Hi)
        Buffer[Out++] = Rows[R++];
    }
    Rows.swap(Buffer);
  }
}

} // namespace

// The rows are sorted in a copy: a comparator that throws leaves the old
// order, and the new one is written back whole.
void TKyCellsHolder::Sort(TListSortCompare Compare, bool KeepFixed) {
  TSteps::SortRowsWith(*this, KeepFixed, [&](TKyVectorList& Rows, int From) {
    std::vector<TKyCellsVector*> Sorted(Rows.List() + From, Rows.List() + Rows.Count());
    MergeSortRows(Sorted, Compare);
    std::copy(Sorted.begin(), Sorted.end(), Rows.List() + From);
  });
}

namespace {

// Places 0..N-1 ordered by Keys, equal keys in place order: a stable radix
// sort by 16-bit digits that skips the digits every key shares.
std::vector<uint32_t> OrderByKeys(std::span<const uint64_t> Keys) {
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

const char* const SSortKeysCount = "A keyed sort takes one key for each row";

void TKyCellsHolder::Sort(std::span<const uint64_t> Keys, bool KeepFixed) {
  if (Keys.size() != size_t(GetRowCount()))
    throw EKyInvalidGridOperation(std::string(ClassName()) + "::" + SSortKeysCount);
  TSteps::SortRowsWith(*this, KeepFixed, [Keys](TKyVectorList& Rows, int From) {
    TKyCellsVector** Items = Rows.List() + From;
    const size_t Count = size_t(vcl::Max(Rows.Count() - From, 0));
    const std::vector<uint32_t> Order = OrderByKeys(Keys.subspan(size_t(From), Count));
    std::vector<TKyCellsVector*> Old(Items, Items + Count);
    for (size_t I = 0; I < Count; ++I)
      Items[I] = Old[Order[I]];
  });
}

} // namespace KyGrids
