// Marking: consent, the lists of marked and visible marked objects, their
// counts, clearing, and the marking of unions, on a shown 8 x 8 grid.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "form_grid_fixture.h"
#include "grid_fixture.h"

using namespace KyGrids;
using KyTest::ErrorOf;

namespace {

// Range errors carry the name of the class that raised them, so comparing whole strings also shows
// whether the holder or the grid refused the index.
const std::string KHolderRange = std::string("TKyCellsHolder::") + vcl::SIndexOutOfRange;
const std::string KGridRange = std::string("TKyGrid::") + vcl::SIndexOutOfRange;

// Cells must match what Item really points to, since the casts from void* check nothing. Indices
// are the holder's, column first for a cell: "(4,1)" is column 4, row 1. A null entry gives
// "null", so a list read as the wrong kind shows up in a comparison instead of crashing.
std::string Name(const void* Item, bool Cells) {
  if (!Item) return "null";
  if (Cells) {
    const auto* C = static_cast<const TKyCell*>(Item);
    return "(" + std::to_string(C->GetHolderCol()) + "," + std::to_string(C->GetHolderRow()) + ")";
  }
  const auto* V = static_cast<const TKyCellsVector*>(Item);
  return std::string(V->GetIsColumn() ? "col " : "row ") + std::to_string(V->GetHolderIndex());
}

// Marks are made through the holder, and each test then compares the consent questions logged in
// Asked, the two marked lists and the areas waiting to be repainted. Refuse decides what the
// handlers answer.
class MarkingTest : public KyTest::FormGridTest {
protected:
  MarkingTest() {
    Holder().ChangeSize(8, 8);
    // One handler serves columns and rows, since Name tells them apart. The question is logged
    // before the answer is given, so a refused mark leaves its entry too: "row 4+" for marking,
    // "row 6-" for unmarking.
    auto Vector = [this](vcl::TObject*, TKyCellsVector* V, bool Value, bool& CanMark) {
      Asked.push_back(Name(V, false) + (Value ? "+" : "-"));
      CanMark = !Refuse;
    };
    Grid->SetOnMarkCol(Vector);
    Grid->SetOnMarkRow(Vector);
    Grid->SetOnMarkCell([this](vcl::TObject*, TKyCell* C, bool Value, bool& CanMark) {
      Asked.push_back(Name(C, true) + (Value ? "+" : "-"));
      CanMark = !Refuse;
    });
    Show(600, 250);
  }
  // The grid's handlers write to Asked and read Refuse, which are destroyed before the base class
  // part. Dropping the grid here means no handler can run after they are gone.
  ~MarkingTest() override { Grid.reset(); }

  // Replaces the whole option set, so the option given is the only one left on.
  void Use(TKyGridOption Option) { Grid->SetOptions({Option}); }
  // At design time a new marking option keeps the marks.
  void UseKeepingMarks(TKyGridOption Option) {
    Grid->SetDesigning(true);
    Use(Option);
    Grid->SetDesigning(false);
  }
  TKyCell* Cell(int C, int R) { return Holder().GetCells(C, R); }
  // Marks or unmarks the object at holder (C, R) of the kind Option marks.
  void Mark(TKyGridOption Option, TKyGridCoord At, bool Value = true) {
    if (Option == kygoRowsMarking)
      Holder().GetRows(At.Y)->SetMarked(Value);
    else if (Option == kygoColsMarking)
      Holder().GetCols(At.X)->SetMarked(Value);
    else
      Cell(At.X, At.Y)->SetMarked(Value);
  }
  // The holder's list (or the grid's), read entry by entry as Option's kind.
  std::string Listed(TKyGridOption Option, bool GridList) {
    std::string S;
    const int N = GridList ? Grid->GetMarkedCount() : Holder().GetMarkedCount();
    for (int I = 0; I < N; ++I) {
      const void* Item = nullptr;
      if (Option == kygoRowsMarking)
        Item = GridList ? Grid->GetMarkedRows(I) : Holder().GetMarkedRows(I);
      else if (Option == kygoColsMarking)
        Item = GridList ? Grid->GetMarkedCols(I) : Holder().GetMarkedCols(I);
      else
        Item = GridList ? Grid->GetMarkedCells(I) : Holder().GetMarkedCells(I);
      S += (I ? " " : "") + Name(Item, Option == kygoCellsMarking);
    }
    return S;
  }
  // ARow is a grid row, which differs from the holder row once a row above it is hidden. Columns 0
  // to 7 span the full width of the 8 x 8 grid.
  bool RowPending(int ARow) { return AllPendingIn(Grid->BoxRect(0, ARow, 7, ARow)); }

