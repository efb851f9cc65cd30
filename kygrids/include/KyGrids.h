#pragma once
// The grid control: cell store, unions, the grid object and its parts.
//
// Vocabulary. A vector is one column or one row. Its holder index is its
// place in the holder's list of its kind (storage order); its grid index is
// its place among the visible vectors of its kind, or -1 while it is hidden.
// Holder code works in holder indices, the screen and the events in grid
// indices; the two meet only in the grid's two maps.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kyplatform/classes.h"
#include "kyplatform/controls.h"

namespace vcl {
class TBitmap;
class TCanvas;
class TChangeLink;
class TCustomImageList;
class TFont;
} // namespace vcl

namespace KyGrids {

class TKyCell;
class TKyCellsVector;
class TKyCellsHolder;
class TKyCellPool;
class TKyGridUnion;
class TKyCellsUnion;
class TKyCellsUnions;
class TKyGridColors;
class TKyGridFonts;
class TKyCustomGrid;
class TKyGrid;
struct TKyTestAccess;
class TKyGridPainter;

// ---------------------------------------------------------------------------
// Shared types

struct TKyGridCoord {
  int X = 0; // column
  int Y = 0; // row
  friend bool operator==(const TKyGridCoord&, const TKyGridCoord&) = default;
};

// A rectangle of cells, inclusive on all four sides.
struct TKyGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TKyGridRect&, const TKyGridRect&) = default;
};

inline TKyGridCoord GridCoord(int X, int Y) {
  return TKyGridCoord{X, Y};
}

TKyGridRect GridRectFromCoords(const TKyGridCoord& A, const TKyGridCoord& B);
bool PtInGridRect(int X, int Y, const TKyGridRect& R);
bool GridRectsOverlap(const TKyGridRect& A, const TKyGridRect& B);

// The grid-index maps: entry k is the holder index of grid index k.
using TIntArray = int32_t[];
using PIntArray = int32_t*;
using TLongintArray = vcl::Longint[];
using PLongintArray = vcl::Longint*;

enum TKyGridState : uint8_t {
  kygsNormal = 0,
  kygsFocusMoving = 1,
  kygsMarking = 2,
  kygsRangeMarking = 3,
  kygsRowSizing = 4,
  kygsColSizing = 5,
  kygsRowMoving = 6,
  kygsColMoving = 7
};
// The subrange kygsRowMoving .. kygsColMoving.
using TKyGridMovement = TKyGridState;

enum TKyGridOption {
  kygoFixedVertLine = 0,
  kygoFixedHorzLine = 1,
  kygoVertLine = 2,
  kygoHorzLine = 3,
  kygoShowFocusCell = 4,
  kygoShowFocusFrame = 5,
  kygoShowCurCol = 6,
  kygoShowCurRow = 7,
  kygoHideFocusCellOnExit = 8,
  kygoHideCurColRowOnExit = 9,
  kygoAutoColorCurColRow = 10,
  kygoDrawMaskedImages = 11,
  kygoSupportFixedButtons = 12,
  kygoRowsMarking = 13,
  kygoColsMarking = 14,
  kygoCellsMarking = 15,
  kygoZebraCols = 16,
  kygoZebraRows = 17,
  kygoRowSizing = 18,
  kygoColSizing = 19,
  kygoRowMoving = 20,
  kygoColMoving = 21,
  kygoTabs = 22,
  kygoThumbTracking = 23
};
using TKyGridOptions = vcl::TSet<TKyGridOption, 24>;

enum TKyGridDrawState {
  kygdFocused = 0,
  kygdMarked = 1,
  kygdCurrent = 2,
  kygdFixed = 3,
  kygdDown = 4
};
using TKyGridDrawStates = vcl::TSet<TKyGridDrawState, 5>;

enum TKyDirection { kysdLeft = 0, kysdRight = 1, kysdUp = 2, kysdDown = 3 };
using TKyGridScrollDirection = vcl::TSet<TKyDirection, 4>;

enum TKyVertAlignment : uint8_t { kyvaTopJustify = 0, kyvaCenter = 1, kyvaBottomJustify = 2 };
enum TKyGridFocusFrameStyle : uint8_t { kyffDotRect = 0, kyffRect = 1 };

// Framework enumerations the grid's properties use.
using vcl::bsNone;
using vcl::bsSingle;
using vcl::ssBoth;
using vcl::ssHorizontal;
using vcl::ssNone;
using vcl::ssVertical;
using vcl::taCenter;
using vcl::taLeftJustify;
using vcl::taRightJustify;
using vcl::TAlignment;
using vcl::TBorderStyle;
using vcl::TScrollStyle;

// Extent in pixels of the cell with grid index Index: a method of the grid
// bound to it, cheap to copy and to call, since layouts are made all the time.
struct TKyGetExtentsFunc {
  const TKyCustomGrid* Object = nullptr;
  int (TKyCustomGrid::*Method)(int Index) const = nullptr;
  inline int operator()(int Index) const;
  explicit operator bool() const { return Object && Method; }
};

