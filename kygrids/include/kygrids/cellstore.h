#pragma once
// The cell store: the holder of the cells and the column and row vectors.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "kygrids/cell.h"
#include "kygrids/types.h"

namespace kycore {
class TFirstError;
}

namespace KyGrids {

// The platform list's comparison: <0, 0 or >0 for two items.
using TListSortCompare = int32_t (*)(void* Item1, void* Item2);

// Why a change of the store asked for while another runs is refused.
extern const char* const SStoreChanging;
// Why a sizing to more cells than a grid can count is refused.
extern const char* const STooManyCells;
// Why a keyed sort given other than one key for each row is refused.
extern const char* const SSortKeysCount;

// What the holder's renumbering works out for its grid: the visible counts,
// the maps from grid index to holder index and the visible marked objects.
// The holder owns and writes it; the grid's getters read it.
struct TKyGridNumbers {
  int ColCount = 0;
  int RowCount = 0;
  // The visible fixed vectors of each kind.
  int FixedCols = 0;
  int FixedRows = 0;
  // Blocks from malloc; past a lazy renumbering's prefix an entry is kept
  // elsewhere in the block (the store's map reader knows where).
  PIntArray ColsMap = nullptr;
  PIntArray RowsMap = nullptr;
  // Marked objects whose column and row are visible, in holder order; items
  // not owned.
  vcl::TList<void*> VisibleMarkList;
  int VisibleMarkedCount = 0;
  // Bumped by every change of an axis's order, visibility, counts or extents.
  uint64_t ColsSerial = 0, RowsSerial = 0;
};

class TKyCellsHolder : public vcl::TPersistent {
public:
  // Columns and rows of a new holder, which a form file leaves out.
  static constexpr int KDefaultVectorCount = 5;
  // The grid answers the store's requests through AClient.
  TKyCellsHolder(TKyCustomGrid* AGrid, TKyStoreClient* AClient);
  ~TKyCellsHolder() override;
  const char* ClassName() const override { return "TKyCellsHolder"; }

  TKyCustomGrid* GetGrid() const { return FGrid; }
  int GetColCount() const { return FCols.Count(); }
  int GetRowCount() const { return FRows.Count(); }
  void SetColCount(int Value);
  void SetRowCount(int Value);
  int GetFixedCols() const { return FFixedCols; }
  int GetFixedRows() const { return FFixedRows; }
  int GetVisibleColCount() const { return FNumbers.ColCount; }
  int GetVisibleRowCount() const { return FNumbers.RowCount; }
  const TKyGridNumbers& GetGridNumbers() const { return FNumbers; }
  bool GetFreeingUnions() const { return FFreeingUnions; }
  TKyCellsUnions* GetCellsUnions() const { return FCellsUnions; }

  // The grid's PrepareChangeSize, DoChangeSize(ACols, ARows), the grid's DoChangeSize.
  void ChangeSize(int ACols, int ARows);
  // Resizes the store without asking the grid to re-lay itself out.
  void DoChangeSize(int ACols, int ARows);
  // Renumber the vectors from holder index FromIndex on (those before it are
  // untouched) and publish counts and maps to the grid.
  void EnumerateCols(int FromIndex = 0);
  void EnumerateRows(int FromIndex = 0);

  TKyCellsVector* GetCols(int Index) const;
  TKyCellsVector* GetRows(int Index) const;
  TKyCell* GetCells(int ACol, int ARow) const;

  // Off by default. While on, the rows that sizings and insertions create
  // get no cells: a row's cells are made, all at once and in column order,
  // with OnInitCell for each, when anything first reads them; cells nobody
  // read are never made, announced or released. A made row stays made.
  // Turning it off makes every row's cells first (it may throw, the option
  // then stays on). Not stored with the form.
  bool GetCellsOnDemand() const { return FCellsOnDemand; }
  void SetCellsOnDemand(bool Value);

  // --- Structural edits, in holder indices (edits.cpp) ---------------------
  // AVisible false creates the vector hidden and leaves the grid untold.
  TKyCellsVector* AddCol(bool AVisible);
  TKyCellsVector* AddRow(bool AVisible);
  // An Index beyond the end appends, a negative one inserts at the front.
  TKyCellsVector* InsertCol(int Index, bool AVisible);
  TKyCellsVector* InsertRow(int Index, bool AVisible);
  // The last column or row is never deleted.
  void DeleteCol(int Index);
  void DeleteRow(int Index);
  // Entries that are not this holder's vectors of the kind are ignored.
  void DeleteColsRange(const TKyVectorList* Vectors);
  void DeleteRowsRange(const TKyVectorList* Vectors);
  // Only visible scrollable vectors move; neither repaints.
  void DoMoveColumn(int FromIndex, int ToIndex);
  void DoMoveRow(int FromIndex, int ToIndex);
  // Compare is given two row vectors. The focus follows the current row.
  void Sort(TListSortCompare Compare, bool KeepFixed);
  // Keys[H] is the key of the row at holder index H, one for every row
  // (those of kept fixed rows are not read); smaller keys first, rows with
  // equal keys keep their order, so a sort by several keys is one call per
  // key from the last to the first. Rows are not visited per comparison.
  void Sort(std::span<const uint64_t> Keys, bool KeepFixed);

