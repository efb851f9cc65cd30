/*
 * Reads private state of the cell store, turns grid events into strings and checks the store's
 * bookkeeping, so that tests can compare results as text. Attach names the objects that exist and
 * sets handlers, which pass their text to Record; Take then hands over what has gathered.
 * StoreViolations compares the grid index readings with the finished maps, walks the rows and
 * their cells, and leaves the numbering of columns and rows to CheckAxis. The checks return an
 * empty string when all holds, so a test can print what broke.
 */
#include "grid_fixture.h"

#include "cellstore/cellpool.h"

#include <sstream>
#include <stdexcept>

namespace KyGrids {

int TKyTestAccess::MarkListCount(const TKyCellsHolder* Holder) {
  return Holder->FMarkList.Count() + Holder->FNumbers.VisibleMarkList.Count();
}
bool TKyTestAccess::MarkListChanged(const TKyCellsHolder* Holder) {
  return Holder->FMarkListChanged;
}
int TKyTestAccess::MapCapacity(const TKyCellsHolder* Holder, bool Cols) {
  return Cols ? Holder->FColsMapCapacity : Holder->FRowsMapCapacity;
}
int64_t TKyTestAccess::CellPoolBytes(const TKyCellsHolder* Holder) {
  return Holder->FCellPool->ChunkBytes();
}

// Passes N to the holder's counter in one call, so a test reaches a large count without making the
// moves.
void TKyTestAccess::SkipColumnMoves(TKyCellsHolder* Holder, uint64_t N) {
  Holder->CountColumnMoves(N);
}

bool TKyTestAccess::RowMade(const TKyCellsVector* Row) {
  return !Row->FUnmade;
}

int TKyTestAccess::HeldCells(const TKyCellsVector* Row) {
  return Row->FRowCells.Count();
}

int TKyTestAccess::UnmadeRows(const TKyCellsHolder* Holder) {
  return Holder->FUnmadeRows;
}

int TKyTestAccess::VectorListCapacity(const TKyCellsHolder* Holder, bool Cols) {
  return Cols ? Holder->FCols.Capacity() : Holder->FRows.Capacity();
}

} // namespace KyGrids

