/*
 * Checks a grid's stored and derived state against a simple model rebuilt from holder order,
 * visibility, fixed counts and mark flags. ShootStore copies that basic state into a shot, and the
 * model works out grid indices and union blocks from it, to be compared with what the grid
 * reports. Other checks take a shot from before an operation and tell whether marks, visibility,
 * unions or order came through as expected. Shots identify columns, rows and cells by address, so
 * they compare objects and not contents. Most checks return text that is empty when nothing is
 * wrong.
 */
#include "store_model.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "grid_fixture.h"
#include "mark_model.h"

namespace KyTest {

using namespace KyGrids;

TStoreShot ShootStore(const TKyCustomGrid& Grid) {
  TStoreShot S;
  const TKyCellsHolder& H = *Grid.GetHolder();
  for (int I = 0; I < H.GetColCount(); ++I)
    S.Cols.push_back(H.GetCols(I));
  for (int I = 0; I < H.GetRowCount(); ++I)
    S.Rows.push_back(H.GetRows(I));
  // Vectors and cells share the Marked map, keyed by address, so MarksKept can compare them all in
  // one loop.
  for (const auto* List : {&S.Cols, &S.Rows})
    for (const TKyCellsVector* V : *List) {
      S.Visible[V] = V->GetVisible();
      S.Marked[V] = V->GetMarked();
    }
  for (const TKyCellsVector* Row : S.Rows) {
    // For cells the own mark is stored, not one that comes from a union or a vector.
    const TKyCellList& Cells = *Row->GetCells();
    for (int C = 0; C < Cells.Count(); ++C)
      S.Marked[Cells.List()[C]] = Cells.List()[C]->GetOwnMarked();
  }
  const TKyCellsUnions& Unions = *H.GetCellsUnions();
  for (int I = 0; I < Unions.GetUnionsCount(); ++I) {
    const TKyCellsUnion* U = Unions.GetUnions(I);
    TStoreShot::TUnion Shot{U->MainCell(), {}, U->GetEnabled(), U->GetMarked()};
    for (int K = 0; K < U->GetCellsCount(); ++K)
      Shot.Cells.push_back(U->GetCells(K));
    S.Unions.push_back(std::move(Shot));
  }
  S.FixedCols = H.GetFixedCols();
  S.FixedRows = H.GetFixedRows();
  S.Options = Grid.GetOptions();
  return S;
}

namespace {

// Grid indices worked out from holder order and visibility alone.
struct TAxis {
  std::unordered_map<const TKyCellsVector*, int> Holder, GridIndex;
  int Visible = 0;
  int Fixed = 0;
};

// Gives each vector its holder position and its grid index, with -1 for hidden ones. Three vectors
// with the middle one hidden get grid indices 0, -1 and 1, and Visible ends as 2.
TAxis AxisOf(const std::vector<const TKyCellsVector*>& List, int Fixed) {
  TAxis A;
  A.Fixed = Fixed;
  for (int I = 0; I < int(List.size()); ++I) {
    const TKyCellsVector* V = List[size_t(I)];
    A.Holder[V] = I;
    A.GridIndex[V] = V->GetVisible() ? A.Visible++ : -1;
  }
  return A;
}

using TAt = std::pair<int, int>;

struct TModelBlock {
  std::set<const TKyCell*> Cells;
  TKyGridRect Rect;
};

// The visible cells of a union split into groups of grid neighbours; the
// groups of two cells or more are its blocks. Visible cells on both sides
// of the fixed boundary form none.
std::vector<TModelBlock> BlocksOf(const TStoreShot::TUnion& U, const TAxis& Cols,
                                  const TAxis& Rows) {
  // Keyed by grid position, so cells separated only by hidden columns or rows become neighbours
  // here.
  std::map<TAt, const TKyCell*> At;
  bool AnyFixed = false, AnyScrollable = false;
  for (const TKyCell* Cell : U.Cells) {
    const int C = Cols.GridIndex.at(Cell->GetColVector());
    const int R = Rows.GridIndex.at(Cell->GetRowVector());
    if (C < 0 || R < 0) continue;
    At[{C, R}] = Cell;
    // The fixed counts are in holder positions, hidden vectors included, so the holder index is
    // compared and not the grid index.
    const bool Fixed = Cols.Holder.at(Cell->GetColVector()) < Cols.Fixed ||
                       Rows.Holder.at(Cell->GetRowVector()) < Rows.Fixed;
    AnyFixed = AnyFixed || Fixed;
    AnyScrollable = AnyScrollable || !Fixed;
  }
  std::vector<TModelBlock> Blocks;
  if (AnyFixed && AnyScrollable) return Blocks;
  std::set<TAt> Seen;
  // Flood fill from each position not yet reached, through the four side neighbours; diagonal
  // contact does not join. Cells at (1,1), (2,1) and (4,1) give one block (1,1)-(2,1), and the
  // lone cell at (4,1) is dropped below.
  for (const auto& [Start, Cell] : At) {
    if (!Seen.insert(Start).second) continue;
    TModelBlock B{{}, TKyGridRect{Start.first, Start.second, Start.first, Start.second}};
    std::vector<TAt> Todo{Start};
    while (!Todo.empty()) {
      const TAt P = Todo.back();
      Todo.pop_back();
      B.Cells.insert(At.at(P));
      // The rectangle has inclusive edges and bounds the group, so for an L-shaped group it also
      // covers positions that hold none of its cells.
      B.Rect = TKyGridRect{std::min(B.Rect.Left, P.first), std::min(B.Rect.Top, P.second),
                           std::max(B.Rect.Right, P.first), std::max(B.Rect.Bottom, P.second)};
      // A position enters Seen when it is queued, not when it is taken out, so it cannot be queued
      // twice.
      for (const TAt& N : {TAt{P.first - 1, P.second}, TAt{P.first + 1, P.second},
                           TAt{P.first, P.second - 1}, TAt{P.first, P.second + 1}})
        if (At.count(N) && Seen.insert(N).second) Todo.push_back(N);
    }
    if (B.Cells.size() >= 2) Blocks.push_back(std::move(B));
  }
  return Blocks;
}

std::string RectText(const TKyGridRect& R) {
  return "(" + std::to_string(R.Left) + "," + std::to_string(R.Top) + ")-(" +
         std::to_string(R.Right) + "," + std::to_string(R.Bottom) + ")";
}

// The lookups throw when the main cell's column or row is not in the axes, so callers using an
// older shot test for both first.
bool MainFixed(const TStoreShot::TUnion& U, const TAxis& Cols, const TAxis& Rows) {
  return Cols.Holder.at(U.Main->GetColVector()) < Cols.Fixed ||
         Rows.Holder.at(U.Main->GetRowVector()) < Rows.Fixed;
}

// Without a marking option a union's mark is kept, not derived.
bool NoMarking(TKyGridOptions O) {
  return !O.Contains(kygoCellsMarking) && !O.Contains(kygoColsMarking) &&
         !O.Contains(kygoRowsMarking);
}

// The mark a union has by the flags of its cells or of their vectors.
bool ExpectedUnionMark(const TStoreShot::TUnion& U, TKyGridOptions O) {
  // One option decides, cells before columns before rows, and a single marked member is enough.
  // The flags are read from the live cells, not from the shot, and hidden vectors do not count.
  bool Marked = false;
  for (const TKyCell* Cell : U.Cells) {
    const TKyCellsVector* Col = Cell->GetColVector();
    const TKyCellsVector* Row = Cell->GetRowVector();
    if (O.Contains(kygoCellsMarking))
      Marked = Marked || Cell->GetOwnMarked();
    else if (O.Contains(kygoColsMarking))
      Marked = Marked || (Col->GetVisible() && Col->GetMarked());
    else if (O.Contains(kygoRowsMarking))
      Marked = Marked || (Row->GetVisible() && Row->GetMarked());
  }
  return Marked;
}

// Index must name the same union in the live grid as U does in the shot. A disabled union must be
// unmarked and own no cell, and nothing more is asked of it; an enabled one has its blocks, the
// membership of its cells and its mark compared.
void CheckUnion(std::ostringstream& Out, const TKyCustomGrid& Grid, int Index,
                const TStoreShot::TUnion& U, const TAxis& Cols, const TAxis& Rows,
                bool UnionMarksFollowVectors) {
  const TKyCellsUnion* Union = Grid.GetHolder()->GetCellsUnions()->GetUnions(Index);
  const std::string Name = "union " + std::to_string(Index);
  if (!U.Enabled) {
    if (Union->GetMarked()) Out << Name << ": disabled and marked\n";
    for (const TKyCell* Cell : U.Cells)
      if (Cell->GetBelongsToUnion()) Out << Name << ": disabled, a cell still belongs to it\n";
    return;
  }
  const std::vector<TModelBlock> Blocks = BlocksOf(U, Cols, Rows);
  if (Union->GetGridUnionsCount() != int(Blocks.size()))
    Out << Name << ": " << Union->GetGridUnionsCount() << " blocks for " << Blocks.size() << "\n";
  std::set<const TKyCell*> InBlocks;
  // Each cell is asked for its own block, so one wrong block is reported once for every cell in
  // it.
  for (const TModelBlock& B : Blocks)
    for (const TKyCell* Cell : B.Cells) {
      InBlocks.insert(Cell);
      const TKyGridUnion* Block = Cell->GetGridUnion();
      if (!Block) {
        Out << Name << ": a cell of block " << RectText(B.Rect) << " is in none\n";
        continue;
      }
      if (!(Block->GridRect() == B.Rect) || Block->GetCount() != int(B.Cells.size()))
        Out << Name << ": block " << RectText(Block->GridRect()) << " of " << Block->GetCount()
            << " cells for " << RectText(B.Rect) << " of " << B.Cells.size() << "\n";
    }
  for (const TKyCell* Cell : U.Cells) {
    if (Cell->GetUnion() != Union) Out << Name << ": a cell does not belong to it\n";
    if (!InBlocks.count(Cell) && Cell->GetUnioned())
      Out << Name << ": a hidden or lone cell is drawn in a block\n";
  }
  // With the main cell in the fixed part the mark is not judged.
  if (MainFixed(U, Cols, Rows)) return;
  const TKyGridOptions O = Grid.GetOptions();
  const bool Expected = ExpectedUnionMark(U, O);
  // Expected is true as soon as one cell is marked, so the cells must be marked all or none: with
  // one marked and one not, the unmarked one is reported.
  if (O.Contains(kygoCellsMarking)) {
    if (Union->GetMarked() != Expected) Out << Name << ": mark differs from its cells'\n";
    for (const TKyCell* Cell : U.Cells)
      if (Cell->GetOwnMarked() != Expected) Out << Name << ": its cells' marks differ\n";
  } else if (UnionMarksFollowVectors && !NoMarking(O) && Union->GetMarked() != Expected) {
    Out << Name << (Expected ? ": unmarked" : ": marked") << " by its vectors' marks\n";
  }
}

void CheckCurrent(std::ostringstream& Out, const TKyCustomGrid& Grid, const TStoreShot& S,
                  const TAxis& Cols, const TAxis& Rows) {
  // Without a scrollable cell there is nothing to focus.
  if (Grid.GetColCount() <= std::max(Grid.GetFixedCols(), 0) ||
      Grid.GetRowCount() <= std::max(Grid.GetFixedRows(), 0))
    return;
  const TKyGridCoord Cur = Grid.GetCurrent();
  // The current cell is in grid coordinates, so its limits are the numbers of visible columns and
  // rows, not the holder counts.
  if (Cur.X < 0 || Cur.X >= Cols.Visible || Cur.Y < 0 || Cur.Y >= Rows.Visible) {
    Out << "current cell " << Cur.X << "," << Cur.Y << " outside the grid\n";
    return;
  }
  // The cell alone is expected unless an enabled union's block holds it; then the whole block's
  // rectangle is.
  TKyGridRect Expected{Cur.X, Cur.Y, Cur.X, Cur.Y};
  for (const TStoreShot::TUnion& U : S.Unions) {
    if (!U.Enabled) continue;
    for (const TModelBlock& B : BlocksOf(U, Cols, Rows))
      if (PtInGridRect(Cur.X, Cur.Y, B.Rect)) {
        // A block of a union made from a list may cover cells of others.
        for (const TKyCell* Cell : B.Cells)
          if (Cols.GridIndex.at(Cell->GetColVector()) == Cur.X &&
              Rows.GridIndex.at(Cell->GetRowVector()) == Cur.Y)
            Expected = B.Rect;
      }
  }
  // Both rectangles are inclusive, so a lone current cell at (2,3) must give (2,3)-(2,3).
  if (!(Grid.GetCurrentRect() == Expected))
    Out << "current rectangle " << RectText(Grid.GetCurrentRect()) << " for " << Cur.X << ","
        << Cur.Y << " in " << RectText(Expected) << "\n";
}

} // namespace

// Checks everything the grid derives from its store, and joins the findings. The shot is taken
// here and describes the present state, so no earlier one is needed.
std::string DerivedDisagreement(TKyCustomGrid& Grid, bool UnionMarksFollowVectors, bool Current) {
  std::ostringstream Out;
  Out << StoreViolations(Grid);
  const TStoreShot S = ShootStore(Grid);
  const TAxis Cols = AxisOf(S.Cols, S.FixedCols), Rows = AxisOf(S.Rows, S.FixedRows);
  for (int I = 0; I < int(S.Unions.size()); ++I)
    CheckUnion(Out, Grid, I, S.Unions[size_t(I)], Cols, Rows, UnionMarksFollowVectors);
  if (Current) CheckCurrent(Out, Grid, S, Cols, Rows);
  // Reading mark entries rebuilds the lists, so this comes after the other checks.
  const std::string Marks = MarkDisagreement(Grid, true);
  if (!Marks.empty()) Out << "marks: " << Marks << "\n";
  return Out.str();
}

std::string MarksKept(const TStoreShot& Before, const TKyCustomGrid& Grid) {
  // Cells of unions whose main cell was fixed in the earlier shot are left out of the comparison.
  std::set<const void*> Skipped;
  for (const TStoreShot::TUnion& U : Before.Unions) {
    const TAxis Cols = AxisOf(Before.Cols, Before.FixedCols);
    const TAxis Rows = AxisOf(Before.Rows, Before.FixedRows);
    if (Cols.Holder.count(U.Main->GetColVector()) && Rows.Holder.count(U.Main->GetRowVector()) &&
        MainFixed(U, Cols, Rows))
      Skipped.insert(U.Cells.begin(), U.Cells.end());
  }
  const TStoreShot After = ShootStore(Grid);
  std::ostringstream Out;
  int Lost = 0, Gained = 0;
  for (const auto& [Object, Marked] : After.Marked) {
    // Only objects found in both shots are compared, so added or removed vectors and cells count
    // as neither lost nor gained.
    auto It = Before.Marked.find(Object);
    if (It == Before.Marked.end() || It->second == Marked || Skipped.count(Object)) continue;
    ++(Marked ? Gained : Lost);
  }
  if (Lost || Gained) Out << "marks changed: " << Lost << " lost, " << Gained << " gained\n";
  return Out.str();
}

// Vectors present in only one of the shots are ignored, so inserting or deleting does not count as
// a change.
std::string VisibilityKept(const TStoreShot& Before, const TStoreShot& After) {
  for (const auto& [V, Visible] : After.Visible) {
    auto It = Before.Visible.find(V);
    if (It != Before.Visible.end() && It->second != Visible) return "visibility changed\n";
  }
  return "";
}

// Unions are paired by position and their cells compared in order, so the same unions in another
// order are reported as changed.
std::string UnionsKept(const TStoreShot& Before, const TStoreShot& After) {
  if (Before.Unions.size() != After.Unions.size()) return "unions added or removed\n";
  for (size_t I = 0; I < Before.Unions.size(); ++I) {
    const TStoreShot::TUnion &B = Before.Unions[I], &A = After.Unions[I];
    if (B.Main != A.Main || B.Cells != A.Cells) return "union " + std::to_string(I) + " changed\n";
    if (B.Enabled != A.Enabled) return "union " + std::to_string(I) + " enabled flag changed\n";
    if (B.Marked != A.Marked) return "union " + std::to_string(I) + " mark changed\n";
  }
  return "";
}

// Works on a copy of the later shot: where a mark may rightly have changed, the old value is
// written over the new one, and UnionsKept then compares the rest strictly.
std::string UnionsKeptButDerivedMarks(const TStoreShot& Before, const TStoreShot& After,
                                      bool CellsMarking) {
  TStoreShot Kept = After;
  // With column or row marking a union's mark follows its vectors, so a change of it is accepted
  // for all unions.
  const bool Derived = !CellsMarking && !NoMarking(Before.Options);
  const TAxis Cols = AxisOf(Before.Cols, Before.FixedCols);
  const TAxis Rows = AxisOf(Before.Rows, Before.FixedRows);
  for (size_t I = 0; I < Kept.Unions.size() && I < Before.Unions.size(); ++I) {
    const TKyCell* Main = Kept.Unions[I].Main;
    // Asked of the vectors as they are now, while WasFixed below uses the fixed counts of the
    // earlier shot; either one excuses the mark.
    const bool Fixed = Main->GetColVector()->GetFixed() || Main->GetRowVector()->GetFixed();
    // A union whose main cell was fixed is unmarked; out of the fixed part
    // its mark comes back from its cells.
    const TStoreShot::TUnion& Old = Before.Unions[I];
    const bool WasFixed = Cols.Holder.count(Old.Main->GetColVector()) &&
                          Rows.Holder.count(Old.Main->GetRowVector()) && MainFixed(Old, Cols, Rows);
    if (Derived || Fixed || WasFixed) Kept.Unions[I].Marked = Before.Unions[I].Marked;
  }
  return UnionsKept(Before, Kept);
}

// Rectangles come in union order and, within a union, in block order, so two results compare equal
// only if that order is kept too.
std::vector<TKyGridRect> BlockRects(const TKyCustomGrid& Grid) {
  std::vector<TKyGridRect> Rects;
  const TKyCellsUnions& Unions = *Grid.GetHolder()->GetCellsUnions();
  for (int U = 0; U < Unions.GetUnionsCount(); ++U)
    for (int B = 0; B < Unions.GetUnions(U)->GetGridUnionsCount(); ++B)
      Rects.push_back(Unions.GetUnions(U)->GetGridUnions(B)->GridRect());
  return Rects;
}

// Tells whether a union changed its mark while some of its shown cells lay outside its first
// block. With three cells shown and two in the first block it counts; with all three there it does
// not.
bool SplitUnionMarkChanged(const TStoreShot& Before, TKyCustomGrid& Grid) {
  const TStoreShot After = ShootStore(Grid);
  const TKyCellsUnions& Unions = *Grid.GetHolder()->GetCellsUnions();
  for (size_t I = 0; I < After.Unions.size() && I < Before.Unions.size(); ++I) {
    const TKyCellsUnion* U = Unions.GetUnions(int(I));
    // Unions are paired by position, so the main cell is compared as well, lest a different union
    // that took the place be judged.
    if (After.Unions[I].Marked == Before.Unions[I].Marked || U->MainCell() != Before.Unions[I].Main)
      continue;
    int Shown = 0;
    for (int K = 0; K < U->GetCellsCount(); ++K)
      Shown += U->GetCells(K)->GetGridCol() >= 0 && U->GetCells(K)->GetGridRow() >= 0;
    const int InFirst = U->GetGridUnionsCount() ? U->GetGridUnions(0)->GetCount() : 0;
    // A union without blocks has InFirst 0; the second test keeps a single shown cell from
    // counting as split.
    if (Shown > InFirst && Shown > 1) return true;
  }
  return false;
}

// Hidden cells count too, and a cell is fixed if its column or its row is. Two fixed cells of four
// give true, four of four give false.
bool PartFixedUnion(const TKyCustomGrid& Grid) {
  const TKyCellsUnions& Unions = *Grid.GetHolder()->GetCellsUnions();
  for (int U = 0; U < Unions.GetUnionsCount(); ++U) {
    const TKyCellsUnion* Union = Unions.GetUnions(U);
    int Fixed = 0;
    for (int K = 0; K < Union->GetCellsCount(); ++K) {
      const TKyCell* Cell = Union->GetCells(K);
      Fixed += Cell->GetColVector()->GetFixed() || Cell->GetRowVector()->GetFixed();
    }
    if (Fixed > 0 && Fixed < Union->GetCellsCount()) return true;
  }
  return false;
}

std::string OrderIs(const TStoreShot& After, bool Cols,
                    const std::vector<const TKyCellsVector*>& Expected) {
  const auto& List = Cols ? After.Cols : After.Rows;
  if (List == Expected) return "";
  std::ostringstream Out;
  // Each vector is named by its position in Expected, or -1 when it is not there: A C B against an
  // expected A B C prints 0 2 1.
  auto Index = [&](const TKyCellsVector* V) {
    auto It = std::find(Expected.begin(), Expected.end(), V);
    return It == Expected.end() ? -1 : int(It - Expected.begin());
  };
  Out << (Cols ? "columns" : "rows") << " in the order";
  for (const TKyCellsVector* V : List)
    Out << " " << Index(V);
  return Out.str() + " of the expected one\n";
}

// The order a move should leave, with From and To as holder positions. A move that is out of
// range, touches the fixed part or names a hidden vector leaves the order as it was.
std::vector<const TKyCellsVector*> MovedOrder(const TStoreShot& Before, bool Cols, int From,
                                              int To) {
  std::vector<const TKyCellsVector*> L = Cols ? Before.Cols : Before.Rows;
  const int Fixed = Cols ? Before.FixedCols : Before.FixedRows;
  const int N = int(L.size());
  if (From < 0 || To < 0 || From >= N || To >= N || From < Fixed || To < Fixed) return L;
  if (!L[size_t(From)]->GetVisible() || !L[size_t(To)]->GetVisible()) return L;
  const TKyCellsVector* V = L[size_t(From)];
  L.erase(L.begin() + From);
  // To is the final position, counted after the removal: in A B C D, moving 1 to 3 gives A C D B,
  // and moving 3 to 1 gives A D B C.
  L.insert(L.begin() + To, V);
  return L;
}

std::string SortedOrder(const TStoreShot& Before, const TStoreShot& After, bool KeepFixed,
                        TListSortCompare Compare, bool Consistent) {
  // Sorted copies compare the rows regardless of order, repeats included. Equal copies also mean
  // equal lengths, which the indexing below relies on.
  std::vector<const TKyCellsVector*> A = Before.Rows, B = After.Rows;
  std::sort(A.begin(), A.end());
  std::sort(B.begin(), B.end());
  if (A != B) return "the sort lost or doubled rows\n";
  // Clamped to the row count, since the fixed count may exceed it.
  const int From = KeepFixed ? std::min(Before.FixedRows, int(After.Rows.size())) : 0;
  for (int I = 0; I < From; ++I)
    if (Before.Rows[size_t(I)] != After.Rows[size_t(I)]) return "a kept fixed row moved\n";
  // Without a consistent Compare no order can be demanded, so only the set of rows and the kept
  // fixed rows are checked.
  if (!Consistent) return "";
  // Begins one past the first sorted row, so a kept fixed row is not compared with a sorted one:
  // with two kept, the first pair is rows 2 and 3. Equal neighbours pass.
  for (size_t I = size_t(From) + 1; I < After.Rows.size(); ++I)
    if (Compare(const_cast<TKyCellsVector*>(After.Rows[I - 1]),
                const_cast<TKyCellsVector*>(After.Rows[I])) > 0)
      return "rows " + std::to_string(I - 1) + " and " + std::to_string(I) + " out of order\n";
  return "";
}

} // namespace KyTest