struct TKyGridAxisDrawInfo {
  int EffectiveLineWidth = 0;
  int FixedBoundary = 0;
  int GridBoundary = 0;
  int GridExtent = 0;
  int LastFullVisibleCell = 0;
  int FullVisBoundary = 0;
  int FixedCellCount = 0;
  int FirstGridCell = 0;
  int GridCellCount = 0;
  TKyGetExtentsFunc GetExtent;
};

struct TKyGridDrawInfo {
  TKyGridAxisDrawInfo Horz;
  TKyGridAxisDrawInfo Vert;
};

// Raised for caller mistakes; the message is "Class::" and the reason.
class EKyInvalidGridOperation : public vcl::Exception {
public:
  using vcl::Exception::Exception;
};

// ---------------------------------------------------------------------------
// Events (Sender is the grid)

using TKyInitCellEvent = std::function<void(vcl::TObject* Sender, TKyCell* Cell)>;
using TKyFreeCellEvent = TKyInitCellEvent;
using TKyCellEvent = TKyInitCellEvent;
using TKyInitVectorEvent = std::function<void(vcl::TObject* Sender, TKyCellsVector* CellsVector)>;
using TKyFreeVectorEvent = TKyInitVectorEvent;
using TKyCellsVectorEvent = TKyInitVectorEvent;
using TKyMarkVectorEvent = std::function<void(vcl::TObject* Sender, TKyCellsVector* CellsVector,
                                              bool MarkValue, bool& CanMark)>;
using TKyMarkCellEvent =
    std::function<void(vcl::TObject* Sender, TKyCell* Cell, bool MarkValue, bool& CanMark)>;
using TKyFocusCellEvent =
    std::function<void(vcl::TObject* Sender, TKyCell* Cell, int ACol, int ARow, bool& CanFocus)>;
using TKyMovedEvent = std::function<void(vcl::TObject* Sender, int FromIndex, int ToIndex)>;
using TKyFixedCellCheckEvent =
    std::function<void(vcl::TObject* Sender, TKyCell* Cell, int ACol, int ARow, bool& Enabled)>;
using TKyFixedCellClickEvent =
    std::function<void(vcl::TObject* Sender, TKyCell* Cell, int ACol, int ARow)>;
using TKyBeforeDrawCellEvent =
    std::function<void(vcl::TObject* Sender, TKyCell* Cell, int ACol, int ARow,
                       TKyGridDrawStates State, const vcl::TRect& Rect, bool& CustomDraw)>;
using TKyDrawCellFieldEvent = TKyBeforeDrawCellEvent;
using TKyDrawImageEvent = std::function<void(
    vcl::TObject* Sender, TKyCell* Cell, int ACol, int ARow, TKyGridDrawStates State,
    vcl::TRect& Rect, int& ImageIndex, TAlignment& HorAlignment, TKyVertAlignment& VertAlignment)>;
using TKyDrawCellTextEvent =
    std::function<void(vcl::TObject* Sender, TKyCell* Cell, int ACol, int ARow,
                       TKyGridDrawStates State, vcl::TRect& Rect, std::string& CellText,
                       bool& Multiline, TAlignment& HorAlignment, TKyVertAlignment& VertAlignment)>;
using TKyAfterDrawCellEvent =
    std::function<void(vcl::TObject* Sender, TKyCell* Cell, int ACol, int ARow,
                       TKyGridDrawStates State, const vcl::TRect& Rect)>;

using TKyCellList = vcl::TList<TKyCell*>;
using TKyVectorList = vcl::TList<TKyCellsVector*>;

// ---------------------------------------------------------------------------
// Cell store

// One cell. Kept to 40 bytes and carved from the holder's pool, since a grid
// holds millions of them; for that reason it has no virtual table.
class TKyCell {
public:
  TKyCell(TKyCellsVector* AColVector, TKyCellsVector* ARowVector)
      : FColVector(AColVector), FRowVector(ARowVector) {}
  TKyCell(const TKyCell&) = delete;
  TKyCell& operator=(const TKyCell&) = delete;
  static const char* ClassName() { return "TKyCell"; }

  TKyCellsVector* GetColVector() const { return FColVector; }
  TKyCellsVector* GetRowVector() const { return FRowVector; }
  int GetHolderCol() const;
  int GetHolderRow() const;
  // -1 while the column or row is hidden.
  int GetGridCol() const;
  int GetGridRow() const;

  bool GetBelongsToUnion() const { return FUnion != nullptr; }
  bool GetUnioned() const;
  TKyGridUnion* GetGridUnion() const;
  TKyCellsUnion* GetUnion() const { return FUnion; }
  int GetGridUnionIndex() const { return FGridUnionIndex; }

  // The cell's own mark, without the union's.
  bool GetOwnMarked() const { return FMarked; }

  void* Data = nullptr;

private:
  friend class TKyCellsVector;
  friend class TKyCellsHolder;
  friend class TKyCellPool;
  friend class TKyCellsUnion;
  friend class TKyCellsUnions;
  friend class TKyCustomGrid;
  friend struct TKyTestAccess;

  // Only the holder's pool destroys cells.
  ~TKyCell() = default;

  TKyCellsVector* FColVector;
  TKyCellsVector* FRowVector;
  TKyCellsUnion* FUnion = nullptr;
  int32_t FGridUnionIndex = -1;
  bool FMarked = false;
  // Which pool chunk the cell was carved from; fills the padding.
  uint32_t FChunk : 24 = 0;
};

