/*
 * Narrows the grid to the rows whose values in some columns equal those of chosen records, and
 * puts that choice into words. The chosen records fill an index over the column values, and the
 * view's records are then looked up in it one by one.
 */
#include "value_filter.h"

#include "csv_text.h"
#include "value_counts.h"

namespace kydemo {

using namespace KyGrids;

int64_t KeepRecordsWithValues(TCsvGrid& View, const std::vector<int>& FileCols,
                              const std::vector<uint32_t>& Records) {
  std::vector<TValueFn> Columns;
  for (int F : FileCols)
    Columns.push_back(
        [&View, F](uint32_t Record, std::string& Owned) { return View.FieldOf(Record, F, Owned); });
  TValueIndex Chosen(Columns);
  for (uint32_t R : Records)
    Chosen.Add(R);
  TKyVectorList Hide;
  int64_t Shown = 0;
  for (int64_t R = 0; R < View.Records(); ++R) {
    TKyCellsVector* Row = View.RecordRow(R);
    // A row already hidden stays hidden even when its values match, so repeated calls narrow
    // further.
    if (Row->GetVisible() && Chosen.Find(uint32_t(R)) >= 0)
      ++Shown;
    else
      Hide.Add(Row);
  }
  // Only data rows are listed: the heading stays, and every row not listed
  // is shown, so those hidden before are listed again.
  if (Hide.Count() > 0) View.Grid()->GetHolder()->SetVisibleRowsRange(&Hide, true);
  return Shown;
}

std::string DescribeValues(const TCsvGrid& View, const std::vector<int>& FileCols,
                           const std::vector<uint32_t>& Records) {
  std::string Names, Values;
  std::string Owned;
  for (int F : FileCols) {
    Names += (Names.empty() ? "" : ", ") + View.ShownName(F);
    if (!Records.empty())
      Values +=
          (Values.empty() ? "" : ", ") + DisplayText(View.FieldOf(Records.front(), F, Owned), 80);
  }
  // Only the first record's values are read: one record gives "city is Lyon", three give "city is
  // one of 3 values".
  if (Records.size() == 1) return Names + " is " + (Values.empty() ? "empty" : Values);
  return Names + " is one of " + Grouped(int64_t(Records.size())) + " values";
}

} // namespace kydemo
