// Event handlers that try to change the store while it is being changed, or
// that throw part-way through a sizing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "KyGrids.h"
#include "form_grid_fixture.h"
#include "grid_fixture.h"

using namespace KyGrids;
using KyTest::ErrorOf;
using KyTest::GridTest;

namespace {

// The full text, prefix included, so that a different error raised by the holder is not taken for
// the refusal.
const std::string Refused =
    "TKyCellsHolder::The cells cannot be changed while they are being sized or restructured";

// What a handler asks for from inside the store's events.
struct ReentryCase {
  const char* Name;
  std::function<void(TKyGrid&)> Arm; // sets the re-entering handler
  std::function<void(TKyGrid&)> Act; // the outer change
  int Cols, Rows;                    // the store after the outer change
};

// A handler with the arguments Args that asks for Ask the first time it runs.
template <class... Args> auto Once(TKyGrid& G, std::function<void(TKyGrid&)> Ask) {
  // The flag is set before Ask runs, so a handler entered again while Ask is at work, or after it
  // has thrown, does nothing. The grid is held by reference and has to outlive the handler.
  return [&G, Ask, Done = false](Args...) mutable {
    if (!std::exchange(Done, true)) Ask(G);
  };
}
void OnceFromInitCell(TKyGrid& G, std::function<void(TKyGrid&)> Ask) {
  G.SetOnInitCell(Once<vcl::TObject*, TKyCell*>(G, Ask));
}
void OnceFromFreeCell(TKyGrid& G, std::function<void(TKyGrid&)> Ask) {
  G.SetOnFreeCell(Once<vcl::TObject*, TKyCell*>(G, Ask));
}
void OnceFromInitVector(TKyGrid& G, std::function<void(TKyGrid&)> Ask) {
  G.SetOnInitCellsVector(Once<vcl::TObject*, TKyCellsVector*>(G, Ask));
}
void OnceFromFreeVector(TKyGrid& G, std::function<void(TKyGrid&)> Ask) {
  G.SetOnFreeCellsVector(Once<vcl::TObject*, TKyCellsVector*>(G, Ask));
}

} // namespace

TEST_F(GridTest, ChangesFromInsideASizingAreRefusedAndTheSizingGoesOn) {
  // Hides the fixture's Holder(), so the cases act on the grid passed to them and not on the
  // fixture's.
  auto Holder = [](TKyGrid& G) -> TKyCellsHolder& { return *G.GetHolder(); };
  // The inner request would lead to a different result than the outer change, so the final size
  // tells which one took effect: in the second case the handler asks for 1 x 1 and the store must
  // end at 3 x 3. The requests cover sizes, fixed ranges and adding, clearing, disabling or
  // deleting unions.
  const ReentryCase Cases[] = {
      {"columns from a new cell",
       [&](TKyGrid& G) { OnceFromInitCell(G, [&](TKyGrid& G) { Holder(G).SetColCount(1); }); },
       [&](TKyGrid& G) { Holder(G).SetRowCount(10); }, 5, 10},
      {"a sizing from a removed row",
       [&](TKyGrid& G) { OnceFromFreeVector(G, [&](TKyGrid& G) { Holder(G).ChangeSize(1, 1); }); },
       [&](TKyGrid& G) { Holder(G).ChangeSize(3, 3); }, 3, 3},
      {"a union over removed rows",
       [&](TKyGrid& G) {
         OnceFromFreeCell(G, [&](TKyGrid& G) {
           Holder(G).GetCellsUnions()->Add(GridCoord(1, 3), GridCoord(1, 3), GridCoord(2, 4),
                                           false);
         });
       },
       [&](TKyGrid& G) { Holder(G).SetRowCount(3); }, 5, 3},
      {"clearing the unions from a new column",
       [&](TKyGrid& G) {
         OnceFromInitVector(G, [&](TKyGrid& G) { Holder(G).GetCellsUnions()->Clear(); });
       },
       [&](TKyGrid& G) { Holder(G).SetColCount(7); }, 7, 5},
      {"disabling a union from a removed cell",
       [&](TKyGrid& G) {
         OnceFromFreeCell(
             G, [&](TKyGrid& G) { Holder(G).GetCellsUnions()->GetUnions(0)->SetEnabled(false); });
       },
       [&](TKyGrid& G) { Holder(G).SetColCount(4); }, 4, 5},
      {"deleting a union from a new cell",
       [&](TKyGrid& G) {
         OnceFromInitCell(G, [&](TKyGrid& G) { Holder(G).GetCellsUnions()->Delete(0); });
       },
       [&](TKyGrid& G) { Holder(G).SetRowCount(6); }, 5, 6},
      {"a fixed range from a new row",
       [&](TKyGrid& G) { OnceFromInitVector(G, [&](TKyGrid& G) { Holder(G).SetFixedRows(3); }); },
       [&](TKyGrid& G) { Holder(G).SetRowCount(8); }, 5, 8},
  };
  for (const ReentryCase& C : Cases) {
    // A new grid for each case, so no handler stays armed for the next. When it is destroyed, the
    // release handlers have already used their one request and do not throw.
    auto G = std::make_unique<TKyGrid>(nullptr);
    // Gives the cases that disable or delete union 0 something to act on, and the count of 1
    // checked below something to lose.
    G->GetHolder()->GetCellsUnions()->Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(2, 2), false);
    C.Arm(*G);
    // The refusal reaches the outer caller, yet the store has the size asked for: the sizing is
    // completed before the error comes out.
    EXPECT_EQ(ErrorOf([&] { C.Act(*G); }), Refused) << C.Name;
    EXPECT_EQ(G->GetHolder()->GetColCount(), C.Cols) << C.Name;
    EXPECT_EQ(G->GetHolder()->GetRowCount(), C.Rows) << C.Name;
    EXPECT_EQ(G->GetColCount(), C.Cols) << C.Name;
    EXPECT_EQ(G->GetRowCount(), C.Rows) << C.Name;
    EXPECT_EQ(G->GetHolder()->GetCellsUnions()->GetUnionsCount(), 1) << C.Name;
    EXPECT_EQ(KyTest::StoreViolations(*G), "") << C.Name;
  }
}