  // --- Visibility (visibility.cpp) -----------------------------------------
  // HideListed false shows exactly the listed vectors, true hides them; one
  // vector of the kind always stays visible.
  void SetVisibleColsRange(const TKyVectorList* Vectors, bool HideListed);
  void SetVisibleRowsRange(const TKyVectorList* Vectors, bool HideListed);
  void SetVisibleAllCols();
  void SetVisibleAllRows();

  // --- Fixed ranges and extents, by holder index ---------------------------
  // Both jump the current and the top-left cell to the first scrollable cell.
  void SetFixedCols(int Value);
  void SetFixedRows(int Value);
  // The form file's setters: a count of 0 and a fixed count equal to the
  // count are states the store can be in, and read back as they were written.
  void SetStoredCount(bool IsCols, int Value);
  void SetStoredFixed(bool IsCols, int Value);
  // Unchecked beyond the list's own index error.
  int GetColWidths(int Index) const;
  int GetRowHeights(int Index) const;
  void SetColWidths(int Index, int Value);
  void SetRowHeights(int Index, int Value);
  // --------------------------------------------------------------------------

protected:
  // The extents of every column and then every row, always stored.
  void DefineProperties(vcl::TFiler* Filer) override;

public:
  // A sizing, a structural edit or the holder's destruction is running.
  // Event handlers it calls may read the store but not change it: their
  // sizings, union changes and structural edits are refused.
  bool GetChanging() const { return FChanging; }
  // Raises EKyInvalidGridOperation (SStoreChanging) while a change runs.
  void CheckNotChanging() const;
  // Marks a change of the store as running for its lifetime; refuses to
  // start, before anything changes, while another one runs.
  class TChangeScope {
  public:
    explicit TChangeScope(TKyCellsHolder& AHolder);
    // For the changes that keep a renumbering unfinished (numbering.cpp).
    struct TLazyNumbers {};
    TChangeScope(TKyCellsHolder& AHolder, TLazyNumbers);
    ~TChangeScope() { FHolder.FChanging = false; }
    TChangeScope(const TChangeScope&) = delete;
    TChangeScope& operator=(const TChangeScope&) = delete;

  private:
    TKyCellsHolder& FHolder;
  };

  void InitCellsRangeData(const TKyGridCoord& FromCoord, const TKyGridCoord& ToCoord);
  void FreeCellsRangeData(const TKyGridCoord& FromCoord, const TKyGridCoord& ToCoord);
  void InitVectorsRangeData(bool IsCols, int FromIndex, int ToIndex);
  void FreeVectorsRangeData(bool IsCols, int FromIndex, int ToIndex);

  // --- Marking (marking.cpp) ---------------------------------------------
  // The lists hold the marked rows, columns or cells, whichever the options
  // mark, in holder order; they are rebuilt from the flags when next read.
  void GenerateMarkList();
  TKyCellsVector* GetMarkedCols(int Index);
  TKyCellsVector* GetMarkedRows(int Index);
  TKyCell* GetMarkedCells(int Index);
  // Never rebuilds the lists.
  int GetMarkedCount();
  // Clears every flag, unions' marks included; no consent, no events.
  void ClearMark();
  // The lists and counts no longer follow from the flags (order, visibility,
  // fixedness or the set of objects changed); they are worked out afresh
  // when next read. Every renumbering calls it.
  void MarkStateChanged();

private:
  friend class TKyCell;
  friend class TKyCellsVector;
  friend class TKyCellsUnion;
  friend class TKyCellsUnions;
  friend struct TKyTestAccess;
  friend class TKyHolderAccess;
  // Steps only the holder's own files call (cellstore/holder_steps.h).
  struct TSteps;

