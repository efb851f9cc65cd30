#pragma once
// The geometry that the tables of other toolkits are measured on, so that
// our figures can stand beside theirs: a 1600 x 1000 window (frame and
// scroll bars included), a 75 px heading column, a 25 px heading row,
// 104 x 31 px cells and DejaVu Sans at 17 px. It shows 15 x 31 data cells.
// Those are pitches on the screen, grid line included; our extents leave
// the line out.

#include "KyGrids.h"

namespace KyBench {

constexpr int KQtWidth = 1600, KQtHeight = 1000;
constexpr int KQtHeadingWidth = 75, KQtHeadingHeight = 25;
constexpr int KQtCellWidth = 104, KQtCellHeight = 31;
constexpr int KQtFontPixels = 17;

// Sets the extents for the cells there are now and for those made later,
// and every font of the grid.
inline void ApplyQtGeometry(KyGrids::TKyGrid& Grid) {
  const int Line = Grid.GetGridLineWidth();
  Grid.SetDefaultColWidth(KQtCellWidth - Line);
  Grid.SetDefaultRowHeight(KQtCellHeight - Line);
  KyGrids::TKyCellsHolder* Holder = Grid.GetHolder();
  if (Holder->GetColCount() > 0) Holder->SetColWidths(0, KQtHeadingWidth - Line);
  if (Holder->GetRowCount() > 0) Holder->SetRowHeights(0, KQtHeadingHeight - Line);
  for (int I = 0; I <= KyGrids::kyfFixedButtonsFont; ++I) {
    Grid.GetFonts()->GetFont(I)->SetName("DejaVu Sans");
    Grid.GetFonts()->GetFont(I)->SetHeight(-KQtFontPixels);
  }
}

} // namespace KyBench
