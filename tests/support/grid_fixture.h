#pragma once
// Test support for the grid: a recorder that writes the grid's events as
// readable strings, readings of state no public call shows, a check of the
// cell store's invariants, and a grid fixture.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KyGrids.h"

namespace KyGrids {

// Reads state that no public call shows: list capacities and the bookkeeping
// of the mark lists.
struct TKyTestAccess {
  // Entries in the holder's and the grid's mark lists as they stand.
  static int MarkListCount(const TKyCellsHolder* Holder);
  // Whether the lists wait for a rebuild.
  static bool MarkListChanged(const TKyCellsHolder* Holder);
  static int MapCapacity(const TKyCellsHolder* Holder, bool Cols);
  // Capacity of the holder's list of columns or of rows.
  static int VectorListCapacity(const TKyCellsHolder* Holder, bool Cols);
  // Bytes the holder's cells take in its pool, free slots included.
  static int64_t CellPoolBytes(const TKyCellsHolder* Holder);
  // As if N (below 2^31) column moves that kept the order had been made,
  // none of which read a row.
  static void SkipColumnMoves(TKyCellsHolder* Holder, uint64_t N);
  // Whether a row holds its cells (with cells made on demand, it may not yet).
  static bool RowMade(const TKyCellsVector* Row);
  static int UnmadeRows(const TKyCellsHolder* Holder);
  // The cells a row's list holds, read without making it.
  static int HeldCells(const TKyCellsVector* Row);
};

} // namespace KyGrids

namespace KyTest {

// Records the grid's cell-store events as "InitCell(5,0)", "FreeCellsVector(col 3)",
// "MarkCell(2,1,true)". Cells and vectors are named by their holder indices
// when they were created or first seen, so that release events of objects
// whose column is already gone still read well.
class TEventRecorder {
public:
  void Attach(KyGrids::TKyCustomGrid* Grid);
  std::vector<std::string> Take();
  const std::vector<std::string>& Events() const { return FEvents; }
  // Makes the named event throw once it is recorded.
  void ThrowOn(const std::string& Event) { FThrowOn = Event; }

private:
  std::string Name(KyGrids::TKyCell* Cell);
  std::string Name(KyGrids::TKyCellsVector* Vector);
  void Record(const std::string& Event);

  std::vector<std::string> FEvents;
  std::map<const void*, std::string> FNames;
  std::string FThrowOn;
};

// The message of the EKyInvalidGridOperation that F raises, or "no error".
template <class Fn> std::string ErrorOf(Fn&& F) {
  try {
    F();
  } catch (const KyGrids::EKyInvalidGridOperation& E) {
    return E.what();
  }
  return "no error";
}

// Empty when the store keeps its invariants, else what is broken. Without
// MakeRows the rows not made yet are left so (their lists must be empty).
std::string StoreViolations(const KyGrids::TKyCustomGrid& Grid, bool MakeRows = true);
// Empty when the grid has a current cell inside its counts while a
// scrollable column and row are visible, and none (-1, -1) or one the
// application put there otherwise. The store's own sizing
// (DoChangeSize) leaves the current cell to the grid's follow-up.
std::string CurrentViolations(const KyGrids::TKyCustomGrid& Grid);

class GridTest : public ::testing::Test {
protected:
  GridTest() : Grid(std::make_unique<KyGrids::TKyGrid>(nullptr)) { Rec.Attach(Grid.get()); }
  KyGrids::TKyCellsHolder& Holder() { return *Grid->GetHolder(); }
  KyGrids::TKyCellsUnions& Unions() { return *Grid->GetHolder()->GetCellsUnions(); }
  std::vector<int> ColsMap() const;
  std::vector<int> RowsMap() const;

  // The recorder outlives the grid, whose destruction it records.
  TEventRecorder Rec;
  std::unique_ptr<KyGrids::TKyGrid> Grid;
};

} // namespace KyTest