class TKyCellsVector : public vcl::TObject {
public:
  TKyCellsVector(TKyCellsHolder* AHolder, bool AIsColumn, bool AFixed, bool AVisible, int ASize,
                 TKyCellList* ACells);
  const char* ClassName() const override { return "TKyCellsVector"; }

  TKyCellsHolder* GetHolder() const { return FHolder; }
  bool GetIsColumn() const { return FIsColumn; }
  bool GetFixed() const { return FFixed; }
  bool GetVisible() const { return FVisible; }
  bool GetMarked() const { return FMarked; }
  int GetSize() const { return FSize; }
  void SetSize(int Value);
  int GetHolderIndex() const { return FHolderIndex; }
  int GetGridIndex() const { return FGridIndex; }
  // The row's cells in holder column order; null for a column.
  TKyCellList* GetCells() const { return FCells; }

  void* Data = nullptr;

private:
  friend class TKyCell;
  friend class TKyCellsHolder;
  friend class TKyCellsUnion;
  friend class TKyCellsUnions;
  friend class TKyCustomGrid;
  friend struct TKyTestAccess;

  // Only the holder destroys vectors, after it has released their cells.
  ~TKyCellsVector() override;

  TKyCellsHolder* FHolder;
  bool FIsColumn;
  bool FFixed;
  bool FVisible;
  bool FMarked = false;
  int FSize;
  int FHolderIndex = 0;
  int FGridIndex = 0;
  // Visible vectors of this kind before this one in holder order; lets a
  // renumbering start in the middle.
  int FVisibleBefore = 0;
  TKyCellList* FCells;
};

inline int TKyCell::GetHolderCol() const {
  return FColVector->FHolderIndex;
}
inline int TKyCell::GetHolderRow() const {
  return FRowVector->FHolderIndex;
}
inline int TKyCell::GetGridCol() const {
  return FColVector->FGridIndex;
}
inline int TKyCell::GetGridRow() const {
  return FRowVector->FGridIndex;
}

class TKyCellsHolder : public vcl::TPersistent {
public:
  explicit TKyCellsHolder(TKyCustomGrid* AGrid);
  ~TKyCellsHolder() override;
  const char* ClassName() const override { return "TKyCellsHolder"; }

  TKyCustomGrid* GetGrid() const { return FGrid; }
  int GetColCount() const { return FCols.Count(); }
  int GetRowCount() const { return FRows.Count(); }
  void SetColCount(int Value);
  void SetRowCount(int Value);
  int GetFixedCols() const { return FFixedCols; }
  int GetFixedRows() const { return FFixedRows; }
  int GetVisibleColCount() const { return FVisibleColCount; }
  int GetVisibleRowCount() const { return FVisibleRowCount; }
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

  void InitCellsRangeData(const TKyGridCoord& FromCoord, const TKyGridCoord& ToCoord);
  void FreeCellsRangeData(const TKyGridCoord& FromCoord, const TKyGridCoord& ToCoord);
  void InitVectorsRangeData(bool IsCols, int FromIndex, int ToIndex);
  void FreeVectorsRangeData(bool IsCols, int FromIndex, int ToIndex);

private:
  friend class TKyCellsVector;
  friend class TKyCellsUnion;
  friend class TKyCellsUnions;
  friend class TKyCustomGrid;
  friend struct TKyTestAccess;

  [[noreturn]] void RaiseIndexError() const;
  TKyCell* NewCell(TKyCellsVector* ACol, TKyCellsVector* ARow);
  void DestroyCell(TKyCell* Cell);
  void DestroyCells(TKyCellList& Cells, int FromIndex);
  void DestroyVectors(TKyVectorList& Vectors, int FromIndex);
  void DestroyVector(TKyCellsVector* Vector, bool& Gone);
  void DropMarkLists();
  void PruneUnionsBeyond(int ACols, int ARows);
  struct TSizing;
  void RunSizing(const TSizing& S);
  void AppendVectors(bool IsCols, int ACount);
  void FillRows(int FromRow, int ACols);
  void Enumerate(bool IsCols, int FromIndex);
  void FireInitCell(TKyCell* Cell);
  void FireFreeCell(TKyCell* Cell);
  void FireInitVector(TKyCellsVector* Vector);
  void FireFreeVector(TKyCellsVector* Vector);

  TKyCustomGrid* FGrid;
  TKyVectorList FCols;
  TKyVectorList FRows;
  // Marked vectors or cells, whichever kind is marked; items not owned.
  vcl::TList<void*> FMarkList;
  TKyCellsUnions* FCellsUnions = nullptr;
  int FVisibleColCount = 0;
  int FVisibleRowCount = 0;
  int FFixedCols = 1;
  int FFixedRows = 1;
  int FMarkedCount = 0;
  bool FMarkListChanged = false;
  bool FFreeingUnions = false;
  // Set while a sizing that an event handler interrupted finishes its work,
  // and while the holder is destroyed: no creation events then, and release
  // events cannot interrupt.
  bool FFinishing = false;
  // A destroyed object may have been listed as marked.
  bool FMarksDropped = false;
  // Capacities of the grid's two map blocks, which may exceed their counts.
  int FColsMapCapacity = 0;
  int FRowsMapCapacity = 0;
  std::unique_ptr<TKyCellPool> FCellPool;
};

