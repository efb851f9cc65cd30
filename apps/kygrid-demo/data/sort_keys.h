#pragma once
// Sort order of records by one column, by the column's type: numbers by
// value, texts and dates by text (letter case second), empty values last in
// both directions. The order is total (ties keep record order), so any sort
// that follows the ranks gives the same rows.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "column_types.h"

namespace kydemo {

// The value of a record; may point into Owned when it had to be made. A
// value need not outlive the call: ranking keeps what it needs.
using TValueFn = std::function<std::string_view(uint32_t Record, std::string& Owned)>;

// Rank[R] is the place of record R in the sorted order.
std::vector<uint32_t> RankRecords(uint32_t Count, const TValueFn& Values, TColumnType Type,
                                  bool Descending);

// Places of records in sorted order where equal values share one place:
// Place[R] counts the distinct values sorted before record R's.
std::vector<uint32_t> PlaceRecords(uint32_t Count, const TValueFn& Values, TColumnType Type,
                                   bool Descending);

// Ranks by several keys' places, the first key deciding first; records
// equal on every key keep record order.
std::vector<uint32_t> RankByPlaces(const std::vector<std::vector<uint32_t>>& Places);

// Case-insensitive for ASCII letters, then by bytes: <0, 0, >0.
int CompareText(std::string_view A, std::string_view B);

// A value's number for sorting; false when it holds none (empty, or text in
// a column taken for numbers).
bool SortNumber(std::string_view Value, double& Number);

} // namespace kydemo
