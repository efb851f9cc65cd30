#pragma once
// Private steps of the holder's edits, visibility, marking and renumbering,
// which only their own files call.

#include <vector>

#include "kygrids/cellstore.h"

namespace KyGrids {

struct TKyCellsHolder::TSteps {
  // edits.cpp
  static std::vector<bool> OwnVectors(const TKyCellsHolder& Holder, const TKyVectorList* Vectors,
                                      bool IsCols);
  static void DeleteVectors(TKyCellsHolder& Holder, bool IsCols, const std::vector<bool>& Doomed);
  static void DestroyDeletedCol(TKyCellsHolder& Holder, TKyCellsVector* Col, int Index);
  static void DestroyDeletedRow(TKyCellsHolder& Holder, TKyCellsVector* Row);
  static void PruneUnionsOf(TKyCellsHolder& Holder, const TKyCellsVector* Vector);
  static void MoveVector(TKyCellsHolder& Holder, bool IsCols, int FromIndex, int ToIndex);
  template <class TArrange>
  static void SortRowsWith(TKyCellsHolder& Holder, bool KeepFixed, TArrange Arrange);

  // visibility.cpp
  static void ChangeVisible(TKyCellsHolder& Holder, TKyCellsVector* Vector, bool Value);
  static void SetVisibleRange(TKyCellsHolder& Holder, bool IsCols, const TKyVectorList* Vectors,
                              bool HideListed);
  static void SetVisibleAll(TKyCellsHolder& Holder, bool IsCols);

  // marking.cpp
  static TMarkKind MarkKind(const TKyCellsHolder& Holder);
  // Notices a change of the marking option since the counts were made.
  static void SyncMarkKind(TKyCellsHolder& Holder);
  static void CountMark(TKyCellsHolder& Holder, bool Value, bool Visible);
  template <class Fn> static void ForEachMarked(TKyCellsHolder& Holder, Fn&& Found);
  static void RecountMarks(TKyCellsHolder& Holder);
  static void* MarkedItem(TKyCellsHolder& Holder, TMarkKind Kind, int Index);

  // numbering.cpp: moves the map entries from holder index H on to the tail.
  static void CutAt(TKyCellsHolder& Holder, bool IsCols, int H);
};

} // namespace KyGrids