// ---------------------------------------------------------------------------
// Unions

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
  void SetEnabled(bool Value);

  void Enable();
  void Disable();
  // Recomputes the mark and the projection from the current grid indices.
  void Refresh();
  // Repaints the union's area; skipped while the holder frees unions.
  void Invalidate();

private:
  friend class TKyCellsUnions;
  friend class TKyCellsHolder;

  [[noreturn]] void RaiseIndexError() const;
  void ReleaseProjection(TKyCellsUnion* NewOwner);
  bool ComputeMarked() const;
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

private:
  friend class TKyCellsHolder;
  friend class TKyCellsUnion;

  [[noreturn]] void RaiseIndexError() const;
  bool IsFixedCell(const TKyCell* Cell, bool GridCoords) const;
  void RemoveOverlapping(TKyCell* MainCell, const TKyCellList& Cells);
  void Append(TKyCell* MainCell, std::unique_ptr<TKyCellList> Cells);
  // Drops doomed cells from every union; a union left with fewer than two
  // cells is destroyed, one that lost its main cell gets its first cell.
  void RemoveCellsWhere(const std::function<bool(const TKyCell*)>& Doomed);

  TKyCellsHolder* FHolder;
  vcl::TList<TKyCellsUnion*> FUnions;
};

// ---------------------------------------------------------------------------
// Colours and fonts

// Indices of TKyGridColors: 0..16 are published, 17..22 derived.
enum TKyGridColorIndex {
  kycBakgroundFieldColor = 0,
  kycCurColRowColorNotMark = 1,
  kycCurColRowColorMark = 2,
  kycCurColRowColorNotMarkUnActive = 3,
  kycCurColRowColorMarkUnActive = 4,
  kycDefaultCellColor1NotMark = 5,
  kycDefaultCellColor2NotMark = 6,
  kycDefaultCellColorMark = 7,
  kycDefaultCellColorMarkUnActive = 8,
  kycFocusCellColorNotMark = 9,
  kycFocusCellColorMark = 10,
  kycFocusCellColorNotMarkUnActive = 11,
  kycFocusCellColorMarkUnActive = 12,
  kycFocusFrameColorNotMark = 13,
  kycFocusFrameColorMark = 14,
  kycFixedButtonsColor = 15,
  kycGridLineColor = 16,
  kycActualCurColRowColorNotMark = 17,
  kycActualCurColRowColorMark = 18,
  kycActualCurColRowColorNotMarkUnActive = 19,
  kycActualCurColRowColorMarkUnActive = 20,
  kycActualFocusFrameColorNotMark = 21,
  kycActualFocusFrameColorMark = 22
};

// Indices of TKyGridFonts.
enum TKyGridFontIndex {
  kyfCurColRowFontNotMark = 0,
  kyfCurColRowFontMark = 1,
  kyfCurColRowFontNotMarkUnActive = 2,
  kyfCurColRowFontMarkUnActive = 3,
  kyfDefaultCellFont1NotMark = 4,
  kyfDefaultCellFont2NotMark = 5,
  kyfDefaultCellFontMark = 6,
  kyfDefaultCellFontMarkUnActive = 7,
  kyfFocusCellFontNotMark = 8,
  kyfFocusCellFontMark = 9,
  kyfFocusCellFontNotMarkUnActive = 10,
  kyfFocusCellFontMarkUnActive = 11,
  kyfFixedButtonsFont = 12
};

#define KY_GRID_COLOR(Name)                                                                        \
  vcl::TColor Get##Name() const {                                                                  \
    return GetColor(kyc##Name);                                                                    \
  }                                                                                                \
  void Set##Name(vcl::TColor Value) {                                                              \
    SetColor(kyc##Name, Value);                                                                    \
  }

// The grid's brush colours by cell state, with the derived colours of the
// current column and row and of the focus frame.
class TKyGridColors : public vcl::TPersistent {
public:
  static constexpr int PublishedCount = 17;
  static constexpr int Count = 23;

  explicit TKyGridColors(TKyCustomGrid* AGrid);
  const char* ClassName() const override { return "TKyGridColors"; }
  TKyCustomGrid* GetGrid() const { return FGrid; }
  void Assign(vcl::TPersistent* Source) override;

  // No range check: Index must lie in 0..22.
  vcl::TColor GetColor(int Index) const { return FColorTable[Index]; }
  void SetColor(int Index, vcl::TColor Value);
  void RefreshColors();
  // Each RGB byte of the larger colour moved a quarter towards the smaller.
  static vcl::TColor AutoColor(vcl::TColor Color1, vcl::TColor Color2);
  static vcl::TColor DefaultColor(int Index);

