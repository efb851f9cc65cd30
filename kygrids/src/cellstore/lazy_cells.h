#pragma once
// What the holder keeps for the cells it makes on demand (lazy_cells.cpp)
// beyond the count of the rows not made yet.

#include <cstdint>

#include "kygrids/cellstore.h"

namespace KyGrids {

struct TKyCellsHolder::TOnDemand {
  // Rows made on demand so far; a deletion of columns that saw it move
  // looks for rows that were made behind its walk.
  uint64_t RowsMade = 0;
  // What a row made while a sizing runs must leave to the sizing: the room
  // it took for the cells of each of the first KeptCols columns and of each
  // column after them, and the cells it still gives: new rows (from holder
  // index NewRowsFrom) get theirs with it, and made rows those of columns
  // from CellCols on, after the new vectors were announced.
  struct TPromised {
    int KeptCols = 0, ForKept = 0, ForNew = 0;
    int CellCols = INT32_MAX, NewRowsFrom = INT32_MAX;
  } Promised;
};

} // namespace KyGrids