TEST_F(GridTest, AHandlerThatCatchesTheRefusalLetsTheSizingFinish) {
  std::string Seen;
  Grid->SetOnInitCell([&](vcl::TObject*, TKyCell*) {
    // Asks for the first new cell alone, as Seen is no longer empty after that. ErrorOf catches
    // the exception inside the handler, so the outer call returns normally.
    if (Seen.empty()) Seen = ErrorOf([&] { Holder().ChangeSize(1, 1); });
  });
  Holder().SetRowCount(8);
  EXPECT_EQ(Seen, Refused);
  EXPECT_EQ(Holder().GetRowCount(), 8);
  EXPECT_EQ(Holder().GetColCount(), 5);
  EXPECT_EQ(KyTest::StoreViolations(*Grid), "");
  // The holder must leave its changing state, or later changes would be refused as well.
  EXPECT_FALSE(Holder().GetChanging());
}

TEST(GridDestruction, ASizingFromAReleaseHandlerIsRefused) {
  TKyGrid* G = new TKyGrid(nullptr);
  int Refusals = 0, Frees = 0;
  G->SetOnFreeCell([&](vcl::TObject*, TKyCell*) {
    ++Frees;
    // The comparison adds 1 for each refusal, and a new grid has 5 x 5 cells, so both counters
    // reach 25. ErrorOf keeps the exception from leaving the handler during the destruction.
    Refusals += ErrorOf([&] { G->GetHolder()->SetRowCount(1); }) == Refused;
  });
  delete G;
  EXPECT_EQ(Frees, 25);
  EXPECT_EQ(Refusals, 25);
}

TEST(GridDestruction, ReleaseHandlersStillReachAnEmptyUnionCollection) {
  TKyGrid* G = new TKyGrid(nullptr);
  G->GetHolder()->GetCellsUnions()->Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(2, 2), false);
  int Unions = 0, Frees = 0, Refusals = 0;
  G->SetOnFreeCell([&](vcl::TObject*, TKyCell* Cell) {
    ++Frees;
    TKyCellsUnions* U = G->GetHolder()->GetCellsUnions();
    // Adds up the number of unions and the cell's own flag over all the calls, so one cell that
    // still finds a union, or still counts itself as part of one, makes the sum differ from 0.
    Unions += U->GetUnionsCount() + Cell->GetBelongsToUnion();
    Refusals += ErrorOf([&] { U->Clear(); }) == Refused;
  });
  delete G;
  EXPECT_EQ(Frees, 25);
  EXPECT_EQ(Unions, 0);
  EXPECT_EQ(Refusals, 25);
}

TEST_F(GridTest, ReadingACellNotYetCreatedRaisesInsteadOfReadingPastTheRow) {
  std::string Seen;
  Grid->SetOnInitCellsVector([&](vcl::TObject*, TKyCellsVector* V) {
    // The event for a new column comes before its cells exist. Column 5 can be named at that
    // point, but reading its cell in row 0 has to raise an error.
    if (V->GetIsColumn()) Seen = ErrorOf([&] { Holder().GetCells(V->GetHolderIndex(), 0); });
  });
  Holder().SetColCount(6);
  EXPECT_EQ(Seen, "TKyCellsHolder::Index out of range");
}

