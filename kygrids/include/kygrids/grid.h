#pragma once
// The grid control.

#include <memory>

#include "kygrids/cellstore.h"
#include "kygrids/colors_fonts.h"
#include "kygrids/grid_bitmaps.h"
#include "kygrids/grid_events.h"
#include "kygrids/types.h"
#include "kygrids/unions.h"

namespace KyGrids {

struct TKyXorIndicator; // grid/xor_indicator.h
struct TKyLayoutMemo;   // grid/axis_steps.h
struct TKySizeChange;   // grid/invalidation_steps.h

class TKyCustomGrid : public vcl::TCustomControl,
                      public TKyGridEvents,
                      public TKyGridBitmaps,
                      public TKyGridEditing {
public:
  explicit TKyCustomGrid(vcl::TComponent* AOwner);
  ~TKyCustomGrid() override;
  const char* ClassName() const override { return "TKyCustomGrid"; }

  // The first scrollable cell becomes current and top-left.
  void Initialize();
  // False while no scrollable column or no scrollable row is visible: then
  // Col and Row are -1 and the current rectangle is (-1, -1, -1, -1).
  bool HasCurrentCell() const { return FCurrent.X >= 0 && FCurrent.Y >= 0; }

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

  // The counts and maps are the holder's, which its renumbering writes.
  int GetColCount() const { return FHolder->GetGridNumbers().ColCount; }
  int GetRowCount() const { return FHolder->GetGridNumbers().RowCount; }
  int GetFixedCols() const { return FHolder->GetGridNumbers().FixedCols; }
  int GetFixedRows() const { return FHolder->GetGridNumbers().FixedRows; }
  int GetDefaultColWidth() const { return FDefaultColWidth; }
  int GetDefaultRowHeight() const { return FDefaultRowHeight; }
  int GetGridLineWidth() const { return FGridLineWidth; }
  TKyGridOptions GetOptions() const { return FOptions; }
  // Off (the default): an axis that scrolls has the bar range 0..127, each
  // position a share of the scrollable cells. On: one bar position per
  // top-left index, so the thumb reaches every row and column of an int range.
  bool GetFullScrollRange() const { return FFullScrollRange; }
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
  // The maps in order, entry k the holder index of grid index k.
  const int32_t* GetColsMap() const {
    FHolder->SyncNumbers(true);
    return FHolder->GetGridNumbers().ColsMap;
  }
  const int32_t* GetRowsMap() const {
    FHolder->SyncNumbers(false);
    return FHolder->GetGridNumbers().RowsMap;
  }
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

  // Bracket a change of the holder's counts or structure. WholeRepaint:
  // the change will note a structure change, which repaints everything, so
  // only the fixed part of the layout before it is kept.
  void PrepareChangeSize(bool WholeRepaint = false);
  void DoChangeSize();
  void RefreshCurrentRect();
  // After the store changed: the current cell kept among the scrollable
  // cells (or none while there are none) and asked for again, or the first
  // scrollable cell when there was none.
  void RefocusCurrent();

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

  // Marked objects whose column and row are visible, in holder order; as the
  // holder's lists, rebuilt from the flags when stale.
  TKyCellsVector* GetMarkedCols(int Index);
  TKyCellsVector* GetMarkedRows(int Index);
  TKyCell* GetMarkedCells(int Index);
  // Never rebuilds the lists.
  int GetMarkedCount();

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

  // --- Published properties and their setters -----------------------------
  // Keeps one marking option and at least one focus display.
  void SetOptions(TKyGridOptions Value);
  void SetFullScrollRange(bool Value);
  // A new grid's defaults, which a form file leaves out.
  static constexpr int KDefaultColWidth = 64;
  static constexpr int KDefaultRowHeight = 24;

  // Give every vector of the axis the extent, even when unchanged.
  void SetDefaultColWidth(int Value);
  void SetDefaultRowHeight(int Value);
  void SetGridLineWidth(int Value);
  void SetFocusFrameStyle(TKyGridFocusFrameStyle Value);
  // Both recreate the window.
  void SetBorderStyle(TBorderStyle Value);
  void SetScrollBars(TScrollStyle Value);
  // By grid index; no lower limit.
  void SetColWidths(int Index, int Value);
  void SetRowHeights(int Index, int Value);

  // --- Keyboard, mouse, sizing, range marking, fixed-cell buttons -----------

  // The one timer of the grid's window: it runs while the left button holds
  // the focus or a range, and while a column or row is moved.
  static constexpr uintptr_t KMouseTimerId = 1;
  static constexpr unsigned KMouseTimerPeriod = 60;
  // True while sizing or another mouse operation runs, or, idle, when a
  // press at (X, Y) would start sizing.
  bool Sizing(int X, int Y);
  // XOR: drawn a second time at the same place, the line is gone.
  void DrawSizingLine(const TKyGridDrawInfo& DrawInfo);
  // Abandons the running mouse operation; marks made so far stay.
  void CancelMode();
  void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
  // Toggles what the range from the anchor gained or lost since its last step.
  void ChangeMarkRange();
  void TrackButton(int X, int Y);
  void StopTracking();
  bool GetTracking() const { return FTracking; }
  bool GetTrackDown() const { return FTrackDown; }
  TKyGridCoord GetMarkAnchor() const { return FMarkAnchor; }
  TKyGridCoord GetMarkEnd() const { return FMarkEnd; }
  bool GetKeyMarking() const { return FKeyMarking; }

  // --- Moving columns and rows, timer, wheel and focus --------------------

  // Grid indices, checked by the index mapping. A fixed or hidden end
  // leaves the order as it is; the repaint and the event still happen.
  void MoveColumn(int FromIndex, int ToIndex);
  void MoveRow(int FromIndex, int ToIndex);
  // XOR: drawn a second time at the same place, the indicator is gone.
  void DrawMove();
  // One step of a drag towards the mouse; Axis is DrawInfo's Horz or Vert
  // and follows it when the grid scrolls.
  void MoveAndScroll(int MousePos, int HitIndex, TKyGridDrawInfo& DrawInfo,
                     TKyGridAxisDrawInfo& Axis, int ScrollBar, const vcl::TPoint& MousePt);
  int GetMoveIndex() const { return FMoveIndex; }
  int GetMovePos() const { return FMovePos; }
  // One step of the current cell in each given direction, within the
  // scrollable cells.
  virtual void TimedScroll(TKyGridScrollDirection Direction);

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
  // Rect does not take part in the drawing.
  void DrawMaskedBitmap(const vcl::TRect& Rect, int DstX, int DstY, vcl::TBitmap* Bitmap);

  // The pixels of a block of cells in the layout DrawInfo: its cells and the
  // lines between them, not the lines after it.
  vcl::TRect BlockScreenRect(const TKyGridRect& GridRect, const TKyGridDrawInfo& DrawInfo) const;
  // The plain colour of a cell by the zebra options.
  vcl::TColor ZebraColor(int ACol, int ARow) const;

protected:
  void Paint() override;
  void CreateParams(vcl::TCreateParams& Params) override;
  // Applies the stored extents after the default ones.
  void Loaded() override;
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
  // Called at the end of DoChangeSize with the counts before the change.
  virtual void SizeChanged(int OldColCount, int OldRowCount) {}
  void Dispatch(vcl::TMessage& Message) override;
  void KeyDown(vcl::Word& Key, vcl::TShiftState Shift) override;
  void KeyUp(vcl::Word& Key, vcl::TShiftState Shift) override;
  virtual bool CanGridAcceptKey(vcl::Word Key, vcl::TShiftState Shift);
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
  void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  // A right drag that moved a column or row is no context request.
  bool RightButtonUsed() const override;
  virtual void CheckFixedCellButton(int ACol, int ARow, bool& Enabled);
  virtual void DoFixedCellClick(int ACol, int ARow);
  virtual void DoSizingDblClick(TKyGridState State, int Index);
  // Consents to a drag of a column or row: its start, each new drop place
  // and the drop. They may change the two indices.
  virtual bool BeginColumnDrag(int& Origin, int& Destination, const vcl::TPoint& MousePt);
  virtual bool BeginRowDrag(int& Origin, int& Destination, const vcl::TPoint& MousePt);
  virtual bool CheckColumnDrag(int& Origin, int& Destination, const vcl::TPoint& MousePt);
  virtual bool CheckRowDrag(int& Origin, int& Destination, const vcl::TPoint& MousePt);
  virtual bool EndColumnDrag(int& Origin, int& Destination, const vcl::TPoint& MousePt);
  virtual bool EndRowDrag(int& Origin, int& Destination, const vcl::TPoint& MousePt);
  virtual void DoColumnMoved(int FromIndex, int ToIndex);
  virtual void DoRowMoved(int FromIndex, int ToIndex);
  // The wheel moves the current cell by one row, or one column with Ctrl.
  bool DoMouseWheelDown(vcl::TShiftState Shift, const vcl::TPoint& MousePos) override;
  bool DoMouseWheelUp(vcl::TShiftState Shift, const vcl::TPoint& MousePos) override;

private:
  // False between a change of the counts and the re-focusing, and in a grid
  // without cells.
  bool CurrentInGrid() const;
  [[noreturn]] void RaiseIndexError() const;
  // The painter and the private steps of layout, scrolling, invalidation and
  // interaction, in private headers beside their sources.
  friend class TKyGridPainter;
  friend struct TKyGridRangeMarking;
  friend struct TKyGridAxisLayout;
  friend struct TKyGridScrolling;
  friend struct TKyGridMouseSteps;
  friend struct TKyGridMessages;
  friend struct TKyGridInvalidation;
  friend struct TKyXorIndicator;
  friend struct TKyGridEditSteps;
  // Answers the cell store's requests (TKyStoreClient).
  class TStoreClient;

  TKyGridCoord FCurrent;
  TKyGridCoord FTopLeft;
  TKyGridCoord FMarkAnchor;
  TKyGridCoord FMarkEnd;
  bool FKeyMarking = false;
  TKyGridRect FCurrentRect;
  int FDefaultColWidth = 0;
  int FDefaultRowHeight = 0;
  int FSizingIndex = 0;
  int FSizingPos = 0;
  int FSizingOfs = 0;
  int FMoveIndex = 0;
  int FMovePos = 0;
  // The XOR line of a sizing or a move while it is shown (grid/xor_indicator.h).
  std::unique_ptr<TKyXorIndicator> FIndicator;
  std::unique_ptr<TKyLayoutMemo> FLayoutMemo;
  std::unique_ptr<TKySizeChange> FSizeChange;
  int FColOffset = 0;
  int FGridLineWidth = 0;
  // Owned; freed explicitly in the destructor's order (colours, fonts,
  // holder, then the holder's client).
  TKyGridColors* FColors = nullptr;
  TKyGridFonts* FFonts = nullptr;
  TKyCellsHolder* FHolder = nullptr;
  TStoreClient* FStoreClient = nullptr;
  TKyGridOptions FOptions;
  bool FFullScrollRange = false;
  TKyGridFocusFrameStyle FFocusFrameStyle = kyffDotRect;
  TBorderStyle FBorderStyle = bsSingle;
  TScrollStyle FScrollBars = ssBoth;
  vcl::TPoint FHitTest;
  // Set by the painter while a cell's text goes over the cell's own brush
  // fill, which then serves as the text's background.
  bool FTextOnFill = false;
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
  // UpdateScrollRange is setting the bars; FScrollBars reads ssNone meanwhile.
  bool FSettingRanges = false;
};

inline int TKyGetExtentsFunc::operator()(int Index) const {
  return (Object->*Method)(Index);
}

// The component on the palette; publishes what TKyCustomGrid declares.
class TKyGrid : public TKyCustomGrid {
public:
  explicit TKyGrid(vcl::TComponent* AOwner) : TKyCustomGrid(AOwner) {}
  const char* ClassName() const override { return "TKyGrid"; }
};

} // namespace KyGrids