  KY_GRID_COLOR(BakgroundFieldColor)
  KY_GRID_COLOR(CurColRowColorNotMark)
  KY_GRID_COLOR(CurColRowColorMark)
  KY_GRID_COLOR(CurColRowColorNotMarkUnActive)
  KY_GRID_COLOR(CurColRowColorMarkUnActive)
  KY_GRID_COLOR(DefaultCellColor1NotMark)
  KY_GRID_COLOR(DefaultCellColor2NotMark)
  KY_GRID_COLOR(DefaultCellColorMark)
  KY_GRID_COLOR(DefaultCellColorMarkUnActive)
  KY_GRID_COLOR(FocusCellColorNotMark)
  KY_GRID_COLOR(FocusCellColorMark)
  KY_GRID_COLOR(FocusCellColorNotMarkUnActive)
  KY_GRID_COLOR(FocusCellColorMarkUnActive)
  KY_GRID_COLOR(FocusFrameColorNotMark)
  KY_GRID_COLOR(FocusFrameColorMark)
  KY_GRID_COLOR(FixedButtonsColor)
  KY_GRID_COLOR(GridLineColor)

private:
  TKyCustomGrid* FGrid;
  vcl::TColor FColorTable[Count];
};

#undef KY_GRID_COLOR

#define KY_GRID_FONT(Name)                                                                         \
  vcl::TFont* Get##Name() const {                                                                  \
    return GetFont(kyf##Name);                                                                     \
  }                                                                                                \
  void Set##Name(vcl::TFont* Value) {                                                              \
    SetFont(kyf##Name, Value);                                                                     \
  }

// The grid's fonts by cell state; owns its 13 fonts.
class TKyGridFonts : public vcl::TPersistent {
public:
  static constexpr int Count = 13;

  explicit TKyGridFonts(TKyCustomGrid* AGrid);
  ~TKyGridFonts() override;
  const char* ClassName() const override { return "TKyGridFonts"; }
  TKyCustomGrid* GetGrid() const { return FGrid; }
  void Assign(vcl::TPersistent* Source) override;

  // The stored font itself; no range check: Index must lie in 0..12.
  vcl::TFont* GetFont(int Index) const { return FFontTable[Index]; }
  // The stored font takes over Value's settings; it is never replaced.
  void SetFont(int Index, vcl::TFont* Value);

  KY_GRID_FONT(CurColRowFontNotMark)
  KY_GRID_FONT(CurColRowFontMark)
  KY_GRID_FONT(CurColRowFontNotMarkUnActive)
  KY_GRID_FONT(CurColRowFontMarkUnActive)
  KY_GRID_FONT(DefaultCellFont1NotMark)
  KY_GRID_FONT(DefaultCellFont2NotMark)
  KY_GRID_FONT(DefaultCellFontMark)
  KY_GRID_FONT(DefaultCellFontMarkUnActive)
  KY_GRID_FONT(FocusCellFontNotMark)
  KY_GRID_FONT(FocusCellFontMark)
  KY_GRID_FONT(FocusCellFontNotMarkUnActive)
  KY_GRID_FONT(FocusCellFontMarkUnActive)
  KY_GRID_FONT(FixedButtonsFont)

private:
  TKyCustomGrid* FGrid;
  vcl::TFont* FFontTable[Count] = {};
};

#undef KY_GRID_FONT

// ---------------------------------------------------------------------------
// The grid object

#define KY_GRID_EVENT(Type, Name)                                                                  \
public:                                                                                            \
  const Type& GetOn##Name() const {                                                                \
    return FOn##Name;                                                                              \
  }                                                                                                \
  void SetOn##Name(Type Value) {                                                                   \
    FOn##Name = std::move(Value);                                                                  \
  }                                                                                                \
                                                                                                   \
private:                                                                                           \
  Type FOn##Name;

class TKyCustomGrid : public vcl::TCustomControl {
public:
  explicit TKyCustomGrid(vcl::TComponent* AOwner);
  ~TKyCustomGrid() override;
  const char* ClassName() const override { return "TKyCustomGrid"; }

  // The first scrollable cell becomes current and top-left.
  void Initialize();

  // The grid has the input focus within its form (or, without a form, its
  // window or one of its children has the focus).
  bool IsActiveControl();
  // The grid's form is the active form.
  bool HasFocus() const;

  int GridToHolderCol(int Index) const;
  int GridToHolderRow(int Index) const;
  TKyGridCoord GridToHolderCell(const TKyGridCoord& Coord) const;
  TKyCellsVector* GetCols(int Index) const;
  TKyCellsVector* GetRows(int Index) const;
  TKyCell* GetCells(int ACol, int ARow) const;

