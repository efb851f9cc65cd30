#pragma once
// The embedded sample shown when no file is given: a few thousand records
// with typed columns and a dotted group of columns.

#include <string>

namespace kydemo {

constexpr const char* SampleName = "sample.csv";
std::string SampleCsv();

} // namespace kydemo
