// Sizings at the limits of memory: counts that cannot be held are refused
// before anything changes, a sizing that runs out of memory leaves the store
// as it was, and shrinking either axis gives the cells' memory back.

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "failing_new.h"
#include "grid_fixture.h"

using namespace KyGrids;
using KyTest::ErrorOf;
using KyTest::GridTest;

namespace {

const std::string TooMany = "TKyCellsHolder::A grid holds at most 2147483647 cells";

// Everything a failed sizing must leave as it was: counts, fixed counts,
// the grid's mirrors, every cell by identity, the unions and the room of
// the lists.
std::string Snapshot(TKyGrid& G) {
  TKyCellsHolder& H = *G.GetHolder();
  std::ostringstream S;
  S << H.GetColCount() << "x" << H.GetRowCount() << " fixed " << H.GetFixedCols() << ","
    << H.GetFixedRows() << " grid " << G.GetColCount() << "x" << G.GetRowCount() << " "
    << G.GetFixedCols() << "," << G.GetFixedRows() << " room "
    << TKyTestAccess::VectorListCapacity(&H, true) << ","
    << TKyTestAccess::VectorListCapacity(&H, false) << "\n";
  for (int R = 0; R < H.GetRowCount(); ++R) {
    S << "row " << R << " room " << H.GetRows(R)->GetCells()->Capacity() << ":";
    for (int C = 0; C < H.GetColCount(); ++C)
      S << " " << H.GetCells(C, R);
    S << "\n";
  }
  TKyCellsUnions& U = *H.GetCellsUnions();
  for (int I = 0; I < U.GetUnionsCount(); ++I) {
    S << "union " << U.GetUnions(I)->MainCell() << ":";
    for (int K = 0; K < U.GetUnions(I)->GetCellsCount(); ++K)
      S << " " << U.GetUnions(I)->GetCells(K);
    S << " blocks " << U.GetUnions(I)->GetGridUnionsCount() << "\n";
  }
  return S.str();
}

} // namespace

TEST_F(GridTest, CountsBeyondWhatAGridCanHoldAreRefusedFirst) {
  struct Case {
    const char* Name;
    std::function<void()> Act;
  };
  const Case Cases[] = {
      {"ChangeSize(INT_MAX, 2)", [&] { Holder().ChangeSize(INT_MAX, 2); }},
      {"SetRowCount(2^30)", [&] { Holder().SetRowCount(1 << 30); }},
      {"SetColCount(INT_MAX)", [&] { Holder().SetColCount(INT_MAX); }},
      {"DoChangeSize(65536, 65536)", [&] { Holder().DoChangeSize(65536, 65536); }},
  };
  // A union over the last rows, which a sizing to two rows would cut.
  Unions().Add(GridCoord(1, 3), GridCoord(1, 3), GridCoord(2, 4), false);
  Rec.Take();
  const std::string Before = Snapshot(*Grid);
  for (const Case& C : Cases) {
    EXPECT_EQ(ErrorOf(C.Act), TooMany) << C.Name;
    EXPECT_EQ(Snapshot(*Grid), Before) << C.Name;
    EXPECT_TRUE(Rec.Take().empty()) << C.Name;
  }
  EXPECT_FALSE(Holder().GetChanging());
}

namespace {

// Makes each allocation of Act fail in turn, on a fresh grid each time
// round: every failure must leave the store exactly as it was. Then Act
// runs without failures; answers how many allocations it makes, or -1
// after the first broken case (which it reports).
int FailEachAllocation(TKyGrid& G, const std::string& Name,
                       const std::function<void(TKyCellsHolder&)>& Act) {
  const std::string Before = Snapshot(G);
  for (long N = 1;; ++N) {
    KyTest::FailAllocation(N);
    bool Threw = false;
    try {
      Act(*G.GetHolder());
    } catch (const std::bad_alloc&) {
      Threw = true;
    }
    const bool Failed = KyTest::AllocationFailed();
    KyTest::FailAllocation(0);
    if (!Failed) {
      EXPECT_FALSE(Threw) << Name;
      return int(N - 1);
    }
    const bool Same = Snapshot(G) == Before && KyTest::StoreViolations(G).empty();
    EXPECT_TRUE(Threw) << Name << " allocation " << N;
    EXPECT_TRUE(Same) << Name << " allocation " << N << ":\n"
                      << Snapshot(G) << KyTest::StoreViolations(G) << "\nbefore:\n"
                      << Before;
    if (!Threw || !Same) return -1;
  }
}

} // namespace