  [[noreturn]] void RaiseIndexError() const;
  void ChangeFixed(bool IsCols, int Value, bool AllFixed);
  // The extents stored with the form, and the lists read while the grid
  // loads (cellstore/stored_extents.h).
  friend struct TKyStoredExtents;
  struct TLoadedExtents;
  std::unique_ptr<TLoadedExtents> FLoadedExtents;
  inline TKyCell* NewCell(TKyCellsVector* ACol, TKyCellsVector* ARow);
  // Columns come from the heap, rows with their cell lists from the row
  // pool; a new row has an empty list of room ACols, or none and is left
  // unmade while cells are made on demand.
  TKyCellsVector* NewRowVector(bool AFixed, bool AVisible, int ACols);
  // Gives an unmade row of the store its cells (lazy_cells.cpp).
  void MakeCells(TKyCellsVector* Row);
  void FreeVector(TKyCellsVector* Vector) noexcept;
  // Room for ACols cells in Row's list, in its slot where the slot has it.
  void GrowCellList(TKyCellsVector* Row, int ACols);
  void DestroyCell(TKyCell* Cell);
  void DestroyCells(TKyCellList& Cells, int FromIndex);
  void DestroyVectors(TKyVectorList& Vectors, int FromIndex);
  void DestroyVector(TKyCellsVector* Vector, bool& Gone);
  // A sizing's record and its steps (resize.cpp).
  struct TSizing;
  void ReserveMap(bool IsCols, int Needed);
  void Enumerate(bool IsCols, int FromIndex);

  // Lazy renumbering (numbering.cpp). Per kind, the vectors before
  // StaleFrom carry their numbers; those after may not. The grid's map
  // holds grid indices 0 .. Prefix - 1 at its start and the remaining Tail
  // visible vectors at the end of its block, each as its distance from the
  // last holder index, which a change before it leaves as it is. Prefix +
  // Tail is always the visible count, so every map entry can be read.
  struct TNumbering {
    int StaleFrom = 0;
    int Prefix = 0;
    int Tail = 0;
  };
  TNumbering& Numbering(bool IsCols) { return IsCols ? FColsNumbering : FRowsNumbering; }
  const TNumbering& Numbering(bool IsCols) const {
    return IsCols ? FColsNumbering : FRowsNumbering;
  }
  // Numbers the vectors up to holder index H.
  void ExtendTo(bool IsCols, int H);
  // Writes the counts to the grid and re-projects the unions.
  void Publish(bool IsCols);
  void ExtentsChanged(bool IsCols) { ++(IsCols ? FNumbers.ColsSerial : FNumbers.RowsSerial); }
  // Hides or shows, or inserts, without renumbering the vectors after it.
  void ChangeVisibleLazily(TKyCellsVector* Vector, bool Value);
  void InsertLazily(bool IsCols, int Index, TKyCellsVector* Vector);
  // The vector's holder index, renumbering first when it has moved.
  int HolderIndexOf(const TKyCellsVector* Vector);
  bool NumbersValid(const TKyCellsVector* Vector) const;

  // The holder index of grid index Index (in range), wherever it is kept.
  inline int MapEntry(bool IsCols, int Index) const;

public:
  // Finishes the renumbering of a kind: every number and the map in order.
  void SyncNumbers(bool IsCols);
  void SyncNumbers() {
    SyncNumbers(true);
    SyncNumbers(false);
  }

private:
  inline void FireInitCell(TKyCell* Cell);
  void FireFreeCell(TKyCell* Cell);
  void FireInitVector(TKyCellsVector* Vector);
  void FireFreeVector(TKyCellsVector* Vector);

  // Edits and visibility (edits.cpp, visibility.cpp).
  TKyCellsVector* InsertVector(bool IsCols, int Index, bool AVisible, bool Appending);
  // An insertion's record and its steps (edits.cpp).
  struct TInsertion;
  void ClampCurrent(bool IsCols);
  // Runs F; a handler's exception is kept in Errors (the first one only)
  // and the rest of the work goes on quietly.
  template <class Fn> void Attempt(kycore::TFirstError& Errors, Fn&& F);
  // The grid follows the store (when told), then the kept error goes on.
  void FinishEdit(bool TellGrid, kycore::TFirstError& Errors);

  // --- Marking (marking.cpp) ---------------------------------------------
  enum class TMarkKind : uint8_t { None, Rows, Cols, Cells };
  // Asks a mark-consent handler, which may read the store but not change
  // it: the object being marked must still exist when the answer comes.
  template <class Fn> bool AskMarkConsent(Fn&& Ask) {
    TChangeScope Asking(*this, TChangeScope::TLazyNumbers{});
    return Ask();
  }
  // The grid's current cell lies in the grid: not so between a change of
  // the counts and the grid's re-focusing, nor in a grid without cells.
  bool CurrentInGrid() const;
  // Writes a cell's own flag, keeping the counts and the lists' staleness.
  void SetCellMark(TKyCell* Cell, bool Value);
  // The grid's list of the visible ones; errors name the grid.
  void* VisibleMarkedItem(TMarkKind Kind, int Index);
  int VisibleMarkedCount();