  int GetColCount() const { return FColCount; }
  int GetRowCount() const { return FRowCount; }
  int GetFixedCols() const { return FFixedCols; }
  int GetFixedRows() const { return FFixedRows; }
  int GetDefaultColWidth() const { return FDefaultColWidth; }
  int GetDefaultRowHeight() const { return FDefaultRowHeight; }
  int GetGridLineWidth() const { return FGridLineWidth; }
  TKyGridOptions GetOptions() const { return FOptions; }
  TKyGridOptions GetDesignOptionsBoost() const { return FDesignOptionsBoost; }
  TKyGridFocusFrameStyle GetFocusFrameStyle() const { return FFocusFrameStyle; }
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  TScrollStyle GetScrollBars() const { return FScrollBars; }
  TKyGridState GetGridState() const { return FGridState; }
  TKyGridCoord GetCurrent() const { return FCurrent; }
  TKyGridCoord GetTopLeft() const { return FTopLeft; }
  const TKyGridRect& GetCurrentRect() const { return FCurrentRect; }
  int GetTrackCol() const { return FTrackCol; }
  int GetTrackRow() const { return FTrackRow; }
  bool GetStructureChanged() const { return FStructureChanged; }
  int GetVisibleMarkedCount() const { return FVisibleMarkedCount; }
  const int32_t* GetColsMap() const { return FColsMap; }
  const int32_t* GetRowsMap() const { return FRowsMap; }
  TKyCellsHolder* GetHolder() const { return FHolder; }
  TKyGridColors* GetColors() const { return FColors; }
  TKyGridFonts* GetFonts() const { return FFonts; }
  vcl::TCustomImageList* GetImages() const { return FImages; }

  // The cell store's call-backs; fire their events unless loading or designing.
  virtual bool DoMarkCol(TKyCellsVector* CellsVector, bool MarkValue);
  virtual bool DoMarkRow(TKyCellsVector* CellsVector, bool MarkValue);
  virtual bool DoMarkCell(TKyCell* Cell, bool MarkValue);
  virtual void DoInitCell(TKyCell* Cell);
  virtual void DoFreeCell(TKyCell* Cell);
  void DoInitCellsVector(TKyCellsVector* CellsVector);
  void DoFreeCellsVector(TKyCellsVector* CellsVector);

  // Layout. Nothing of it is kept: every caller computes a fresh record.
  int GetColWidths(int Index) const;
  int GetRowHeights(int Index) const;
  void CalcDrawInfo(TKyGridDrawInfo& DrawInfo) const;
  TKyGridDrawInfo CalcDrawInfo() const;
  void CalcDrawInfoXY(TKyGridDrawInfo& DrawInfo, int UseWidth, int UseHeight) const;
  void CalcFixedInfo(TKyGridDrawInfo& DrawInfo) const;
  TKyGridCoord CalcMaxTopLeft(const TKyGridCoord& Coord, const TKyGridDrawInfo& DrawInfo) const;
  // Each axis answers -1 where no cell lies.
  TKyGridCoord CalcCoordFromPoint(int X, int Y, const TKyGridDrawInfo& DrawInfo) const;
  // A cell or (-1, -1).
  TKyGridCoord MouseCoord(int X, int Y) const;
  virtual void CalcSizingState(int X, int Y, TKyGridState& State, int& Index, int& SizingPos,
                               int& SizingOfs, TKyGridDrawInfo& FixedInfo);
  // The client rectangle of the shown part of a block; all zero when none is shown.
  void GridRectToScreenRect(TKyGridRect GridRect, vcl::TRect& ScreenRect, bool IncludeLine) const;
  vcl::TRect BoxRect(int ALeft, int ATop, int ARight, int ABottom) const;
  vcl::TRect CellRect(int ACol, int ARow) const;
  int GetVisibleColCount() const;
  int GetVisibleRowCount() const;
  int GetGridWidth() const;
  int GetGridHeight() const;
  // Mirrors the canvas's x axis for right-to-left painting, or undoes it.
  void ChangeGridOrientation(bool RightToLeftOrientation);

  // Bracket a change of the holder's counts or structure.
  void PrepareChangeSize();
  void DoChangeSize();
  void RefreshCurrentRect();

  // Invalidation: every change ends in one of these; the window system
  // paints later. Cells of union blocks are always repainted as a whole block.
  void InvalidateGrid();
  void InvalidateRect(const TKyGridRect& GridRect);
  void InvalidateCell(int ACol, int ARow);
  void InvalidateCol(int ACol);
  void InvalidateRow(int ARow);
  // Called just before an extent changes; Index is -1 for a hidden vector.
  void ResizeCol(int Index, int OldSize, int NewSize);
  void ResizeRow(int Index, int OldSize, int NewSize);
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  virtual void TopLeftChanged();
  void UpdateDesigner();

  // Scrolling. The bars' range is 0..127 whatever the counts, except the
  // pixel range of a single visible column wider than the window.
  void UpdateScrollRange();
  void UpdateScrollPos();
  void ModifyScrollBar(uint32_t ScrollBar, uint32_t ScrollCode, uint32_t Pos, bool UseRightToLeft);
  void TopLeftMoved(const TKyGridCoord& OldTopLeft);
  void ScrollData(int DX, int DY);
  void ScrollDataInfo(int DX, int DY, TKyGridDrawInfo& DrawInfo);
  int GetColOffset() const { return FColOffset; }

  // Focus movement: every change of the current cell goes through MoveCurrent.
  void MoveCurrent(int ACol, int ARow, bool Show);
  void FocusCell(int ACol, int ARow, bool Reserved);
  void MoveColRow(int ACol, int ARow, bool Reserved, bool Show);
  int GetCol() const { return FCurrent.X; }
  void SetCol(int Value);
  int GetRow() const { return FCurrent.Y; }
  void SetRow(int Value);
  // Positions are limited to the scrollable cells and the greatest top-left.
  void MoveTopLeft(int ALeft, int ATop);
  int GetLeftCol() const { return FTopLeft.X; }
  void SetLeftCol(int Value);
  int GetTopRow() const { return FTopLeft.Y; }
  void SetTopRow(int Value);
  void ClampInView(const TKyGridCoord& Coord);
  void MoveAdjust(int& CurIndex, int FromIndex, int ToIndex) const;
  virtual bool DoCanFocusCell(int ACol, int ARow);

