#pragma once
// What the viewer's commands do to the grid: copy, find, go to, sort.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "csv_grid.h"
#include "text_search.h"

namespace kydemo {

// A field for tab-separated text: quoted, quotes doubled, when it holds a
// tab, a line break or a quote, so pasting gives back the same cells.
std::string TsvField(std::string_view Text);

// The marked rows as tab-separated text with the heading, visible columns in
// screen order; with no row marked, the current cell's text. Rows says how
// many records went in (0 for the current cell).
std::string CopyText(const TCsvGrid& View, int64_t* Rows = nullptr);

// A grid column's heading and its values in the shown rows, one a line.
std::string CopyColumnText(const TCsvGrid& View, int ACol);

// The scrollable grid columns, in screen order, whose names start with
// Start (letter case ignored).
std::vector<int> ColumnsStartingWith(const TCsvGrid& View, const std::string& Start);

enum class TFound { No, Yes, Wrapped };
// The next cell after the current one, row by row over visible data cells,
// wrapping, whose text holds Needle (letter case ignored); makes it current.
// Wrapped when the search passed the last cell to get there; No, with
// nothing moved, when no cell holds it.
TFound FindNext(TCsvGrid& View, const std::string& Needle);

// Makes row Number (as the number column shows it, from 1) current; false
// when there is no such row.
bool GoToRow(TCsvGrid& View, int64_t Number);

// Sorts the records by a file column (by its type; empty values last); the
// current record stays current. Rows move whole.
void SortRows(TCsvGrid& View, int FileCol, bool Descending);
// The same by several keys, the first deciding first; records equal on
// every key keep file order.
void SortRows(TCsvGrid& View, const std::vector<TSortKey>& Keys);

} // namespace kydemo