namespace KyTest {

using namespace KyGrids;

// Existing objects are named before a handler is set, so their later events carry the indices they
// had here. The handlers capture this recorder, which must outlive the last event of the grid.
void TEventRecorder::Attach(TKyCustomGrid* Grid) {
  TKyCellsHolder* H = Grid->GetHolder();
  for (int R = 0; R < H->GetRowCount(); ++R) {
    Name(H->GetRows(R));
    for (int C = 0; C < H->GetColCount(); ++C)
      Name(H->GetCells(C, R));
  }
  for (int C = 0; C < H->GetColCount(); ++C)
    Name(H->GetCols(C));
  Grid->SetOnInitCell([this](vcl::TObject*, TKyCell* Cell) {
    // A new cell can sit at an address that still has an entry. Without the erase, Name would
    // return the old cell's text.
    FNames.erase(Cell);
    Record("InitCell" + Name(Cell));
  });
  Grid->SetOnFreeCell([this](vcl::TObject*, TKyCell* Cell) {
    // The cell's column may be gone already: only a name given earlier is safe.
    auto It = FNames.find(Cell);
    // The text is copied before the erase, which invalidates It.
    std::string N = It == FNames.end() ? "(unnamed)" : It->second;
    FNames.erase(Cell);
    Record("FreeCell" + N);
  });
  Grid->SetOnInitCellsVector([this](vcl::TObject*, TKyCellsVector* V) {
    FNames.erase(V);
    Record("InitCellsVector" + Name(V));
  });
  Grid->SetOnFreeCellsVector([this](vcl::TObject*, TKyCellsVector* V) {
    std::string N = Name(V);
    FNames.erase(V);
    Record("FreeCellsVector" + N);
  });
  // Builds a handler for one kind of mark event, with text such as "MarkCol(col 2)=true". The
  // bool& is left untouched, so recording doesn't change the grid's consent.
  auto Mark = [this](const char* Kind) {
    return [this, Kind](vcl::TObject*, TKyCellsVector* V, bool Value, bool&) {
      Record(std::string(Kind) + Name(V) + (Value ? "=true" : "=false"));
    };
  };
  Grid->SetOnMarkCol(Mark("MarkCol"));
  Grid->SetOnMarkRow(Mark("MarkRow"));
  Grid->SetOnMarkCell([this](vcl::TObject*, TKyCell* Cell, bool Value, bool&) {
    Record("MarkCell" + Name(Cell) + (Value ? "=true" : "=false"));
  });
}

std::vector<std::string> TEventRecorder::Take() {
  std::vector<std::string> Out;
  Out.swap(FEvents);
  return Out;
}

// The first name given stays until an init or free handler erases it: a cell named (2,1) keeps
// that text after its column moves to index 0.
std::string TEventRecorder::Name(TKyCell* Cell) {
  auto It = FNames.find(Cell);
  if (It != FNames.end()) return It->second;
  std::string N =
      "(" + std::to_string(Cell->GetHolderCol()) + "," + std::to_string(Cell->GetHolderRow()) + ")";
  FNames.emplace(Cell, N);
  return N;
}

std::string TEventRecorder::Name(TKyCellsVector* Vector) {
  auto It = FNames.find(Vector);
  if (It != FNames.end()) return It->second;
  std::string N = std::string(Vector->GetIsColumn() ? "(col " : "(row ") +
                  std::to_string(Vector->GetHolderIndex()) + ")";
  FNames.emplace(Vector, N);
  return N;
}

// The event is stored before the throw, so the list also shows the one that failed. FThrowOn must
// equal the whole text and is cleared first, so one request throws once. ErrorOf doesn't catch
// this std::runtime_error.
void TEventRecorder::Record(const std::string& Event) {
  FEvents.push_back(Event);
  if (!FThrowOn.empty() && Event == FThrowOn) {
    FThrowOn.clear();
    throw std::runtime_error("handler failed at " + Event);
  }
}

namespace {

// Walks the holder indices and counts the visible ones, which gives the grid index to expect. With
// four columns, column 1 hidden and two fixed, the grid indices are 0, -1, 1, 2, the map is 0, 2,
// 3 and the grid's fixed count is 1.
void CheckAxis(std::ostringstream& Out, const TKyCellsHolder& H, bool Cols, const int32_t* Map,
               int GridCount, int GridFixed) {
  const char* Kind = Cols ? "col" : "row";
  int Count = Cols ? H.GetColCount() : H.GetRowCount();
  int Fixed = Cols ? H.GetFixedCols() : H.GetFixedRows();
  int Visible = 0, VisibleFixed = 0;
  for (int I = 0; I < Count; ++I) {
    TKyCellsVector* V = Cols ? H.GetCols(I) : H.GetRows(I);
    if (V->GetHolderIndex() != I) Out << Kind << " " << I << ": holder index\n";
    if (V->GetFixed() != (I < Fixed)) Out << Kind << " " << I << ": fixed\n";
    int Expected = V->GetVisible() ? Visible : -1;
    if (V->GetGridIndex() != Expected) Out << Kind << " " << I << ": grid index\n";
    if (V->GetVisible()) {
      if (!Map || Map[Visible] != I) Out << Kind << " map entry " << Visible << "\n";
      VisibleFixed += I < Fixed;
      ++Visible;
    }
  }
  if (GridCount != Visible) Out << Kind << " grid count\n";
  if (GridFixed != VisibleFixed) Out << Kind << " grid fixed count\n";
  // The map must be null exactly when nothing is visible.
  if ((Visible == 0) != (Map == nullptr)) Out << Kind << " map null-ness\n";
}

} // namespace

std::string StoreViolations(const TKyCustomGrid& Grid, bool MakeRows) {
  std::ostringstream Out;
  const TKyCellsHolder& H = *Grid.GetHolder();
  // The grid's reading of each grid index while a renumbering may still be
  // unfinished must agree with the map once it is finished.
  for (bool Cols : {true, false}) {
    // These readings must be taken before the map is fetched below, since fetching it finishes a
    // pending renumbering and would hide a wrong interim answer.
    std::vector<int> Lazy;
    for (int K = 0, N = Cols ? Grid.GetColCount() : Grid.GetRowCount(); K < N; ++K)
      Lazy.push_back(Cols ? Grid.GridToHolderCol(K) : Grid.GridToHolderRow(K));
    const int32_t* Map = Cols ? Grid.GetColsMap() : Grid.GetRowsMap();
    for (size_t K = 0; K < Lazy.size(); ++K)
      if (Map[K] != Lazy[K])
        Out << (Cols ? "column" : "row") << " grid index " << K << " read " << Lazy[K]
            << " before the map was in order, " << Map[K] << " after\n";
  }
  int Unmade = 0;
  for (int R = 0; R < H.GetRowCount(); ++R) {
    if (!MakeRows && !TKyTestAccess::RowMade(H.GetRows(R))) {
      ++Unmade;
      // Read without making: the rows' own list as it stands.
      if (TKyTestAccess::HeldCells(H.GetRows(R)) != 0)
        Out << "unmade row " << R << " holds cells\n";
      continue;
    }
    const TKyCellList* Cells = H.GetRows(R)->GetCells();
    if (Cells->Count() != H.GetColCount()) {
      Out << "row " << R << " holds " << Cells->Count() << " cells\n";
      // With a wrong count the comparison of cells with columns would mean little, so the row is
      // reported once and left.
      continue;
    }
    // A made row's list must have no spare room: five columns mean a capacity of five.
    if (Cells->Capacity() != Cells->Count()) Out << "row " << R << " capacity\n";
    for (int C = 0; C < Cells->Count(); ++C) {
      TKyCell* Cell = Cells->Get(C);
      if (Cell->GetColVector() != H.GetCols(C) || Cell->GetRowVector() != H.GetRows(R))
        Out << "cell " << C << "," << R << " vectors\n";
    }
  }
  // With MakeRows the local count stays 0, so the holder must count none either once the walk has
  // made the rows.
  if (Unmade != TKyTestAccess::UnmadeRows(&H))
    Out << Unmade << " unmade rows, the holder counts " << TKyTestAccess::UnmadeRows(&H) << "\n";
  if (Unmade > 0 && !H.GetCellsOnDemand()) Out << "unmade rows without the option\n";
  CheckAxis(Out, H, true, Grid.GetColsMap(), Grid.GetColCount(), Grid.GetFixedCols());
  CheckAxis(Out, H, false, Grid.GetRowsMap(), Grid.GetRowCount(), Grid.GetFixedRows());
  return Out.str();
}

// A current cell exists while a scrollable column and row are visible, and
// has a rectangle; the grid leaves none (both -1) when there are none.
std::string CurrentViolations(const TKyCustomGrid& Grid) {
  std::ostringstream Out;
  const TKyGridCoord C = Grid.GetCurrent();
  const TKyGridRect& R = Grid.GetCurrentRect();
  const bool Scrollable =
      Grid.GetFixedCols() < Grid.GetColCount() && Grid.GetFixedRows() < Grid.GetRowCount();
  const bool None = C == GridCoord(-1, -1);
  if (None != (R == TKyGridRect{-1, -1, -1, -1}))
    Out << "current cell " << C.X << "," << C.Y << " and its rectangle disagree\n";
  // Only the application's own call puts a (fixed) cell current there.
  if (!Scrollable && None) return Out.str();
  // A current cell of (-1, -1) while scrollable cells are visible also ends up here, since -1 is
  // below 0.
  if (C.X < 0 || C.Y < 0 || C.X >= Grid.GetColCount() || C.Y >= Grid.GetRowCount())
    Out << "current cell " << C.X << "," << C.Y << " outside the grid\n";
  return Out.str();
}

// With no visible column the map is null and the count 0, which gives an empty vector.
std::vector<int> GridTest::ColsMap() const {
  return std::vector<int>(Grid->GetColsMap(), Grid->GetColsMap() + Grid->GetColCount());
}

std::vector<int> GridTest::RowsMap() const {
  return std::vector<int>(Grid->GetRowsMap(), Grid->GetRowsMap() + Grid->GetRowCount());
}

} // namespace KyTest