  TKyCustomGrid* FGrid;
  TKyStoreClient* FClient;
  TKyGridNumbers FNumbers;
  TKyVectorList FCols;
  TKyVectorList FRows;
  // Marked vectors or cells, whichever kind is marked; items not owned.
  vcl::TList<void*> FMarkList;
  TKyCellsUnions* FCellsUnions = nullptr;
  int FFixedCols = 1;
  int FFixedRows = 1;
  int FMarkedCount = 0;
  bool FMarkListChanged = false;
  bool FFreeingUnions = false;
  // A projection changed a union's mark (one marked by hand under column or
  // row marking follows its vectors again); cleared by whoever reads it.
  bool FUnionMarkRecomputed = false;
  // A change of the store runs (TChangeScope).
  bool FChanging = false;
  // Set while a sizing that an event handler interrupted finishes its work,
  // and while the holder is destroyed: no creation events then, and release
  // events cannot interrupt.
  bool FFinishing = false;
  // Set while the holder is destroyed: cells stay in the pool until it is
  // handed back whole, since returning them one by one in row order walks
  // the chunks at random once rows were sorted or moved.
  bool FDestroyingAll = false;
  // The counts must be recounted from the flags before they are read.
  bool FMarkCountsStale = false;
  // Set while a sizing that only adds renumbers: new vectors and cells come
  // unmarked, so the counts stay exact.
  bool FKeepMarkCounts = false;
  // The kind the lists and counts were made for.
  TMarkKind FMarkKind = TMarkKind::None;
  // Capacities of the two map blocks, which may exceed their counts.
  int FColsMapCapacity = 0;
  int FRowsMapCapacity = 0;
  // Rows made from here on are left unmade (SetCellsOnDemand).
  bool FCellsOnDemand = false;
  // Live rows not made yet, staged ones included.
  int FUnmadeRows = 0;
  // The rest of the on-demand bookkeeping (cellstore/lazy_cells.h).
  struct TOnDemand;
  std::unique_ptr<TOnDemand> FOnDemand;
  std::unique_ptr<TKyCellPool> FCellPool;
  std::unique_ptr<TKyRowPool> FRowPool;
  // The union and block index of every cell that belongs to a union.
  struct TUnionLink {
    TKyCellsUnion* Union;
    int32_t GridUnionIndex;
  };
  std::unordered_map<const TKyCell*, TUnionLink> FUnionLinks;
  TNumbering FColsNumbering;
  TNumbering FRowsNumbering;

  // Moving a column renumbers the columns only; each row's cells follow
  // the next time its list is read, so a move costs nothing per row.
  // FColOrder counts the moves; a row whose own count differs is behind.
  // Rows keep the count's low 32 bits: every 2^31 moves all rows are put
  // in order, so none falls 2^32 moves behind and looks in order.
  uint64_t FColOrder = 0;
  // Counts N (below 2^31) column moves.
  void CountColumnMoves(uint64_t N);
  // Some row may be behind.
  bool FRowsBehind = false;
  // Room for one cell per pool bucket, made at each move, so that putting
  // a row in order allocates nothing.
  mutable std::vector<TKyCell*> FCellsByBucket;
  void PutInColumnOrder(const TKyCellsVector* Row) const;
  // Before a change that indexes every row's cells by holder index.
  void PutAllRowsInColumnOrder();
};

inline TKyCellList* TKyCellsVector::Cells() const {
  if (FUnmade)
    FHolder->MakeCells(const_cast<TKyCellsVector*>(this));
  else if (FColOrder != uint32_t(FHolder->FColOrder))
    FHolder->PutInColumnOrder(this);
  return const_cast<TKyCellList*>(&FRowCells);
}

inline TKyCellList* TKyCellsVector::MadeCells() const {
  if (!FUnmade && FColOrder != uint32_t(FHolder->FColOrder)) FHolder->PutInColumnOrder(this);
  return const_cast<TKyCellList*>(&FRowCells);
}

inline bool TKyCellsHolder::NumbersValid(const TKyCellsVector* V) const {
  const TKyVectorList& List = V->FIsColumn ? FCols : FRows;
  const int Valid = Numbering(V->FIsColumn).StaleFrom;
  return unsigned(V->FHolderIndex) < unsigned(Valid < List.Count() ? Valid : List.Count()) &&
         List.List()[V->FHolderIndex] == V;
}

inline int TKyCellsVector::GetHolderIndex() const {
  const TKyVectorList& List = FIsColumn ? FHolder->FCols : FHolder->FRows;
  if (unsigned(FHolderIndex) < unsigned(List.Count()) && List.List()[FHolderIndex] == this)
    return FHolderIndex;
  return FHolder->HolderIndexOf(this);
}

inline int TKyCellsVector::GetGridIndex() const {
  if (!FHolder->NumbersValid(this)) FHolder->SyncNumbers(FIsColumn);
  return FGridIndex;
}

} // namespace KyGrids
