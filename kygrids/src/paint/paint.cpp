// Paint: the four regions of the grid drawn cell by cell.
//
// Vocabulary. A position is a grid column and row met by the region loops.
// Its cell rectangle is the cell's pixels, or the whole block's for a cell
// drawn as part of a union block, without the lines after it; its line
// rectangle adds those lines. The draw cell is what the drawing events get
// after the first one: the union's main cell for a cell of a union. A block
// is drawn at the first of its positions the loops meet (its top-left
// visible one); its paint counter makes the others skip it. Positions whose
// line rectangle lies outside the clip are skipped before any event fires.

#include <algorithm>
#include <cstdint>

#include "grid/xor_indicator.h"
#include "kygrids/grid.h"
#include "kyplatform/core/scope.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/vcl/imglist.h"
#include "kyplatform/win32/gdi.h"
#include "paint/painter.h"

namespace KyGrids {

using vcl::TRect;

namespace {

// Start and end of cells First..Last on one axis, with the lines between
// them; the cells scrolled off before the first scrollable one shown count
// for nothing.
// Only the cells that exist are walked, so no index can overflow; the sums
// are wide and saturate at the int range.
void BlockAxis(const TKyGridAxisDrawInfo& Axis, int First, int Last, int& Start, int& End) {
  const int W = Axis.EffectiveLineWidth;
  Last = vcl::Min(Last, Axis.GridCellCount - 1);
  int64_t S = 0, E = 0;
  auto Walk = [&](int From, int To) {
    for (int I = From; I <= To; ++I) {
      const int64_t Step = int64_t(Axis.GetExtent(I)) + W;
      if (I < First) {
        S += Step;
        E = S;
      } else {
        E += Step;
      }
    }
  };
  Walk(0, vcl::Min(Last, Axis.FixedCellCount - 1));
  Walk(vcl::Max(Axis.FirstGridCell, Axis.FixedCellCount), Last);
  E -= W;
  Start = kycore::ClampToInt(S);
  End = kycore::ClampToInt(E);
}

} // namespace

TRect TKyCustomGrid::BlockScreenRect(const TKyGridRect& GridRect,
                                     const TKyGridDrawInfo& DrawInfo) const {
  TRect R;
  BlockAxis(DrawInfo.Horz, GridRect.Left, GridRect.Right, R.Left, R.Right);
  BlockAxis(DrawInfo.Vert, GridRect.Top, GridRect.Bottom, R.Top, R.Bottom);
  if (GridRect.Left >= GetFixedCols()) {
    R.Left -= FColOffset;
    R.Right -= FColOffset;
  }
  return R;
}

vcl::TColor TKyCustomGrid::ZebraColor(int ACol, int ARow) const {
  const bool ByCols = FOptions.Contains(kygoZebraCols), ByRows = FOptions.Contains(kygoZebraRows);
  const bool OddCol = ACol % 2 != 0, OddRow = ARow % 2 != 0;
  bool Second;
  if (ByCols && ByRows)
    Second = OddCol != OddRow;
  else if (ByCols)
    Second = OddCol;
  else if (ByRows)
    Second = OddRow;
  else
    Second = false;
  return FColors->GetColor(Second ? kycDefaultCellColor2NotMark : kycDefaultCellColor1NotMark);
}

void TKyCustomGrid::Paint() {
  TKyGridPainter(*this).Run();
  // The paint covered the indicator of a sizing or a move in its region.
  if (FIndicator->Shown) TKyXorIndicator::Draw(*this);
}

// ---------------------------------------------------------------------------
// The painter

TKyGridPainter::TKyGridPainter(TKyCustomGrid& Grid)
    : G(Grid), Canvas(Grid.GetCanvas()), Options(Grid.FOptions) {
  const vcl::TComponentState State = G.GetComponentState();
  Designing = State.Contains(vcl::csDesigning);
  Loading = State.Contains(vcl::csLoading);
  Focused = G.IsActiveControl() && G.HasFocus();
  Active = Focused || Designing;
  Mirrored = G.UseRightToLeftAlignment();
}

void TKyGridPainter::Run() {
  if (Mirrored) G.ChangeGridOrientation(true);
  kycore::TRunOnExit Done([this] { Finish(); });
  PaintRegions();
}

void TKyGridPainter::Finish() {
  if (Mirrored) G.ChangeGridOrientation(false);
  G.FHolder->GetCellsUnions()->ResetPaintCounters();
}

void TKyGridPainter::PaintRegions() {
  G.CalcDrawInfo(Info);
  DC = Canvas->GetHandle();
  win32::GetClipBox(DC, &ClipBounds);
  ColLine = Info.Horz.EffectiveLineWidth;
  RowLine = Info.Vert.EffectiveLineWidth;
  const bool FixedVert = Options.Contains(kygoFixedVertLine);
  const bool FixedHorz = Options.Contains(kygoFixedHorzLine);
  EdgesRightBottom = (FixedVert ? win32::BF_RIGHT : 0) | (FixedHorz ? win32::BF_BOTTOM : 0);
  EdgesLeftTop = (FixedVert ? win32::BF_LEFT : 0) | (FixedHorz ? win32::BF_TOP : 0);

  const TKyGridCoord TopLeft = G.FTopLeft;
  const int FixedX = Info.Horz.FixedBoundary, FixedY = Info.Vert.FixedBoundary;
  const int GridX = Info.Horz.GridBoundary, GridY = Info.Vert.GridBoundary;
  const int ScrollX = FixedX - G.FColOffset;
  const TKyGridDrawStates Fixed{kygdFixed};
  PaintCells(0, 0, 0, 0, FixedX, FixedY, Fixed);
  PaintCells(TopLeft.X, 0, ScrollX, 0, GridX, FixedY, Fixed);
  PaintCells(0, TopLeft.Y, 0, FixedY, FixedX, GridY, Fixed);
  PaintCells(TopLeft.X, TopLeft.Y, ScrollX, FixedY, GridX, GridY, TKyGridDrawStates{});

  const int ExtentX = Info.Horz.GridExtent, ExtentY = Info.Vert.GridExtent;
  if (GridX < ExtentX || GridY < ExtentY) {
    Canvas->GetBrush()->SetStyle(vcl::bsSolid);
    Canvas->GetBrush()->SetColor(G.FColors->GetColor(kycBakgroundFieldColor));
  }
  if (GridX < ExtentX) Canvas->FillRect(vcl::Rect(GridX, 0, ExtentX, GridY));
  if (GridY < ExtentY) Canvas->FillRect(vcl::Rect(0, GridY, ExtentX, ExtentY));
}

void TKyGridPainter::PaintCells(int FirstCol, int FirstRow, int StartX, int StartY, int XLimit,
                                int YLimit, TKyGridDrawStates InitialState) {
  const int ColCount = G.GetColCount(), RowCount = G.GetRowCount();
  // A fixed count of -1 (no cells on that axis) must not reach the cells.
  FirstCol = vcl::Max(FirstCol, 0);
  FirstRow = vcl::Max(FirstRow, 0);
  // Positions wholly outside the clip are passed over before they are
  // located, but for merged cells: a block is drawn at the first of its
  // positions, wherever the clip is.
  const bool Merged = G.FHolder->GetCellsUnions()->GetUnionsCount() > 0;
  for (int R = FirstRow, Y = StartY; Y < YLimit && R < RowCount; ++R) {
    const int Bottom = Y + G.GetRowHeights(R);
    const bool RowShows = Y < ClipBounds.Bottom && Bottom + RowLine > ClipBounds.Top;
    for (int C = FirstCol, X = StartX; (RowShows || Merged) && X < XLimit && C < ColCount; ++C) {
      const int Right = X + G.GetColWidths(C);
      const bool Shows = RowShows && X < ClipBounds.Right && Right + ColLine > ClipBounds.Left;
      if (Shows || (Merged && G.GetCells(C, R)->GetUnioned()))
        PaintPosition(C, R, vcl::Rect(X, Y, Right, Bottom), InitialState);
      X = Right + ColLine;
    }
    Y = Bottom + RowLine;
  }
}

} // namespace KyGrids
