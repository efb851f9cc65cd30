#pragma once
// What the grid reads of its holder beyond the public calls: the maps as the
// lazy renumbering keeps them (read by the layout without a call per entry,
// valid until the next change of the store) and the visible marked objects.

#include "kygrids/cellstore.h"

namespace KyGrids {

struct TKyExtentReader;

inline int TKyCellsHolder::MapEntry(bool IsCols, int Index) const {
  const TNumbering& Num = IsCols ? FColsNumbering : FRowsNumbering;
  const int32_t* Map = IsCols ? FNumbers.ColsMap : FNumbers.RowsMap;
  if (Index < Num.Prefix) return Map[Index];
  const int Capacity = IsCols ? FColsMapCapacity : FRowsMapCapacity;
  const int Last = (IsCols ? FCols : FRows).Count() - 1;
  return Last - Map[Capacity - (Num.Prefix + Num.Tail - Index)];
}

class TKyHolderAccess {
public:
  // The holder index of grid index Index (in range).
  static int HolderIndex(const TKyCellsHolder& Holder, bool IsCols, int Index) {
    return Holder.MapEntry(IsCols, Index);
  }
  // The vector at grid index Index (in range).
  static TKyCellsVector* Vector(const TKyCellsHolder& Holder, bool IsCols, int Index) {
    return (IsCols ? Holder.FCols : Holder.FRows).List()[Holder.MapEntry(IsCols, Index)];
  }
  static TKyExtentReader Extents(const TKyCellsHolder& Holder, bool IsCols, int Default);

  // The grid's list of the visible marked objects of Kind; null when the
  // options mark another kind; errors name the grid.
  enum class TKind { Rows, Cols, Cells };
  static void* VisibleMarkedItem(TKyCellsHolder& Holder, TKind Kind, int Index) {
    return Holder.VisibleMarkedItem(Kind == TKind::Rows   ? TKyCellsHolder::TMarkKind::Rows
                                    : Kind == TKind::Cols ? TKyCellsHolder::TMarkKind::Cols
                                                          : TKyCellsHolder::TMarkKind::Cells,
                                    Index);
  }
  static int VisibleMarkedCount(TKyCellsHolder& Holder) { return Holder.VisibleMarkedCount(); }
};

// The extents of one kind by grid index; Default outside the visible ones.
struct TKyExtentReader {
  const TKyCellsHolder* Holder;
  bool Cols;
  TKyCellsVector* const* List;
  const int32_t* Map;
  int Prefix, Count, Default;
  // Past the finished prefix, grid index I is kept at Map[TailOffset + I]
  // as Last minus its holder index (MapEntry).
  int TailOffset, Last;
  int operator()(int Index) const {
    if (unsigned(Index) >= unsigned(Count)) return Default;
    return List[Index < Prefix ? Map[Index] : Last - Map[TailOffset + Index]]->GetSize();
  }
  // Calls Fn(Index, Extent) for Index = From, From + 1, ... below Count
  // until Fn answers false. The map's prefix is read straight.
  template <class F> void Walk(int From, F&& Fn) const {
    int I = From;
    for (; I < 0 && I < Count; ++I)
      if (!Fn(I, Default)) return;
    for (const int Direct = Prefix < Count ? Prefix : Count; I < Direct; ++I)
      if (!Fn(I, List[Map[I]]->GetSize())) return;
    for (; I < Count; ++I)
      if (!Fn(I, (*this)(I))) return;
  }
  // The same from From down to To.
  template <class F> void WalkBack(int From, int To, F&& Fn) const {
    int I = From;
    const int Direct = Prefix < Count ? Prefix : Count;
    for (; I >= To && I >= Direct; --I)
      if (!Fn(I, (*this)(I))) return;
    for (; I >= To && I >= 0; --I)
      if (!Fn(I, List[Map[I]]->GetSize())) return;
    for (; I >= To; --I)
      if (!Fn(I, Default)) return;
  }
};

inline TKyExtentReader TKyHolderAccess::Extents(const TKyCellsHolder& Holder, bool IsCols,
                                                int Default) {
  const TKyCellsHolder::TNumbering& Num = IsCols ? Holder.FColsNumbering : Holder.FRowsNumbering;
  const TKyVectorList& List = IsCols ? Holder.FCols : Holder.FRows;
  const TKyGridNumbers& N = Holder.FNumbers;
  const int Capacity = IsCols ? Holder.FColsMapCapacity : Holder.FRowsMapCapacity;
  return TKyExtentReader{&Holder,         IsCols,
                         List.List(),     IsCols ? N.ColsMap : N.RowsMap,
                         Num.Prefix,      IsCols ? N.ColCount : N.RowCount,
                         Default,         Capacity - (Num.Prefix + Num.Tail),
                         List.Count() - 1};
}

} // namespace KyGrids
