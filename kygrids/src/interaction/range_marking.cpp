// Marking from the keyboard and the mouse: toggling the current column, row
// or cell, marking a rectangle with the marking keys, and the running range
// from an anchor, of which each step toggles only what it gained or lost.

#include <unordered_set>
#include <vector>

#include "interaction/range_marking.h"

namespace KyGrids {

namespace {

// The indices between the old end E and the new end C that change when a
// range anchored at A moves from E to C; A itself is skipped by the callers.
void ChangedSpan(int A, int E, int C, int& Low, int& High) {
  if (A <= E && E < C) { // grows
    Low = E + 1;
    High = C;
  } else if (C < E && E <= A) {
    Low = C;
    High = E - 1;
  } else if (A <= C && C < E) { // shrinks
    Low = C + 1;
    High = E;
  } else if (E < C && C <= A) {
    Low = E;
    High = C - 1;
  } else { // flips over the anchor: both sides change
    Low = vcl::Min(E, C);
    High = vcl::Max(E, C);
  }
}

void ToggleVector(TKyCellsVector* Vector) {
  Vector->SetMarked(!Vector->GetMarked());
}

void ToggleCell(TKyCell* Cell) {
  Cell->SetMarked(!Cell->GetMarked());
}

} // namespace

using TMarkMode = TKyGridRangeMarking::TMarkMode;

void TKyGridRangeMarking::ToggleCurrentCellMark(TKyCustomGrid& G) {
  TKyCell* Cell = G.GetCells(G.FCurrent.X, G.FCurrent.Y);
  if (Cell->GetUnioned()) {
    TKyCellsUnion* Union = Cell->GetUnion();
    Union->SetMarked(!Union->GetMarked());
  } else {
    ToggleCell(Cell);
  }
}

void TKyGridRangeMarking::ToggleCurrentMark(TKyCustomGrid& G) {
  if (G.FOptions.Contains(kygoColsMarking))
    ToggleVector(G.GetCols(G.FCurrent.X));
  else if (G.FOptions.Contains(kygoRowsMarking))
    ToggleVector(G.GetRows(G.FCurrent.Y));
  else if (G.FOptions.Contains(kygoCellsMarking))
    ToggleCurrentCellMark(G);
}

void TKyGridRangeMarking::MarkKeyRange(TKyCustomGrid& G, const TKyGridCoord& Start,
                                       const TKyGridCoord& Finish, TMarkMode Mode) {
  auto MarkVector = [Mode](TKyCellsVector* V) {
    V->SetMarked(Mode == TMarkMode::Toggle ? !V->GetMarked() : Mode == TMarkMode::Mark);
  };
  if (G.FOptions.Contains(kygoColsMarking)) {
    for (int X = Start.X; X <= Finish.X; ++X)
      MarkVector(G.GetCols(X));
  } else if (G.FOptions.Contains(kygoRowsMarking)) {
    for (int Y = Start.Y; Y <= Finish.Y; ++Y)
      MarkVector(G.GetRows(Y));
  } else if (G.FOptions.Contains(kygoCellsMarking)) {
    // Each union once, by its first cell met: marking that cell marks the union.
    std::vector<TKyCell*> Cells;
    std::unordered_set<const TKyCellsUnion*> Seen;
    for (int X = Start.X; X <= Finish.X; ++X)
      for (int Y = Start.Y; Y <= Finish.Y; ++Y) {
        TKyCell* Cell = G.GetCells(X, Y);
        if (!Cell->GetBelongsToUnion() || Seen.insert(Cell->GetUnion()).second)
          Cells.push_back(Cell);
      }
    for (TKyCell* Cell : Cells)
      Cell->SetMarked(Mode == TMarkMode::Toggle ? !Cell->GetMarked() : Mode == TMarkMode::Mark);
  }
}

void TKyCustomGrid::ChangeMarkRange() {
  const bool Cols = FOptions.Contains(kygoColsMarking);
  if (Cols || FOptions.Contains(kygoRowsMarking)) {
    const int A = Cols ? FMarkAnchor.X : FMarkAnchor.Y;
    const int E = Cols ? FMarkEnd.X : FMarkEnd.Y;
    const int C = Cols ? FCurrent.X : FCurrent.Y;
    if (C == E) return;
    int Low, High;
    ChangedSpan(A, E, C, Low, High);
    for (int I = Low; I <= High; ++I)
      if (I != A) ToggleVector(Cols ? GetCols(I) : GetRows(I));
    FMarkEnd = FCurrent;
  } else if (FOptions.Contains(kygoCellsMarking)) {
    if (!(FCurrent == FMarkEnd)) TKyGridRangeMarking::ChangeCellRange(*this);
    TKyGridRangeMarking::ChangeUnionRange(*this);
  }
}

// Cells outside unions; columns in the outer loop, rows in the inner one.
void TKyGridRangeMarking::ToggleCellRect(TKyCustomGrid& G, int Left, int Right, int Top, int Bottom,
                                         int SkipCol, int SkipRow) {
  for (int X = Left; X <= Right; ++X) {
    if (X == SkipCol) continue;
    for (int Y = Top; Y <= Bottom; ++Y) {
      if (Y == SkipRow) continue;
      TKyCell* Cell = G.GetCells(X, Y);
      if (!Cell->GetBelongsToUnion()) ToggleCell(Cell);
    }
  }
}

// First the old end is pulled back to the anchor on an axis where it lies
// beyond both the anchor and the new end, then the range grows or shrinks
// towards the new end, one axis after the other.
void TKyGridRangeMarking::ChangeCellRange(TKyCustomGrid& G) {
  const TKyGridCoord A = G.FMarkAnchor, C = G.FCurrent;
  TKyGridCoord E = G.FMarkEnd;
  if ((E.X > C.X && E.X > A.X) || (E.X < C.X && E.X < A.X)) {
    ToggleCellRect(G, vcl::Min(A.X, E.X), vcl::Max(A.X, E.X), vcl::Min(A.Y, E.Y),
                   vcl::Max(A.Y, E.Y), A.X, -1);
    E.X = A.X;
  }
  if ((E.Y > C.Y && E.Y > A.Y) || (E.Y < C.Y && E.Y < A.Y)) {
    ToggleCellRect(G, vcl::Min(A.X, E.X), vcl::Max(A.X, E.X), vcl::Min(A.Y, E.Y),
                   vcl::Max(A.Y, E.Y), -1, A.Y);
    E.Y = A.Y;
  }
  int Low, High;
  if (C.X != E.X) {
    ChangedSpan(A.X, E.X, C.X, Low, High);
    ToggleCellRect(G, Low, High, vcl::Min(A.Y, E.Y), vcl::Max(A.Y, E.Y), A.X, -1);
    E.X = C.X;
  }
  if (C.Y != E.Y) {
    ChangedSpan(A.Y, E.Y, C.Y, Low, High);
    ToggleCellRect(G, vcl::Min(A.X, E.X), vcl::Max(A.X, E.X), Low, High, -1, A.Y);
  }
  G.FMarkEnd = G.FCurrent;
}

// A union is inverted from its mark at the start of the range while any of
// its shown scrollable cells lies in the range, and has that mark otherwise.
void TKyGridRangeMarking::ChangeUnionRange(TKyCustomGrid& G) {
  const TKyGridRect Range = GridRectFromCoords(G.FMarkAnchor, G.FCurrent);
  TKyCellsUnions* Unions = G.FHolder->GetCellsUnions();
  for (int U = 0; U < Unions->GetUnionsCount(); ++U) {
    TKyCellsUnion* Union = Unions->GetUnions(U);
    bool InRange = false;
    for (int I = 0; I < Union->GetCellsCount() && !InRange; ++I) {
      const TKyCell* Cell = Union->GetCells(I);
      const int Col = Cell->GetGridCol(), Row = Cell->GetGridRow();
      InRange = Col >= G.GetFixedCols() && Row >= G.GetFixedRows() && PtInGridRect(Col, Row, Range);
    }
    Union->SetMarked(InRange != Union->GetStoredMarked());
  }
}

} // namespace KyGrids
