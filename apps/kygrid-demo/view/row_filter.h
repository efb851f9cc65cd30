#pragma once
// A filter over the grid: the records it does not keep are hidden through
// the grid's row visibility, in one call that lists them (never the heading
// rows). Marks, the sort and the column layout stay as they are; the current
// record stays current while it is kept, and gives way to the nearest kept
// record in screen order when it is not. With nothing kept the grid has no
// current cell.

#include <cstdint>
#include <string>
#include <vector>

#include "csv_grid.h"
#include "filter.h"

namespace kydemo {

// The names a filter's text uses for the view's file columns: the headings
// as the screen shows them.
std::vector<std::string> FilterNames(const TCsvGrid& View);

// The records' fields as the view reads them from the file.
class TGridRecords : public TRecordFields {
public:
  explicit TGridRecords(const TCsvGrid& View);
  int64_t Records() const override { return FView.Records(); }
  int Columns() const override { return FColumns; }
  TFieldRef Field(int64_t Record, int FileCol) const override;
  uint64_t Start(int64_t Record) const override { return FView.RecordStart(Record); }
  const std::string* Edited(int64_t Record, int FileCol) const override;
  std::vector<int64_t> EditedRecords() const override;

private:
  const TCsvGrid& FView;
  int FColumns;
};

class TRowFilter {
public:
  const TFilter& Filter() const { return FFilter; }
  bool Active() const { return !FFilter.Empty(); }
  // Records the filter keeps; every record without a filter.
  int64_t Shown() const { return FShown; }
  std::string Text(const TCsvGrid& View) const { return FFilter.Text(FilterNames(View)); }
  // Puts Filter in force over every record of View; the empty filter shows
  // them all. False, with Error saying why and nothing changed, when its
  // match did not end in time.
  bool Apply(TCsvGrid& View, const TFilter& Filter, std::string& Error);
  // A new document: nothing is in force.
  void Forget();

private:
  TFilter FFilter;
  int64_t FShown = 0;
};

} // namespace kydemo
