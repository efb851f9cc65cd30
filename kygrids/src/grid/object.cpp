// The grid object: construction, destruction, grid-to-holder mapping and the
// dispatchers of the cell store's call-backs.

#include <cstdlib>

#include "cellstore/holder_access.h"
#include "grid/axis_steps.h"
#include "grid/invalidation_steps.h"
#include "grid/store_client.h"
#include "grid/xor_indicator.h"
#include "kygrids/grid.h"
#include "kyplatform/core/check.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/vcl/imglist.h"
#include "kyplatform/win32/windows.h"

namespace KyGrids {

// Builds and tears down the grid and carries the traffic between it and its cell store. The
// constructor sets plain defaults first, then creates the holder, which needs them, and finally
// places the current cell through Initialize; the destructor ends editing first and drops the
// window before the cells. Lookups by grid index are range-checked and translated to holder
// indices before they reach FHolder. In the other direction, the Do methods pass cell and marking
// notices to the user's event handlers, except while the component is loading or being designed.
TKyCustomGrid::TKyCustomGrid(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {
  if (vcl::NewStyleControls())
    SetControlStyle({vcl::csCaptureMouse, vcl::csOpaque, vcl::csDoubleClicks});
  else
    SetControlStyle({vcl::csCaptureMouse, vcl::csFramed, vcl::csOpaque, vcl::csDoubleClicks});
  FIndicator = std::make_unique<TKyXorIndicator>();
  FLayoutMemo = std::make_unique<TKyLayoutMemo>();
  FSizeChange = std::make_unique<TKySizeChange>();
  FImageBitmap = new vcl::TBitmap;
  FKeyMarking = false;
  FTrackCol = -1;
  FTrackRow = -1;
  FStructureChanged = false;
  FGridLineWidth = 1;
  FDefaultColWidth = KDefaultColWidth;
  FDefaultRowHeight = KDefaultRowHeight;
  FOptions = {kygoFixedVertLine, kygoFixedHorzLine, kygoVertLine, kygoHorzLine, kygoShowFocusCell};
  FDesignOptionsBoost = {kygoRowSizing, kygoColSizing};
  FFocusFrameStyle = kyffDotRect;
  FScrollBars = ssBoth;
  FBorderStyle = bsSingle;
  SetParentColor(false);
  FImageChangeLink = new vcl::TChangeLink;
  FImageChangeLink->SetOnChange([this](vcl::TObject* Sender) { ImageListChange(Sender); });
  // The holder reads the default extents and writes the counts and maps.
  FColors = new TKyGridColors(this);
  FFonts = new TKyGridFonts(this);
  FStoreClient = new TStoreClient(*this);
  FHolder = new TKyCellsHolder(this, FStoreClient);
  SetTabStop(true);
  // Comes after the holder because the counts depend on it. With 5 columns of default width 60 the
  // grid asks for a width of 300; nothing is added for grid lines.
  SetBounds(GetLeft(), GetTop(), GetColCount() * FDefaultColWidth,
            GetRowCount() * FDefaultRowHeight);
  Initialize();
}

TKyCustomGrid::~TKyCustomGrid() {
  EndEditQuietly();
  // From here on the remaining steps cannot raise the user's focus-change event.
  FOnChangeFocus = nullptr;
  BeforeDestruction();
  // The window goes before the cells: release handlers find no window.
  DestroyHandle();
  delete FColors;
  FColors = nullptr;
  delete FFonts;
  FFonts = nullptr;
  // Release handlers still see the grid and its holder while it goes.
  delete FHolder;
  FHolder = nullptr;
  // The holder was constructed with this pointer, so the client is deleted after it.
  delete FStoreClient;
  FStoreClient = nullptr;
  delete FImageBitmap;
  FImageBitmap = nullptr;
  // A list that is going away has already dropped the link.
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink);
  FImages = nullptr;
  // The link goes only after a list that is still present has been told to drop it, or that list
  // would keep a dangling pointer.
  delete FImageChangeLink;
  FImageChangeLink = nullptr;
}

void TKyCustomGrid::RaiseIndexError() const {
  throw EKyInvalidGridOperation(std::string(ClassName()) + "::" + vcl::SIndexOutOfRange);
}

void TKyCustomGrid::Initialize() {
  // The first cell beyond the fixed ones: 1 fixed column and 2 fixed rows give (1, 2).
  // KeepCurrentInGrid then adjusts the current cell, and the rectangle comes last because it is
  // derived from FCurrent.
  FTopLeft = GridCoord(GetFixedCols(), GetFixedRows());
  FCurrent = FTopLeft;
  TKyGridInvalidation::KeepCurrentInGrid(*this);
  RefreshCurrentRect();
}

bool TKyCustomGrid::CurrentInGrid() const {
  return 0 <= FCurrent.X && FCurrent.X < GetColCount() && 0 <= FCurrent.Y &&
         FCurrent.Y < GetRowCount();
}

void TKyCustomGrid::RefreshCurrentRect() {
  if (!HasCurrentCell()) {
    FCurrentRect = TKyGridRect{-1, -1, -1, -1};
    return;
  }
  // A cell in a union takes the union's whole rectangle, so the current rectangle can span several
  // cells. A lone cell at (3, 4) gives 3, 4, 3, 4.
  TKyCell* Cell = GetCells(FCurrent.X, FCurrent.Y);
  if (Cell->GetUnioned())
    FCurrentRect = Cell->GetGridUnion()->GridRect();
  else
    FCurrentRect = TKyGridRect{FCurrent.X, FCurrent.Y, FCurrent.X, FCurrent.Y};
  PlaceEditor();
}

// ---------------------------------------------------------------------------
// Grid indices to holder indices

int TKyCustomGrid::GridToHolderCol(int Index) const {
  if (Index < 0 || Index >= GetColCount()) RaiseIndexError();
  return TKyHolderAccess::HolderIndex(*FHolder, true, Index);
}

int TKyCustomGrid::GridToHolderRow(int Index) const {
  if (Index < 0 || Index >= GetRowCount()) RaiseIndexError();
  return TKyHolderAccess::HolderIndex(*FHolder, false, Index);
}

TKyGridCoord TKyCustomGrid::GridToHolderCell(const TKyGridCoord& Coord) const {
  // The separate statement fixes the order, column check before row check; within one argument
  // list C++ leaves it open.
  int HolderCol = GridToHolderCol(Coord.X);
  return GridCoord(HolderCol, GridToHolderRow(Coord.Y));
}

TKyCellsVector* TKyCustomGrid::GetCols(int Index) const {
  return FHolder->GetCols(GridToHolderCol(Index));
}

TKyCellsVector* TKyCustomGrid::GetRows(int Index) const {
  return FHolder->GetRows(GridToHolderRow(Index));
}

TKyCell* TKyCustomGrid::GetCells(int ACol, int ARow) const {
  int HolderRow = GridToHolderRow(ARow);
  return FHolder->GetCells(GridToHolderCol(ACol), HolderRow);
}

// ---------------------------------------------------------------------------
// Dispatchers

namespace {

bool EventsSilenced(const TKyCustomGrid& G) {
  vcl::TComponentState State = G.GetComponentState();
  return State.Contains(vcl::csLoading) || State.Contains(vcl::csDesigning);
}

} // namespace

void TKyCustomGrid::DoInitCell(TKyCell* Cell) {
  if (FOnInitCell && !EventsSilenced(*this)) FOnInitCell(this, Cell);
}

void TKyCustomGrid::DoFreeCell(TKyCell* Cell) {
  if (FOnFreeCell && !EventsSilenced(*this)) FOnFreeCell(this, Cell);
}

void TKyCustomGrid::DoInitCellsVector(TKyCellsVector* CellsVector) {
  if (FOnInitCellsVector && !EventsSilenced(*this)) FOnInitCellsVector(this, CellsVector);
}

void TKyCustomGrid::DoFreeCellsVector(TKyCellsVector* CellsVector) {
  if (FOnFreeCellsVector && !EventsSilenced(*this)) FOnFreeCellsVector(this, CellsVector);
}

bool TKyCustomGrid::DoMarkCol(TKyCellsVector* CellsVector, bool MarkValue) {
  bool CanMark = true;
  // The handler can refuse through CanMark. With the option off, no handler set or events
  // silenced, the answer stays true and marking is allowed without asking.
  if (FOptions.Contains(kygoColsMarking) && FOnMarkCol && !EventsSilenced(*this))
    FOnMarkCol(this, CellsVector, MarkValue, CanMark);
  return CanMark;
}

bool TKyCustomGrid::DoMarkRow(TKyCellsVector* CellsVector, bool MarkValue) {
  bool CanMark = true;
  if (FOptions.Contains(kygoRowsMarking) && FOnMarkRow && !EventsSilenced(*this))
    FOnMarkRow(this, CellsVector, MarkValue, CanMark);
  return CanMark;
}

bool TKyCustomGrid::DoMarkCell(TKyCell* Cell, bool MarkValue) {
  bool CanMark = true;
  if (FOptions.Contains(kygoCellsMarking) && FOnMarkCell && !EventsSilenced(*this))
    FOnMarkCell(this, Cell, MarkValue, CanMark);
  return CanMark;
}

bool TKyCustomGrid::IsActiveControl() {
  if (vcl::TCustomForm* Form = vcl::GetParentForm(this)) {
    // The editor of a cell has the keyboard on the grid's behalf.
    vcl::TWinControl* Active = Form->GetActiveControl();
    // The null test matters when nothing is active: if there is no editor either, two null
    // pointers would compare equal and the grid would count as active.
    return Active == this || (Active && Active == GetEditControl());
  }
  if (!HandleAllocated()) return false;
  win32::HWND Own = GetHandle();
  // Without a parent form, climb from the focused window through its parents, so that focus in a
  // child window of the grid counts too.
  for (win32::HWND W = win32::GetFocus(); W && win32::IsWindow(W); W = win32::GetParent(W))
    if (W == Own) return true;
  return false;
}

bool TKyCustomGrid::HasFocus() const {
  vcl::TCustomForm* Form = vcl::GetParentForm(this);
  return Form && Form->GetActive();
}

} // namespace KyGrids
