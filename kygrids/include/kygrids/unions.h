#pragma once
// Merged cells: unions of holder cells and their projected blocks.

#include "kygrids/types.h"

namespace KyGrids {

// One rectangular block of visible cells: the projection of a union.
class TKyGridUnion : public vcl::TObject {
public:
  TKyGridUnion(TKyCellsUnion* ACellsUnion, const TKyGridRect& AGridRect, TKyCellList* ACells);
  ~TKyGridUnion() override;
  const char* ClassName() const override { return "TKyGridUnion"; }

  TKyCellsUnion* GetCellsUnion() const { return FCellsUnion; }
  TKyCell* GetMainCell() const;
  TKyCell* GetCells(int Index) const;
  int GetCount() const { return FCells->Count(); }
  bool GetMarked() const;
  const TKyGridRect& GridRect() const { return FGridRect; }
  int GetPaintCounter() const { return FPaintCounter; }
  void SetPaintCounter(int Value) { FPaintCounter = Value; }

private:
  TKyCellsUnion* FCellsUnion;
  TKyGridRect FGridRect;
  int FPaintCounter = 0;
  TKyCellList* FCells;
};

// A merged group of holder cells.
class TKyCellsUnion : public vcl::TObject {
public:
  TKyCellsUnion(TKyCellsUnions* AOwner, TKyCell* AMainCell, TKyCellList* ACells);
  ~TKyCellsUnion() override;
  const char* ClassName() const override { return "TKyCellsUnion"; }

  TKyCellsUnions* GetOwner() const { return FOwner; }
  TKyCell* MainCell() const { return FMainCell; }
  TKyCell* GetCells(int Index) const;
  int GetCellsCount() const { return FCells->Count(); }
  TKyGridUnion* GetGridUnions(int Index) const;
  int GetGridUnionsCount() const { return FGridUnions.Count(); }
  bool GetMarked() const { return FMarked; }
  bool GetStoredMarked() const { return FStoredMarked; }
  bool GetEnabled() const { return FEnabled; }
  // Refused while the store changes (TKyCellsHolder::GetChanging).
  void SetEnabled(bool Value);

  void Enable();
  void Disable();
  // Recomputes the mark and the projection from the current grid indices.
  void Refresh();
  // Repaints the union's area; skipped while the holder frees unions.
  void Invalidate();
  // Marks or unmarks the whole union with consent for its main cell.
  void SetMarked(bool Value);

private:
  friend class TKyCellsUnions;
  friend class TKyCellsHolder;

  [[noreturn]] void RaiseIndexError() const;
  // SetEnabled without the check for a running change of the store.
  void ApplyEnabled(bool Value);
  void ReleaseProjection(TKyCellsUnion* NewOwner);
  bool ComputeMarked(bool WasMarked) const;
  void Project();
  bool RemoveCellsWhere(const std::function<bool(const TKyCell*)>& Doomed);

  TKyCellsUnions* FOwner;
  TKyCell* FMainCell;
  TKyCellList* FCells;
  vcl::TList<TKyGridUnion*> FGridUnions;
  bool FMarked = false;
  bool FStoredMarked = false;
  bool FEnabled = false;
};

class TKyCellsUnions : public vcl::TObject {
public:
  explicit TKyCellsUnions(TKyCellsHolder* AHolder);
  ~TKyCellsUnions() override;
  const char* ClassName() const override { return "TKyCellsUnions"; }

  TKyCellsHolder* GetHolder() const { return FHolder; }
  // A union of the rectangle spanned by FromCoord and ToCoord, main cell at
  // MainCoord; grid or holder coordinates as GridCoords says.
  void Add(const TKyGridCoord& MainCoord, const TKyGridCoord& FromCoord,
           const TKyGridCoord& ToCoord, bool GridCoords);
  // A union of the given cells; the list is taken over in every case.
  void Add(TKyCell* MainCell, std::unique_ptr<TKyCellList> Cells, bool GridCoords);
  void Delete(int Index);
  void Clear();
  TKyCellsUnion* GetUnions(int Index) const;
  int GetUnionsCount() const { return FUnions.Count(); }
  void Refresh();

  // Brings the unions touched by a column or row being marked up to date;
  // true when a union's mark changed.
  bool TryChangeMarked(TKyCellsVector* Vector, bool Value);
  // Remembers every union's mark at the start of a range marking.
  void StoreMarkStatuses();
  // After a paint, every block is drawn again by the next one.
  void ResetPaintCounters();

private:
  friend class TKyCellsHolder;
  friend class TKyCellsUnion;

  [[noreturn]] void RaiseIndexError() const;
  bool IsFixedCell(const TKyCell* Cell, bool GridCoords) const;
  void RemoveOverlapping(TKyCell* MainCell, const TKyCellList& Cells);
  void Append(TKyCell* MainCell, std::unique_ptr<TKyCellList> Cells);
  // Clear, also while the store changes.
  void DestroyAll();
  // Drops doomed cells from every union; a union left with fewer than two
  // cells is destroyed, one that lost its main cell gets its first cell.
  void RemoveCellsWhere(const std::function<bool(const TKyCell*)>& Doomed);

  TKyCellsHolder* FHolder;
  vcl::TList<TKyCellsUnion*> FUnions;
};

} // namespace KyGrids
