/*
 * Runs the same drawn actions on three grids that differ in when their cells are made, and reports
 * where they stop behaving alike. Step lets Pick choose an action from the first twin's sizes, and
 * All runs it on the twins in turn and compares the errors raised. Disagreement then checks each
 * store and compares text snapshots with the first twin's. Objects are matched by number tags kept
 * in their Data, since addresses differ between twins. Finish destroys the grids and must come
 * last, because the other steps need them.
 */
#include "lazy_twins.h"

#include <array>
#include <cstdint>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "KyGrids.h"
#include "grid_fixture.h"

namespace KyTest {

using namespace KyGrids;

namespace {

// Data holds a plain number here, not an address, and must not be dereferenced. A tag of 0 is a
// null Data: not announced yet.
uint64_t TagOf(const void* Data) {
  return uint64_t(uintptr_t(Data));
}
void* AsData(uint64_t Tag) {
  return reinterpret_cast<void*>(uintptr_t(Tag));
}
// A cell's tag, from its vectors' tags: the same cell in every twin.
uint64_t CellTag(uint64_t Col, uint64_t Row) {
  // Column tag 2 and row tag 7 give 2000013. Different pairs get different tags as long as row
  // tags stay below 1000003.
  return Col * 1000003 + Row;
}

// One of the three grids, with the handlers that tag and count.
struct TTwin {
  std::unique_ptr<TKyGrid> Grid = std::make_unique<TKyGrid>(nullptr);
  // The last tag given out. It is raised before use, so the first tag is 1 and 0 stays free for
  // "untagged".
  uint64_t NextTag = 0;
  // Announced cells not yet released, by tag.
  std::unordered_map<uint64_t, int> Live;
  // Problems noted by the handlers and by All, held until Disagreement or Finish reports them.
  std::string Errors;
  // Handlers of event kind ReadKind read a cell of row ReadRow (taken
  // modulo the counts) once ReadAfter more such events have fired, and at
  // the next two, each time another row.
  int ReadKind = -1, ReadAfter = 0, ReadCol = 0, ReadRow = 0;

