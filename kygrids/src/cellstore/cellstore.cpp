// The cell store: cells, column and row vectors, and the holder's sizing,
// renumbering, access and range call-backs.

#include <algorithm>
#include <cstdlib>
#include <new>

#include "cellstore/cellpool.h"
#include "kygrids/grid.h"
#include "kyplatform/core/check.h"

namespace KyGrids {

const char* const SStoreChanging =
    "The cells cannot be changed while they are being sized or restructured";

// ---------------------------------------------------------------------------
// TKyCellsVector

TKyCellsVector::TKyCellsVector(TKyCellsHolder* AHolder, bool AIsColumn, bool AFixed, bool AVisible,
                               int ASize, TKyCellList* ACells)
    : FHolder(AHolder), FIsColumn(AIsColumn), FFixed(AFixed), FVisible(AVisible), FSize(ASize),
      FCells(ACells) {}

TKyCellsVector::~TKyCellsVector() {
  KY_CHECK(!FCells || FCells->Count() == 0);
  delete FCells;
}

void TKyCellsVector::SetSize(int Value) {
  if (FSize != Value) FSize = Value;
}

// ---------------------------------------------------------------------------
// TKyCellsHolder: life cycle

TKyCellsHolder::TKyCellsHolder(TKyCustomGrid* AGrid)
    : FGrid(AGrid), FCellPool(std::make_unique<TKyCellPool>()) {
  FFixedCols = 1;
  FFixedRows = 1;
  FFreeingUnions = false;
  FMarkedCount = 0;
  FMarkListChanged = false;
  FCellsUnions = new TKyCellsUnions(this);
  DoChangeSize(5, 5);
}

TKyCellsHolder::~TKyCellsHolder() {
  // Release handlers may not change what is being destroyed.
  FChanging = true;
  FFreeingUnions = true;
  FFinishing = true;
  delete FCellsUnions;
  FCellsUnions = nullptr;
  FMarkList.Clear();
  DestroyVectors(FCols, 0);
  FCols.Clear();
  DestroyVectors(FRows, 0);
  FRows.Clear();
}

[[noreturn]] void TKyCellsHolder::RaiseIndexError() const {
  throw EKyInvalidGridOperation(std::string(ClassName()) + "::" + vcl::SIndexOutOfRange);
}

void TKyCellsHolder::CheckNotChanging() const {
  if (FChanging) throw EKyInvalidGridOperation(std::string(ClassName()) + "::" + SStoreChanging);
}

TKyCellsHolder::TChangeScope::TChangeScope(TKyCellsHolder& AHolder) : FHolder(AHolder) {
  FHolder.CheckNotChanging();
  FHolder.FChanging = true;
}

// ---------------------------------------------------------------------------
// Events. While finishing, creation goes unannounced and a release handler
// cannot interrupt the work: a store must never be left half-destroyed.

void TKyCellsHolder::FireInitCell(TKyCell* Cell) {
  if (!FFinishing) FGrid->DoInitCell(Cell);
}

void TKyCellsHolder::FireInitVector(TKyCellsVector* Vector) {
  if (!FFinishing) FGrid->DoInitCellsVector(Vector);
}

void TKyCellsHolder::FireFreeCell(TKyCell* Cell) {
  if (!FFinishing) return FGrid->DoFreeCell(Cell);
  try {
    FGrid->DoFreeCell(Cell);
  } catch (...) {
  }
}

void TKyCellsHolder::FireFreeVector(TKyCellsVector* Vector) {
  if (!FFinishing) return FGrid->DoFreeCellsVector(Vector);
  try {
    FGrid->DoFreeCellsVector(Vector);
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------
// Creation and destruction of cells and vectors

TKyCell* TKyCellsHolder::NewCell(TKyCellsVector* ACol, TKyCellsVector* ARow) {
  return FCellPool->New(ACol, ARow);
}

// A release handler that throws still sees its object go.
void TKyCellsHolder::DestroyCell(TKyCell* Cell) {
  // Unions let go of their cells before the cells are destroyed.
  KY_CHECK(Cell->FUnion == nullptr);
  // The lists must not hand out the cell once it is gone.
  if (Cell->FMarked) MarkStateChanged();
  try {
    FireFreeCell(Cell);
  } catch (...) {
    FCellPool->Delete(Cell);
    throw;
  }
  FCellPool->Delete(Cell);
}

// Destroys Cells[FromIndex ..] in order and removes them from the list, also
// when a release handler stops it part-way.
void TKyCellsHolder::DestroyCells(TKyCellList& Cells, int FromIndex) {
  int I = FromIndex;
  try {
    for (; I < Cells.Count(); ++I)
      DestroyCell(Cells.List()[I]);
  } catch (...) {
    for (int K = FromIndex; K <= I; ++K)
      Cells.Delete(FromIndex);
    throw;
  }
  Cells.SetCount(FromIndex);
}

// Gone tells whether the vector was destroyed when an exception leaves.
void TKyCellsHolder::DestroyVector(TKyCellsVector* Vector, bool& Gone) {
  Gone = false;
  if (Vector->FCells) DestroyCells(*Vector->FCells, 0);
  if (Vector->FMarked) MarkStateChanged();
  try {
    FireFreeVector(Vector);
  } catch (...) {
    delete Vector;
    Gone = true;
    throw;
  }
  delete Vector;
  Gone = true;
}

void TKyCellsHolder::DestroyVectors(TKyVectorList& Vectors, int FromIndex) {
  int I = FromIndex;
  bool Gone = false;
  try {
    for (; I < Vectors.Count(); ++I)
      DestroyVector(Vectors.List()[I], Gone);
  } catch (...) {
    for (int K = FromIndex, End = I + Gone; K < End; ++K)
      Vectors.Delete(FromIndex);
    throw;
  }
  Vectors.SetCount(FromIndex);
}

void TKyCellsHolder::AppendVectors(bool IsCols, int ACount) {
  TKyVectorList& List = IsCols ? FCols : FRows;
  int Fixed = IsCols ? FFixedCols : FFixedRows;
  int Size = IsCols ? FGrid->FDefaultColWidth : FGrid->FDefaultRowHeight;
  for (int I = List.Count(); I < ACount; ++I) {
    auto Cells = IsCols ? nullptr : std::make_unique<TKyCellList>();
    List.Add(new TKyCellsVector(this, IsCols, I < Fixed, true, Size, Cells.get()));
    Cells.release();
  }
}

// Gives every row from FromRow on a cell for each of the first ACols columns.
void TKyCellsHolder::FillRows(int FromRow, int ACols) {
  TKyCellsVector* const* Cols = FCols.List();
  TKyCellsVector* const* Rows = FRows.List();
  for (int R = FromRow, N = FRows.Count(); R < N; ++R) {
    TKyCellsVector* Row = Rows[R];
    TKyCellList& Cells = *Row->FCells;
    if (Cells.Count() >= ACols) continue;
    Cells.SetCapacity(ACols);
    while (Cells.Count() < ACols) {
      TKyCell* Cell = NewCell(Cols[Cells.Count()], Row);
      Cells.Add(Cell);
      FireInitCell(Cell);
    }
  }
}

// ---------------------------------------------------------------------------
// Sizing

struct TKyCellsHolder::TSizing {
  int Cols, Rows;         // the new counts
  int OldCols, OldRows;   // the counts before
  int ColsFrom, RowsFrom; // first holder index whose numbering may change
};

void TKyCellsHolder::SetColCount(int Value) {
  if (Value < 1) Value = 1;
  if (Value != GetColCount()) ChangeSize(Value, GetRowCount());
}

void TKyCellsHolder::SetRowCount(int Value) {
  if (Value < 1) Value = 1;
  if (Value != GetRowCount()) ChangeSize(GetColCount(), Value);
}

void TKyCellsHolder::ChangeSize(int ACols, int ARows) {
  CheckNotChanging();
  FGrid->PrepareChangeSize();
  const int OldCols = GetColCount(), OldRows = GetRowCount();
  const int OldFixedCols = FFixedCols, OldFixedRows = FFixedRows;
  try {
    DoChangeSize(ACols, ARows);
  } catch (...) {
    // A handler stopped the sizing after the store had changed: the grid
    // follows the store before the handler's error goes on.
    if (OldCols != GetColCount() || OldRows != GetRowCount() || OldFixedCols != FFixedCols ||
        OldFixedRows != FFixedRows) {
      try {
        FGrid->DoChangeSize();
      } catch (...) {
      }
    }
    throw;
  }
  FGrid->DoChangeSize();
}

void TKyCellsHolder::DoChangeSize(int ACols, int ARows) {
  TChangeScope Scope(*this);
  TSizing S;
  S.Cols = vcl::Max(ACols, 0);
  S.Rows = vcl::Max(ARows, 0);
  S.OldCols = GetColCount();
  S.OldRows = GetRowCount();
  S.ColsFrom = vcl::Min(S.OldCols, S.Cols);
  S.RowsFrom = vcl::Min(S.OldRows, S.Rows);
  if (FFixedCols >= S.Cols) {
    FFixedCols = S.Cols > 1 ? S.Cols - 1 : 0;
    S.ColsFrom = vcl::Min(S.ColsFrom, FFixedCols);
  }
  if (FFixedRows >= S.Rows) {
    FFixedRows = S.Rows > 1 ? S.Rows - 1 : 0;
    S.RowsFrom = vcl::Min(S.RowsFrom, FFixedRows);
  }
  PruneUnionsBeyond(S.Cols, S.Rows);
  try {
    RunSizing(S);
  } catch (...) {
    // A handler stopped the sizing: finish it quietly so that no list keeps
    // a destroyed object and every row keeps one cell per column.
    FFinishing = true;
    try {
      RunSizing(S);
    } catch (...) {
      FFinishing = false;
      throw;
    }
    FFinishing = false;
    throw;
  }
}

// Each step only does what is still missing, so a sizing interrupted by a
// handler can be run again to completion. A handler that threw on the last
// removal leaves nothing to remove but the trimming still to do.
void TKyCellsHolder::RunSizing(const TSizing& S) {
  if (S.Cols > GetColCount()) {
    FCols.SetCapacity(S.Cols);
    AppendVectors(true, S.Cols);
  } else {
    if (S.Cols < GetColCount()) DestroyVectors(FCols, S.Cols);
    FCols.SetCapacity(S.Cols);
  }
  if (S.Rows <= GetRowCount()) {
    if (S.Rows < GetRowCount()) DestroyVectors(FRows, S.Rows);
    FRows.SetCapacity(S.Rows);
  }
  if (S.Cols < S.OldCols) {
    for (int R = 0; R < GetRowCount(); ++R) {
      TKyCellList& Cells = *FRows.List()[R]->FCells;
      if (Cells.Count() > S.Cols) DestroyCells(Cells, S.Cols);
      // A row appended by an interrupted run gets its cells further on.
      if (Cells.Count() == S.Cols) Cells.SetCapacity(S.Cols);
    }
  }
  if (S.Rows > GetRowCount()) {
    FRows.SetCapacity(S.Rows);
    AppendVectors(false, S.Rows);
  }
  EnumerateCols(S.ColsFrom);
  EnumerateRows(S.RowsFrom);
  if (!FFinishing) {
    for (int I = S.OldCols; I < GetColCount(); ++I)
      FireInitVector(FCols.List()[I]);
    for (int I = S.OldRows; I < GetRowCount(); ++I)
      FireInitVector(FRows.List()[I]);
  }
  bool ColsGrew = S.Cols > S.OldCols;
  if (ColsGrew || S.Rows > S.OldRows) FillRows(ColsGrew || FFinishing ? 0 : S.OldRows, S.Cols);
}

void TKyCellsHolder::PruneUnionsBeyond(int ACols, int ARows) {
  if (ACols >= GetColCount() && ARows >= GetRowCount()) return;
  auto Doomed = [ACols, ARows](const TKyCell* Cell) {
    return Cell->GetHolderCol() >= ACols || Cell->GetHolderRow() >= ARows;
  };
  // A block that shrinks or goes keeps its old pixels (text centred over it)
  // unless its old area is repainted, in the layout of before the sizing.
  for (int I = 0; I < FCellsUnions->GetUnionsCount(); ++I) {
    const TKyCellsUnion* U = FCellsUnions->FUnions.List()[I];
    const TKyCellList& Cells = *U->FCells;
    if (std::none_of(Cells.List(), Cells.List() + Cells.Count(), Doomed)) continue;
    for (int B = 0; B < U->GetGridUnionsCount(); ++B)
      FGrid->InvalidateRect(U->FGridUnions.List()[B]->GridRect());
  }
  bool Was = FFreeingUnions;
  FFreeingUnions = true;
  try {
    FCellsUnions->RemoveCellsWhere(Doomed);
  } catch (...) {
    FFreeingUnions = Was;
    throw;
  }
  FFreeingUnions = Was;
}

// ---------------------------------------------------------------------------
// Renumbering

void TKyCellsHolder::EnumerateCols(int FromIndex) {
  Enumerate(true, FromIndex);
}
void TKyCellsHolder::EnumerateRows(int FromIndex) {
  Enumerate(false, FromIndex);
}

void TKyCellsHolder::Enumerate(bool IsCols, int FromIndex) {
  TKyVectorList& List = IsCols ? FCols : FRows;
  PIntArray& Map = IsCols ? FGrid->FColsMap : FGrid->FRowsMap;
  int& Capacity = IsCols ? FColsMapCapacity : FRowsMapCapacity;
  const int Fixed = IsCols ? FFixedCols : FFixedRows;
  const int N = List.Count();
  TKyCellsVector* const* V = List.List();
  const int From = vcl::Max(0, vcl::Min(FromIndex, N));
  int Visible = From == 0 ? 0 : V[From - 1]->FVisibleBefore + V[From - 1]->FVisible;

  // The map keeps its block while it fits; entries before From stay valid.
  const int Needed = Visible + (N - From);
  if (Needed > Capacity || (Capacity > 64 && Needed < Capacity / 4)) {
    int NewCapacity = Needed > Capacity ? vcl::Max(Needed, Capacity + Capacity / 2) : Needed;
    void* P = NewCapacity ? std::realloc(Map, size_t(NewCapacity) * sizeof(int32_t)) : nullptr;
    if (NewCapacity && !P) throw std::bad_alloc();
    if (!NewCapacity) std::free(Map);
    Map = static_cast<PIntArray>(P);
    Capacity = NewCapacity;
  }
  int32_t* M = Map;
  for (int I = From; I < N; ++I) {
    TKyCellsVector* Vec = V[I];
    Vec->FHolderIndex = I;
    Vec->FFixed = I < Fixed;
    Vec->FVisibleBefore = Visible;
    if (Vec->FVisible) {
      Vec->FGridIndex = Visible;
      M[Visible++] = I;
    } else {
      Vec->FGridIndex = -1;
    }
  }
  if (Visible == 0 && Map) {
    std::free(Map);
    Map = nullptr;
    Capacity = 0;
  }
  int VisibleFixed = Fixed < N ? V[Fixed]->FVisibleBefore : Visible;
  if (VisibleFixed >= Visible) VisibleFixed = Visible - 1;
  if (IsCols) {
    FVisibleColCount = Visible;
    FGrid->FFixedCols = VisibleFixed;
    FGrid->FColCount = Visible;
  } else {
    FVisibleRowCount = Visible;
    FGrid->FFixedRows = VisibleFixed;
    FGrid->FRowCount = Visible;
  }
  MarkStateChanged();
  if (FCellsUnions) FCellsUnions->Refresh();
}

// ---------------------------------------------------------------------------
// Access and range call-backs

TKyCellsVector* TKyCellsHolder::GetCols(int Index) const {
  if (Index < 0 || Index >= GetColCount()) RaiseIndexError();
  return FCols.List()[Index];
}

TKyCellsVector* TKyCellsHolder::GetRows(int Index) const {
  if (Index < 0 || Index >= GetRowCount()) RaiseIndexError();
  return FRows.List()[Index];
}

TKyCell* TKyCellsHolder::GetCells(int ACol, int ARow) const {
  if (ACol < 0 || ACol >= GetColCount() || ARow < 0 || ARow >= GetRowCount()) RaiseIndexError();
  const TKyCellList& Cells = *FRows.List()[ARow]->FCells;
  // A growing sizing announces its new vectors before their cells exist.
  if (ACol >= Cells.Count()) RaiseIndexError();
  return Cells.List()[ACol];
}

namespace {

void ForEachCell(const TKyCellsHolder& Holder, const TKyGridCoord& A, const TKyGridCoord& B,
                 const std::function<void(TKyCell*)>& Fn) {
  Holder.GetCells(A.X, A.Y);
  Holder.GetCells(B.X, B.Y);
  TKyGridRect R = GridRectFromCoords(A, B);
  for (int Row = R.Top; Row <= R.Bottom; ++Row)
    for (int Col = R.Left; Col <= R.Right; ++Col)
      Fn(Holder.GetCells(Col, Row));
}

} // namespace

void TKyCellsHolder::InitCellsRangeData(const TKyGridCoord& FromCoord,
                                        const TKyGridCoord& ToCoord) {
  ForEachCell(*this, FromCoord, ToCoord, [this](TKyCell* Cell) { FGrid->DoInitCell(Cell); });
}

void TKyCellsHolder::FreeCellsRangeData(const TKyGridCoord& FromCoord,
                                        const TKyGridCoord& ToCoord) {
  ForEachCell(*this, FromCoord, ToCoord, [this](TKyCell* Cell) { FGrid->DoFreeCell(Cell); });
}

namespace {

// Checks both ends of a run of vectors, then calls Fn for each in order.
void ForEachVector(const TKyCellsHolder& Holder, bool IsCols, int FromIndex, int ToIndex,
                   const std::function<void(TKyCellsVector*)>& Fn) {
  auto Get = [&](int I) { return IsCols ? Holder.GetCols(I) : Holder.GetRows(I); };
  Get(FromIndex);
  Get(ToIndex);
  for (int I = FromIndex; I <= ToIndex; ++I)
    Fn(Get(I));
}

} // namespace

void TKyCellsHolder::InitVectorsRangeData(bool IsCols, int FromIndex, int ToIndex) {
  ForEachVector(*this, IsCols, FromIndex, ToIndex,
                [this](TKyCellsVector* V) { FGrid->DoInitCellsVector(V); });
}

void TKyCellsHolder::FreeVectorsRangeData(bool IsCols, int FromIndex, int ToIndex) {
  ForEachVector(*this, IsCols, FromIndex, ToIndex,
                [this](TKyCellsVector* V) { FGrid->DoFreeCellsVector(V); });
}

} // namespace KyGrids