// Every allocation a sizing makes is made to fail in turn: each failure
// leaves the store exactly as it was, and the sizing then succeeds.
TEST(SizingAllocation, ARunOutOfMemoryLeavesTheStoreAsItWas) {
  struct Case {
    int Cols, Rows;
  };
  const Case Cases[] = {{5, 40}, {30, 5}, {12, 12}, {3, 20}, {9, 2}};
  for (const Case& C : Cases) {
    auto G = std::make_unique<TKyGrid>(nullptr);
    const std::string Name = std::to_string(C.Cols) + "x" + std::to_string(C.Rows);
    EXPECT_GT(
        FailEachAllocation(*G, Name, [&](TKyCellsHolder& H) { H.ChangeSize(C.Cols, C.Rows); }), 0)
        << Name;
    EXPECT_EQ(G->GetHolder()->GetColCount(), C.Cols);
    EXPECT_EQ(G->GetHolder()->GetRowCount(), C.Rows);
    EXPECT_EQ(KyTest::StoreViolations(*G), "");
  }
}

// The same for the structural insertions.
TEST(InsertAllocation, ARunOutOfMemoryLeavesTheStoreAsItWas) {
  struct Case {
    const char* Name;
    std::function<void(TKyCellsHolder&)> Act;
    int Cols, Rows; // after it succeeds
  };
  const Case Cases[] = {
      {"InsertRow(2)", [](TKyCellsHolder& H) { H.InsertRow(2, true); }, 5, 6},
      {"InsertCol(2)", [](TKyCellsHolder& H) { H.InsertCol(2, true); }, 6, 5},
      {"AddRow", [](TKyCellsHolder& H) { H.AddRow(true); }, 5, 6},
      {"AddCol", [](TKyCellsHolder& H) { H.AddCol(true); }, 6, 5},
      {"InsertRow(1) hidden", [](TKyCellsHolder& H) { H.InsertRow(1, false); }, 5, 6},
  };
  for (const Case& C : Cases) {
    auto G = std::make_unique<TKyGrid>(nullptr);
    EXPECT_GT(FailEachAllocation(*G, C.Name, C.Act), 0) << C.Name;
    EXPECT_EQ(G->GetHolder()->GetColCount(), C.Cols) << C.Name;
    EXPECT_EQ(G->GetHolder()->GetRowCount(), C.Rows) << C.Name;
    EXPECT_EQ(KyTest::StoreViolations(*G), "") << C.Name;
  }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
namespace {

// Run in a child process: 0 when the sizing failed and changed nothing.
[[noreturn]] void HundredMillionRowsInTwoGigabytes() {
  auto G = std::make_unique<TKyGrid>(nullptr);
  G->GetHolder()->SetColCount(20);
  const std::string Before = Snapshot(*G);
  const rlimit Limit{rlim_t(2048) << 20, rlim_t(2048) << 20};
  if (setrlimit(RLIMIT_AS, &Limit) != 0) std::_Exit(3);
  bool Threw = false;
  try {
    G->GetHolder()->SetRowCount(100000000);
  } catch (const std::bad_alloc&) {
    Threw = true;
  }
  const bool Same = Snapshot(*G) == Before && KyTest::StoreViolations(*G).empty();
  std::_Exit(Threw && Same ? 0 : 1);
}

} // namespace

// A real shortage: 100,000,000 rows of 20 columns in a process allowed 2 GB.
TEST(SizingAllocationDeathTest, AHundredMillionRowsInTwoGigabytesChangeNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(HundredMillionRowsInTwoGigabytes(), ::testing::ExitedWithCode(0), "");
}
#endif

// The pool's bytes after shrinking, against a store built at the smaller
// size: within a tenth (a column keeps at most one part-used chunk). Growing
// again takes no more than building did.
TEST(SizingMemory, ShrinkingEitherAxisGivesTheCellsBack) {
  struct Case {
    const char* Name;
    int Cols, Rows;     // built
    int ToCols, ToRows; // shrunk to
  };
  const Case Cases[] = {
      {"columns", 20, 20000, 1, 20000},
      {"rows", 20, 60000, 20, 20000},
      {"both", 30, 30000, 4, 20000},
  };
  for (const Case& C : Cases) {
    auto Small = std::make_unique<TKyGrid>(nullptr);
    Small->GetHolder()->ChangeSize(C.ToCols, C.ToRows);
    const int64_t Built = TKyTestAccess::CellPoolBytes(Small->GetHolder());

    auto G = std::make_unique<TKyGrid>(nullptr);
    G->GetHolder()->ChangeSize(C.Cols, C.Rows);
    const int64_t Full = TKyTestAccess::CellPoolBytes(G->GetHolder());
    G->GetHolder()->ChangeSize(C.ToCols, C.ToRows);
    const int64_t Shrunk = TKyTestAccess::CellPoolBytes(G->GetHolder());
    EXPECT_LE(Shrunk, Built + Built / 10) << C.Name << ": " << Shrunk << " for " << Built;
    G->GetHolder()->ChangeSize(C.Cols, C.Rows);
    EXPECT_LE(TKyTestAccess::CellPoolBytes(G->GetHolder()), Full + Full / 10) << C.Name;
    EXPECT_EQ(KyTest::StoreViolations(*G), "") << C.Name;
  }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
namespace {

size_t HeapInUse() {
  const struct mallinfo2 M = mallinfo2();
  return M.uordblks + M.hblkhd;
}

} // namespace

// What a row of ten columns costs on the heap: its ten cells of 20 bytes, one
// slot for the row object (56), its cell list (16) and the list's items (80),
// its place in the row list (8) and the map (4). Rows sorted out of their
// creation order, some deleted, give everything back when the store shrinks.
TEST(SizingMemory, ARowTakesItsCellsAndLittleMore) {
  constexpr int Rows = 100000;
  auto G = std::make_unique<TKyGrid>(nullptr);
  TKyCellsHolder& H = *G->GetHolder();
  H.ChangeSize(10, 5);
  const size_t Small = HeapInUse();
  H.ChangeSize(10, 5 + Rows);
  const size_t PerRow = (HeapInUse() - Small) / Rows;
  EXPECT_LE(PerRow, 370u);
  EXPECT_GE(PerRow, 360u);
  // Every row finds its chunk again from wherever the sort put it.
  {
    std::vector<uint64_t> Keys(size_t(H.GetRowCount()));
    for (size_t R = 0; R < Keys.size(); ++R)
      Keys[R] = (R * 7919) % Keys.size();
    H.Sort(Keys, true);
  }
  for (int R = H.GetRowCount() - 1; R > 5; R -= 97)
    H.DeleteRow(R);
  EXPECT_EQ(KyTest::StoreViolations(*G), "");
  const size_t Sorted = HeapInUse();
  H.ChangeSize(10, 5);
  // What stays is room of the map and the lists, not the rows (15 MB) nor
  // the cells (20 MB).
  EXPECT_LE(HeapInUse(), Small + (2u << 20)) << "before " << Small << " sorted " << Sorted;
  EXPECT_EQ(KyTest::StoreViolations(*G), "");
}
#endif