  // --- Colours, fonts, images and painting --------------------------------

  // Both copy Value into the grid's own object, which the grid keeps.
  void SetColors(TKyGridColors* Value);
  void SetFonts(TKyGridFonts* Value);
  // Not owned; the grid is told when the list goes away.
  void SetImages(vcl::TCustomImageList* Value);
  void ImageListChange(vcl::TObject* Sender);
  vcl::TBitmap* GetImageBitmap() const { return FImageBitmap; }

  // Dispatchers of the drawing events; each fires only when a handler is set.
  virtual bool DoBeforeDrawCell(TKyCell* Cell, int ACol, int ARow, TKyGridDrawStates State,
                                const vcl::TRect& Rect);
  virtual bool DoDrawCellField(TKyCell* Cell, int ACol, int ARow, TKyGridDrawStates State,
                               const vcl::TRect& Rect);
  virtual void DoDrawImage(TKyCell* Cell, int ACol, int ARow, TKyGridDrawStates State,
                           vcl::TRect& Rect, int& ImageIndex, TAlignment& HorAlignment,
                           TKyVertAlignment& VertAlignment);
  virtual void DoDrawCellText(TKyCell* Cell, int ACol, int ARow, TKyGridDrawStates State,
                              vcl::TRect& Rect, std::string& CellText, bool& Multiline,
                              TAlignment& HorAlignment, TKyVertAlignment& VertAlignment);
  virtual void DoAfterDrawCell(TKyCell* Cell, int ACol, int ARow, TKyGridDrawStates State,
                               const vcl::TRect& Rect);

  // Cell text on the canvas with its current font and colours.
  void DrawCellTextEx(const std::string& Text, const vcl::TRect& Rect, TAlignment HorAlignment,
                      TKyVertAlignment VertAlignment, bool Multiline);
  // Always one line, centred vertically; the last two arguments are ignored.
  void DrawCellText(const std::string& Text, const vcl::TRect& Rect, TAlignment HorAlignment,
                    TKyVertAlignment VertAlignment, bool Multiline);
  // ColorToRGB with the palette-relative bit 0x02000000 set.
  static vcl::TColor PaletteColor(vcl::TColor Color);
  // Copies the source stretched onto the destination, which shows through
  // wherever the source has TransparentColor; written in one step.
  static void StretchBltTransparent(win32::HDC DstDC, int DstX, int DstY, int DstW, int DstH,
                                    win32::HDC SrcDC, int SrcX, int SrcY, int SrcW, int SrcH,
                                    win32::HPALETTE Palette, vcl::TColor TransparentColor);
  // Sizes of 0 or less mean the bitmap's own; clNone copies without masking.
  static void StretchBitmapTransparent(vcl::TCanvas* Dest, vcl::TBitmap* Bitmap,
                                       vcl::TColor TransparentColor, int DstX, int DstY,
                                       int DstW = 0, int DstH = 0, int SrcX = 0, int SrcY = 0,
                                       int SrcW = 0, int SrcH = 0);
  static void DrawBitmapTransparent(vcl::TCanvas* Dest, int DstX, int DstY, vcl::TBitmap* Bitmap,
                                    vcl::TColor TransparentColor);
  // Rect does not take part in the drawing.
  void DrawMaskedBitmap(const vcl::TRect& Rect, int DstX, int DstY, vcl::TBitmap* Bitmap);

  // The pixels of a block of cells in the layout DrawInfo: its cells and the
  // lines between them, not the lines after it.
  vcl::TRect BlockScreenRect(const TKyGridRect& GridRect, const TKyGridDrawInfo& DrawInfo) const;
  // The plain colour of a cell by the zebra options.
  vcl::TColor ZebraColor(int ACol, int ARow) const;

