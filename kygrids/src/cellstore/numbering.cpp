// The renumbering of one kind of vectors, finished lazily.
//
// Hiding, showing or inserting one vector changes the grid index (and for
// an insertion the holder index) of every vector after it. Doing that walk
// for each call makes a program that hides or inserts rows one by one
// quadratic; instead the walk stops at the changed vector, and the map
// entries after it are kept at the end of the map's block as distances from
// the last holder index, which such a change leaves as they are. The
// numbers stored in the vectors after the stop are worked out when they are
// read (the accessors check them) or when another change needs them.

#include <cstring>

#include "cellstore/holder_steps.h"
#include "cellstore/store_client.h"
#include "kygrids/unions.h"
#include "kyplatform/core/check.h"

namespace KyGrids {

void TKyCellsHolder::TSteps::CutAt(TKyCellsHolder& Holder, bool IsCols, int H) {
  TNumbering& Num = Holder.Numbering(IsCols);
  if (Num.StaleFrom <= H) return;
  int32_t* Map = IsCols ? Holder.FNumbers.ColsMap : Holder.FNumbers.RowsMap;
  const int Capacity = IsCols ? Holder.FColsMapCapacity : Holder.FRowsMapCapacity;
  const int Last = (IsCols ? Holder.FCols : Holder.FRows).Count() - 1;
  while (Num.Prefix > 0 && Map[Num.Prefix - 1] >= H) {
    const int Moved = Map[--Num.Prefix];
    Map[Capacity - ++Num.Tail] = Last - Moved;
  }
  Num.StaleFrom = H;
}

void TKyCellsHolder::ExtendTo(bool IsCols, int H) {
  TNumbering& Num = Numbering(IsCols);
  TKyVectorList& List = IsCols ? FCols : FRows;
  const int N = List.Count();
  H = vcl::Min(H, N - 1);
  if (Num.StaleFrom > H) return;
  int32_t* Map = IsCols ? FNumbers.ColsMap : FNumbers.RowsMap;
  const int Capacity = IsCols ? FColsMapCapacity : FRowsMapCapacity;
  const int Fixed = IsCols ? FFixedCols : FFixedRows;
  TKyCellsVector* const* V = List.List();
  int Visible = Num.Prefix;
  for (int I = Num.StaleFrom; I <= H; ++I) {
    TKyCellsVector* Vec = V[I];
    Vec->FHolderIndex = I;
    Vec->FFixed = I < Fixed;
    Vec->FVisibleBefore = Visible;
    if (Vec->FVisible) {
      // A visible vector past the stop is the first one the tail holds.
      if (Num.Tail > 0 && N - 1 - Map[Capacity - Num.Tail] == I) --Num.Tail;
      Vec->FGridIndex = Visible;
      Map[Visible++] = I;
    } else {
      Vec->FGridIndex = -1;
    }
  }
  Num.Prefix = Visible;
  Num.StaleFrom = H + 1;
}

void TKyCellsHolder::SyncNumbers(bool IsCols) {
  const int N = (IsCols ? FCols : FRows).Count();
  ExtendTo(IsCols, N - 1);
  KY_CHECK(Numbering(IsCols).Tail == 0);
}

int TKyCellsHolder::HolderIndexOf(const TKyCellsVector* Vector) {
  const TKyVectorList& List = Vector->FIsColumn ? FCols : FRows;
  const int I = Vector->FHolderIndex;
  if (unsigned(I) < unsigned(List.Count()) && List.List()[I] == Vector) return I;
  SyncNumbers(Vector->FIsColumn);
  return Vector->FHolderIndex;
}

void TKyCellsHolder::Publish(bool IsCols) {
  TKyVectorList& List = IsCols ? FCols : FRows;
  PIntArray& Map = IsCols ? FNumbers.ColsMap : FNumbers.RowsMap;
  int& Capacity = IsCols ? FColsMapCapacity : FRowsMapCapacity;
  TNumbering& Num = Numbering(IsCols);
  const int Fixed = IsCols ? FFixedCols : FFixedRows;
  const int N = List.Count();
  const int Visible = Num.Prefix + Num.Tail;
  if (Visible == 0 && Map) {
    std::free(Map);
    Map = nullptr;
    Capacity = 0;
  }
  // The fixed vectors are always numbered.
  KY_CHECK(Fixed >= N || Fixed < Num.StaleFrom);
  // Every visible vector may be fixed: the grid then has no scrollable one
  // of the kind and no current cell.
  const int VisibleFixed = Fixed < N ? List.List()[Fixed]->FVisibleBefore : Visible;
  if (IsCols) {
    FNumbers.FixedCols = VisibleFixed;
    FNumbers.ColCount = Visible;
    ++FNumbers.ColsSerial;
  } else {
    FNumbers.FixedRows = VisibleFixed;
    FNumbers.RowCount = Visible;
    ++FNumbers.RowsSerial;
  }
  MarkStateChanged();
  if (FCellsUnions) FCellsUnions->Refresh();
}

void TKyCellsHolder::ChangeVisibleLazily(TKyCellsVector* Vector, bool Value) {
  const bool IsCols = Vector->FIsColumn;
  TNumbering& Num = Numbering(IsCols);
  const int H = HolderIndexOf(Vector);
  const int Fixed = IsCols ? FFixedCols : FFixedRows;
  if (Value) ReserveMap(IsCols, Num.Prefix + Num.Tail + 1);
  TSteps::CutAt(*this, IsCols, H);
  ExtendTo(IsCols, H - 1);
  // Hidden, the vector leaves the front of the tail.
  if (!Value && Num.Tail > 0) --Num.Tail;
  Vector->FVisible = Value;
  ExtendTo(IsCols, vcl::Max(H, Fixed));
  Publish(IsCols);
}

// Vector is not yet in its list.
void TKyCellsHolder::InsertLazily(bool IsCols, int Index, TKyCellsVector* Vector) {
  TNumbering& Num = Numbering(IsCols);
  const int Fixed = IsCols ? FFixedCols : FFixedRows;
  if (Vector->FVisible) ReserveMap(IsCols, Num.Prefix + Num.Tail + 1);
  TSteps::CutAt(*this, IsCols, Index);
  ExtendTo(IsCols, Index - 1);
  (IsCols ? FCols : FRows).Insert(Index, Vector);
  ExtendTo(IsCols, vcl::Max(Index, Fixed));
  Publish(IsCols);
}

} // namespace KyGrids
