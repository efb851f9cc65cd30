// Cases the fuzz targets found, kept as plain tests.

#include <gtest/gtest.h>

#include <stdexcept>

#include "KyGrids.h"
#include "grid_fixture.h"

using namespace KyGrids;
using KyTest::GridTest;

// A release handler that throws on the last object a step removes leaves
// nothing for the quiet second run of that step to remove; the lists must
// still end up sized to their counts.
TEST_F(GridTest, AHandlerThrowingOnTheLastRemovalStillTrimsTheLists) {
  struct Case {
    const char* Throw;
    int Cols, Rows;
  };
  const Case Cases[] = {
      {"FreeCell(4,0)", 3, 5},          // the last removed cell of the first row
      {"FreeCell(4,4)", 3, 5},          // the last removed cell of all
      {"FreeCellsVector(col 4)", 3, 5}, // the last removed column
      {"FreeCellsVector(row 4)", 5, 3}, // the last removed row
      {"FreeCellsVector(row 4)", 2, 3}, // the same while columns go too
  };
  for (const Case& C : Cases) {
    Holder().DoChangeSize(5, 5);
    Rec.Take();
    Rec.ThrowOn(C.Throw);
    EXPECT_THROW(Holder().DoChangeSize(C.Cols, C.Rows), std::runtime_error) << C.Throw;
    EXPECT_EQ(Holder().GetColCount(), C.Cols) << C.Throw;
    EXPECT_EQ(Holder().GetRowCount(), C.Rows) << C.Throw;
    EXPECT_EQ(KyTest::StoreViolations(*Grid), "") << C.Throw;
    EXPECT_EQ(TKyTestAccess::VectorListCapacity(&Holder(), true), C.Cols) << C.Throw;
    EXPECT_EQ(TKyTestAccess::VectorListCapacity(&Holder(), false), C.Rows) << C.Throw;
  }
}
