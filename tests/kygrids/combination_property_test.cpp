// Random sequences of edits, hiding, moving, sorting (with comparators that
// lie or throw), marking, unions, fixed counts, focus moves, keys and clicks
// on a shown grid, editing cells in place, with event handlers that refuse,
// throw, read the store or try to change it. After every step the window
// (and the cell editor's) shows what a full repaint shows, the store agrees
// with the reference model, and an open editor covers its cell.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"
#include "pixel_oracle.h"
#include "repaint_check.h"
#include "store_model.h"

using namespace KyGrids;

namespace {

// What a handler throws when armed.
struct THandlerFailure {};

// A row's sort key, given when the row is made.
intptr_t KeyOf(void* Row) {
  // The pointer field carries a small number and is not dereferenced; the init handler set in the
  // constructor puts 0 to 8 there, so equal keys are common.
  return reinterpret_cast<intptr_t>(static_cast<TKyCellsVector*>(Row)->Data);
}
// Gives -1, 0 or 1: when the first test fails, the comparison's own truth value is the result, 1
// for greater and 0 for equal.
int32_t ByKey(void* A, void* B) {
  return KeyOf(A) < KeyOf(B) ? -1 : KeyOf(A) > KeyOf(B);
}
// Comparators that are no order at all.
int32_t NeverEqual(void* A, void* B) {
  // Two rows with equal keys are each less than the other, depending on which comes first, so a
  // sort gets contradictory answers.
  return KeyOf(A) <= KeyOf(B) ? -1 : 1;
}
int32_t AlwaysLess(void*, void*) {
  return -1;
}
int ThrowAfter = 0;
int32_t Throwing(void* A, void* B) {
  // Counts down once a comparison: starting from 3, three comparisons answer and the fourth
  // throws. Afterwards the counter is negative, so later comparisons answer again.
  if (ThrowAfter-- == 0) throw THandlerFailure{};
  return ByKey(A, B);
}

// One random walk over one shown grid, with the seed deciding all its choices. Step takes a
// picture of the store, makes one change and queues what must hold afterwards; Check then compares
// the grid with that picture. Check belongs after a Step, since it reads the picture, the queued
// expectations and the handlers' findings that the step left behind.
class CombinationWalk {
public:
  explicit CombinationWalk(unsigned Seed);
  // The grid goes first, while the members its handlers write to are still alive; left to the
  // implicit order, HandlerFinding would be destroyed before the grid.
  ~CombinationWalk() {
    Grid.reset();
    Form.reset();
  }
  // One step; what it was, or an empty string when it changed nothing.
  std::string Step();
  // Every check after the step; empty when all hold.
  std::string Check();

private:
  // Gives 0 to N - 1. For N of 0 or less it gives 0 and draws no number, so a caller that uses the
  // result as an index has to rule out an empty list itself.
  int Pick(int N) { return N <= 0 ? 0 : int(Rng() % unsigned(N)); }
  TKyCellsHolder& Holder() { return *Raw->GetHolder(); }
  TKyCellsUnions& Unions() { return *Holder().GetCellsUnions(); }
  bool CellsMarking() const { return Grid->GetOptions().Contains(kygoCellsMarking); }

  std::string Mark();
  std::string Union();
  std::string Visibility();
  std::string Move();
  std::string Sort();
  std::string Edit();
  std::string Input();
  std::string EditCell();
  std::string ArmHandler();
  // An edit event: none may fire while the store changes, and a change of
  // the store from one is refused.
  void OnEditEvent(bool& Answer);
  std::string EditorFindings();
  void OnMark(bool& CanMark);
  // Mostly keeps two scrollable vectors of the kind visible besides Leaving.
  bool KeepsTwo(bool Cols, const TKyCellsVector* Leaving);

