// Drives a windowless grid's cell store and unions through random sequences
// of sizing, visibility, fixed counts, structural edits, union additions,
// deletions and enabling, marking, sorts (with comparators that lie or
// throw) and focus moves, checking after every step the invariants, the
// reference model of the store, and what the step may not change: hiding,
// showing, moving and sorting keep every mark, moves and sorts give the
// order the model expects. The same bytes then drive three grids, cells
// made at once, on demand and switched between the two, which must agree
// after every step.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "byte_reader.h"
#include "grid_fixture.h"
#include "grid_invariants.h"
#include "lazy_twins.h"
#include "mark_model.h"
#include "store_model.h"

using namespace KyGrids;

namespace {

constexpr int MaxSteps = 64;
constexpr int MaxCount = 40;
constexpr int MaxListCells = 8;

// What the unions were before a step: main cell, cells and enabled flag.
struct TUnionShot {
  TKyCell* Main;
  std::vector<TKyCell*> Cells;
  bool Enabled;
  bool operator==(const TUnionShot&) const = default;
};
using TShot = std::vector<TUnionShot>;

TShot Shoot(const TKyCellsUnions& Unions) {
  TShot Shot;
  for (int I = 0; I < Unions.GetUnionsCount(); ++I) {
    const TKyCellsUnion* U = Unions.GetUnions(I);
    TUnionShot S{U->MainCell(), {}, U->GetEnabled()};
    for (int K = 0; K < U->GetCellsCount(); ++K)
      S.Cells.push_back(U->GetCells(K));
    Shot.push_back(std::move(S));
  }
  return Shot;
}

// What an event handler throws when armed.
struct THandlerFailure {};

// Comparators: a consistent one by the row's address, two that are no
// order, and one that throws part-way.
int32_t SortKey(void* X, void* Y) {
  return int(uintptr_t(X) % 7) - int(uintptr_t(Y) % 7);
}
int32_t NeverEqual(void* X, void* Y) {
  return X <= Y ? -1 : 1;
}
int32_t AlwaysLess(void*, void*) {
  return -1;
}
int SortThrowsAfter = 0;
bool SortThrew = false;
int32_t Throwing(void* X, void* Y) {
  if (SortThrowsAfter-- == 0) throw THandlerFailure{};
  return SortKey(X, Y);
}

// An addition either appends exactly the new union, after dropping those that
// share a cell or the main cell with it, or changes nothing.
enum class TExpect { Refuse, Either, Add };

struct TRun {
  std::unique_ptr<TKyGrid> Grid = std::make_unique<TKyGrid>(nullptr);
  // The grid while it is destroyed too, when the handlers still reach it.
  TKyGrid* const Raw = Grid.get();
  // The source of foreign cells.
  std::unique_ptr<TKyGrid> Other = std::make_unique<TKyGrid>(nullptr);
  KyFuzz::TByteReader In;
  std::string Log;

  // Creation and release events left until a handler throws; -1 for never.
  int ThrowIn = -1;
  bool HandlerThrew = false;
  // Creation and release events, and the one whose handler changes the store.
  int EventCount = 0;
  int ReenterIn = -1, ReenterKind = 0;
  bool ReenterThrows = false;

  // What the step expects beyond the model, checked after it.
  KyTest::TStoreShot Before;
  std::vector<std::function<std::string()>> Expect;
  // A union was marked by hand under column or row marking since the marks
  // were last cleared: its mark need not follow its vectors' marks.
  bool HandMarked = false;

  TRun(const uint8_t* Data, size_t Size);
  // The handlers count on the members: the grid goes first.
  ~TRun() { Grid.reset(); }
  TKyCellsHolder& Holder() { return *Raw->GetHolder(); }
  TKyCellsUnions& Unions() { return *Holder().GetCellsUnions(); }
  [[noreturn]] void Fail(const std::string& What) { KyFuzz::Fail(Log, What); }
  void Note(const std::string& Step) { Log += Step + "\n"; }
  static std::string Args(std::initializer_list<int> Values);

