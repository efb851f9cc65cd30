// The setters of the grid's published properties, its window's creation
// parameters and the extents by grid index.

#include "kygrids/grid.h"
#include "kyplatform/win32/windows.h"

namespace KyGrids {

namespace {

// An option being switched on wins over the other two marking options.
bool TakeMarkingOption(TKyGridOptions& Value, TKyGridOptions Old, TKyGridOption On, TKyGridOption A,
                       TKyGridOption B) {
  // Only an option going from off to on displaces the others; one that was already on excludes
  // nothing.
  if (!Value.Contains(On) || Old.Contains(On)) return false;
  Value.Exclude(A);
  Value.Exclude(B);
  return true;
}

} // namespace

void TKyCustomGrid::SetFullScrollRange(bool Value) {
  if (Value == FFullScrollRange) return;
  FFullScrollRange = Value;
  UpdateScrollRange();
}

void TKyCustomGrid::SetOptions(TKyGridOptions Value) {
  if (Value == FOptions) return;
  // Each call may strip options from Value before the next looks at it, so among several newly set
  // options the first in the order columns, rows, cells survives. With none set before and both
  // rows and cells requested, the rows call removes cells and the cells call returns false.
  bool Clear =
      TakeMarkingOption(Value, FOptions, kygoColsMarking, kygoRowsMarking, kygoCellsMarking);
  Clear |= TakeMarkingOption(Value, FOptions, kygoRowsMarking, kygoColsMarking, kygoCellsMarking);
  Clear |= TakeMarkingOption(Value, FOptions, kygoCellsMarking, kygoColsMarking, kygoRowsMarking);
  // At least one focus display stays on: if Value has neither, the cell display returns when it
  // was on before, otherwise the frame.
  if (!Value.Contains(kygoShowFocusCell) && !Value.Contains(kygoShowFocusFrame))
    Value.Include(FOptions.Contains(kygoShowFocusCell) ? kygoShowFocusCell : kygoShowFocusFrame);
  if (Clear && !GetComponentState().Contains(vcl::csDesigning)) FHolder->ClearMark();
  FOptions = Value;
  FColors->RefreshColors();
  InvalidateGrid();
}

void TKyCustomGrid::SetDefaultColWidth(int Value) {
  Value = LimitExtent(Value);
  FDefaultColWidth = Value;
  // There is no early exit on an equal value, so setting the same default again still resets
  // columns that were sized one by one.
  for (int I = 0, N = FHolder->GetColCount(); I < N; ++I)
    FHolder->GetCols(I)->SetSize(Value);
  ColWidthsChanged();
  InvalidateGrid();
}

void TKyCustomGrid::SetDefaultRowHeight(int Value) {
  Value = LimitExtent(Value);
  FDefaultRowHeight = Value;
  for (int I = 0, N = FHolder->GetRowCount(); I < N; ++I)
    FHolder->GetRows(I)->SetSize(Value);
  RowHeightsChanged();
  InvalidateGrid();
}

void TKyCustomGrid::SetGridLineWidth(int Value) {
  Value = LimitExtent(Value);
  if (Value == FGridLineWidth) return;
  FGridLineWidth = Value;
  InvalidateGrid();
}

void TKyCustomGrid::SetFocusFrameStyle(TKyGridFocusFrameStyle Value) {
  if (Value == FFocusFrameStyle) return;
  FFocusFrameStyle = Value;
  if (HasCurrentCell()) InvalidateCell(FCurrent.X, FCurrent.Y);
}

void TKyCustomGrid::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  // CreateParams reads the border style, so the window has to be created again to show it.
  RecreateWnd();
}

void TKyCustomGrid::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  RecreateWnd();
}

void TKyCustomGrid::SetColWidths(int Index, int Value) {
  Value = LimitExtent(Value);
  TKyCellsVector* Col = FHolder->GetCols(GridToHolderCol(Index));
  if (Col->GetSize() == Value) return;
  EditStoreChangeBegins();
  // Runs before SetSize, while the column still holds its old extent; a change from 50 to 80
  // passes both numbers.
  ResizeCol(Index, Col->GetSize(), Value);
  Col->SetSize(Value);
  ColWidthsChanged();
}

void TKyCustomGrid::SetRowHeights(int Index, int Value) {
  Value = LimitExtent(Value);
  TKyCellsVector* Row = FHolder->GetRows(GridToHolderRow(Index));
  if (Row->GetSize() == Value) return;
  EditStoreChangeBegins();
  ResizeRow(Index, Row->GetSize(), Value);
  Row->SetSize(Value);
  RowHeightsChanged();
}

void TKyCustomGrid::CreateParams(vcl::TCreateParams& Params) {
  using namespace win32;
  vcl::TCustomControl::CreateParams(Params);
  Params.Style |= WS_TABSTOP;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
  // Assigns rather than adds, so class styles from the inherited call are dropped. Without
  // CS_DBLCLKS Windows sends the window no WM_LBUTTONDBLCLK.
  Params.WindowClass.style = CS_DBLCLKS;
  if (FBorderStyle != bsSingle) return;
  if (vcl::NewStyleControls() && GetCtl3D()) {
    Params.Style &= ~WS_BORDER;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
  } else {
    Params.Style |= WS_BORDER;
  }
}

} // namespace KyGrids