  explicit TTwin(bool OnDemand);
  TKyCellsHolder& H() { return *Grid->GetHolder(); }
  void Reader(int Kind);
};

// Tags the columns first, then the rows, then the cells: with two columns and two rows, the
// columns get 1 and 2 and the rows 3 and 4. The twins go through the same order, so the same
// object has the same tag in all three.
TTwin::TTwin(bool OnDemand) {
  // The rows of the new grid are tagged as if announced: their cells exist.
  for (int I = 0; I < H().GetColCount(); ++I)
    H().GetCols(I)->Data = AsData(++NextTag);
  for (int I = 0; I < H().GetRowCount(); ++I)
    H().GetRows(I)->Data = AsData(++NextTag);
  for (int R = 0; R < H().GetRowCount(); ++R)
    for (int C = 0; C < H().GetColCount(); ++C) {
      // These cells existed before the handlers were set. They are counted as announced so that
      // their later release balances.
      const uint64_t Tag = CellTag(TagOf(H().GetCols(C)->Data), TagOf(H().GetRows(R)->Data));
      H().GetCells(C, R)->Data = AsData(Tag);
      ++Live[Tag];
    }
  // The option is set after the loop above has read and tagged the initial cells, so the twins
  // start with equal content.
  H().SetCellsOnDemand(OnDemand);
  Grid->SetOnInitCellsVector([this](vcl::TObject*, TKyCellsVector* V) {
    if (V->Data) Errors += "a vector announced twice\n";
    V->Data = AsData(++NextTag);
    // The reader runs after the tag is set: its read may make cells, whose handler needs the tags
    // of their vectors.
    Reader(0);
  });
  Grid->SetOnFreeCellsVector([this](vcl::TObject*, TKyCellsVector*) { Reader(1); });
  Grid->SetOnInitCell([this](vcl::TObject*, TKyCell* Cell) {
    const uint64_t Col = TagOf(Cell->GetColVector()->Data), Row = TagOf(Cell->GetRowVector()->Data);
    if (Cell->Data) Errors += "a cell announced twice\n";
    if (!Col || !Row) Errors += "a cell announced before its vectors\n";
    Cell->Data = AsData(CellTag(Col, Row));
    ++Live[CellTag(Col, Row)];
    Reader(2);
  });
  Grid->SetOnFreeCell([this](vcl::TObject*, TKyCell* Cell) {
    auto It = Live.find(TagOf(Cell->Data));
    // A release without an open announcement is noted and not counted, so a count never goes below
    // 0.
    if (It == Live.end() || It->second == 0)
      Errors += "a cell released that was not announced\n";
    else
      --It->second;
    Reader(3);
  });
  // The arguments are ignored and the consent flag stays as the grid passed it. The handler is
  // just one more moment at which a read can happen.
  auto Consent = [this](auto&&...) { Reader(4); };
  Grid->SetOnMarkRow(
      [Consent](vcl::TObject* O, TKyCellsVector* V, bool M, bool& Can) { Consent(O, V, M, Can); });
  Grid->SetOnMarkCol(
      [Consent](vcl::TObject* O, TKyCellsVector* V, bool M, bool& Can) { Consent(O, V, M, Can); });
  Grid->SetOnMarkCell(
      [Consent](vcl::TObject* O, TKyCell* C, bool M, bool& Can) { Consent(O, C, M, Can); });
}

// Other kinds of event don't count down. With ReadAfter 2, two events pass, the next three read,
// and at the third ReadAfter reaches -3 and ReadKind is reset. The counters change before the
// read, so reads that fire further events of this kind still come to an end.
void TTwin::Reader(int Kind) {
  if (Kind != ReadKind || ReadAfter-- > 0) return;
  // Three reads, at the next events of the kind, each of another row.
  if (ReadAfter < -2) ReadKind = -1;
  // From ReadRow 0 with ten rows, the three reads go to rows 7, 4 and 1.
  ReadRow += 7;
  const int Cols = H().GetColCount(), Rows = H().GetRowCount();
  // An empty grid has nothing to read, and the modulo below would divide by zero.
  if (Cols <= 0 || Rows <= 0) return;
  // While a change runs a read may find an empty slot or refuse; it must
  // never break the store.
  try {
    H().GetCells(ReadCol % Cols, ReadRow % Rows);
  } catch (const EKyInvalidGridOperation&) {
  }
  if (TKyCellsVector* Row = H().GetRows(ReadRow % Rows)) Row->GetCells();
}

// Compares rows by a key read from their first cell, so sorting itself asks for cells that may not
// be made yet. Keys run from 0 to 4, or -1 for a row without a first cell, so the subtraction
// can't overflow. Equal keys are common, and the twins must order such rows alike.
int32_t ByFirstCell(void* A, void* B) {
  auto Key = [](void* Row) {
    const TKyCellList* Cells = static_cast<TKyCellsVector*>(Row)->GetCells();
    return Cells->Count() > 0 && Cells->List()[0] ? int(TagOf(Cells->List()[0]->Data) % 5) : -1;
  };
  return Key(A) - Key(B);
}

using TAction = std::function<void(TTwin&)>;

} // namespace

struct TLazyTwins::TState {
  // Made at once, on demand, and switched now and then. The handlers hold
  // their twin's address: the twins stay where they are made.
  std::vector<std::unique_ptr<TTwin>> Twins;
  TState() {
    for (bool OnDemand : {false, true, true})
      Twins.push_back(std::make_unique<TTwin>(OnDemand));
  }
  std::string Log;
  void All(const std::string& Name, const TAction& Do);
  TAction Pick(const TPick& P, std::string& Name);
};

// Runs Do on every twin; the errors they raise must be the same.
void TLazyTwins::TState::All(const std::string& Name, const TAction& Do) {
  // The name is logged before the action runs, so the log also names an action that ends in
  // another kind of exception.
  Log += Name + "\n";
  std::string First;
  for (size_t I = 0; I < Twins.size(); ++I) {
    // ErrorOf catches the grid's own operation error; other exceptions leave All. The first twin's
    // result, "no error" included, is what the others must match.
    std::string Error = ErrorOf([&] { Do(*Twins[I]); });
    if (I == 0) First = Error;
    if (Error != First) Twins[I]->Errors += Name + ": raised " + Error + ", not " + First + "\n";
  }
}

TLazyTwins::TLazyTwins() : S(std::make_unique<TState>()) {}
// Defaulted here, where TState is complete, so that it can be destroyed.
TLazyTwins::~TLazyTwins() = default;

const std::string& TLazyTwins::Log() const {
  return S->Log;
}

// Draws an action and its arguments once and returns it as a function to run on the twins. Sizes
// come from the first twin and are captured by value. The result is empty when the action has no
// target, such as a deletion with no columns. The order of the draws is part of the sequence:
// changing it makes the same numbers lead to other actions.
TAction TLazyTwins::TState::Pick(const TPick& P, std::string& Name) {
  TKyCellsHolder& H = Twins[0]->H();
  const int Cols = H.GetColCount(), Rows = H.GetRowCount();
  const bool C = P(2), Flag = P(2);
  const int Count = C ? Cols : Rows;
  // If P(N) draws from 0 to N - 1, A runs from -1 to Count + 1, so with four columns from -1 to 5.
  // Calls that take A thus also get indices outside the range, and the twins must answer them
  // alike.
  const int A = P(Count + 3) - 1, B = P(Count), To = P(Count);
  const std::string Args = std::string(C ? "(col " : "(row ") + std::to_string(A) + "," +
                           std::to_string(B) + "," + std::to_string(To) + "," +
                           std::to_string(Flag) + ")";
  // Looks the vector up in the twin at hand, since a pointer from one grid means nothing in
  // another.
  auto V = [C, B](TTwin& T) { return C ? T.H().GetCols(B) : T.H().GetRows(B); };
  switch (P(17)) {
  case 0: {
    const int NC = P(9), NR = P(13), Kind = P(3);
    Name =
        "Size" + std::to_string(Kind) + "(" + std::to_string(NC) + "," + std::to_string(NR) + ")";
    return [=](TTwin& T) {
      Kind == 0   ? T.H().SetColCount(NC)
      : Kind == 1 ? T.H().SetRowCount(NR)
                  : T.H().ChangeSize(NC, NR);
    };
  }
  case 1:
    Name = "Add" + Args;
    return [=](TTwin& T) { C ? T.H().AddCol(Flag) : T.H().AddRow(Flag); };
  case 2:
    Name = "Insert" + Args;
    return [=](TTwin& T) { C ? T.H().InsertCol(A, Flag) : T.H().InsertRow(A, Flag); };
  case 3:
    if (Count == 0) return nullptr;
    Name = "Delete" + Args;
    return [=](TTwin& T) { C ? T.H().DeleteCol(B) : T.H().DeleteRow(B); };
  // B and To may be equal, in which case the list holds the same vector twice.
  case 4: {
    if (Count == 0) return nullptr;
    Name = "DeleteRange" + Args;
    return [=](TTwin& T) {
      TKyVectorList L;
      L.Add(V(T));
      L.Add(C ? T.H().GetCols(To) : T.H().GetRows(To));
      C ? T.H().DeleteColsRange(&L) : T.H().DeleteRowsRange(&L);
    };
  }
  case 5:
    if (Count == 0) return nullptr;
    Name = "Move" + Args;
    return [=](TTwin& T) { C ? T.H().DoMoveColumn(B, To) : T.H().DoMoveRow(B, To); };
  case 6:
    Name = "SortReading" + Args;
    return [=](TTwin& T) { T.H().Sort(ByFirstCell, Flag); };
  case 7:
    // The keys come from row tags, so no cell is read to build them. Rows tagged 4 and 7 share key
    // 1, which leaves ties here too.
    Name = "SortKeyed" + Args;
    return [=](TTwin& T) {
      std::vector<uint64_t> Keys;
      for (int R = 0; R < T.H().GetRowCount(); ++R)
        Keys.push_back(TagOf(T.H().GetRows(R)->Data) % 3);
      T.H().Sort(Keys, Flag);
    };
  case 8:
    if (Count == 0) return nullptr;
    Name = "SetVisible" + Args;
    return [=](TTwin& T) { V(T)->SetVisible(Flag); };
  case 9:
    if (Count == 0) return nullptr;
    Name = "SetVisibleRange" + Args;
    return [=](TTwin& T) {
      TKyVectorList L;
      L.Add(V(T));
      if (A == 0)
        C ? T.H().SetVisibleAllCols() : T.H().SetVisibleAllRows();
      else
        C ? T.H().SetVisibleColsRange(&L, Flag) : T.H().SetVisibleRowsRange(&L, Flag);
    };
  case 10:
    Name = "SetFixed" + Args;
    return [=](TTwin& T) { C ? T.H().SetFixedCols(A) : T.H().SetFixedRows(A); };
  case 11: {
    // One kind is applied per action. The size checks turn a mark on an empty grid into an action
    // that does nothing.
    const int Kind = P(5), Col = P(Cols), Row = P(Rows);
    Name = "Mark" + std::to_string(Kind) + "(" + std::to_string(Col) + "," + std::to_string(Row) +
           "," + std::to_string(Flag) + ")";
    return [=](TTwin& T) {
      static const TKyGridOption Options[] = {kygoRowsMarking, kygoColsMarking, kygoCellsMarking};
      if (Kind == 0) T.Grid->SetOptions(TKyGridOptions{Options[Col % 3]});
      if (Kind == 1 && Rows > 0) T.H().GetRows(Row)->SetMarked(Flag);
      if (Kind == 2 && Cols > 0) T.H().GetCols(Col)->SetMarked(Flag);
      if (Kind == 3 && Rows > 0 && Cols > 0) T.H().GetCells(Col, Row)->SetMarked(Flag);
      if (Kind == 4) T.H().ClearMark();
    };
  }
  case 12: {
    // Kinds 0 and 1 both add a union, so unions are added more readily than removed. The second
    // corner may lie left of or above the first. Deleting and enabling take the drawn number
    // modulo the union count.
    const int Kind = P(4), X = P(Cols), Y = P(Rows), X2 = P(Cols), Y2 = P(Rows);
    Name = "Union" + std::to_string(Kind) + "(" + std::to_string(X) + "," + std::to_string(Y) +
           "," + std::to_string(X2) + "," + std::to_string(Y2) + ")";
    return [=](TTwin& T) {
      TKyCellsUnions& U = *T.H().GetCellsUnions();
      if (Kind < 2 && Cols > 0 && Rows > 0)
        U.Add(GridCoord(X, Y), GridCoord(X, Y), GridCoord(X2, Y2), false);
      if (Kind == 2 && U.GetUnionsCount() > 0) U.Delete(X % U.GetUnionsCount());
      if (Kind == 3 && U.GetUnionsCount() > 0)
        U.GetUnions(Y % U.GetUnionsCount())->SetEnabled(Flag);
    };
  }
  case 13: {
    const TKyGrid& G = *Twins[0]->Grid;
    // These are grid indices, counted over visible columns and rows, unlike the holder indices of
    // the other actions.
    const int X = P(G.GetColCount()), Y = P(G.GetRowCount());
    if (G.GetColCount() == 0 || G.GetRowCount() == 0) return nullptr;
    Name = "MoveCurrent(" + std::to_string(X) + "," + std::to_string(Y) + ")";
    return [=](TTwin& T) { T.Grid->MoveCurrent(X, Y, Flag); };
  }
  case 14:
    // The third twin alone switches.
    Name = "Switch";
    return [this](TTwin& T) {
      if (&T == Twins[2].get()) T.H().SetCellsOnDemand(!T.H().GetCellsOnDemand());
    };
  // Arms a read that happens inside events of later actions and replaces one still waiting. Col
  // and Row are reduced to the sizes found at that time.
  case 15: {
    const int Kind = P(5), After = P(12), Col = P(64), Row = P(64);
    Name = "Reader(" + std::to_string(Kind) + "," + std::to_string(After) + ")";
    return [=](TTwin& T) {
      T.ReadKind = Kind;
      T.ReadAfter = After;
      T.ReadCol = Col;
      T.ReadRow = Row;
    };
  }
  default: {
    const int Col = P(Cols), Row = P(Rows);
    if (Rows == 0 || Cols == 0) return nullptr;
    Name = "Read(" + std::to_string(Col) + "," + std::to_string(Row) + ")";
    return [=](TTwin& T) { T.H().GetCells(Col, Row); };
  }
  }
}

// An empty action is skipped and leaves neither a log line nor a change.
void TLazyTwins::Step(const TPick& P) {
  std::string Name;
  if (const TAction Do = S->Pick(P, Name)) S->All(Name, Do);
}

namespace {

// Asks for the entry as a row, a column and a cell in turn, and takes the first that isn't null.
std::string MarkedTag(TKyCellsHolder& H, int I) {
  if (TKyCellsVector* V = H.GetMarkedRows(I)) return "row " + std::to_string(TagOf(V->Data));
  if (TKyCellsVector* V = H.GetMarkedCols(I)) return "col " + std::to_string(TagOf(V->Data));
  if (TKyCell* Cell = H.GetMarkedCells(I)) return "cell " + std::to_string(TagOf(Cell->Data));
  return "none";
}

std::string RectText(const TKyGridRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "-" + std::to_string(R.Right) +
         "," + std::to_string(R.Bottom);
}

// What the public calls show, one fact a line; Reads are holder cells.
std::string Snapshot(TTwin& T, const std::vector<std::pair<int, int>>& Reads) {
  std::ostringstream O;
  TKyCellsHolder& H = T.H();
  TKyGrid& G = *T.Grid;
  O << "holder " << H.GetColCount() << "x" << H.GetRowCount() << " fixed " << H.GetFixedCols()
    << "," << H.GetFixedRows() << "\ngrid " << G.GetColCount() << "x" << G.GetRowCount()
    << " fixed " << G.GetFixedCols() << "," << G.GetFixedRows() << "\ncurrent " << G.GetCurrent().X
    << "," << G.GetCurrent().Y << " " << RectText(G.GetCurrentRect()) << "\n";
  for (bool Cols : {true, false})
    for (int I = 0, N = Cols ? H.GetColCount() : H.GetRowCount(); I < N; ++I) {
      const TKyCellsVector* V = Cols ? H.GetCols(I) : H.GetRows(I);
      O << (Cols ? "col " : "row ") << I << " tag " << TagOf(V->Data) << " visible "
        << V->GetVisible() << " marked " << V->GetMarked() << " fixed " << V->GetFixed() << " at "
        << V->GetHolderIndex() << "," << V->GetGridIndex() << "\n";
    }
  const int Marked = H.GetMarkedCount();
  O << "marked " << Marked << "\n";
  for (int I = 0; I < Marked; ++I)
    O << "marked " << I << " " << MarkedTag(H, I) << "\n";
  O << "visible marked " << G.GetMarkedCount() << "\n";
  const TKyCellsUnions& U = *H.GetCellsUnions();
  for (int I = 0; I < U.GetUnionsCount(); ++I) {
    const TKyCellsUnion* Un = U.GetUnions(I);
    O << "union " << I << " enabled " << Un->GetEnabled() << " marked " << Un->GetMarked()
      << " main " << TagOf(Un->MainCell()->Data) << " cells";
    for (int K = 0; K < Un->GetCellsCount(); ++K)
      O << " " << TagOf(Un->GetCells(K)->Data);
    O << " blocks";
    for (int K = 0; K < Un->GetGridUnionsCount(); ++K)
      O << " " << RectText(Un->GetGridUnions(K)->GridRect());
    O << "\n";
  }
  // The cell reads come last because they can make rows. A cell's stored tag is compared with one
  // built from its present vectors, which shows a cell that ended up under the wrong column or
  // row.
  for (auto [C, R] : Reads) {
    const TKyCell* Cell = H.GetCells(C, R);
    const uint64_t Tag =
        CellTag(TagOf(Cell->GetColVector()->Data), TagOf(Cell->GetRowVector()->Data));
    O << "cell " << C << "," << R << " tag " << TagOf(Cell->Data)
      << (Tag == TagOf(Cell->Data) ? "" : " of other vectors") << " marked " << Cell->GetOwnMarked()
      << "," << Cell->GetMarked() << " union " << Cell->GetUnioned() << ","
      << Cell->GetGridUnionIndex() << " at " << Cell->GetGridCol() << "," << Cell->GetGridRow()
      << "\n";
  }
  return O.str();
}

// The first line where two snapshots differ.
std::string FirstDifference(const std::string& A, const std::string& B) {
  std::istringstream InA(A), InB(B);
  std::string LA, LB;
  while (true) {
    // Both lines are read before the test, so the texts advance together. If one text ends first,
    // its side is shown empty.
    const bool MoreA = bool(std::getline(InA, LA)), MoreB = bool(std::getline(InB, LB));
    if (!MoreA && !MoreB) return "";
    if (!MoreA || !MoreB || LA != LB) return "made at once: " + LA + "\non demand:    " + LB + "\n";
  }
}

// The cells each twin counts as announced and not released.
std::string LiveViolations(TTwin& T) {
  // A made row has one announced cell per column and an unmade row has none: three made rows of
  // four columns need twelve open announcements.
  int64_t Live = 0;
  for (const auto& [Tag, N] : T.Live)
    Live += N;
  int64_t Made = 0;
  for (int R = 0; R < T.H().GetRowCount(); ++R)
    Made += TKyTestAccess::RowMade(T.H().GetRows(R));
  if (Live == Made * T.H().GetColCount()) return "";
  return std::to_string(Live) + " cells announced and not released, " +
         std::to_string(Made * T.H().GetColCount()) + " made\n";
}

} // namespace

std::string TLazyTwins::Disagreement(const TPick& P) {
  std::string Out;
  TKyCellsHolder& H = S->Twins[0]->H();
  std::vector<std::pair<int, int>> Reads;
  for (int I = 0, N = P(6); I < N && H.GetColCount() > 0 && H.GetRowCount() > 0; ++I) {
    // The column is drawn in its own statement because the order in which function arguments are
    // evaluated isn't fixed, and the same numbers must give the same cell.
    const int C = P(H.GetColCount());
    Reads.emplace_back(C, P(H.GetRowCount()));
  }
  std::string First;
  for (size_t I = 0; I < S->Twins.size(); ++I) {
    TTwin& T = *S->Twins[I];
    const std::string Name = I == 0 ? "made at once: " : I == 1 ? "on demand: " : "switched: ";
    if (!T.Errors.empty()) Out += Name + T.Errors;
    // Cleared once reported, so the next call shows new problems alone.
    T.Errors.clear();
    // Rows are made for the first twin alone. Doing so for the others would end the state they are
    // there to test.
    const std::string Broken = StoreViolations(*T.Grid, I == 0) + LiveViolations(T);
    if (!Broken.empty()) Out += Name + Broken;
    const std::string Shot = Snapshot(T, Reads);
    if (I == 0)
      First = Shot;
    else
      Out += FirstDifference(First, Shot);
  }
  return Out;
}

// Destroying a grid must release the cells still announced, so a count other than 0 afterwards is
// reported. The twins have no grid after this.
std::string TLazyTwins::Finish() {
  std::string Out;
  for (auto& T : S->Twins) {
    // The reader finds its grid through the pointer that the reset clears.
    T->ReadKind = -1;
    T->Grid.reset();
    for (const auto& [Tag, N] : T->Live)
      if (N != 0) Out += "cell " + std::to_string(Tag) + " left announced\n";
    Out += T->Errors;
  }
  return Out;
}

} // namespace KyTest
