#pragma once
// Cells and vectors: what a grid holds, one cell for each column of a row.

#include <cstdint>

#include "kygrids/types.h"

namespace KyGrids {

// One cell. Kept to 20 bytes and carved from the holder's pool, since a grid
// holds millions of them; for that reason it has no virtual table and is
// packed to 4-byte alignment (Data and the row are read unaligned, which
// costs nothing on the machines we build for). Its column is named by the
// pool bucket that column's cells come from, and its union (few cells have
// one) is kept by the holder.
#pragma pack(push, 4)
class TKyCell {
public:
  TKyCell(TKyCellsVector* ARowVector, uint32_t AColBucket)
      : FRowVector(ARowVector), FColBucket(AColBucket) {}
  TKyCell(const TKyCell&) = delete;
  TKyCell& operator=(const TKyCell&) = delete;
  static const char* ClassName() { return "TKyCell"; }

  TKyCellsVector* GetColVector() const;
  TKyCellsVector* GetRowVector() const { return FRowVector; }
  int GetHolderCol() const;
  int GetHolderRow() const;
  // -1 while the column or row is hidden.
  int GetGridCol() const;
  int GetGridRow() const;

  bool GetBelongsToUnion() const { return FInUnion; }
  bool GetUnioned() const;
  TKyGridUnion* GetGridUnion() const;
  TKyCellsUnion* GetUnion() const;
  int GetGridUnionIndex() const;

  // The cell's own mark, without the union's.
  bool GetOwnMarked() const { return FMarked; }
  // The own mark, or the union's when the own one is clear.
  bool GetMarked() const;
  // Under cells marking, with consent; a cell of a union marks the union.
  void SetMarked(bool Value);

  void* Data = nullptr;

private:
  friend class TKyCellsVector;
  friend class TKyCellsHolder;
  friend class TKyCellPool;
  friend class TKyCellsUnion;
  friend class TKyCellsUnions;
  friend struct TKyTestAccess;

  // Only the holder's pool destroys cells.
  ~TKyCell() = default;

  // The union link, kept by the holder; null Union drops it.
  void SetUnionLink(TKyCellsUnion* Union, int GridUnionIndex);
  void SetGridUnionIndex(int Index);

  TKyCellsVector* FRowVector;
  // The pool bucket of the cell's column, which names the column.
  uint32_t FColBucket : 30;
  uint32_t FMarked : 1 = 0;
  // The holder has a union link for the cell.
  uint32_t FInUnion : 1 = 0;
};
#pragma pack(pop)

class TKyCellsVector : public vcl::TObject {
public:
  TKyCellsVector(TKyCellsHolder* AHolder, bool AIsColumn, bool AFixed, bool AVisible, int ASize);
  const char* ClassName() const override { return "TKyCellsVector"; }

  TKyCellsHolder* GetHolder() const { return FHolder; }
  bool GetIsColumn() const { return FIsColumn; }
  bool GetFixed() const { return FFixed; }
  bool GetVisible() const { return FVisible; }
  bool GetMarked() const { return FMarked; }
  // Under the marking option of the vector's kind, with consent; never fixed.
  void SetMarked(bool Value);
  int GetSize() const { return FSize; }
  void SetSize(int Value);
  // Hides or shows the vector; it keeps its holder index, cells and mark.
  void SetVisible(bool Value);
  // Renumbering is finished lazily; these read the numbers as they stand.
  int GetHolderIndex() const;
  int GetGridIndex() const;
  // The row's cells in holder column order, made first if the holder left
  // them to be made when read; null for a column.
  TKyCellList* GetCells() const;
  // False while the row's cells wait to be made on first read (the holder's
  // CellsOnDemand); a row not made has no cell in a union or marked.
  bool GetCellsMade() const { return !FUnmade; }

  void* Data = nullptr;

private:
  friend class TKyCell;
  friend class TKyCellsHolder;
  friend class TKyCellPool;
  friend class TKyRowPool;
  friend class TKyCellsUnion;
  friend class TKyCellsUnions;
  friend struct TKyTestAccess;

  // Only the holder destroys vectors, after it has released their cells.
  ~TKyCellsVector() override;
  // A row's list, first made if it was left unmade and put in the columns'
  // holder order if a column moved since the list was last read
  // (cellstore.h).
  inline TKyCellList* Cells() const;
  // The same without making: an unmade row's list is empty.
  inline TKyCellList* MadeCells() const;

  TKyCellsHolder* FHolder;
  bool FIsColumn;
  bool FFixed;
  bool FVisible;
  bool FMarked : 1 = false;
  // A row whose cells the holder makes when they are first read.
  bool FUnmade : 1 = false;
  int FSize;
  int FHolderIndex = 0;
  int FGridIndex = 0;
  // Visible vectors of this kind before this one in holder order; lets a
  // renumbering start in the middle.
  int FVisibleBefore = 0;
  union {
    // A column's chunks in the holder's cell pool, -1 before its first cell.
    int FPoolBucket = -1;
    // A row: the low bits of the holder's column order its cells stand in
    // (read through Cells()). The holder keeps every row less than 2^31
    // moves behind, so the low bits tell.
    mutable uint32_t FColOrder;
  };
  // A row's cells; unused in a column. Last, so that room for its items can
  // follow the row (the holder's row pool).
  TKyCellList FRowCells;
};

inline int TKyCell::GetHolderCol() const {
  return GetColVector()->GetHolderIndex();
}
inline int TKyCell::GetHolderRow() const {
  return FRowVector->GetHolderIndex();
}
inline int TKyCell::GetGridCol() const {
  return GetColVector()->GetGridIndex();
}
inline int TKyCell::GetGridRow() const {
  return FRowVector->GetGridIndex();
}

} // namespace KyGrids
