#pragma once
// A reference model of the cell store, small enough to be obviously right:
// a shot of what a step may not change (the holder order of the vectors,
// their visibility and marks, the unions' cells), and what the grid must
// derive from it after every step (grid indices and counts, the blocks of
// each union, the unions' marks, the mark lists and counts, the current
// cell and its rectangle). Fuzz targets and property tests compare the
// grid with it after each step.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "KyGrids.h"

namespace KyTest {

struct TStoreShot {
  std::vector<const KyGrids::TKyCellsVector*> Cols, Rows; // holder order
  std::unordered_map<const void*, bool> Visible;          // by vector
  std::unordered_map<const void*, bool> Marked;           // vectors and cells' own flags
  struct TUnion {
    const KyGrids::TKyCell* Main;
    std::vector<const KyGrids::TKyCell*> Cells;
    bool Enabled;
    bool Marked;
    bool operator==(const TUnion&) const = default;
  };
  std::vector<TUnion> Unions;
  int FixedCols = 0, FixedRows = 0;
  KyGrids::TKyGridOptions Options;
};

TStoreShot ShootStore(const KyGrids::TKyCustomGrid& Grid);

// What the grid derives from its store. UnionMarksFollowVectors: under
// column or row marking no union was marked by hand since the marks were
// last cleared, so each union's mark follows its visible columns or rows.
// Current: the grid has re-focused since the store last changed (the
// holder's own sizing leaves that to its caller).
std::string DerivedDisagreement(KyGrids::TKyCustomGrid& Grid, bool UnionMarksFollowVectors = true,
                                bool Current = true);

// Expectations of a step, each empty when kept.
// Every vector and cell of Before that still exists keeps its visibility
// (unless Visibility) and its mark. Cells of a union whose main cell is
// fixed are left out: such a part-fixed union is not marked by projection.
std::string MarksKept(const TStoreShot& Before, const KyGrids::TKyCustomGrid& Grid);
std::string VisibilityKept(const TStoreShot& Before, const TStoreShot& After);
// The unions, their cells, main cells, enabled flags and marks are as before.
std::string UnionsKept(const TStoreShot& Before, const TStoreShot& After);
// UnionsKept for a step that hides, shows, moves or sorts: a union's mark
// may change under column or row marking, where it follows the union's
// visible vectors, and for a union whose main cell is fixed, whose mark
// the projection clears.
std::string UnionsKeptButDerivedMarks(const TStoreShot& Before, const TStoreShot& After,
                                      bool CellsMarking);
// The rectangles of every union's blocks, in order.
std::vector<KyGrids::TKyGridRect> BlockRects(const KyGrids::TKyCustomGrid& Grid);
// A union whose mark changed since Before shows in more than one block or
// lone cell.
bool SplitUnionMarkChanged(const TStoreShot& Before, KyGrids::TKyCustomGrid& Grid);
// Some union has fixed and scrollable cells.
bool PartFixedUnion(const KyGrids::TKyCustomGrid& Grid);
// The order of one kind is Expected (holder order).
std::string OrderIs(const TStoreShot& After, bool Cols,
                    const std::vector<const KyGrids::TKyCellsVector*>& Expected);
// The holder order of the kind after moving holder index From to To, as the
// store does it: unchanged when either end is hidden or fixed.
std::vector<const KyGrids::TKyCellsVector*> MovedOrder(const TStoreShot& Before, bool Cols,
                                                       int From, int To);
// The rows after a sort: the same rows, fixed ones in place with KeepFixed,
// and, when Compare is a consistent order, in its order.
std::string SortedOrder(const TStoreShot& Before, const TStoreShot& After, bool KeepFixed,
                        KyGrids::TListSortCompare Compare, bool Consistent);

} // namespace KyTest
