#pragma once
// The summary of one column, in a panel beside the grid drawn on our own
// canvas: the figures, then a histogram (bars over the value range for
// numbers and dates, the most common values for texts). The viewer fills it
// for the current column over the rows the grid shows, and refills it when
// either changes.

#include <cstdint>
#include <string>

#include "column_summary.h"
#include "csv_grid.h"
#include "kyplatform/vcl/controls.h"

namespace kydemo {

// The figures of a file column over the record rows the grid shows, in
// screen order.
TColumnSummary SummarizeShownRows(const TCsvGrid& View, int FileCol);

// The lines of figures the panel shows, label and value ("mean", "12.5").
struct TSummaryLine {
  std::string Label, Value;
};
std::vector<TSummaryLine> SummaryLines(const TColumnSummary& S);

class TSummaryPanel : public vcl::TCustomControl {
public:
  static constexpr int Width = 460;
  explicit TSummaryPanel(vcl::TComponent* AOwner);
  const char* ClassName() const override { return "TSummaryPanel"; }

  // What the panel shows: a column's summary over Shown of Total records.
  void SetSummary(const std::string& Column, TColumnSummary Summary, int64_t Total);
  // Instead of figures, why there are none yet ("waiting for the file to load").
  void SetWaiting(const std::string& Column, const std::string& Why);
  const std::string& Column() const { return FColumn; }
  const TColumnSummary& Summary() const { return FSummary; }
  bool Waiting() const { return !FWaiting.empty(); }
  // Where the histogram's bars stand, in client coordinates.
  vcl::TRect ChartRect() const;

protected:
  void Paint() override;

private:
  void PaintFigures(vcl::TCanvas* C, int& Y);
  void PaintColumns(vcl::TCanvas* C, const vcl::TRect& Area);
  void PaintValueBars(vcl::TCanvas* C, const vcl::TRect& Area);
  int FiguresBottom() const;

  std::string FColumn;
  std::string FWaiting;
  TColumnSummary FSummary;
  int64_t FTotal = 0;
};

} // namespace kydemo