  std::mt19937 Rng;
  // Declared ahead of the form and the grid, so it is built before them and destroyed after them.
  win32::TDesktop Desktop;
  std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
  std::unique_ptr<TKyGrid> Grid = std::make_unique<TKyGrid>(nullptr);
  // The grid while it is destroyed too, when the handlers still reach it.
  TKyGrid* const Raw = Grid.get();
  // Another control on the form, to take the keyboard away.
  vcl::TEdit* const Other = new vcl::TEdit(Form.get());
  // The step's expectations, checked after it.
  KyTest::TStoreShot Before;
  // Filled while a step runs and called by Check, so the closures take a step's local values by
  // copy and reach Before through the object.
  std::vector<std::function<std::string()>> Expect;
  // A union was marked by hand under column or row marking.
  bool HandMarked = false;
  // MarkAction tells the next mark event what to do: -1 nothing, 0 refuse, 1 throw, 2 read the
  // store, 3 to 5 try to change it. FocusRefusals is the number of focus moves still to be
  // refused.
  int MarkAction = -1, FocusRefusals = 0;
  // Set while the store announces a cell's release, that is while it changes.
  int InStoreEvent = 0;
  // What the next edit event does: refuse, throw, try to change the store.
  int EditAction = -1;
  // A handler has no way to fail the test from inside the grid's call, so it leaves its complaint
  // here and Check starts with it.
  std::string HandlerFinding;
};

CombinationWalk::CombinationWalk(unsigned Seed) : Rng(Seed) {
  Form->SetBounds(0, 0, 700, 500);
  Grid->SetParent(Form.get());
  Other->SetParent(Form.get());
  Other->SetBounds(0, 470, 100, 24);
  static const TKyGridOption Marking[] = {kygoRowsMarking, kygoColsMarking, kygoCellsMarking};
  TKyGridOptions O = Grid->GetOptions() + Marking[Pick(3)];
  if (Pick(2)) O = O + kygoShowCurCol;
  if (Pick(2)) O = O + kygoShowCurRow;
  if (Pick(2)) O = O + kygoEditing;
  Grid->SetOptions(O);
  // Set before ChangeSize below, so that the vectors added there get a key; it runs for columns
  // too, where the sort does not look at it.
  Grid->SetOnInitCellsVector(
      [this](vcl::TObject*, TKyCellsVector* V) { V->Data = reinterpret_cast<void*>(Pick(9)); });
  // Release handlers may read the store.
  Grid->SetOnFreeCell([this](vcl::TObject*, TKyCell*) {
    // Marks the time in which the store is changing, so that OnEditEvent can tell when an edit
    // event fires in the middle of it. The counts read here are thrown away; what matters is that
    // reading works at this moment.
    ++InStoreEvent;
    Holder().GetMarkedCount();
    Raw->GetMarkedCount();
    --InStoreEvent;
  });
  Grid->SetOnCanEditCell(
      [this](vcl::TObject*, TKyCell*, int, int, bool& Can) { OnEditEvent(Can); });
  Grid->SetOnGetEditText([this](vcl::TObject*, TKyCell*, int C, int R, std::string& Text) {
    // This event has no answer to give, so a refusal drawn for it has no effect, while a throw or
    // an attempt to change the store still happens.
    bool Ignored = true;
    OnEditEvent(Ignored);
    Text = std::to_string(C) + "," + std::to_string(R);
  });
  Grid->SetOnSetEditText([this](vcl::TObject*, TKyCell*, int, int, const std::string&,
                                bool& Accept) { OnEditEvent(Accept); });
  Grid->SetOnEndEdit([this](vcl::TObject*, int, int, TKyEditEnd) {
    bool Ignored = true;
    OnEditEvent(Ignored);
  });
  Grid->SetOnMarkRow([this](vcl::TObject*, TKyCellsVector*, bool, bool& Can) { OnMark(Can); });
  Grid->SetOnMarkCol([this](vcl::TObject*, TKyCellsVector*, bool, bool& Can) { OnMark(Can); });
  Grid->SetOnMarkCell([this](vcl::TObject*, TKyCell*, bool, bool& Can) { OnMark(Can); });
  Grid->SetOnFocusCell([this](vcl::TObject*, TKyCell*, int, int, bool& Can) {
    // With FocusRefusals at 1 the decrement gives 0, which is not below 0, so the move is refused;
    // the next one finds 0 and leaves the answer alone.
    if (FocusRefusals > 0) Can = --FocusRefusals < 0;
  });
  Holder().ChangeSize(10 + Pick(4), 10 + Pick(6));
  // The height stays below 450, so the grid does not reach the other control at 470 and clicks on
  // the grid cannot land there.
  Grid->SetBounds(0, 0, 330 + Pick(300), 200 + Pick(250));
  Form->Show();
  Grid->SetFocus();
  Desktop.ProcessMessages();
}

// A consent handler that refuses, throws, reads or tries to change the store.
void CombinationWalk::OnMark(bool& CanMark) {
  // Disarmed before acting, so one armed action serves one event, even when it throws or when its
  // attempt sets off further mark events.
  const int Action = std::exchange(MarkAction, -1);
  if (Action == 0) CanMark = false;
  if (Action == 1) throw THandlerFailure{};
  if (Action == 2) Holder().GetMarkedCount();
  if (Action >= 3) {
    // The refusal must come as an exception with the expected words. If the change goes through,
    // ErrorOf returns "no error", which lacks them and becomes a finding.
    const std::string Error = KyTest::ErrorOf([&] {
      if (Action == 3) Holder().DeleteRow(Holder().GetRowCount() - 1);
      if (Action == 4) Holder().DeleteCol(Holder().GetColCount() - 1);
      if (Action == 5) Holder().ChangeSize(3, 3);
    });
    if (Error.find("cannot be changed while") == std::string::npos)
      HandlerFinding = "a mark handler changed the store: " + Error;
  }
}

// Counts the visible scrollable vectors as if Leaving were already gone. Three visible ones with
// one leaving give 2, which passes; two give 1, which passes in one case out of four.
bool CombinationWalk::KeepsTwo(bool Cols, const TKyCellsVector* Leaving) {
  const int N = Cols ? Holder().GetColCount() : Holder().GetRowCount();
  const int Fixed = Cols ? Holder().GetFixedCols() : Holder().GetFixedRows();
  int Left = 0;
  for (int I = Fixed; I < N; ++I) {
    const TKyCellsVector* V = Cols ? Holder().GetCols(I) : Holder().GetRows(I);
    Left += V->GetVisible() && V != Leaving;
  }
  // Now and then the last scrollable ones go too: the grid then has no
  // current cell until one is shown again.
  return Left >= 2 || Pick(4) == 0;
}

std::string CombinationWalk::Mark() {
  const int C = Pick(Holder().GetColCount()), R = Pick(Holder().GetRowCount());
  const bool Value = Pick(3) != 0;
  // Arms the consent handler in a quarter of the steps. If no mark event comes, Step disarms it at
  // its end.
  if (Pick(4) == 0) MarkAction = Pick(6);
  switch (Pick(4)) {
  case 0:
    Holder().GetRows(R)->SetMarked(Value);
    return "mark row " + std::to_string(R);
  case 1:
    Holder().GetCols(C)->SetMarked(Value);
    return "mark col " + std::to_string(C);
  case 2:
    Holder().GetCells(C, R)->SetMarked(Value);
    return "mark cell " + std::to_string(C) + "," + std::to_string(R);
  default:
    if (Unions().GetUnionsCount() == 0) return "";
    // Under row or column marking a union's mark is expected to follow from the marked vectors,
    // and one set by hand does not. The flag is set before the call, so that it holds even if a
    // handler throws in it, and it stays until the marking option changes.
    if (!CellsMarking()) HandMarked = true;
    Unions().GetUnions(Pick(Unions().GetUnionsCount()))->SetMarked(Value);
    return "mark union";
  }
}

std::string CombinationWalk::Union() {
  const int Count = Unions().GetUnionsCount();
  switch (Pick(4)) {
  case 0:
    if (Count == 0) return "";
    Unions().Delete(Pick(Count));
    return "delete union";
  case 1:
    if (Count == 0) return "";
    Unions().GetUnions(Pick(Count))->SetEnabled(Pick(2));
    return "enable union";
  default: {
    const int Cols = Holder().GetColCount(), Rows = Holder().GetRowCount();
    // Holder indices that start at 1, so column 0 and row 0 stay out of unions. With 10 columns C
    // is 1 to 8, and C2 is at most two further on, cut off at 9. Deleting stops at five vectors,
    // so the range is not empty.
    const int C = 1 + Pick(Cols - 2), R = 1 + Pick(Rows - 2);
    const int C2 = vcl::Min(C + Pick(3), Cols - 1), R2 = vcl::Min(R + Pick(4), Rows - 1);
    // The first coordinate is the main cell, drawn from anywhere inside the block and not just its
    // top left corner.
    Unions().Add(GridCoord(C + Pick(C2 - C + 1), R + Pick(R2 - R + 1)), GridCoord(C, R),
                 GridCoord(C2, R2), false);
    return "union " + std::to_string(C) + "," + std::to_string(R) + "-" + std::to_string(C2) + "," +
           std::to_string(R2);
  }
  }
}

// Hiding and showing keep the order, every mark and every union.
std::string CombinationWalk::Visibility() {
  const bool Cols = Pick(2);
  const int N = Cols ? Holder().GetColCount() : Holder().GetRowCount();
  TKyCellsVector* V = Cols ? Holder().GetCols(Pick(N)) : Holder().GetRows(Pick(N));
  const bool Marks = CellsMarking();
  // Queued before the store is touched, so the promises are still checked when a handler throws
  // halfway. They also hold for the early returns, which change nothing.
  Expect.push_back([this] { return KyTest::MarksKept(Before, *Grid); });
  Expect.push_back([this, Cols] {
    return KyTest::OrderIs(KyTest::ShootStore(*Grid), Cols, Cols ? Before.Cols : Before.Rows);
  });
  Expect.push_back([this, Marks] {
    return KyTest::UnionsKeptButDerivedMarks(Before, KyTest::ShootStore(*Grid), Marks);
  });
  const std::string Kind = Cols ? " col" : " row";
  switch (Pick(3)) {
  case 0:
    // Showing a hidden vector needs no test; just hiding can take away the scrollable ones.
    if (V->GetVisible() && !KeepsTwo(Cols, V)) return "";
    V->SetVisible(!V->GetVisible());
    return "visible" + Kind + " " + std::to_string(V->GetHolderIndex());
  case 1: {
    TKyVectorList Listed;
    for (int I = 0; I < N; ++I)
      if (Pick(4) == 0) Listed.Add(Cols ? Holder().GetCols(I) : Holder().GetRows(I));
    // V goes in without a look at what the loop picked, so the list is not empty and may hold V
    // twice; it may also hold vectors that are hidden already.
    Listed.Add(V);
    for (int I = 0; I < Listed.Count(); ++I)
      if (!KeepsTwo(Cols, Listed.Get(I))) return "";
    Cols ? Holder().SetVisibleColsRange(&Listed, true)
         : Holder().SetVisibleRowsRange(&Listed, true);
    return "hide" + Kind + " range";
  }
  default:
    Cols ? Holder().SetVisibleAllCols() : Holder().SetVisibleAllRows();
    return "show all" + Kind + "s";
  }
}

// The holder's move in holder indices, which leaves the repainting to its
// caller, or the grid's in grid indices.
std::string CombinationWalk::Move() {
  const bool Cols = Pick(2), ByGrid = Pick(2);
  // The grid's count can be 0 while the holder still has vectors, namely when they are all hidden.
  const int N = ByGrid ? (Cols ? Grid->GetColCount() : Grid->GetRowCount())
                       : (Cols ? Holder().GetColCount() : Holder().GetRowCount());
  if (N == 0) return "";
  const int From = Pick(N), To = Pick(N);
  // This local name covers the member function Holder, which is why the calls below are written
  // with this->.
  auto Holder = [&](int I) { return Cols ? Grid->GridToHolderCol(I) : Grid->GridToHolderRow(I); };
  // Grid indices are translated before the move, since the map they go through changes with it.
  // The expected order is then worked out in holder indices for both kinds of move.
  const int HolderFrom = ByGrid ? Holder(From) : From, HolderTo = ByGrid ? Holder(To) : To;
  const std::vector<const TKyCellsVector*> Order =
      KyTest::MovedOrder(Before, Cols, HolderFrom, HolderTo);
  Expect.push_back(
      [this, Cols, Order] { return KyTest::OrderIs(KyTest::ShootStore(*Grid), Cols, Order); });
  Expect.push_back([this] { return KyTest::MarksKept(Before, *Grid); });
  const std::string Step = std::string(ByGrid ? "grid " : "holder ") +
                           (Cols ? "move col " : "move row ") + std::to_string(From) + " to " +
                           std::to_string(To);
  if (ByGrid) {
    Cols ? Grid->MoveColumn(From, To) : Grid->MoveRow(From, To);
    return Step;
  }
  Cols ? this->Holder().DoMoveColumn(From, To) : this->Holder().DoMoveRow(From, To);
  Grid->InvalidateGrid();
  return Step;
}

std::string CombinationWalk::Sort() {
  static const TListSortCompare Comparators[] = {ByKey, NeverEqual, AlwaysLess, Throwing};
  static const char* const Names[] = {"by key", "never equal", "always less", "throwing"};
  const int K = Pick(4);
  const bool KeepFixed = Pick(3) != 0;
  // Used by the throwing comparator alone. A small number ends the sort early; a large one may not
  // be reached, and the sort then completes in key order.
  ThrowAfter = Pick(30);
  // The last argument is true just for the comparator that is a real order; with the others the
  // outcome cannot be held to the keys.
  Expect.push_back([this, K, KeepFixed] {
    return KyTest::SortedOrder(Before, KyTest::ShootStore(*Grid), KeepFixed, ByKey, K == 0);
  });
  Expect.push_back([this] { return KyTest::MarksKept(Before, *Grid); });
  // Sorting rearranges rows, so the columns must come out in the order they had.
  Expect.push_back(
      [this] { return KyTest::OrderIs(KyTest::ShootStore(*Grid), true, Before.Cols); });
  Holder().Sort(Comparators[K], KeepFixed);
  return std::string("sort ") + Names[K] + (KeepFixed ? ", fixed kept" : "");
}

std::string CombinationWalk::Edit() {
  const bool Cols = Pick(2);
  const int N = Cols ? Holder().GetColCount() : Holder().GetRowCount();
  const int At = Pick(N);
  const std::string Kind = Cols ? " col " : " row ";
  switch (Pick(5)) {
  case 0:
    // Keeps the store at 18 vectors of a kind at most. The new one goes in front of an existing
    // one, because At stops at N - 1.
    if (N >= 18) return "";
    {
      const bool Visible = Pick(3) != 0;
      Cols ? Holder().InsertCol(At, Visible) : Holder().InsertRow(At, Visible);
      return std::string(Visible ? "insert" : "insert hidden") + Kind + std::to_string(At);
    }
  case 1: {
    TKyCellsVector* V = Cols ? Holder().GetCols(At) : Holder().GetRows(At);
    // Refuses at five, which also keeps the ranges drawn in Union above zero.
    if (N <= 5 || !KeepsTwo(Cols, V)) return "";
    Cols ? Holder().DeleteCol(At) : Holder().DeleteRow(At);
    return "delete" + Kind + std::to_string(At);
  }
  case 2: {
    // A fixed count that leaves two scrollable vectors visible.
    const int Value = Pick(3);
    const int Old = Cols ? Holder().GetFixedCols() : Holder().GetFixedRows();
    // Looks at the vectors between the old and the new count, the ones that change between fixed
    // and scrollable: going from 0 to 2 tests vectors 0 and 1.
    for (int I = vcl::Min(Value, Old); I < vcl::Max(Value, Old); ++I)
      if (!KeepsTwo(Cols, Cols ? Holder().GetCols(I) : Holder().GetRows(I))) return "";
    Cols ? Holder().SetFixedCols(Value) : Holder().SetFixedRows(Value);
    return "fixed" + Kind + std::to_string(Value);
  }
  case 3: {
    static const TKyGridOption Marking[] = {kygoRowsMarking, kygoColsMarking, kygoCellsMarking};
    // Takes the three marking options out before adding one, so two are not set together.
    TKyGridOptions O = Grid->GetOptions() - kygoRowsMarking - kygoColsMarking - kygoCellsMarking;
    // Kept for comparison, because the draw may pick the option already set; then nothing changes
    // and a hand-made mark still counts.
    const TKyGridOptions Was = Grid->GetOptions();
    Grid->SetOptions(O + Marking[Pick(3)]);
    // A change of the marking option clears every mark.
    if (!(Was == Grid->GetOptions())) HandMarked = false;
    return "marking option";
  }
  default: {
    // Without a visible scrollable cell there is nowhere to move to. Otherwise the target is drawn
    // in grid indices: 8 columns with 2 fixed give 2 to 7.
    if (Grid->GetColCount() <= Grid->GetFixedCols() || Grid->GetRowCount() <= Grid->GetFixedRows())
      return "";
    const int C = Grid->GetFixedCols() + Pick(Grid->GetColCount() - Grid->GetFixedCols());
    const int R = Grid->GetFixedRows() + Pick(Grid->GetRowCount() - Grid->GetFixedRows());
    Grid->MoveCurrent(C, R, Pick(2));
    return "current " + std::to_string(C) + "," + std::to_string(R);
  }
  }
}

std::string CombinationWalk::Input() {
  static const int Keys[] = {win32::VK_LEFT, win32::VK_RIGHT, win32::VK_UP,    win32::VK_DOWN,
                             win32::VK_HOME, win32::VK_END,   win32::VK_SPACE, win32::VK_NEXT};
  if (Pick(3)) {
    const int Key = Keys[Pick(int(std::size(Keys)))];
    Desktop.InjectKey(Key, true);
    Desktop.InjectKey(Key, false);
    return "key " + std::to_string(Key);
  }
  vcl::TPoint P{Pick(Grid->GetWidth()), Pick(Grid->GetHeight())};
  // Injected mouse input is in screen coordinates, so the point is converted first, and the step's
  // text shows the converted one.
  win32::ClientToScreen(Grid->GetHandle(), &P);
  Desktop.InjectMouseButton(0, true, P);
  Desktop.InjectMouseButton(0, false, P);
  return "click " + std::to_string(P.X) + "," + std::to_string(P.Y);
}

void CombinationWalk::OnEditEvent(bool& Answer) {
  // Tested before the action and for each edit event, armed or not, since an edit can also end
  // through steps that do not touch the editor directly. Findings are appended, as one step may
  // fire several events.
  if (InStoreEvent) HandlerFinding += "an edit event fired while the store changed; ";
  const int Action = std::exchange(EditAction, -1);
  if (Action == 0) Answer = false;
  if (Action == 1) throw THandlerFailure{};
  if (Action == 2) {
    const std::string Error =
        KyTest::ErrorOf([&] { Holder().DeleteRow(Holder().GetRowCount() - 1); });
    if (Error.find("cannot be changed while") == std::string::npos)
      HandlerFinding += "an edit handler changed the store: " + Error;
  }
}

// Starting, typing, ending and refusing edits, by keys, clicks and calls.
std::string CombinationWalk::EditCell() {
  static const int Keys[] = {win32::VK_F2,   win32::VK_RETURN, win32::VK_TAB,  win32::VK_ESCAPE,
                             win32::VK_DOWN, win32::VK_NEXT,   win32::VK_LEFT, win32::VK_BACK};
  // Draws 0 to 2, the three actions OnEditEvent knows: refuse, throw, try to delete the last row.
  if (Pick(4) == 0) EditAction = Pick(3);
  switch (Pick(6)) {
  case 0:
  case 1: {
    const int Key = Keys[Pick(int(std::size(Keys)))];
    Desktop.InjectKey(Key, true);
    Desktop.InjectKey(Key, false);
    return "edit key " + std::to_string(Key);
  }
  case 2: {
    // Single characters and a longer text, some with bytes beyond ASCII, so that typing is not
    // tried with one-byte characters alone.
    static const char* const Texts[] = {"a", "\xC3\xA9", "+", " ", "xy\xE6\x97\xA5"};
    const char* T = Texts[Pick(int(std::size(Texts)))];
    Desktop.InjectText(T);
    return std::string("type ") + T;
  }
  case 3: {
    vcl::TPoint P{Pick(Grid->GetClientWidth()), Pick(Grid->GetClientHeight())};
    win32::ClientToScreen(Grid->GetHandle(), &P);
    // Moves the clock on, so that the first press starts a new pair instead of joining an earlier
    // click.
    Desktop.AdvanceTime(1000);
    for (int I = 0; I < 2; ++I) {
      Desktop.InjectMouseButton(0, true, P);
      Desktop.InjectMouseButton(0, false, P);
    }
    return "double click " + std::to_string(P.X) + "," + std::to_string(P.Y);
  }
  case 4:
    if (Pick(2)) {
      Other->SetFocus();
      return "focus elsewhere";
    }
    return Grid->StartEdit() ? "start edit" : "start edit refused";
  default:
    if (Pick(2)) {
      Grid->CancelEdit();
      return "cancel edit";
    }
    return Grid->CommitEdit() ? "commit edit" : "commit edit refused";
  }
}

// An open editor edits the current cell, a scrollable one, and covers it.
std::string CombinationWalk::EditorFindings() {
  if (!Grid->GetEditing()) return "";
  const TKyGridCoord Cell = Grid->GetEditCell();
  if (!(Cell == Grid->GetCurrent())) return "the editor edits another cell than the current one; ";
  if (Cell.X < Grid->GetFixedCols() || Cell.Y < Grid->GetFixedRows())
    return "a fixed cell is edited; ";
  vcl::TRect Shown;
  // Shown becomes the part of the window the current cell takes up; it is empty when the cell is
  // scrolled out of view.
  Grid->GridRectToScreenRect(Grid->GetCurrentRect(), Shown, false);
  const vcl::TRect At = Grid->GetEditControl()->GetBoundsRect();
  if (Shown.Width() > 0 && Shown.Height() > 0 && !(At == Shown))
    return "the editor does not cover its cell; ";
  // For a cell out of view the editor may stay open, but its bounds must end at or before the left
  // or the top edge, where nothing of it shows.
  if ((Shown.Width() <= 0 || Shown.Height() <= 0) && At.Right > 0 && At.Bottom > 0)
    return "the editor shows over no cell; ";
  // The editor has a window of its own, so its pixels are compared apart from the grid's.
  return KyTest::StalePixels(Desktop, Grid->GetEditControl()->GetHandle(), "stale-editor");
}

std::string CombinationWalk::ArmHandler() {
  // Changes nothing by itself. Step does not reset this count, so the refusal waits for the next
  // focus move, even several steps later.
  FocusRefusals = 1;
  return "focus refused once";
}

std::string CombinationWalk::Step() {
  // Taken before anything else, because the queued expectations compare against it.
  Before = KyTest::ShootStore(*Grid);
  Expect.clear();
  HandlerFinding.clear();
  std::string Done;
  try {
    // The limits are running sums out of 100: 16 for marks, 12 for unions, 16 for visibility, 10
    // for moves, 8 for sorts, 14 for edits, 8 for input, 12 for cell editing and 4 for arming.
    // Without the editing option its share goes to input.
    const int Op = Pick(100);
    if (Op < 16)
      Done = Mark();
    else if (Op < 28)
      Done = Union();
    else if (Op < 44)
      Done = Visibility();
    else if (Op < 54)
      Done = Move();
    else if (Op < 62)
      Done = Sort();
    else if (Op < 76)
      Done = Edit();
    else if (Op < 84)
      Done = Input();
    else if (Op < 96)
      Done = Grid->GetOptions().Contains(kygoEditing) ? EditCell() : Input();
    else
      Done = ArmHandler();
    // Inside the try block, because handlers can run, and throw, while messages are handled.
    Desktop.ProcessMessages();
  } catch (const THandlerFailure&) {
    // When the operation itself threw, Done was not assigned yet and this is the whole text; after
    // a throw from the message loop the step's name stands in front.
    Done += " (a handler threw)";
  }
  // An action that found no event must not go off in a later step, whose expectations do not allow
  // for it.
  MarkAction = -1;
  EditAction = -1;
  return Done;
}

std::string CombinationWalk::Check() {
  std::string Found = HandlerFinding;
  for (const auto& E : Expect)
    Found += E();
  // The second argument drops out once a union was marked by hand, as that mark cannot be derived
  // from rows or columns.
  Found += KyTest::DerivedDisagreement(*Grid, !HandMarked);
  Found += KyTest::GridStalePixels(Desktop, *Grid);
  Found += EditorFindings();
  return Found;
}

TEST(CombinationProperty, PixelsAndStoreAgreeWithTheModelAfterEveryStep) {
  // KY_WALK_SEED starts at a failing seed.
  const unsigned First = getenv("KY_WALK_SEED") ? unsigned(atoi(getenv("KY_WALK_SEED"))) : 1;
  // Runs from the first seed up to 200, each on a fresh grid for 150 steps; starting at 57 leaves
  // 144 walks.
  for (unsigned Seed = First; Seed <= 200; ++Seed) {
    CombinationWalk Walk(Seed);
    std::vector<std::string> Trail;
    for (int I = 0; I < 150; ++I) {
      std::string Step;
      try {
        Step = Walk.Step();
      } catch (const std::exception& E) {
        // Armed throws do not get here, since THandlerFailure is no std::exception and Step
        // catches it. What does arrive is an error the grid raised on its own, and it counts as a
        // failure.
        Step = std::string("raised ") + E.what();
      }
      Trail.push_back(Step);
      // After such an error the step broke off midway, so its text is the finding and Check is not
      // called.
      const std::string Found = Step.rfind("raised", 0) == 0 ? Step : Walk.Check();
      if (Found.empty()) continue;
      std::string Steps;
      // Shows the last 40 steps; with 55 in the trail it starts at 15. The comparison comes first
      // because subtracting 40 from a smaller unsigned size would wrap around.
      for (size_t K = Trail.size() > 40 ? Trail.size() - 40 : 0; K < Trail.size(); ++K)
        if (!Trail[K].empty()) Steps += Trail[K] + "; ";
      // FAIL returns from the test, so the first failing seed ends the run.
      FAIL() << "seed " << Seed << " step " << I << ": " << Found << "\nafter " << Steps;
    }
  }
}

} // namespace
