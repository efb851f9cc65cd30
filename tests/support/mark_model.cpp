/*
 * Works out which objects should count as marked by scanning the mark flags, then compares that
 * with the counts and lists kept by the holder and the grid. ModelOf builds two lists in scan
 * order, one of all marked objects and one of the visible ones, and MarkDisagreement returns the
 * first difference as text.
 */
#include "mark_model.h"

#include <vector>

#include "grid_fixture.h"

namespace KyTest {

using namespace KyGrids;

namespace {

struct TModel {
  std::vector<const void*> All, Visible;
};

// Rows win over columns and columns over cells when several options are set. Cells are also the
// answer when none is set, so callers test AnyMarking as well.
TKyGridOption KindOf(TKyGridOptions O) {
  if (O.Contains(kygoRowsMarking)) return kygoRowsMarking;
  if (O.Contains(kygoColsMarking)) return kygoColsMarking;
  return kygoCellsMarking;
}

bool AnyMarking(TKyGridOptions O) {
  return O.Contains(kygoRowsMarking) || O.Contains(kygoColsMarking) || O.Contains(kygoCellsMarking);
}

TModel ModelOf(TKyCustomGrid& Grid) {
  TModel M;
  TKyCellsHolder& H = *Grid.GetHolder();
  const TKyGridOptions O = Grid.GetOptions();
  if (!AnyMarking(O)) return M;
  const TKyGridOption Kind = KindOf(O);
  if (Kind == kygoCellsMarking) {
    // Cells are gathered row by row, and within a row by column. Entries are later compared by
    // position, so this order is part of what is checked. Fixed rows and columns are left out.
    for (int R = H.GetFixedRows(); R < H.GetRowCount(); ++R)
      for (int C = H.GetFixedCols(); C < H.GetColCount(); ++C) {
        TKyCell* Cell = H.GetCells(C, R);
        if (!Cell->GetOwnMarked()) continue;
        M.All.push_back(Cell);
        // A cell counts as visible only if both its column and its row are.
        if (Cell->GetColVector()->GetVisible() && Cell->GetRowVector()->GetVisible())
          M.Visible.push_back(Cell);
      }
    return M;
  }
  const bool Rows = Kind == kygoRowsMarking;
  const int N = Rows ? H.GetRowCount() : H.GetColCount();
  for (int I = Rows ? H.GetFixedRows() : H.GetFixedCols(); I < N; ++I) {
    TKyCellsVector* V = Rows ? H.GetRows(I) : H.GetCols(I);
    if (!V->GetMarked()) continue;
    M.All.push_back(V);
    if (V->GetVisible()) M.Visible.push_back(V);
  }
  return M;
}

const void* Entry(TKyCustomGrid& Grid, TKyGridOption Kind, bool GridList, int I) {
  TKyCellsHolder& H = *Grid.GetHolder();
  if (Kind == kygoRowsMarking) return GridList ? Grid.GetMarkedRows(I) : H.GetMarkedRows(I);
  if (Kind == kygoColsMarking) return GridList ? Grid.GetMarkedCols(I) : H.GetMarkedCols(I);
  return GridList ? Grid.GetMarkedCells(I) : H.GetMarkedCells(I);
}

} // namespace

std::string MarkDisagreement(TKyCustomGrid& Grid, bool Entries) {
  const TModel M = ModelOf(Grid);
  TKyCellsHolder& H = *Grid.GetHolder();
  // If three rows are marked and one of them is hidden, the holder must report 3 and the grid 2.
  if (H.GetMarkedCount() != int(M.All.size()))
    return "holder count " + std::to_string(H.GetMarkedCount()) + " for " +
           std::to_string(M.All.size());
  if (Grid.GetMarkedCount() != int(M.Visible.size()))
    return "grid count " + std::to_string(Grid.GetMarkedCount()) + " for " +
           std::to_string(M.Visible.size());
  if (!Entries || !AnyMarking(Grid.GetOptions())) return "";
  const TKyGridOption Kind = KindOf(Grid.GetOptions());
  for (bool GridList : {false, true}) {
    const std::vector<const void*>& L = GridList ? M.Visible : M.All;
    for (int I = 0; I < int(L.size()); ++I)
      if (Entry(Grid, Kind, GridList, I) != L[size_t(I)])
        return std::string(GridList ? "grid" : "holder") + " entry " + std::to_string(I);
    // Reading one past the last entry must raise EKyInvalidGridOperation. With an empty list this
    // is the only read made, at index 0.
    if (ErrorOf([&] { Entry(Grid, Kind, GridList, int(L.size())); }) == "no error")
      return "entry past the end";
  }
  return "";
}

} // namespace KyTest