  void Step();
  void Check();
  void CheckCurrent();
  // The store's own sizing, or a handler that stopped the grid's part, left
  // the current cell as it was; the grid's next full follow-up places it.
  bool CurrentStale = false;
  void WildCounts(int& Cols, int& Rows);
  void Sizing(int Kind);
  void Visibility();
  void Edit(int Kind);
  TKyVectorList* PickVectors(bool Cols, TKyVectorList& List);
  void Fixed();
  void AddRect(bool GridCoords);
  void AddList(bool GridCoords);
  void DeleteUnion();
  void EnableUnion();
  void Move();
  void Invalidate();
  void Mark();
  void ArmHandler();
  void ArmReentry();
  void CountEvent();
  void Reenter();
  void CheckAdd(const TShot& Before, TKyCell* Main, std::vector<TKyCell*> Cells, TExpect Expect);
  void ExpectKept(bool Cols);
  TKyCell* PickCell(int& Col, int& Row, bool& Foreign);
  bool NonFixed(const TKyCell* Cell) const;
};

TRun::TRun(const uint8_t* Data, size_t Size) : In(Data, Size) {
  Grid->SetOnInitCell([this](vcl::TObject*, TKyCell*) { CountEvent(); });
  Grid->SetOnFreeCell([this](vcl::TObject*, TKyCell*) { CountEvent(); });
  Grid->SetOnInitCellsVector([this](vcl::TObject*, TKyCellsVector*) { CountEvent(); });
  Grid->SetOnFreeCellsVector([this](vcl::TObject*, TKyCellsVector*) { CountEvent(); });
}

void TRun::CountEvent() {
  ++EventCount;
  if (ReenterIn >= 0 && ReenterIn-- == 0) Reenter();
  if (ThrowIn < 0 || ThrowIn-- > 0) return;
  throw THandlerFailure{};
}

// A handler that changes the store it is called from: while a change runs
// every such call is refused, before it changes anything.
void TRun::Reenter() {
  if (!Holder().GetChanging()) return;
  // Calls that do nothing at all are not changes: the last row is never
  // deleted, a count or flag set to its value is left alone.
  TKyCellsHolder& H = Holder();
  const bool Idle =
      (ReenterKind == 5 && H.GetRowCount() < 2) || (ReenterKind == 6 && H.GetFixedCols() == 0) ||
      (ReenterKind == 7 && (H.GetColCount() == 0 || !H.GetCols(0) || !H.GetCols(0)->GetVisible()));
  if (Idle) return;
  const std::string Error = KyTest::ErrorOf([&]() -> void {
    switch (ReenterKind) {
    case 0:
      return Holder().ChangeSize(1, 1);
    case 1:
      return Holder().SetRowCount(Holder().GetRowCount() + 1);
    case 2:
      return Unions().Add(GridCoord(0, 0), GridCoord(0, 0), GridCoord(1, 1), false);
    case 3:
      return Unions().Clear();
    case 4:
      Holder().InsertCol(0, true);
      return;
    case 5:
      return Holder().DeleteRow(0);
    case 6:
      return Holder().SetFixedCols(0);
    default:
      return Holder().GetCols(0)->SetVisible(false);
    }
  });
  if (Error.find("cannot be changed while") == std::string::npos)
    Fail("a change from inside a change was not refused: " + Error);
  // Now and then the handler lets the refusal go on.
  if (ReenterThrows) throw THandlerFailure{};
}

void TRun::ArmReentry() {
  ReenterIn = In.Range(0, 40);
  ReenterKind = In.Below(8);
  ReenterThrows = In.Bool();
  Note("ReenterAfter" + Args({ReenterIn, ReenterKind, ReenterThrows}));
}

// The next sizing's handlers fail after a number of events.
void TRun::ArmHandler() {
  ThrowIn = In.Range(0, 60);
  Note("ThrowAfter" + Args({ThrowIn}));
}

std::string TRun::Args(std::initializer_list<int> Values) {
  std::string S = "(";
  for (int V : Values)
    S += (S.size() > 1 ? "," : "") + std::to_string(V);
  return S + ")";
}

void TRun::Step() {
  Before = KyTest::ShootStore(*Grid);
  Expect.clear();
  switch (In.Below(16)) {
  case 0:
  case 1:
  case 2:
    return Sizing(In.Below(4));
  case 3:
    return Visibility();
  case 4:
    return Fixed();
  case 5:
    return AddRect(In.Bool());
  case 6:
    return AddList(In.Bool());
  case 7:
    return DeleteUnion();
  case 8:
    return EnableUnion();
  case 9:
    return Move();
  case 10:
    return Invalidate();
  case 11:
    return ArmHandler();
  case 15:
    return ArmReentry();
  case 12:
  case 13:
    return Edit(In.Below(9));
  case 14:
    return Mark();
  default:
    Note("Clear");
    Unions().Clear();
    if (Unions().GetUnionsCount() != 0) Fail("unions left after Clear");
  }
}

// Counts as a careless caller passes them: mostly small, now and then
// negative or far beyond what a grid can count.
void TRun::WildCounts(int& Cols, int& Rows) {
  Cols = In.Range(0, MaxCount);
  Rows = In.Range(0, MaxCount);
  switch (In.Below(8)) {
  case 0:
    Cols = -1 - In.Byte();
    break;
  case 1:
    Rows = INT_MIN + In.Byte();
    break;
  case 2:
    Cols = INT_MAX - In.Byte();
    break;
  case 3:
    Cols = Rows = 65536 + In.Byte();
    break;
  default:
    break;
  }
}

void TRun::Sizing(int Kind) {
  int Cols, Rows;
  WildCounts(Cols, Rows);
  const int OldCols = Holder().GetColCount(), OldRows = Holder().GetRowCount();
  // The counts the call asks for, as the store would take them.
  const int64_t ToCols = Kind == 1 ? OldCols : std::max(Kind == 0 ? std::max(Cols, 1) : Cols, 0);
  const int64_t ToRows = Kind == 0 ? OldRows : std::max(Kind == 1 ? std::max(Rows, 1) : Rows, 0);
  const bool TooMany = ToCols * ToRows > INT32_MAX;
  // A store that can be counted but not held in memory is not asked for.
  if (!TooMany && (ToCols > 4 * MaxCount || ToRows > 4 * MaxCount)) return;
  if (TooMany) {
    Note("too many cells" + Args({int(ToCols), int(ToRows)}));
    const std::string Before = KyFuzz::GridViolations(*Grid);
    const int Events = EventCount;
    const std::string Error = KyTest::ErrorOf([&] {
      if (Kind == 0) Holder().SetColCount(Cols);
      if (Kind == 1) Holder().SetRowCount(Rows);
      if (Kind == 2) Holder().ChangeSize(Cols, Rows);
      if (Kind == 3) Holder().DoChangeSize(Cols, Rows);
    });
    if (Error != "TKyCellsHolder::A grid holds at most 2147483647 cells") Fail("refusal: " + Error);
    if (Holder().GetColCount() != OldCols || Holder().GetRowCount() != OldRows ||
        EventCount != Events)
      Fail("a refused sizing changed the store");
    return;
  }
  std::string Error = "no error";
  HandlerThrew = false;
  auto Run = [&](auto&& F) {
    try {
      Error = KyTest::ErrorOf(F);
    } catch (const THandlerFailure&) {
      HandlerThrew = true;
    }
  };
  switch (Kind) {
  case 0:
    Note("SetColCount" + Args({Cols}));
    Run([&] { Holder().SetColCount(Cols); });
    break;
  case 1:
    Note("SetRowCount" + Args({Rows}));
    Run([&] { Holder().SetRowCount(Rows); });
    break;
  case 2:
    Note("ChangeSize" + Args({Cols, Rows}));
    Run([&] { Holder().ChangeSize(Cols, Rows); });
    break;
  default:
    Note("DoChangeSize" + Args({Cols, Rows}));
    Run([&] { Holder().DoChangeSize(Cols, Rows); });
    break;
  }
  if (Holder().GetColCount() != ToCols || Holder().GetRowCount() != ToRows) Fail("counts");
  // A grid left without scrollable cells has no current cell and raises
  // nothing; a failed handler's error passes, after the store finished.
  if (!HandlerThrew && Error != "no error") Fail("sizing: " + Error);
  if (HandlerThrew || Kind == 3) CurrentStale = true;
  if (!HandlerThrew && Kind == 2) CurrentStale = false;
  CheckCurrent();
}

void TRun::Visibility() {
  const bool Cols = In.Bool();
  const int Count = Cols ? Holder().GetColCount() : Holder().GetRowCount();
  const int Index = In.Below(Count);
  const bool Visible = In.Bool();
  if (Count == 0) return;
  Note(std::string(Cols ? "SetVisible(col" : "SetVisible(row") + Args({Index, Visible}) + ")");
  TKyCellsVector* V = Cols ? Holder().GetCols(Index) : Holder().GetRows(Index);
  ExpectKept(Cols);
  const std::string Error = KyTest::ErrorOf([&] { V->SetVisible(Visible); });
  if (V->GetVisible() != Visible) Fail("SetVisible did not take");
  if (Error != "no error") Fail("hiding: " + Error);
  CheckCurrent();
}

// Up to four vectors of the kind, now and then one of the other kind or of
// another holder, or no list at all.
TKyVectorList* TRun::PickVectors(bool Cols, TKyVectorList& List) {
  if (In.Below(8) == 0) return nullptr;
  for (int I = 0, N = In.Range(0, 4); I < N; ++I) {
    TKyCellsHolder& H = In.Below(6) == 0 ? *Other->GetHolder() : Holder();
    const bool Kind = In.Below(6) == 0 ? !Cols : Cols;
    const int Count = Kind ? H.GetColCount() : H.GetRowCount();
    if (Count > 0) List.Add(Kind ? H.GetCols(In.Below(Count)) : H.GetRows(In.Below(Count)));
  }
  return &List;
}

void TRun::Edit(int Kind) {
  const bool Cols = In.Bool(), Flag = In.Bool();
  const int Count = Cols ? Holder().GetColCount() : Holder().GetRowCount();
  const int A = In.Range(-2, Count + 1), B = In.Below(Count);
  TKyVectorList List;
  std::string Step;
  std::function<void()> Do;
  switch (Kind) {
  case 0:
    Step = "Add", Do = [&] { Cols ? Holder().AddCol(Flag) : Holder().AddRow(Flag); };
    break;
  case 1:
    Step = "Insert", Do = [&] { Cols ? Holder().InsertCol(A, Flag) : Holder().InsertRow(A, Flag); };
    break;
  case 2:
    if (Count == 0) return;
    Step = "Delete", Do = [&] { Cols ? Holder().DeleteCol(B) : Holder().DeleteRow(B); };
    break;
  case 3:
    Step = "DeleteRange", Do = [&, L = PickVectors(Cols, List)] {
      Cols ? Holder().DeleteColsRange(L) : Holder().DeleteRowsRange(L);
    };
    break;
  case 4: {
    if (Count == 0) return;
    const int To = In.Below(Count);
    const std::vector<const TKyCellsVector*> Order = KyTest::MovedOrder(Before, Cols, B, To);
    ExpectKept(!Cols);
    Expect.push_back(
        [this, Cols, Order] { return KyTest::OrderIs(KyTest::ShootStore(*Grid), Cols, Order); });
    Step = "Move",
    Do = [&, To] { Cols ? Holder().DoMoveColumn(B, To) : Holder().DoMoveRow(B, To); };
    break;
  }
  case 5: {
    const int Kind = In.Below(4);
    SortThrowsAfter = In.Below(40);
    ExpectKept(true);
    Expect.push_back([this, Kind, Flag] {
      const KyTest::TStoreShot After = KyTest::ShootStore(*Grid);
      // A comparator that throws leaves the old order.
      if (SortThrew && KyTest::OrderIs(After, false, Before.Rows).empty()) return std::string();
      return KyTest::SortedOrder(Before, After, Flag, SortKey, Kind == 0);
    });
    Step = "Sort" + Args({Kind}), Do = [&, Kind] {
      static const TListSortCompare Comparators[] = {SortKey, NeverEqual, AlwaysLess, Throwing};
      SortThrew = false;
      Holder().Sort(Comparators[Kind], Flag);
    };
    break;
  }
  case 6:
  case 7:
    ExpectKept(Cols);
    Step = "SetVisibleRange", Do = [&, L = PickVectors(Cols, List)] {
      Cols ? Holder().SetVisibleColsRange(L, Flag) : Holder().SetVisibleRowsRange(L, Flag);
    };
    break;
  default:
    ExpectKept(Cols);
    Step = "SetVisibleAll",
    Do = [&] { Cols ? Holder().SetVisibleAllCols() : Holder().SetVisibleAllRows(); };
  }
  Note(Step + (Cols ? "(col" : "(row") + Args({A, B, Flag}).substr(1) + " list " +
       std::to_string(List.Count()));
  const int Total = Holder().GetColCount() * Holder().GetRowCount();
  std::string Error = "no error";
  bool Threw = false;
  try {
    Error = KyTest::ErrorOf(Do);
  } catch (const THandlerFailure&) {
    Threw = true;
    SortThrew = Kind == 5;
  }
  // No edit raises an error of its own, a grid left without scrollable
  // cells included.
  if (Error != "no error") Fail("edit: " + Error);
  if (Threw) CurrentStale = true;
  // Moves are the store's own and leave the grid's current cell to it.
  if (Kind != 4) CheckCurrent();
  if (Total > 0 && Holder().GetColCount() * Holder().GetRowCount() == 0)
    Fail("an edit deleted the last vector");
}

void TRun::Fixed() {
  const bool Cols = In.Bool();
  const int Count = Cols ? Holder().GetColCount() : Holder().GetRowCount();
  const int Old = Cols ? Holder().GetFixedCols() : Holder().GetFixedRows();
  const int Value = In.Range(-1, Count);
  Note(std::string(Cols ? "SetFixedCols" : "SetFixedRows") + Args({Value}));
  const std::string Error =
      KyTest::ErrorOf([&] { Cols ? Holder().SetFixedCols(Value) : Holder().SetFixedRows(Value); });
  const int Now = Cols ? Holder().GetFixedCols() : Holder().GetFixedRows();
  if (Value != Old && (Value < 0 || Value >= Count)) {
    if (Error == "no error" || Now != Old) Fail("fixed count accepted: " + Error);
    return;
  }
  // The grid's jump to the first scrollable cell finds none or one.
  if (Now != Value || Error != "no error") Fail("fixed count: " + Error);
  CheckCurrent();
}

// A cell neither coordinate system counts as fixed must be accepted.
bool TRun::NonFixed(const TKyCell* Cell) const {
  return Cell->GetHolderCol() >= Grid->GetHolder()->GetFixedCols() &&
         Cell->GetHolderRow() >= Grid->GetHolder()->GetFixedRows() &&
         Cell->GetGridCol() >= Grid->GetFixedCols() && Cell->GetGridRow() >= Grid->GetFixedRows();
}

void TRun::AddRect(bool GridCoords) {
  const int Cols = GridCoords ? Grid->GetColCount() : Holder().GetColCount();
  const int Rows = GridCoords ? Grid->GetRowCount() : Holder().GetRowCount();
  // One more than the counts on each side reaches just outside the grid.
  auto Coord = [&] {
    const int X = In.Range(-1, Cols);
    return GridCoord(X, In.Range(-1, Rows));
  };
  const TKyGridCoord From = Coord(), To = Coord(), Main = Coord();
  Note(std::string(GridCoords ? "AddRect(grid" : "AddRect(holder") +
       Args({Main.X, Main.Y, From.X, From.Y, To.X, To.Y}) + ")");
  const TKyGridRect R = GridRectFromCoords(From, To);
  const bool Inside = R.Left >= 0 && R.Top >= 0 && R.Right < Cols && R.Bottom < Rows;
  const TShot Before = Shoot(Unions());
  const std::string Error = KyTest::ErrorOf([&] { Unions().Add(Main, From, To, GridCoords); });
  if (!Inside) {
    if (Error == "no error") Fail("a rectangle outside the grid was taken");
    if (Shoot(Unions()) != Before) Fail("a refused rectangle changed the unions");
    return;
  }
  if (Error != "no error") Fail("a rectangle inside the grid raised " + Error);
  std::vector<TKyCell*> Cells;
  bool AllNonFixed = true;
  for (int X = R.Left; X <= R.Right; ++X)
    for (int Y = R.Top; Y <= R.Bottom; ++Y) {
      Cells.push_back(GridCoords ? Grid->GetCells(X, Y) : Holder().GetCells(X, Y));
      AllNonFixed = AllNonFixed && NonFixed(Cells.back());
    }
  TExpect Expect = TExpect::Either;
  if (!PtInGridRect(Main.X, Main.Y, R) || Cells.size() < 2)
    Expect = TExpect::Refuse;
  else if (AllNonFixed)
    Expect = TExpect::Add;
  TKyCell* MainCell = Expect == TExpect::Refuse ? nullptr
                      : GridCoords              ? Grid->GetCells(Main.X, Main.Y)
                                                : Holder().GetCells(Main.X, Main.Y);
  CheckAdd(Before, MainCell, std::move(Cells), Expect);
}

// A cell of this grid or, now and then, of the other one; Col and Row are
// holder indices.
TKyCell* TRun::PickCell(int& Col, int& Row, bool& Foreign) {
  Foreign = In.Below(8) == 0;
  TKyCellsHolder& H = Foreign ? *Other->GetHolder() : Holder();
  Col = In.Below(H.GetColCount());
  Row = In.Below(H.GetRowCount());
  return H.GetColCount() && H.GetRowCount() ? H.GetCells(Col, Row) : nullptr;
}

void TRun::AddList(bool GridCoords) {
  const int N = In.Range(0, MaxListCells);
  auto List = std::make_unique<TKyCellList>();
  std::vector<TKyCell*> Cells;
  std::string Step = std::string(GridCoords ? "AddList(grid" : "AddList(holder");
  bool Foreign = false, AllNonFixed = true;
  for (int I = 0; I < N; ++I) {
    int C = 0, R = 0;
    bool F = false;
    TKyCell* Cell = PickCell(C, R, F);
    Step += (F ? " other " : " ") + std::to_string(C) + "," + std::to_string(R);
    Foreign = Foreign || F || !Cell;
    AllNonFixed = AllNonFixed && Cell && !F && NonFixed(Cell);
    List->Add(Cell);
    Cells.push_back(Cell);
  }
  // The main cell: one of the list or, now and then, any cell.
  int C = 0, R = 0;
  bool MainForeign = false;
  TKyCell* Main = nullptr;
  if (N > 0 && In.Below(4) != 0)
    Main = Cells[size_t(In.Below(N))];
  else
    Main = PickCell(C, R, MainForeign);
  Note(Step + " main " +
       std::to_string(std::find(Cells.begin(), Cells.end(), Main) - Cells.begin()) + ")");
  std::vector<TKyCell*> Sorted = Cells;
  std::sort(Sorted.begin(), Sorted.end());
  const bool Twice = std::adjacent_find(Sorted.begin(), Sorted.end()) != Sorted.end();
  const bool Listed = std::find(Cells.begin(), Cells.end(), Main) != Cells.end();
  TExpect Expect = TExpect::Either;
  if (Foreign || Twice || !Listed || !Main || N < 2)
    Expect = TExpect::Refuse;
  else if (AllNonFixed)
    Expect = TExpect::Add;
  const TShot Before = Shoot(Unions());
  Unions().Add(Main, std::move(List), GridCoords);
  CheckAdd(Before, Main, std::move(Cells), Expect);
}

void TRun::CheckAdd(const TShot& Before, TKyCell* Main, std::vector<TKyCell*> Cells,
                    TExpect Expect) {
  std::vector<TKyCell*> Sorted = Cells;
  std::sort(Sorted.begin(), Sorted.end());
  TShot Added;
  for (const TUnionShot& U : Before) {
    bool Shares = U.Main == Main;
    for (TKyCell* Cell : U.Cells)
      Shares = Shares || std::binary_search(Sorted.begin(), Sorted.end(), Cell);
    if (!Shares) Added.push_back(U);
  }
  Added.push_back(TUnionShot{Main, std::move(Cells), true});
  const TShot After = Shoot(Unions());
  // Adding a union that is already the last one looks like a refusal.
  const bool WasAdded = After == Added, WasRefused = After == Before;
  if (!WasAdded && !WasRefused) Fail("an addition changed the unions in another way");
  if (Expect == TExpect::Add && !WasAdded) Fail("a union of scrollable cells was refused");
  if (Expect == TExpect::Refuse && !WasRefused) Fail("a union that must be refused was added");
}

void TRun::DeleteUnion() {
  const int Count = Unions().GetUnionsCount();
  const int Index = In.Range(-1, Count);
  Note("Delete" + Args({Index}));
  TShot Before = Shoot(Unions());
  const std::string Error = KyTest::ErrorOf([&] { Unions().Delete(Index); });
  const bool Valid = Index >= 0 && Index < Count;
  if (Valid != (Error == "no error")) Fail("Delete's index check: " + Error);
  if (Valid) Before.erase(Before.begin() + Index);
  if (Shoot(Unions()) != Before) Fail("Delete removed the wrong union");
}

void TRun::EnableUnion() {
  const int Count = Unions().GetUnionsCount();
  const int Index = In.Below(Count);
  const bool Value = In.Bool();
  if (Count == 0) return;
  Note("SetEnabled" + Args({Index, Value}));
  Unions().GetUnions(Index)->SetEnabled(Value);
  if (Unions().GetUnions(Index)->GetEnabled() != Value) Fail("SetEnabled did not take");
}

void TRun::Move() {
  const int Col = In.Below(Grid->GetColCount()), Row = In.Below(Grid->GetRowCount());
  const bool Show = In.Bool();
  if (Grid->GetColCount() == 0 || Grid->GetRowCount() == 0) return;
  Note("MoveCurrent" + Args({Col, Row, Show}));
  Grid->MoveCurrent(Col, Row, Show);
  if (!(Grid->GetCurrent() == GridCoord(Col, Row))) Fail("MoveCurrent did not move");
  const TKyGridRect& R = Grid->GetCurrentRect();
  if (!PtInGridRect(Col, Row, R)) Fail("the current rectangle misses the current cell");
}

void TRun::Invalidate() {
  const int Col = In.Below(Grid->GetColCount()), Row = In.Below(Grid->GetRowCount());
  if (Grid->GetColCount() == 0 || Grid->GetRowCount() == 0) return;
  Note("Invalidate" + Args({Col, Row}));
  Grid->InvalidateCell(Col, Row);
  Grid->InvalidateCol(Col);
  Grid->InvalidateRow(Row);
}

// A vector, a cell or a union marked through its setter, or another
// marking option; refused marks change nothing.
void TRun::Mark() {
  const int Cols = Holder().GetColCount(), Rows = Holder().GetRowCount();
  const int C = In.Below(Cols), R = In.Below(Rows);
  const bool Value = In.Bool();
  const int Kind = In.Below(5);
  Note("Mark" + Args({Kind, C, R, Value}));
  if (Kind == 0 && Rows > 0) Holder().GetRows(R)->SetMarked(Value);
  if (Kind == 1 && Cols > 0) Holder().GetCols(C)->SetMarked(Value);
  if (Kind == 2 && Rows > 0 && Cols > 0) Holder().GetCells(C, R)->SetMarked(Value);
  if (Kind == 3 && Unions().GetUnionsCount() > 0) {
    HandMarked = HandMarked || !Grid->GetOptions().Contains(kygoCellsMarking);
    Unions().GetUnions(In.Below(Unions().GetUnionsCount()))->SetMarked(Value);
  }
  if (Kind == 4) {
    static const TKyGridOption Options[] = {kygoRowsMarking, kygoColsMarking, kygoCellsMarking};
    const int Option = In.Below(4);
    Note("Option" + Args({Option}));
    const TKyGridOptions Was = Grid->GetOptions();
    Grid->SetOptions(Option == 3 ? TKyGridOptions{} : TKyGridOptions{Options[Option]});
    // Switching a marking option on clears every mark.
    if (!(Was == Grid->GetOptions()) && Option != 3) HandMarked = false;
  }
}

// Hiding, showing, moving and sorting keep every mark and every union, and
// the order of the other kind (Cols: of the columns).
void TRun::ExpectKept(bool Cols) {
  const bool CellsMarking = Grid->GetOptions().Contains(kygoCellsMarking);
  Expect.push_back([this] { return KyTest::MarksKept(Before, *Grid); });
  Expect.push_back([this, Cols] {
    return KyTest::OrderIs(KyTest::ShootStore(*Grid), Cols, Cols ? Before.Cols : Before.Rows);
  });
  Expect.push_back([this, CellsMarking] {
    return KyTest::UnionsKeptButDerivedMarks(Before, KyTest::ShootStore(*Grid), CellsMarking);
  });
}

// After the grid's own follow-up: a current cell exactly while there are
// scrollable cells.
void TRun::CheckCurrent() {
  if (CurrentStale) return;
  const std::string Broken = KyTest::CurrentViolations(*Grid);
  if (!Broken.empty()) Fail(Broken);
}

void TRun::Check() {
  const std::string Broken = KyFuzz::GridViolations(*Grid);
  if (!Broken.empty()) Fail(Broken);
  std::string Found;
  for (const auto& E : Expect)
    Found += E();
  Found += KyTest::DerivedDisagreement(*Grid, !HandMarked, !CurrentStale);
  if (!Found.empty()) Fail(Found);
}

// The differential run: the twins read only some cells, so rows stay unmade.
void RunTwins(const uint8_t* Data, size_t Size) {
  KyFuzz::TByteReader In(Data, Size);
  KyTest::TLazyTwins Twins;
  const auto Pick = [&In](int Bound) { return In.Below(Bound); };
  std::string Found = Twins.Disagreement(Pick);
  for (int I = 0; I < MaxSteps && Found.empty() && !In.AtEnd(); ++I) {
    Twins.Step(Pick);
    Found = Twins.Disagreement(Pick);
  }
  if (Found.empty()) Found = Twins.Finish();
  if (!Found.empty()) KyFuzz::Fail(Twins.Log(), Found);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  {
    TRun Run(Data, Size);
    KyFuzz::RunSteps(Run, MaxSteps);
  }
  RunTwins(Data, Size);
  return 0;
}
