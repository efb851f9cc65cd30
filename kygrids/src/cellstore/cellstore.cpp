// The cell store: cells, column and row vectors, and the holder's sizing,
// renumbering, access and range call-backs.

#include <cstdlib>
#include <cstring>
#include <new>

#include "cellstore/cellpool.h"
#include "cellstore/lazy_cells.h"
#include "cellstore/rowpool.h"
#include "cellstore/store_client.h"
#include "cellstore/stored_extents.h"
#include "kygrids/unions.h"
#include "kyplatform/core/check.h"
#include "kyplatform/core/scope.h"

namespace KyGrids {

const char* const SStoreChanging =
    "The cells cannot be changed while they are being sized or restructured";

// ---------------------------------------------------------------------------
// TKyCellsVector

static_assert(sizeof(TKyCellsVector) == 64, "a row takes 64 bytes with its list, beside its cells");

TKyCellsVector::TKyCellsVector(TKyCellsHolder* AHolder, bool AIsColumn, bool AFixed, bool AVisible,
                               int ASize)
    : FHolder(AHolder), FIsColumn(AIsColumn), FFixed(AFixed), FVisible(AVisible), FSize(ASize) {
  if (!AIsColumn) FColOrder = uint32_t(AHolder ? AHolder->FColOrder : 0);
}

TKyCellsVector::~TKyCellsVector() {
  KY_CHECK(FRowCells.Count() == 0);
  if (FIsColumn) FHolder->FCellPool->CloseBucket(this);
}

void TKyCellsVector::SetSize(int Value) {
  Value = LimitExtent(Value);
  if (FSize == Value) return;
  FSize = Value;
  if (FHolder) FHolder->ExtentsChanged(FIsColumn);
}

// ---------------------------------------------------------------------------
// TKyCellsHolder: life cycle

TKyCellsHolder::TKyCellsHolder(TKyCustomGrid* AGrid, TKyStoreClient* AClient)
    : FGrid(AGrid), FClient(AClient), FOnDemand(std::make_unique<TOnDemand>()),
      FCellPool(std::make_unique<TKyCellPool>()), FRowPool(std::make_unique<TKyRowPool>()) {
  FFixedCols = 1;
  FFixedRows = 1;
  FFreeingUnions = false;
  FMarkedCount = 0;
  FMarkListChanged = false;
  FCellsUnions = new TKyCellsUnions(this);
  DoChangeSize(KDefaultVectorCount, KDefaultVectorCount);
}

TKyCellsHolder::~TKyCellsHolder() {
  // Release handlers may read numbers; none is left to work out.
  SyncNumbers();
  // Release handlers may not change what is being destroyed.
  FChanging = true;
  FFreeingUnions = true;
  FFinishing = true;
  FDestroyingAll = true;
  // The unions go first; their empty collection stays for the release
  // handlers, which may still ask it.
  FCellsUnions->DestroyAll();
  FMarkList.Clear();
  // Marked cells no longer say so one by one as they go.
  MarkStateChanged();
  DestroyVectors(FCols, 0);
  FCols.Clear();
  DestroyVectors(FRows, 0);
  FRows.Clear();
  FCellPool->ReleaseAll();
  FRowPool->ReleaseAll();
  delete FCellsUnions;
  FCellsUnions = nullptr;
  std::free(FNumbers.ColsMap);
  FNumbers.ColsMap = nullptr;
  std::free(FNumbers.RowsMap);
  FNumbers.RowsMap = nullptr;
}

[[noreturn]] void TKyCellsHolder::RaiseIndexError() const {
  throw EKyInvalidGridOperation(std::string(ClassName()) + "::" + vcl::SIndexOutOfRange);
}

bool TKyCellsHolder::CurrentInGrid() const {
  const TKyGridCoord C = FClient->Current();
  return 0 <= C.X && C.X < FNumbers.ColCount && 0 <= C.Y && C.Y < FNumbers.RowCount;
}

void TKyCellsHolder::CheckNotChanging() const {
  if (FChanging) throw EKyInvalidGridOperation(std::string(ClassName()) + "::" + SStoreChanging);
}

TKyCellsHolder::TChangeScope::TChangeScope(TKyCellsHolder& AHolder) : FHolder(AHolder) {
  FHolder.CheckNotChanging();
  FHolder.FClient->ChangeBeginning();
  FHolder.CheckNotChanging();
  // A change that moves or destroys vectors finds every number worked out,
  // so that nothing has to be worked out from half-changed lists.
  FHolder.SyncNumbers();
  FHolder.FChanging = true;
}

TKyCellsHolder::TChangeScope::TChangeScope(TKyCellsHolder& AHolder, TLazyNumbers)
    : FHolder(AHolder) {
  FHolder.CheckNotChanging();
  FHolder.FClient->ChangeBeginning();
  FHolder.CheckNotChanging();
  FHolder.FChanging = true;
}

// ---------------------------------------------------------------------------
// Events. While finishing, creation goes unannounced and a release handler
// cannot interrupt the work: a store must never be left half-destroyed.

void TKyCellsHolder::FireInitVector(TKyCellsVector* Vector) {
  if (!FFinishing) FClient->DoInitCellsVector(Vector);
}

void TKyCellsHolder::FireFreeCell(TKyCell* Cell) {
  if (!FFinishing) return FClient->DoFreeCell(Cell);
  try {
    FClient->DoFreeCell(Cell);
  } catch (...) {
  }
}

void TKyCellsHolder::FireFreeVector(TKyCellsVector* Vector) {
  if (!FFinishing) return FClient->DoFreeCellsVector(Vector);
  try {
    FClient->DoFreeCellsVector(Vector);
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------
// Creation and destruction of cells and vectors

TKyCellsVector* TKyCell::GetColVector() const {
  return FRowVector->FHolder->FCellPool->BucketColumn(FColBucket);
}

TKyCellsUnion* TKyCell::GetUnion() const {
  if (!FInUnion) return nullptr;
  return FRowVector->FHolder->FUnionLinks.at(this).Union;
}

int TKyCell::GetGridUnionIndex() const {
  if (!FInUnion) return -1;
  return FRowVector->FHolder->FUnionLinks.at(this).GridUnionIndex;
}

void TKyCell::SetUnionLink(TKyCellsUnion* Union, int GridUnionIndex) {
  auto& Links = FRowVector->FHolder->FUnionLinks;
  if (!Union) {
    Links.erase(this);
    FInUnion = false;
    return;
  }
  Links.insert_or_assign(this, TKyCellsHolder::TUnionLink{Union, GridUnionIndex});
  FInUnion = true;
}

void TKyCell::SetGridUnionIndex(int Index) {
  if (FInUnion) FRowVector->FHolder->FUnionLinks.at(this).GridUnionIndex = Index;
}

// A release handler that throws still sees its object go.
void TKyCellsHolder::DestroyCell(TKyCell* Cell) {
  // The whole store goes: the unions and the mark list went first, and the
  // pool is handed back whole, so the cell itself need not be read.
  if (FDestroyingAll) {
    FireFreeCell(Cell);
    return;
  }
  // Unions let go of their cells before the cells are destroyed.
  KY_CHECK(!Cell->FInUnion);
  // The lists must not hand out the cell once it is gone.
  if (Cell->FMarked) MarkStateChanged();
  kycore::TRunOnExit Release([&] { FCellPool->Delete(Cell); });
  FireFreeCell(Cell);
}

// Destroys Cells[FromIndex ..] in order. They leave the list first, so that
// no release handler finds a destroyed cell in it (the list's block keeps
// them past its count meanwhile). When a handler throws, the rest still go,
// quietly, before its error goes on.
void TKyCellsHolder::DestroyCells(TKyCellList& Cells, int FromIndex) {
  const int Count = Cells.Count();
  if (FromIndex >= Count) return;
  Cells.SetCount(FromIndex);
  TKyCell* const* Items = Cells.List();
  int I = FromIndex;
  kycore::TFirstError Errors;
  if (!Errors.Run([&] {
        for (; I < Count; ++I)
          DestroyCell(Items[I]);
      })) {
    kycore::TRestoreOnExit<bool> Quiet(FFinishing, true);
    for (++I; I < Count; ++I)
      DestroyCell(Items[I]);
  }
  Errors.Rethrow();
}

// Gone tells whether the vector was destroyed when an exception leaves.
void TKyCellsHolder::DestroyVector(TKyCellsVector* Vector, bool& Gone) {
  Gone = false;
  if (!Vector->FIsColumn) DestroyCells(Vector->FRowCells, 0);
  if (Vector->FMarked) MarkStateChanged();
  kycore::TRunOnExit Release([&] {
    FreeVector(Vector);
    Gone = true;
  });
  FireFreeVector(Vector);
}

TKyCellsVector* TKyCellsHolder::NewRowVector(bool AFixed, bool AVisible, int ACols) {
  const bool Unmade = FCellsOnDemand;
  TKyCellsVector* Row = FRowPool->New(this, FClient->DefaultExtent(false), Unmade ? 0 : ACols);
  Row->FUnmade = Unmade;
  FUnmadeRows += Unmade;
  kycore::TRunOnExit Free([&] { FreeVector(Row); });
  if (!Unmade && ACols > Row->FRowCells.Capacity()) Row->FRowCells.SetCapacity(ACols);
  Row->FFixed = AFixed;
  Row->FVisible = AVisible;
  Free.Dismiss();
  return Row;
}

void TKyCellsHolder::GrowCellList(TKyCellsVector* Row, int ACols) {
  TKyCellList& Cells = Row->FRowCells;
  if (ACols > Cells.Capacity()) Cells.SetCapacityInRoom(ACols, FRowPool->RoomOf(Row));
}

void TKyCellsHolder::FreeVector(TKyCellsVector* Vector) noexcept {
  if (!Vector->FIsColumn && Vector->FUnmade) --FUnmadeRows;
  if (Vector->FIsColumn) {
    delete Vector;
  } else if (FDestroyingAll) {
    // Rows were sorted or moved: giving their slots back one by one would
    // walk the chunks at random.
    TKyRowPool::Destroy(Vector);
  } else {
    FRowPool->Delete(Vector);
  }
}

// Destroys Vectors[FromIndex ..] in order, out of the list first as cells are.
void TKyCellsHolder::DestroyVectors(TKyVectorList& Vectors, int FromIndex) {
  const int Count = Vectors.Count();
  if (FromIndex >= Count) return;
  Vectors.SetCount(FromIndex);
  TKyCellsVector* const* Items = Vectors.List();
  int I = FromIndex;
  bool Gone = false;
  kycore::TFirstError Errors;
  if (!Errors.Run([&] {
        for (; I < Count; ++I)
          DestroyVector(Items[I], Gone);
      })) {
    kycore::TRestoreOnExit<bool> Quiet(FFinishing, true);
    for (I += Gone; I < Count; ++I)
      DestroyVector(Items[I], Gone);
  }
  Errors.Rethrow();
}

// ---------------------------------------------------------------------------
// Renumbering

void TKyCellsHolder::EnumerateCols(int FromIndex) {
  Enumerate(true, FromIndex);
}
void TKyCellsHolder::EnumerateRows(int FromIndex) {
  Enumerate(false, FromIndex);
}

// The grid's maps grow by half at least; a map larger than KMapKeptCapacity
// gives its block back once less than a quarter of it is used.
constexpr int64_t KMapGrowthNum = 3, KMapGrowthDen = 2;
constexpr int KMapKeptCapacity = 64, KMapShrinkDivisor = 4;

// Room for Needed entries in the grid's map of that kind; the entries it
// holds stay.
void TKyCellsHolder::ReserveMap(bool IsCols, int Needed) {
  PIntArray& Map = IsCols ? FNumbers.ColsMap : FNumbers.RowsMap;
  int& Capacity = IsCols ? FColsMapCapacity : FRowsMapCapacity;
  if (Needed <= Capacity) return;
  const int NewCapacity = int(vcl::Min<int64_t>(
      vcl::Max<int64_t>(Needed, Capacity * KMapGrowthNum / KMapGrowthDen), INT32_MAX));
  void* P = std::realloc(Map, size_t(NewCapacity) * sizeof(int32_t));
  if (!P) throw std::bad_alloc();
  Map = static_cast<PIntArray>(P);
  // The tail of a lazy renumbering lives at the end of the block.
  const int Tail = Numbering(IsCols).Tail;
  if (Tail > 0)
    std::memmove(Map + NewCapacity - Tail, Map + Capacity - Tail, size_t(Tail) * sizeof(int32_t));
  Capacity = NewCapacity;
}

// Everything from FromIndex on may have changed: its numbers and the map
// entries after it are worked out afresh.
void TKyCellsHolder::Enumerate(bool IsCols, int FromIndex) {
  TKyVectorList& List = IsCols ? FCols : FRows;
  PIntArray& Map = IsCols ? FNumbers.ColsMap : FNumbers.RowsMap;
  int& Capacity = IsCols ? FColsMapCapacity : FRowsMapCapacity;
  TNumbering& Num = Numbering(IsCols);
  const int N = List.Count();
  TKyCellsVector* const* V = List.List();
  const int From = vcl::Max(0, vcl::Min(vcl::Min(FromIndex, N), Num.StaleFrom));
  Num.StaleFrom = From;
  Num.Prefix = From == 0 ? 0 : V[From - 1]->FVisibleBefore + V[From - 1]->FVisible;
  Num.Tail = 0;

  // The map keeps its block while it fits; entries before From stay valid.
  const int Needed = Num.Prefix + (N - From);
  if (Needed > Capacity) {
    ReserveMap(IsCols, Needed);
  } else if (Capacity > KMapKeptCapacity && Needed < Capacity / KMapShrinkDivisor) {
    // Shrinking in place does not fail; a block that stays large does no harm.
    if (void* P = std::realloc(Map, size_t(vcl::Max(Needed, 1)) * sizeof(int32_t))) {
      Map = static_cast<PIntArray>(P);
      Capacity = vcl::Max(Needed, 1);
    }
  }
  ExtendTo(IsCols, N - 1);
  Publish(IsCols);
}

// ---------------------------------------------------------------------------
// Access and range call-backs

TKyCellList* TKyCellsVector::GetCells() const {
  return FIsColumn ? nullptr : Cells();
}

void TKyCellsHolder::PutInColumnOrder(const TKyCellsVector* Row) const {
  TKyCellList& Cells = const_cast<TKyCellList&>(Row->FRowCells);
  const int N = Cells.Count();
  // Moves run only on a whole store: a row holds one cell per column.
  KY_CHECK(N == FCols.Count() && FCellsByBucket.size() >= FCellPool->BucketCount());
  TKyCell** List = Cells.List();
  for (int I = 0; I < N; ++I)
    FCellsByBucket[List[I]->FColBucket] = List[I];
  TKyCellsVector* const* Cols = FCols.List();
  for (int I = 0; I < N; ++I)
    List[I] = FCellsByBucket[size_t(Cols[I]->FPoolBucket)];
  Row->FColOrder = uint32_t(FColOrder);
}

void TKyCellsHolder::PutAllRowsInColumnOrder() {
  if (!FRowsBehind) return;
  for (int R = 0; R < GetRowCount(); ++R)
    FRows.List()[R]->MadeCells();
  FRowsBehind = false;
}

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
  const TKyCellsVector* Row = FRows.List()[ARow];
  // A deletion's release handlers find the slots of the rows it destroyed
  // empty.
  if (!Row) RaiseIndexError();
  const TKyCellList& Cells = *Row->Cells();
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
  ForEachCell(*this, FromCoord, ToCoord, [this](TKyCell* Cell) { FClient->DoInitCell(Cell); });
}

void TKyCellsHolder::FreeCellsRangeData(const TKyGridCoord& FromCoord,
                                        const TKyGridCoord& ToCoord) {
  ForEachCell(*this, FromCoord, ToCoord, [this](TKyCell* Cell) { FClient->DoFreeCell(Cell); });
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
                [this](TKyCellsVector* V) { FClient->DoInitCellsVector(V); });
}

void TKyCellsHolder::FreeVectorsRangeData(bool IsCols, int FromIndex, int ToIndex) {
  ForEachVector(*this, IsCols, FromIndex, ToIndex,
                [this](TKyCellsVector* V) { FClient->DoFreeCellsVector(V); });
}

} // namespace KyGrids
