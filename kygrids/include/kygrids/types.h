#pragma once
// Shared types of the grid: coordinates, enumerations, layout records and events.

#include <cstdint>
#include <functional>
#include <string>

#include "kygrids/forward.h"
#include "kyplatform/vcl/classes.h"
#include "kyplatform/vcl/controls.h"

namespace KyGrids {

// Extents and the line width are kept within +-KMaxExtent, the side of the
// largest window; a setter given more keeps this much, which no layout sum
// can overflow with.
constexpr int KMaxExtent = 32767;
constexpr int LimitExtent(int Value) {
  return Value > KMaxExtent ? KMaxExtent : Value < -KMaxExtent ? -KMaxExtent : Value;
}

// A default coordinate is (0, 0), which addresses a real cell, so it cannot stand for "no cell".
struct TKyGridCoord {
  int X = 0; // column
  int Y = 0; // row
  friend bool operator==(const TKyGridCoord&, const TKyGridCoord&) = default;
};

// A rectangle of cells, inclusive on all four sides.
struct TKyGridRect {
  // Because both ends count, the width is Right - Left + 1: Left 2 and Right 4 cover three
  // columns. A default rectangle therefore covers the single cell (0, 0) and is not empty.
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  // Compares side by side, so a rectangle with swapped sides is unequal to its ordered form.
  friend bool operator==(const TKyGridRect&, const TKyGridRect&) = default;
};

// Does no range check; ForEachCell, for one, checks both corners through GetCells before it loops.
inline TKyGridCoord GridCoord(int X, int Y) {
  return TKyGridCoord{X, Y};
}

// ForEachCell passes two corners here and loops from Top to Bottom and Left to Right over the
// result. It relies on ordered sides: with Top 4 and Bottom 2 its loop would visit nothing.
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
  // TKyGridMovement is a plain alias, so the compiler accepts every state where a movement is
  // expected; keeping to these last two values is up to the caller.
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
  kygoThumbTracking = 23,
  // Cells edit in place (editing.h).
  kygoEditing = 24
};
using TKyGridOptions = vcl::TSet<TKyGridOption, 25>;

// These are flags of one cell that can hold together, for example focused and marked, hence the
// set type with its count of 5.
enum TKyGridDrawState {
  kygdFocused = 0,
  kygdMarked = 1,
  kygdCurrent = 2,
  kygdFixed = 3,
  kygdDown = 4
};
using TKyGridDrawStates = vcl::TSet<TKyGridDrawState, 5>;

// As a set, a scroll direction can name two sides at once, such as left and up for a diagonal.
enum TKyDirection { kysdLeft = 0, kysdRight = 1, kysdUp = 2, kysdDown = 3 };
using TKyGridScrollDirection = vcl::TSet<TKyDirection, 4>;

// The image and text drawing events pass this by reference, so a handler can replace the alignment
// it was given.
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
using vcl::TAlignment;
using vcl::taRightJustify;
using vcl::TBorderStyle;
using vcl::TScrollStyle;

// Extent in pixels of the cell with grid index Index: a method of the grid
// bound to it, cheap to copy and to call, since layouts are made all the time.
struct TKyGetExtentsFunc {
  // Not owned: the grid must outlive every copy of this record that is still called.
  const TKyCustomGrid* Object = nullptr;
  int (TKyCustomGrid::*Method)(int Index) const = nullptr;
  inline int operator()(int Index) const;
  // True only when both pointers are set, so a default-constructed record tests false.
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
  // Starts unset, so it must be assigned before it is called. Each axis has its own, which lets
  // the same code measure columns or rows.
  TKyGetExtentsFunc GetExtent;
};

// Copies have independent numbers, but their GetExtent members still point to the same grid.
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
// A double click on a heading's sizing line: State is kygsColSizing or
// kygsRowSizing, Index the grid index of the column or row the line ends.
using TKySizingDblClickEvent =
    std::function<void(vcl::TObject* Sender, TKyGridState State, int Index)>;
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

} // namespace KyGrids