TEST_F(GridTest, AThrowingHandlerStillLetsTheGridFollowTheStore) {
  struct Case {
    const char* Throw;
    int Cols, Rows;
  };
  // Each name is an event that the sizing does reach: going from five to three columns releases
  // cell (3, 1), and adding column 5 creates cell (5, 2).
  const Case Cases[] = {
      {"FreeCell(3,1)", 3, 5},
      {"FreeCellsVector(row 4)", 5, 3},
      {"InitCell(5,2)", 6, 5},
  };
  for (const Case& C : Cases) {
    Holder().ChangeSize(5, 5);
    // Puts the current cell in the last column and row, which the first two cases remove, so the
    // grid has to move it even though the sizing ends in an exception.
    Grid->FocusCell(4, 4, true);
    Rec.ThrowOn(C.Throw);
    EXPECT_THROW(Holder().ChangeSize(C.Cols, C.Rows), std::runtime_error) << C.Throw;
    Rec.ThrowOn("");
    EXPECT_EQ(Grid->GetColCount(), C.Cols) << C.Throw;
    EXPECT_EQ(Grid->GetRowCount(), C.Rows) << C.Throw;
    const TKyGridCoord Cur = Grid->GetCurrent();
    EXPECT_LT(Cur.X, C.Cols) << C.Throw;
    EXPECT_LT(Cur.Y, C.Rows) << C.Throw;
    // The current rectangle must have shrunk to the current cell as well and not reach into
    // removed cells.
    EXPECT_EQ(Grid->GetCurrentRect(), (TKyGridRect{Cur.X, Cur.Y, Cur.X, Cur.Y})) << C.Throw;
  }
}

namespace {
using GridLifetimeTest = KyTest::FormGridTest;
} // namespace

TEST_F(GridLifetimeTest, TheWindowIsGoneWhenTheCellsAreReleased) {
  Show(300, 200);
  // Grid is already null while reset() runs the destructor, so the handlers need a pointer of
  // their own.
  TKyGrid* G = Grid.get();
  int WithWindow = 0, Frees = 0;
  G->SetOnFreeCell([&](vcl::TObject*, TKyCell*) {
    ++Frees;
    // Adds 1 when a window still exists. Both handlers share the counter, so 0 covers the release
    // of cells as well as of columns and rows.
    WithWindow += G->HandleAllocated();
  });
  G->SetOnFreeCellsVector(
      [&](vcl::TObject*, TKyCellsVector*) { WithWindow += G->HandleAllocated(); });
  Grid.reset();
  EXPECT_EQ(Frees, 25);
  EXPECT_EQ(WithWindow, 0);
}

// While a sizing releases its objects, the holder hands out none of those it
// has released or is releasing.
TEST_F(GridTest, ReleaseHandlersFindNoReleasedObjectInTheStore) {
  std::set<const void*> Released;
  int Found = 0;
  // Walks the store as it stands at that moment and counts the objects that are in the set.
  // ErrorOf lets the walk go on past cells that the holder refuses to hand out.
  auto Look = [&] {
    for (int C = 0; C < Holder().GetColCount(); ++C)
      Found += Released.count(Holder().GetCols(C));
    for (int R = 0; R < Holder().GetRowCount(); ++R) {
      Found += Released.count(Holder().GetRows(R));
      for (int C = 0; C < Holder().GetColCount(); ++C)
        ErrorOf([&] { Found += Released.count(Holder().GetCells(C, R)); });
    }
  };
  Grid->SetOnFreeCell([&](vcl::TObject*, TKyCell* Cell) {
    // Recorded before looking, so the object being released counts as gone too.
    Released.insert(Cell);
    Look();
  });
  Grid->SetOnFreeCellsVector([&](vcl::TObject*, TKyCellsVector* V) {
    Released.insert(V);
    Look();
  });
  struct Case {
    int Cols, Rows;
  };
  for (Case C : {Case{3, 5}, Case{3, 2}, Case{1, 1}, Case{0, 3}, Case{4, 0}}) {
    Holder().ChangeSize(5, 5);
    // Growing back to 5 x 5 may reuse the addresses of released objects, so old entries would give
    // false hits.
    Released.clear();
    // Sizing to no columns or no rows reports an error, which is not what this test is about.
    ErrorOf([&] { Holder().ChangeSize(C.Cols, C.Rows); });
    EXPECT_EQ(Found, 0) << C.Cols << "x" << C.Rows;
    EXPECT_FALSE(Released.empty());
  }
  // The handlers refer to local variables of this test, while the fixture's grid is destroyed
  // after the body ends and would call them then.
  Grid->SetOnFreeCell(nullptr);
  Grid->SetOnFreeCellsVector(nullptr);
}