  std::vector<std::string> Asked;
  bool Refuse = false;
};

TEST_F(MarkingTest, ListsFollowHolderOrderNotMarkingOrder) {
  struct Case {
    TKyGridOption Option;
    std::vector<TKyGridCoord> Marks;
    const char* Expected;
  };
  // Marks are made out of order on purpose. Cells are listed row by row, then by column: (5,2),
  // (1,6), (3,2) come back as (3,2), (5,2), (1,6), because row 2 precedes row 6.
  const Case Cases[] = {
      {kygoRowsMarking, {{0, 7}, {0, 3}, {0, 5}}, "row 3 row 5 row 7"},
      {kygoColsMarking, {{6, 0}, {2, 0}, {4, 0}}, "col 2 col 4 col 6"},
      {kygoCellsMarking, {{5, 2}, {1, 6}, {3, 2}}, "(3,2) (5,2) (1,6)"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Expected);
    Use(C.Option);
    for (TKyGridCoord At : C.Marks)
      Mark(C.Option, At);
    // One question for each mark made. The log is emptied at the end of the round so that the next
    // count starts from zero.
    EXPECT_EQ(Asked.size(), 3u);
    EXPECT_EQ(Listed(C.Option, false), C.Expected);
    EXPECT_EQ(Listed(C.Option, true), C.Expected);
    Holder().ClearMark();
    Asked.clear();
  }
}

TEST_F(MarkingTest, RefusedMarksLeaveCountersListsAndScreen) {
  struct Case {
    const char* Name;
    TKyGridOption Option;
    bool Refuse;
    std::function<void()> Act;
    // What the handlers must have been asked. Empty means the change was turned down, or had
    // nothing to do, before any consent was sought.
    std::vector<std::string> Asked;
  };
  const Case Cases[] = {
      {"fixed row", kygoRowsMarking, false, [&] { Holder().GetRows(0)->SetMarked(true); }, {}},
      {"fixed column", kygoColsMarking, false, [&] { Holder().GetCols(0)->SetMarked(true); }, {}},
      {"cell of a fixed column", kygoCellsMarking, false, [&] { Cell(0, 3)->SetMarked(true); }, {}},
      {"cell of a fixed row", kygoCellsMarking, false, [&] { Cell(3, 0)->SetMarked(true); }, {}},
      {"column under rows marking",
       kygoRowsMarking,
       false,
       [&] { Holder().GetCols(3)->SetMarked(true); },
       {}},
      {"cell under columns marking",
       kygoColsMarking,
       false,
       [&] { Cell(3, 3)->SetMarked(true); },
       {}},
      {"unchanged value",
       kygoRowsMarking,
       false,
       [&] { Holder().GetRows(2)->SetMarked(false); },
       {}},
      {"row refused",
       kygoRowsMarking,
       true,
       [&] { Holder().GetRows(4)->SetMarked(true); },
       {"row 4+"}},
      {"unmarking refused",
       kygoRowsMarking,
       true,
       [&] { Holder().GetRows(6)->SetMarked(false); },
       {"row 6-"}},
      {"cell refused", kygoCellsMarking, true, [&] { Cell(4, 4)->SetMarked(true); }, {"(4,4)+"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Holder().ClearMark();
    Use(C.Option);
    // Each round starts with one accepted mark at index 6 of the case's kind, which is why both
    // counts must still be 1 at the end. It is also the mark that "unmarking refused" tries to
    // take away.
    Mark(C.Option, GridCoord(6, 6));
    // Reading the list here rebuilds it and clears its changed flag. Without that, the flag would
    // still be set from the mark above and the check after the act would fail.
    const std::string Before = Listed(C.Option, false);
    // Repaints and questions caused by the setup must be gone before the act, so that whatever is
    // found afterwards comes from the act alone.
    Settle();
    Asked.clear();
    // Refusal covers the act only; if it stayed on, the next round's starting mark would be
    // refused as well.
    Refuse = C.Refuse;
    C.Act();
    Refuse = false;
    EXPECT_EQ(Asked, C.Asked);
    EXPECT_FALSE(TKyTestAccess::MarkListChanged(&Holder()));
    EXPECT_EQ(Holder().GetMarkedCount(), 1);
    EXPECT_EQ(Grid->GetMarkedCount(), 1);
    EXPECT_EQ(Listed(C.Option, false), Before);
    EXPECT_TRUE(NothingPending());
  }
}

TEST_F(MarkingTest, HiddenRowCountsInTheHolderOnlyAndRepaintsNothing) {
  Use(kygoRowsMarking);
  Holder().GetRows(3)->SetVisible(false);
  // Hiding the row moves the rows below it up and calls for a repaint. That is settled first, so
  // the next check sees only what marking the hidden row causes.
  Settle();
  Holder().GetRows(3)->SetMarked(true);
  EXPECT_TRUE(NothingPending());
  EXPECT_EQ(Holder().GetMarkedCount(), 1);
  EXPECT_EQ(Grid->GetMarkedCount(), 0);
  // Grid row 4 shows holder row 5.
  Holder().GetRows(5)->SetMarked(true);
  EXPECT_TRUE(RowPending(4));
  // Grid row 3 now shows holder row 4, which was not marked, so it must not be repainted along
  // with its neighbour.
  EXPECT_TRUE(CellClean(1, 3));
  EXPECT_EQ(Listed(kygoRowsMarking, false), "row 3 row 5");
  EXPECT_EQ(Listed(kygoRowsMarking, true), "row 5");
  // Shown again, the row joins the grid's list in its place.
  Holder().GetRows(3)->SetVisible(true);
  EXPECT_EQ(Grid->GetMarkedCount(), 2);
  EXPECT_EQ(Listed(kygoRowsMarking, true), "row 3 row 5");
}

TEST_F(MarkingTest, EntriesOfAnotherKindAreNullAndIndicesAreChecked) {
  Use(kygoRowsMarking);
  // With nothing marked, even index 0 is out of range. The range check comes before the kind
  // check: once a row is marked, the same call returns null instead of raising the error.
  EXPECT_EQ(ErrorOf([&] { Holder().GetMarkedCols(0); }), KHolderRange);
  EXPECT_EQ(ErrorOf([&] { Grid->GetMarkedCols(0); }), KGridRange);
  EXPECT_EQ(Holder().GetMarkedCount(), 0);
  Holder().GetRows(2)->SetMarked(true);
  EXPECT_EQ(Holder().GetMarkedCols(0), nullptr);
  EXPECT_EQ(Holder().GetMarkedCells(0), nullptr);
  EXPECT_EQ(Grid->GetMarkedCols(0), nullptr);
  EXPECT_EQ(Holder().GetMarkedRows(0), Holder().GetRows(2));
  EXPECT_EQ(Grid->GetMarkedRows(0), Holder().GetRows(2));
  // With one entry the only valid index is 0, so -1 and 1 are the nearest values on either side.
  for (int Index : {-1, 1}) {
    EXPECT_EQ(ErrorOf([&] { Holder().GetMarkedRows(Index); }), KHolderRange) << Index;
    EXPECT_EQ(ErrorOf([&] { Grid->GetMarkedRows(Index); }), KGridRange) << Index;
  }
}

TEST_F(MarkingTest, CountsNeedNoRebuildAndAnEntryRebuilds) {
  Use(kygoCellsMarking);
  for (TKyGridCoord At : {GridCoord(2, 5), GridCoord(4, 1), GridCoord(3, 3)})
    Cell(At.X, At.Y)->SetMarked(true);
  EXPECT_EQ(Holder().GetMarkedCount(), 3);
  EXPECT_EQ(Grid->GetMarkedCount(), 3);
  // Both counts have been read by now and the flag is still set, so they do not depend on the
  // list. Keep this check ahead of the next read of an entry, which rebuilds the list and clears
  // the flag.
  EXPECT_TRUE(TKyTestAccess::MarkListChanged(&Holder()));
  // In holder order the cells are (4,1), (3,3), (2,5), so the cell marked first is the last entry.
  EXPECT_EQ(Holder().GetMarkedCells(2), Cell(2, 5));
  EXPECT_FALSE(TKyTestAccess::MarkListChanged(&Holder()));
  Cell(4, 1)->SetMarked(false);
  EXPECT_EQ(Holder().GetMarkedCount(), 2);
  EXPECT_TRUE(TKyTestAccess::MarkListChanged(&Holder()));
  EXPECT_EQ(Listed(kygoCellsMarking, true), "(3,3) (2,5)");
}

TEST_F(MarkingTest, ListsFollowAChangeOfTheMarkingOption) {
  Use(kygoRowsMarking);
  Holder().GetRows(2)->SetMarked(true);
  Holder().GetRows(4)->SetMarked(true);
  // Builds the list of rows before the option changes, so the switch has to replace a filled list
  // and not merely an empty one.
  EXPECT_EQ(Listed(kygoRowsMarking, false), "row 2 row 4");
  // The marks stay; the lists hold what is now marked.
  UseKeepingMarks(kygoCellsMarking);
  // Rows 2 and 4 still carry their marks, but under cells marking they are not counted. They
  // return to both lists when rows marking does.
  EXPECT_EQ(Holder().GetMarkedCount(), 0);
  EXPECT_EQ(Grid->GetMarkedCount(), 0);
  Cell(3, 3)->SetMarked(true);
  EXPECT_EQ(Listed(kygoCellsMarking, true), "(3,3)");
  UseKeepingMarks(kygoRowsMarking);
  EXPECT_EQ(Grid->GetMarkedCount(), 2);
  EXPECT_EQ(Listed(kygoRowsMarking, true), "row 2 row 4");
}

TEST_F(MarkingTest, ClearMarkRepaintsEverythingAndAsksNothing) {
  Use(kygoCellsMarking);
  Unions().Add(GridCoord(2, 2), GridCoord(2, 2), GridCoord(3, 3), false);
  Cell(3, 3)->SetMarked(true);
  Cell(5, 5)->SetMarked(true);
  // Leaves marked cells and a marked union behind under rows marking, so that ClearMark has to
  // reach marks which the current option does not list.
  UseKeepingMarks(kygoRowsMarking);
  Holder().GetRows(1)->SetMarked(true);
  Holder().GetRows(6)->SetMarked(true);
  Settle();
  Asked.clear();
  Holder().ClearMark();
  EXPECT_TRUE(AllPending());
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(Holder().GetMarkedCount(), 0);
  EXPECT_EQ(Grid->GetMarkedCount(), 0);
  // Clearing leaves an empty list that is already up to date, with no rebuild due.
  EXPECT_FALSE(TKyTestAccess::MarkListChanged(&Holder()));
  EXPECT_FALSE(Holder().GetRows(1)->GetMarked());
  // Nothing shows marked afterwards, the union's cells included.
  for (TKyGridCoord At : {GridCoord(2, 2), GridCoord(3, 3), GridCoord(5, 5)})
    EXPECT_FALSE(Cell(At.X, At.Y)->GetMarked()) << At.X << "," << At.Y;
  EXPECT_FALSE(Unions().GetUnions(0)->GetMarked());
}

TEST_F(MarkingTest, UnionIsMarkedThroughOneCellWithConsentForItsMainCell) {
  Use(kygoCellsMarking);
  Unions().Add(GridCoord(2, 2), GridCoord(2, 2), GridCoord(3, 3), false);
  Settle();
  // Marking any one cell of the union marks all four of them. The single question names the main
  // cell (2,2), not the cell the call was made on.
  Cell(3, 3)->SetMarked(true);
  EXPECT_EQ(Asked, std::vector<std::string>{"(2,2)+"});
  EXPECT_TRUE(AllPendingIn(Grid->BoxRect(2, 2, 3, 3)));
  EXPECT_EQ(Listed(kygoCellsMarking, false), "(2,2) (3,2) (2,3) (3,3)");
  EXPECT_EQ(Grid->GetMarkedCount(), 4);

  Asked.clear();
  Refuse = true;
  // Unmarking through a third cell takes the same path: the main cell is asked about, and a
  // refusal leaves the whole union marked. The accepted try below then clears all four cells at
  // once.
  Cell(2, 3)->SetMarked(false);
  EXPECT_EQ(Asked, std::vector<std::string>{"(2,2)-"});
  EXPECT_TRUE(Cell(2, 3)->GetMarked());
  Refuse = false;
  Asked.clear();
  Cell(2, 3)->SetMarked(false);
  EXPECT_EQ(Asked, std::vector<std::string>{"(2,2)-"});
  EXPECT_FALSE(Unions().GetUnions(0)->GetMarked());
  EXPECT_EQ(Holder().GetMarkedCount(), 0);
  EXPECT_EQ(Listed(kygoCellsMarking, true), "");
}

TEST_F(MarkingTest, UnionStaysMarkedWhileAVisibleColumnOfItIsMarked) {
  Use(kygoColsMarking);
  Unions().Add(GridCoord(2, 2), GridCoord(1, 2), GridCoord(3, 2), false);
  TKyCellsUnion* U = Unions().GetUnions(0);
  struct Step {
    int Col;
    bool Value;
    bool Marked;
  };
  // The union covers columns 1 to 3 of row 2. With columns 2 and 1 marked, unmarking 2 leaves it
  // marked because of 1; unmarking 1 as well leaves no marked column, and its mark goes.
  const Step Steps[] = {{2, true, true},   {1, true, true}, {2, false, true},
                        {1, false, false}, {3, true, true}, {3, false, false}};
  for (const Step& S : Steps) {
    Holder().GetCols(S.Col)->SetMarked(S.Value);
    EXPECT_EQ(U->GetMarked(), S.Marked) << "column " << S.Col << (S.Value ? "+" : "-");
  }
  // A hidden marked column does not keep it marked.
  Holder().GetCols(1)->SetMarked(true);
  Holder().GetCols(3)->SetMarked(true);
  Holder().GetCols(3)->SetVisible(false);
  Holder().GetCols(1)->SetMarked(false);
  EXPECT_FALSE(U->GetMarked());
  // Column 3 is still marked but hidden, so even a direct request on its behalf is turned down and
  // the union stays unmarked.
  EXPECT_FALSE(Unions().TryChangeMarked(Holder().GetCols(3), true));
  EXPECT_FALSE(U->GetMarked());

  // A union whose main cell is fixed is left alone.
  Use(kygoRowsMarking);
  // Column 0 is fixed, so the main cell (0,4) cannot be marked. The row's own mark must go through
  // all the same. The first union is still there, hence index 1.
  Unions().Add(GridCoord(0, 4), GridCoord(0, 4), GridCoord(0, 5), false);
  Holder().GetRows(4)->SetMarked(true);
  EXPECT_TRUE(Holder().GetRows(4)->GetMarked());
  EXPECT_FALSE(Unions().GetUnions(1)->GetMarked());
}

TEST_F(MarkingTest, StoredMarksAndPaintCounters) {
  Use(kygoCellsMarking);
  Unions().Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(2, 1), false);
  Unions().Add(GridCoord(4, 4), GridCoord(4, 4), GridCoord(4, 5), false);
  TKyCellsUnion* A = Unions().GetUnions(0);
  TKyCellsUnion* B = Unions().GetUnions(1);
  A->SetMarked(true);
  // Takes a snapshot of each union's mark. The two marks are then swapped, so the stored values
  // below can match only if later changes leave the snapshot alone.
  Unions().StoreMarkStatuses();
  A->SetMarked(false);
  B->SetMarked(true);
  EXPECT_TRUE(A->GetStoredMarked());
  EXPECT_FALSE(B->GetStoredMarked());
  // Both unions get a counter other than 0, so a reset that stopped after the first union would be
  // noticed.
  A->GetGridUnions(0)->SetPaintCounter(1);
  B->GetGridUnions(0)->SetPaintCounter(1);
  Unions().ResetPaintCounters();
  EXPECT_EQ(A->GetGridUnions(0)->GetPaintCounter(), 0);
  EXPECT_EQ(B->GetGridUnions(0)->GetPaintCounter(), 0);
}

TEST_F(MarkingTest, SizingDropsDestroyedObjectsFromTheLists) {
  struct Case {
    TKyGridOption Option;
    std::vector<TKyGridCoord> Marks;
    int Cols, Rows;
    const char* Left;
  };
  // In the last case each lost cell goes for a different reason: (6,6) lies beyond the 5 columns
  // left and (3,7) beyond the 7 rows, while (2,2) is inside both limits.
  const Case Cases[] = {
      {kygoRowsMarking, {{0, 3}, {0, 7}}, 8, 5, "row 3"},
      {kygoColsMarking, {{2, 0}, {6, 0}}, 5, 8, "col 2"},
      {kygoCellsMarking, {{2, 2}, {6, 6}, {3, 7}}, 5, 7, "(2,2)"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Left);
    // The round before has shrunk the store and left one mark, so the full size and a clean start
    // are restored before marking again.
    Holder().ChangeSize(8, 8);
    Holder().ClearMark();
    Use(C.Option);
    for (TKyGridCoord At : C.Marks)
      Mark(C.Option, At);
    // Called only to fill the lists, so that they hold pointers to the objects the sizing is about
    // to destroy.
    Listed(C.Option, true);
    Holder().ChangeSize(C.Cols, C.Rows);
    // The list must be emptied by the sizing itself. This has to be checked before Listed runs
    // again, since reading entries would refill it.
    EXPECT_EQ(TKyTestAccess::MarkListCount(&Holder()), 0);
    EXPECT_EQ(Holder().GetMarkedCount(), 1);
    EXPECT_EQ(Grid->GetMarkedCount(), 1);
    EXPECT_EQ(Listed(C.Option, false), C.Left);
  }
}

// Release handlers may read the marks of what is left, not change them.
TEST_F(MarkingTest, NoMarkingWhileTheStoreChangesButReadingWorks) {
  Use(kygoRowsMarking);
  Holder().GetRows(6)->SetMarked(true);
  Holder().GetRows(7)->SetMarked(true);
  std::vector<std::string> Seen;
  // Runs in the middle of the sizing, while row 7 is being released. Marking must raise the
  // store's error, yet counts and entries must already leave row 7 out: "1 1" and row 6.
  Grid->SetOnFreeCellsVector([&](vcl::TObject*, TKyCellsVector* V) {
    if (V->GetIsColumn()) return;
    Seen.push_back(ErrorOf([&] { Holder().GetRows(1)->SetMarked(true); }));
    Seen.push_back(std::to_string(Holder().GetMarkedCount()) + " " +
                   std::to_string(Grid->GetMarkedCount()));
    Seen.push_back(Name(Holder().GetMarkedRows(0), false));
  });
  Holder().SetRowCount(7);
  // Destroying the grid releases its remaining rows and would call the handler again, after Seen
  // has gone out of scope.
  Grid->SetOnFreeCellsVector(nullptr);
  const std::string Changing = std::string("TKyCellsHolder::") + SStoreChanging;
  EXPECT_EQ(Seen, (std::vector<std::string>{Changing, "1 1", "row 6"}));
  EXPECT_FALSE(Holder().GetRows(1)->GetMarked());
  EXPECT_EQ(Listed(kygoRowsMarking, false), "row 6");
}

// A consent handler may read the store; a change it asks for is refused,
// so the object being marked still exists when its answer comes.
TEST_F(MarkingTest, ConsentHandlersReadTheStoreAndTheirChangesAreRefused) {
  struct Case {
    TKyGridOption Option;
    const char* Change;
    std::function<void(TKyCellsHolder&)> Ask;
  };
  const Case Cases[] = {
      {kygoRowsMarking, "delete row", [](TKyCellsHolder& H) { H.DeleteRow(3); }},
      {kygoColsMarking, "delete col", [](TKyCellsHolder& H) { H.DeleteCol(3); }},
      {kygoRowsMarking, "sizing", [](TKyCellsHolder& H) { H.ChangeSize(2, 2); }},
      {kygoCellsMarking, "delete row", [](TKyCellsHolder& H) { H.DeleteRow(3); }},
      {kygoCellsMarking, "union",
       [](TKyCellsHolder& H) {
         H.GetCellsUnions()->Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(2, 1), false);
       }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Change);
    Use(C.Option);
    Holder().ClearMark();
    std::vector<std::string> Seen;
    // Records the count before asking for the change, then consents in spite of the refusal, so
    // the mark itself must still go through.
    auto Handler = [&](bool& CanMark) {
      Seen.push_back(std::to_string(Holder().GetMarkedCount()));
      Seen.push_back(ErrorOf([&] { C.Ask(Holder()); }));
      CanMark = true;
    };
    // These replace the fixture's handlers, so Asked stays out of it. They refer to this round's
    // variables, and the next round sets them afresh before it marks anything.
    Grid->SetOnMarkRow([&](vcl::TObject*, TKyCellsVector*, bool, bool& Can) { Handler(Can); });
    Grid->SetOnMarkCol([&](vcl::TObject*, TKyCellsVector*, bool, bool& Can) { Handler(Can); });
    Grid->SetOnMarkCell([&](vcl::TObject*, TKyCell*, bool, bool& Can) { Handler(Can); });
    Mark(C.Option, GridCoord(3, 3));
    const std::string Changing = std::string("TKyCellsHolder::") + SStoreChanging;
    // The count is still 0 because a mark takes effect only after the handler has consented.
    // Exactly two entries also show that the question was put once.
    EXPECT_EQ(Seen, (std::vector<std::string>{"0", Changing}));
    EXPECT_EQ(Holder().GetColCount(), 8);
    EXPECT_EQ(Holder().GetRowCount(), 8);
    EXPECT_EQ(Holder().GetMarkedCount(), 1);
    EXPECT_EQ(Unions().GetUnionsCount(), 0);
  }
}

// Hiding and showing never change a mark: a union marked under cells
// marking keeps its mark and its cells' marks while its cells are hidden,
// and one marked while all its cells are hidden keeps it through the next
// renumbering.
TEST_F(MarkingTest, UnionMarksSurviveHidingAndShowing) {
  Use(kygoCellsMarking);
  // Both cells lie in column 2, so hiding that one column hides the whole union.
  Unions().Add(GridCoord(2, 2), GridCoord(2, 2), GridCoord(2, 3), false);
  TKyCellsUnion* U = Unions().GetUnions(0);
  U->SetMarked(true);
  Holder().GetCols(2)->SetVisible(false);
  Holder().GetCols(2)->SetVisible(true);
  EXPECT_TRUE(U->GetMarked());
  EXPECT_TRUE(Cell(2, 2)->GetMarked() && Cell(2, 3)->GetMarked());
  EXPECT_EQ(Holder().GetMarkedCount(), 2);
  EXPECT_EQ(Listed(kygoCellsMarking, false), "(2,2) (2,3)");

  U->SetMarked(false);
  Holder().GetCols(2)->SetVisible(false);
  U->SetMarked(true);
  // Column 5 has nothing to do with the union. Hiding it only forces the visible columns to be
  // numbered again while the union is marked and out of sight.
  Holder().GetCols(5)->SetVisible(false);
  EXPECT_TRUE(U->GetMarked()) << "marked while hidden, after a renumbering";
  // The holder counts the two hidden marked cells and the grid does not. Once column 2 is shown
  // again, the grid counts them with no new marking.
  EXPECT_EQ(Holder().GetMarkedCount(), 2);
  EXPECT_EQ(Grid->GetMarkedCount(), 0);
  Holder().GetCols(2)->SetVisible(true);
  EXPECT_EQ(Grid->GetMarkedCount(), 2);
}

} // namespace
