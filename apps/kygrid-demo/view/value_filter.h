#pragma once
// Filtering the viewer to chosen values: the rows whose records do not hold
// one of them are hidden, in one change of the grid's visibility.

#include <cstdint>
#include <string>
#include <vector>

#include "csv_grid.h"

namespace kydemo {

// Hides every record that does not hold, in FileCols, the values of one of
// Records; records hidden before stay hidden. Gives the records left shown.
int64_t KeepRecordsWithValues(TCsvGrid& View, const std::vector<int>& FileCols,
                              const std::vector<uint32_t>& Records);

// "category is tango", "category, city is tango, Graz", "category is one of 3 values".
std::string DescribeValues(const TCsvGrid& View, const std::vector<int>& FileCols,
                           const std::vector<uint32_t>& Records);

} // namespace kydemo
