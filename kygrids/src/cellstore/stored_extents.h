#pragma once
// The extents of every column and then every row, as the form file stores
// them: written and read through the holder's setters. The grid's default
// extents are read after the lists and overwrite them; the lists are kept
// while the grid loads and applied once more at its end.

#include <vector>

#include "kygrids/cellstore.h"

namespace KyGrids {

// Only while the grid loads.
struct TKyCellsHolder::TLoadedExtents {
  std::vector<int> ColWidths;
  std::vector<int> RowHeights;
};

// form_properties.cpp
struct TKyStoredExtents {
  static void Write(const TKyCellsHolder& Holder, vcl::TWriter* Writer, bool Cols);
  // One integer per vector of the current count, each through the setter.
  static void Read(TKyCellsHolder& Holder, vcl::TReader* Reader, bool Cols);
  // At the end of the grid's loading.
  static void ApplyLoaded(TKyCellsHolder& Holder);
};

} // namespace KyGrids