  KY_GRID_EVENT(TKyMovedEvent, ColumnMoved)
  KY_GRID_EVENT(TKyMovedEvent, RowMoved)
  KY_GRID_EVENT(TKyFocusCellEvent, FocusCell)
  KY_GRID_EVENT(vcl::TNotifyEvent, TopLeftChanged)
  KY_GRID_EVENT(TKyFixedCellClickEvent, FixedCellClick)
  KY_GRID_EVENT(TKyFixedCellCheckEvent, CheckButton)
  KY_GRID_EVENT(vcl::TNotifyEvent, ColumnSized)
  KY_GRID_EVENT(vcl::TNotifyEvent, RowSized)
  KY_GRID_EVENT(vcl::TNotifyEvent, ChangeFocus)
  KY_GRID_EVENT(TKyMarkVectorEvent, MarkCol)
  KY_GRID_EVENT(TKyMarkVectorEvent, MarkRow)
  KY_GRID_EVENT(TKyMarkCellEvent, MarkCell)
  KY_GRID_EVENT(TKyFreeCellEvent, FreeCell)
  KY_GRID_EVENT(TKyInitCellEvent, InitCell)
  KY_GRID_EVENT(TKyFreeVectorEvent, FreeCellsVector)
  KY_GRID_EVENT(TKyInitVectorEvent, InitCellsVector)
  KY_GRID_EVENT(TKyBeforeDrawCellEvent, BeforeDrawCell)
  KY_GRID_EVENT(TKyDrawCellFieldEvent, DrawCellField)
  KY_GRID_EVENT(TKyDrawImageEvent, DrawImage)
  KY_GRID_EVENT(TKyDrawCellTextEvent, DrawCellText)
  KY_GRID_EVENT(TKyAfterDrawCellEvent, AfterDrawCell)

protected:
  void Paint() override;
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
  // Called at the end of DoChangeSize with the counts before the change.
  virtual void SizeChanged(int OldColCount, int OldRowCount) {}
  void Dispatch(vcl::TMessage& Message) override;

private:
  friend class TKyCellsHolder;
  friend class TKyCellsUnion;
  friend class TKyCellsUnions;
  friend struct TKyTestAccess;
  friend class TKyGridPainter;

  [[noreturn]] void RaiseIndexError() const;
  bool EventsSilenced() const;
  // The canvas is painting mirrored right now.
  bool CanvasMirrored() const;
  // Scrolling's helpers (scrolling.cpp).
  void WMHScroll(vcl::TMessage& Message);
  void WMVScroll(vcl::TMessage& Message);
  void WMSize(vcl::TMessage& Message);
  void CMShowingChanged(vcl::TMessage& Message);
  int SetAxisScrollRange(bool Horz, TKyGridDrawInfo& Layout);
  void SetBarPos(int Bar, int Value, int MirrorMax);
  void ScrollColumnPixels(uint32_t ScrollCode, int Pos, int Factor, const TKyGridDrawInfo& DrawInfo);
  void MoveColOffset(int NewOffset);
  int DigitWidth();
  // Repaints the old highlight and the current one, by the options.
  void RepaintCurrentMove(TKyGridRect OldRect, bool OldChanged, const TKyGridCoord& OldCell,
                          bool OldValid, bool Show);
  // Invalidation's helper: from the first cell whose position may have moved.
  void RepaintFrom(const TKyGridAxisDrawInfo& Old, const TKyGridAxisDrawInfo& New, bool Cols);

  TKyGridCoord FCurrent;
  TKyGridCoord FTopLeft;
  TKyGridCoord FMarkAnchor;
  TKyGridCoord FMarkEnd;
  bool FKeyMarking = false;
  TKyGridRect FCurrentRect;
  // Visible counts and maps; written only by the holder's renumbering.
  int FColCount = 0;
  int FRowCount = 0;
  int FFixedCols = 0;
  int FFixedRows = 0;
  int FDefaultColWidth = 0;
  int FDefaultRowHeight = 0;
  int FSizingIndex = 0;
  int FSizingPos = 0;
  int FSizingOfs = 0;
  int FMoveIndex = 0;
  int FMovePos = 0;
  int FColOffset = 0;
  int FGridLineWidth = 0;
  PIntArray FColsMap = nullptr;
  PIntArray FRowsMap = nullptr;
  // Owned; freed explicitly in the destructor's order (colours, fonts, holder).
  TKyGridColors* FColors = nullptr;
  TKyGridFonts* FFonts = nullptr;
  TKyCellsHolder* FHolder = nullptr;
  // Visible marked objects, in holder order; items not owned.
  vcl::TList<void*>* FVisibleMarkList = nullptr;
  int FVisibleMarkedCount = 0;
  TKyGridOptions FOptions;
  TKyGridFocusFrameStyle FFocusFrameStyle = kyffDotRect;
  TBorderStyle FBorderStyle = bsSingle;
  TScrollStyle FScrollBars = ssBoth;
  vcl::TPoint FHitTest;
  TKyGridDrawInfo FOldDrawInfo;
  int FOldColCount = 0;
  int FOldRowCount = 0;
  // Owned; the scratch bitmap each cell's image is fetched into.
  vcl::TBitmap* FImageBitmap = nullptr;
  bool FTracking = false;
  bool FTrackDown = false;
  int FTrackCol = 0;
  int FTrackRow = 0;
  vcl::TChangeLink* FImageChangeLink = nullptr; // owned
  vcl::TCustomImageList* FImages = nullptr;     // not owned
  TKyGridState FGridState = kygsNormal;
  TKyGridOptions FDesignOptionsBoost;
  bool FStructureChanged = false;
};

#undef KY_GRID_EVENT

inline int TKyGetExtentsFunc::operator()(int Index) const {
  return (Object->*Method)(Index);
}

// The component on the palette; publishes what TKyCustomGrid declares.
class TKyGrid : public TKyCustomGrid {
public:
  explicit TKyGrid(vcl::TComponent* AOwner) : TKyCustomGrid(AOwner) {}
  const char* ClassName() const override { return "TKyGrid"; }
};

// ---------------------------------------------------------------------------
// Package

// Registers TKyGrid on the palette page "KyPack" and its glyph resource "TKYGRID".
void Register();

} // namespace KyGrids
