#pragma once
// A document read whole with its records' field places kept in memory, for
// the tests and the fuzz targets, which have no grid to hold them.

#include <string>
#include <vector>

#include "csv_document.h"
#include "filter.h"

namespace kydemo {

class TLoadedRecords : public TRecordFields {
public:
  // Reads Bytes whole; Opened says whether they could be read.
  explicit TLoadedRecords(const std::string& Bytes, THeadingMode Heading = THeadingMode::Detect);
  int64_t Records() const override { return int64_t(Rows.size()); }
  int Columns() const override { return int(Names.size()); }
  TFieldRef Field(int64_t Record, int FileCol) const override;

  TCsvDocument Doc;
  bool Opened = false;
  std::vector<std::string> Names; // the heading's
  std::vector<std::vector<TFieldRef>> Rows;
};

} // namespace kydemo
