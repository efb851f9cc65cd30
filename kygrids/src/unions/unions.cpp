// Unions of cells, their projection onto blocks of visible grid cells, and
// the grid-rectangle helpers.

#include <algorithm>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "cellstore/holder_access.h"
#include "cellstore/store_client.h"
#include "kygrids/unions.h"
#include "kyplatform/core/check.h"

namespace KyGrids {

// ---------------------------------------------------------------------------
// Grid rectangles

TKyGridRect GridRectFromCoords(const TKyGridCoord& A, const TKyGridCoord& B) {
  // The corners may come in any order: (5, 1) and (2, 4) give Left 2, Top 1, Right 5, Bottom 4.
  // All four edges are inclusive.
  return TKyGridRect{vcl::Min(A.X, B.X), vcl::Min(A.Y, B.Y), vcl::Max(A.X, B.X),
                     vcl::Max(A.Y, B.Y)};
}

bool PtInGridRect(int X, int Y, const TKyGridRect& R) {
  // Right and Bottom belong to the rectangle here, unlike in PtInRect, where they are exclusive.
  return R.Left <= X && X <= R.Right && R.Top <= Y && Y <= R.Bottom;
}

bool GridRectsOverlap(const TKyGridRect& A, const TKyGridRect& B) {
  // Since the edges are inclusive, touching is overlapping: columns 1..3 and 3..5 share column 3.
  return A.Left <= B.Right && B.Left <= A.Right && A.Top <= B.Bottom && B.Top <= A.Bottom;
}

namespace {

[[noreturn]] void RaiseIndexError(const char* ClassName) {
  throw EKyInvalidGridOperation(std::string(ClassName) + "::" + vcl::SIndexOutOfRange);
}

} // namespace

// ---------------------------------------------------------------------------
// TKyCell's union getters

bool TKyCell::GetUnioned() const {
  // The flag is tested first because at() expects the cell to have an entry among the links.
  if (!FInUnion) return false;
  const TKyCellsHolder::TUnionLink& L = FRowVector->FHolder->FUnionLinks.at(this);
  // An index of -1 marks a cell that belongs to a union but to no block, such as a hidden cell or
  // one without visible neighbours in the union.
  return L.GridUnionIndex >= 0 && L.GridUnionIndex < L.Union->GetGridUnionsCount();
}

TKyGridUnion* TKyCell::GetGridUnion() const {
  // Once this test has passed, the index is in range, so GetGridUnions below cannot raise.
  if (!GetUnioned()) return nullptr;
  const TKyCellsHolder::TUnionLink& L = FRowVector->FHolder->FUnionLinks.at(this);
  return L.Union->GetGridUnions(L.GridUnionIndex);
}

// ---------------------------------------------------------------------------
// TKyGridUnion

TKyGridUnion::TKyGridUnion(TKyCellsUnion* ACellsUnion, const TKyGridRect& AGridRect,
                           TKyCellList* ACells)
    : FCellsUnion(ACellsUnion), FGridRect(AGridRect), FCells(ACells) {}

TKyGridUnion::~TKyGridUnion() {
  // A block owns its list, not the cells in it.
  delete FCells;
}

TKyCell* TKyGridUnion::GetMainCell() const {
  return FCellsUnion->MainCell();
}

TKyCell* TKyGridUnion::GetCells(int Index) const {
  if (Index < 0 || Index >= FCells->Count()) RaiseIndexError(ClassName());
  return FCells->List()[Index];
}

bool TKyGridUnion::GetMarked() const {
  return FCellsUnion->GetMarked();
}

// ---------------------------------------------------------------------------
// TKyCellsUnion

TKyCellsUnion::TKyCellsUnion(TKyCellsUnions* AOwner, TKyCell* AMainCell, TKyCellList* ACells)
    : FOwner(AOwner), FMainCell(AMainCell), FCells(ACells) {
  // Links the cells, works out the mark and builds the blocks at once. This relies on FEnabled
  // still being false, as ApplyEnabled returns early when the value does not change.
  ApplyEnabled(true);
}

TKyCellsUnion::~TKyCellsUnion() {
  // Must come before the list is deleted: disabling walks FCells to cut each cell's link and
  // deletes the blocks. It does not touch FMainCell, which is null when RemoveCellsWhere has
  // emptied the union.
  ApplyEnabled(false);
  delete FCells;
}

void TKyCellsUnion::RaiseIndexError() const {
  KyGrids::RaiseIndexError(ClassName());
}

TKyCell* TKyCellsUnion::GetCells(int Index) const {
  if (Index < 0 || Index >= FCells->Count()) RaiseIndexError();
  return FCells->List()[Index];
}

TKyGridUnion* TKyCellsUnion::GetGridUnions(int Index) const {
  if (Index < 0 || Index >= FGridUnions.Count()) RaiseIndexError();
  return FGridUnions.List()[Index];
}

void TKyCellsUnion::SetEnabled(bool Value) {
  // Only this outside entry makes the check; the constructor and destructor call ApplyEnabled
  // directly.
  FOwner->FHolder->CheckNotChanging();
  ApplyEnabled(Value);
}

void TKyCellsUnion::ApplyEnabled(bool Value) {
  if (Value == FEnabled) return;
  // Set before the call below, because Refresh does nothing while FEnabled is false.
  FEnabled = Value;
  if (Value)
    Refresh();
  else
    Disable();
  // Comes after the projection has changed, so that it works from the new blocks. After disabling
  // there are none, and the visible cells are repainted one by one.
  Invalidate();
}

// Drops the projection and points every cell at NewOwner (or at no union).
void TKyCellsUnion::ReleaseProjection(TKyCellsUnion* NewOwner) {
  // The mark is lost here, so a caller that needs the former value has to save it first, as
  // Refresh does.
  FMarked = false;
  for (int I = 0; I < FCells->Count(); ++I) {
    TKyCell* Cell = FCells->List()[I];
    // The index goes back to -1 before the blocks are deleted, so no cell refers to a block that
    // is gone.
    Cell->SetUnionLink(NewOwner, -1);
  }
  for (int I = 0; I < FGridUnions.Count(); ++I)
    delete FGridUnions.List()[I];
  FGridUnions.Clear();
}

void TKyCellsUnion::Enable() {
  ReleaseProjection(this);
}
void TKyCellsUnion::Disable() {
  ReleaseProjection(nullptr);
}

// Under cells marking the union's mark lives in its cells' own flags, hidden
// cells included: hiding and showing never change a mark. Under column or
// row marking it follows the marks of the union's visible vectors. Without
// a marking option nothing derives it, so it stays as it was.
bool TKyCellsUnion::ComputeMarked(bool WasMarked) const {
  TKyGridOptions Options = FOwner->FHolder->FClient->Options();
  if (!Options.Contains(kygoCellsMarking) && !Options.Contains(kygoColsMarking) &&
      !Options.Contains(kygoRowsMarking))
    return WasMarked;
  for (int I = 0; I < FCells->Count(); ++I) {
    const TKyCell* Cell = FCells->List()[I];
    const TKyCellsVector* Col = Cell->GetColVector();
    const TKyCellsVector* Row = Cell->FRowVector;
    // Cells marking is tested first: with it on, the marks of columns and rows are not consulted.
    // One marked cell is enough to mark the whole union.
    if (Options.Contains(kygoCellsMarking)) {
      if (Cell->FMarked) return true;
    } else if (Options.Contains(kygoColsMarking)) {
      if (Col->FVisible && Col->FMarked) return true;
    } else if (Options.Contains(kygoRowsMarking)) {
      if (Row->FVisible && Row->FMarked) return true;
    }
  }
  return false;
}

// A union whose main cell became fixed is not marked, but its cells keep
// their own marks, so that the mark is back once the fixed counts are.
void TKyCellsUnion::Refresh() {
  if (!FEnabled) return;
  // Saved before Enable, which clears FMarked through ReleaseProjection.
  const bool WasMarked = FMarked;
  Enable();
  if (FMainCell->GetColVector()->FFixed || FMainCell->FRowVector->FFixed) {
    // Losing the mark to a fixed main cell counts as a change. The flag is only ever added to
    // here, so one union's change is not wiped by the next union's refresh.
    FOwner->FHolder->FUnionMarkRecomputed |= WasMarked;
    return Project();
  }
  FMarked = ComputeMarked(WasMarked);
  FOwner->FHolder->FUnionMarkRecomputed |= WasMarked != FMarked;
  // Brings the cells' own flags into step with the union: if one of three cells was marked, all
  // three are afterwards.
  if (FOwner->FHolder->FClient->Options().Contains(kygoCellsMarking))
    for (int I = 0; I < FCells->Count(); ++I)
      FOwner->FHolder->SetCellMark(FCells->List()[I], FMarked);
  Project();
}

// Splits the visible cells into groups of grid neighbours. Each step takes,
// of the cells not yet grouped, the first in list order that touches the
// group; a heap of the group's untaken neighbours, keyed by list position,
// finds that cell without rescanning the list.
//
// A fixed count changed through the union leaves visible cells on both
// sides of the boundary: they form no block until they are on one side
// again, since a block is drawn, scrolled and marked as one.
void TKyCellsUnion::Project() {
  std::vector<TKyCell*> Copy;
  Copy.reserve(size_t(FCells->Count()));
  bool AnyFixed = false, AnyScrollable = false;
  for (int I = 0; I < FCells->Count(); ++I) {
    TKyCell* Cell = FCells->List()[I];
    // A negative grid coordinate means that the cell is not visible, so it takes no part in a
    // block.
    if (Cell->GetGridCol() < 0 || Cell->GetGridRow() < 0) continue;
    Copy.push_back(Cell);
    const bool Fixed = Cell->GetColVector()->FFixed || Cell->FRowVector->FFixed;
    AnyFixed = AnyFixed || Fixed;
    AnyScrollable = AnyScrollable || !Fixed;
  }
  if (Copy.size() < 2 || (AnyFixed && AnyScrollable)) return;
  // Packs both coordinates into one key: column 2, row 3 gives 0x0000000200000003. The row passes
  // through uint32_t so that a negative one cannot spill into the column half. A neighbour at -1
  // is looked up harmlessly, as no copied cell has a negative coordinate.
  auto Key = [](int Col, int Row) { return (uint64_t(uint32_t(Col)) << 32) | uint32_t(Row); };
  std::unordered_map<uint64_t, int> Position;
  Position.reserve(Copy.size());
  for (int I = 0; I < int(Copy.size()); ++I)
    Position.emplace(Key(Copy[size_t(I)]->GetGridCol(), Copy[size_t(I)]->GetGridRow()), I);

  std::vector<bool> Taken(Copy.size(), false);
  int Remaining = int(Copy.size());
  int First = 0;
  std::priority_queue<int, std::vector<int>, std::greater<int>> Frontier;
  // A single cell left over cannot form a block, so the search ends there.
  while (Remaining >= 2) {
    // First only moves forward, since a taken cell is never given back. At least two cells are
    // untaken at this point, so the scan stops within the list.
    while (Taken[size_t(First)])
      ++First;
    auto Group = std::make_unique<TKyCellList>();
    Frontier.push(First);
    while (!Frontier.empty()) {
      int P = Frontier.top();
      Frontier.pop();
      // A cell may have been pushed by several neighbours before its turn came; later copies are
      // dropped here, which keeps Remaining exact.
      if (Taken[size_t(P)]) continue;
      Taken[size_t(P)] = true;
      --Remaining;
      TKyCell* Cell = Copy[size_t(P)];
      Group->Add(Cell);
      const int C = Cell->GetGridCol(), R = Cell->GetGridRow();
      // Only cells sharing a side are neighbours: (0, 0) and (1, 1) alone end up in separate
      // groups.
      const int Around[4][2] = {{C - 1, R}, {C + 1, R}, {C, R - 1}, {C, R + 1}};
      for (const auto& N : Around) {
        auto It = Position.find(Key(N[0], N[1]));
        if (It != Position.end() && !Taken[size_t(It->second)]) Frontier.push(It->second);
      }
    }
    // An isolated cell stays taken but gets no block, and its index remains -1.
    if (Group->Count() < 2) continue;
    // Starts inside out so that the first cell sets all four edges. The result is a bounding box:
    // cells (0, 0), (1, 0) and (0, 1) give 0..1 by 0..1, though (1, 1) is not in the group.
    TKyGridRect Rect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    // The count before the Add below is the position the new block will take, so the cells can be
    // given it in advance.
    const int Index = FGridUnions.Count();
    for (int I = 0; I < Group->Count(); ++I) {
      TKyCell* Cell = Group->List()[I];
      Rect.Left = vcl::Min(Rect.Left, Cell->GetGridCol());
      Rect.Right = vcl::Max(Rect.Right, Cell->GetGridCol());
      Rect.Top = vcl::Min(Rect.Top, Cell->GetGridRow());
      Rect.Bottom = vcl::Max(Rect.Bottom, Cell->GetGridRow());
      Cell->SetGridUnionIndex(Index);
    }
    Group->SetCapacity(Group->Count());
    FGridUnions.Add(new TKyGridUnion(this, Rect, Group.get()));
    // The block owns the list now; without the release it would be deleted twice.
    Group.release();
  }
}

void TKyCellsUnion::Invalidate() {
  if (FOwner->FHolder->GetFreeingUnions()) return;
  TKyStoreClient* Grid = FOwner->FHolder->FClient;
  // Both are copied before RefreshCurrentRect, since RepaintCurrentMove needs the rectangle as it
  // was before the change.
  const TKyGridRect OldRect = Grid->CurrentRect();
  const TKyGridCoord OldCell = Grid->Current();
  // Between a change of the counts and the grid's re-focusing the current
  // cell may not exist; the re-focusing refreshes the rectangle then.
  const bool CurrentExists = FOwner->FHolder->CurrentInGrid();
  if (CurrentExists) Grid->RefreshCurrentRect();
  const TKyGridOptions Options = Grid->Options();
  const bool Bands = Options.Contains(kygoShowCurCol) || Options.Contains(kygoShowCurRow);
  for (int I = 0; I < FGridUnions.Count(); ++I) {
    const TKyGridRect& R = FGridUnions.List()[I]->GridRect();
    // The block under the current cell is repainted as a move of the current cell, from its old
    // rectangle; other blocks are requested by their top-left position.
    if (CurrentExists && PtInGridRect(OldCell.X, OldCell.Y, R))
      Grid->RepaintCurrentMove(OldRect, OldCell);
    else
      Grid->InvalidateCell(R.Left, R.Top);
  }
  for (int I = 0; I < FCells->Count(); ++I) {
    const TKyCell* Cell = FCells->List()[I];
    const int Col = Cell->GetGridCol(), Row = Cell->GetGridRow();
    // Cells in a block were dealt with in the loop above; what remains is visible cells outside
    // the blocks.
    if (Col < 0 || Row < 0 || (FGridUnions.Count() > 0 && Cell->GetGridUnionIndex() >= 0)) continue;
    // A cell of the former current block loses its band highlight.
    if (FGridUnions.Count() == 0 && Bands && PtInGridRect(Col, Row, OldRect)) {
      if (Options.Contains(kygoShowCurCol)) Grid->InvalidateCol(Col);
      if (Options.Contains(kygoShowCurRow)) Grid->InvalidateRow(Row);
    } else {
      Grid->InvalidateCell(Col, Row);
    }
  }
}

// Removes the doomed cells from the union; true when any was removed.
bool TKyCellsUnion::RemoveCellsWhere(const std::function<bool(const TKyCell*)>& Doomed) {
  // Kept cells are moved down in place and keep their order: removing B from A, B, C, D leaves A,
  // C, D with J at 3.
  int J = 0;
  bool MainGone = false;
  for (int I = 0; I < FCells->Count(); ++I) {
    TKyCell* Cell = FCells->List()[I];
    if (!Doomed(Cell)) {
      FCells->List()[J++] = Cell;
      continue;
    }
    // The link is cut here because later refreshes walk only the cells still listed.
    Cell->SetUnionLink(nullptr, -1);
    MainGone = MainGone || Cell == FMainCell;
  }
  if (J == FCells->Count()) return false;
  FCells->SetCount(J);
  FCells->SetCapacity(J);
  // The first kept cell takes over as the main one. With none left it is null, and the union must
  // then be deleted, not refreshed, since Refresh reads the main cell.
  if (MainGone) FMainCell = J > 0 ? FCells->List()[0] : nullptr;
  return true;
}

// ---------------------------------------------------------------------------
// TKyCellsUnions

TKyCellsUnions::TKyCellsUnions(TKyCellsHolder* AHolder) : FHolder(AHolder) {}

TKyCellsUnions::~TKyCellsUnions() {
  // Unlike Clear, destruction makes no CheckNotChanging call.
  DestroyAll();
}

void TKyCellsUnions::RaiseIndexError() const {
  KyGrids::RaiseIndexError(ClassName());
}

TKyCellsUnion* TKyCellsUnions::GetUnions(int Index) const {
  if (Index < 0 || Index >= FUnions.Count()) RaiseIndexError();
  return FUnions.List()[Index];
}

void TKyCellsUnions::Delete(int Index) {
  FHolder->CheckNotChanging();
  if (Index < 0 || Index >= FUnions.Count()) RaiseIndexError();
  delete FUnions.List()[Index];
  FUnions.Delete(Index);
}

void TKyCellsUnions::Clear() {
  FHolder->CheckNotChanging();
  DestroyAll();
}

void TKyCellsUnions::DestroyAll() {
  for (int I = 0; I < FUnions.Count(); ++I)
    delete FUnions.List()[I];
  FUnions.Clear();
}

void TKyCellsUnions::Refresh() {
  // Disabled unions return at once and stay without blocks.
  for (int I = 0; I < FUnions.Count(); ++I)
    FUnions.List()[I]->Refresh();
}

bool TKyCellsUnions::IsFixedCell(const TKyCell* Cell, bool GridCoords) const {
  if (GridCoords) {
    const TKyGridNumbers& Numbers = FHolder->GetGridNumbers();
    return Cell->GetGridCol() < Numbers.FixedCols || Cell->GetGridRow() < Numbers.FixedRows;
  }
  // A cell is fixed if it lies in the fixed columns or in the fixed rows; coordinates and counts
  // must come from the same numbering, grid or holder.
  return Cell->GetHolderCol() < FHolder->GetFixedCols() ||
         Cell->GetHolderRow() < FHolder->GetFixedRows();
}

void TKyCellsUnions::Add(const TKyGridCoord& MainCoord, const TKyGridCoord& FromCoord,
                         const TKyGridCoord& ToCoord, bool GridCoords) {
  FHolder->CheckNotChanging();
  const TKyGridRect R = GridRectFromCoords(FromCoord, ToCoord);
  const TKyGridNumbers& Grid = FHolder->GetGridNumbers();
  const int Cols = GridCoords ? Grid.ColCount : FHolder->GetColCount();
  const int Rows = GridCoords ? Grid.RowCount : FHolder->GetRowCount();
  // A range outside the grid raises an error, whereas a main cell outside the range, or a range
  // that cannot form a union, is quietly ignored.
  if (R.Left < 0 || R.Top < 0 || R.Right >= Cols || R.Bottom >= Rows) RaiseIndexError();
  if (!PtInGridRect(MainCoord.X, MainCoord.Y, R)) return;
  const int FixedCols = GridCoords ? Grid.FixedCols : FHolder->GetFixedCols();
  const int FixedRows = GridCoords ? Grid.FixedRows : FHolder->GetFixedRows();

  auto Cells = std::make_unique<TKyCellList>();
  Cells->SetCapacity((R.Right - R.Left + 1) * (R.Bottom - R.Top + 1));
  TKyCell* MainCell = nullptr;
  bool UnionFixed = false;
  for (int X = R.Left; X <= R.Right; ++X)
    for (int Y = R.Top; Y <= R.Bottom; ++Y) {
      // Grid positions are first mapped to holder entries; GetCells takes holder coordinates.
      TKyCell* Cell =
          GridCoords ? FHolder->GetCells(FHolder->MapEntry(true, X), FHolder->MapEntry(false, Y))
                     : FHolder->GetCells(X, Y);
      bool Fixed = X < FixedCols || Y < FixedRows;
      // The first cell sets the kind and the others must match. With one fixed column, a range
      // over columns 0..2 is given up at column 1, before any existing union is touched.
      if (Cells->Count() == 0)
        UnionFixed = Fixed;
      else if (Fixed != UnionFixed)
        return;
      if (X == MainCoord.X && Y == MainCoord.Y) MainCell = Cell;
      Cells->Add(Cell);
    }
  if (Cells->Count() < 2) return;
  // Has to come before Append: deleting an old union clears the links of its cells, which would
  // wipe those the new union sets on shared cells.
  RemoveOverlapping(MainCell, *Cells);
  Append(MainCell, std::move(Cells));
}

void TKyCellsUnions::Add(TKyCell* MainCell, std::unique_ptr<TKyCellList> Cells, bool GridCoords) {
  FHolder->CheckNotChanging();
  if (!MainCell || !Cells || Cells->Count() < 2) return;
  // A cell of another holder, or a cell listed twice, would leave the union
  // pointing at a cell it cannot keep track of.
  std::vector<TKyCell*> Sorted(Cells->List(), Cells->List() + Cells->Count());
  for (TKyCell* Cell : Sorted)
    if (!Cell || Cell->FRowVector->FHolder != FHolder) return;
  // A sorted copy puts duplicates side by side and allows the binary search for MainCell below.
  // Cells itself keeps the caller's order, which decides how Project groups and which cell may
  // become main later.
  std::sort(Sorted.begin(), Sorted.end());
  if (std::adjacent_find(Sorted.begin(), Sorted.end()) != Sorted.end()) return;

  const bool UnionFixed = IsFixedCell(Cells->List()[0], GridCoords);
  for (int I = 1; I < Cells->Count(); ++I)
    if (IsFixedCell(Cells->List()[I], GridCoords) != UnionFixed) return;
  if (!std::binary_search(Sorted.begin(), Sorted.end(), MainCell)) return;
  RemoveOverlapping(MainCell, *Cells);
  Append(MainCell, std::move(Cells));
}

void TKyCellsUnions::RemoveOverlapping(TKyCell* MainCell, const TKyCellList& Cells) {
  std::vector<const TKyCell*> New(Cells.List(), Cells.List() + Cells.Count());
  std::sort(New.begin(), New.end());
  bool Removed = false;
  for (int I = 0; I < FUnions.Count(); ++I) {
    TKyCellsUnion* U = FUnions.List()[I];
    bool Overlaps = U->FMainCell == MainCell;
    for (int K = 0; !Overlaps && K < U->FCells->Count(); ++K)
      Overlaps = std::binary_search(New.begin(), New.end(), U->FCells->List()[K]);
    if (!Overlaps) continue;
    delete U;
    // Emptying the slot keeps the other indexes steady during the loop; Pack closes the gaps at
    // the end.
    FUnions.Put(I, nullptr);
    Removed = true;
  }
  if (Removed) FUnions.Pack();
}

void TKyCellsUnions::Append(TKyCell* MainCell, std::unique_ptr<TKyCellList> Cells) {
  // The union takes ownership of the list and has already built its blocks by the time it is added
  // to FUnions.
  FUnions.Add(new TKyCellsUnion(this, MainCell, Cells.release()));
}

void TKyCellsUnions::RemoveCellsWhere(const std::function<bool(const TKyCell*)>& Doomed) {
  bool Removed = false;
  for (int I = 0; I < FUnions.Count(); ++I) {
    TKyCellsUnion* U = FUnions.List()[I];
    if (!U->RemoveCellsWhere(Doomed)) continue;
    // A union needs two cells: one of three that loses two is deleted, and its destructor unlinks
    // the last cell.
    if (U->FCells->Count() < 2) {
      delete U;
      FUnions.Put(I, nullptr);
      Removed = true;
    } else {
      // The old blocks may list removed cells.
      U->Refresh();
    }
  }
  // Packing waits until the loop is over, so that no union is skipped by a shift of the indexes.
  if (Removed) FUnions.Pack();
}

} // namespace KyGrids
