#pragma once
// The frequency table: a window over the viewer with a grid of the distinct
// values of one column, or of several together, each with its count, its
// share of the counted rows with a bar drawn in that cell. Vocabulary: a
// *value* is one distinct value (a row of the table), named by the first
// counted record that holds it; the table's grid columns are the number
// column, one per counted file column, then count and percent (with the bar).
// Row vectors carry their value's index + 1 in Data; texts are made from the
// records as cells are drawn.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "csv_grid.h"
#include "edit_model.h"
#include "kyplatform/vcl/forms.h"
#include "value_counts.h"

namespace kydemo {

class TFrequencyFooter;

class TFrequencyWindow : public vcl::TForm {
public:
  // Counts the values of FileCols over Rows (records or added rows of
  // View). The window stands over Over and is owned by it.
  TFrequencyWindow(vcl::TCustomForm* Over, TCsvGrid& View, std::vector<int> FileCols,
                   std::vector<TRowId> Rows);
  ~TFrequencyWindow() override;
  const char* ClassName() const override { return "TFrequencyWindow"; }

  KyGrids::TKyGrid* Grid() const { return FGrid; }
  const std::vector<int>& FileColumns() const { return FFileCols; }
  const std::vector<TDistinctValue>& Counts() const { return FCounts; }
  uint32_t Counted() const { return FCounted; }
  // The value a grid row shows, or -1 for the heading.
  int ValueOf(int ARow) const;
  // The text of a cell as it is drawn.
  std::string CellText(int ACol, int ARow) const;

  // Sorts by a grid column: a value column by its values (by the column's
  // type), the count and percent columns by count.
  void SortBy(int ACol, bool Descending);
  int SortColumn() const { return FSortCol; }
  bool SortDescending() const { return FSortDescending; }

  // The values Enter or a double click chose, each as its texts in
  // FileColumns: the marked values, else the current one.
  std::vector<std::vector<std::string>> Chosen() const;
  // Hands the chosen values to the choose handler and closes when it takes
  // them; else the line under the table says why not.
  void Choose();
  using TChooseEvent = std::function<bool(const std::vector<std::vector<std::string>>& Values)>;
  void SetOnChoose(TChooseEvent Value) { FOnChoose = std::move(Value); }
  // Called as the window closes, chosen or not.
  void SetOnClosed(std::function<void()> Value) { FOnClosed = std::move(Value); }
  void CloseWindow();

  void Dispatch(vcl::TMessage& Message) override;

protected:
  void CreateParams(vcl::TCreateParams& Params) override;

private:
  void SetUpGrid();
  void FillGrid();
  void PlaceOver(vcl::TCustomForm* Over);
  void PlaceControls(int Width, int Height);
  void DrawText(int ACol, int ARow, vcl::TRect& Rect, std::string& Text,
                KyGrids::TAlignment& Hor) const;
  void DrawBar(int ACol, int ARow, const vcl::TRect& Rect, bool& CustomDraw);
  void GridKeyDown(vcl::Word& Key);
  void FixedCellClick(int ACol, int ARow);
  int CountColumn() const { return 1 + int(FFileCols.size()); }
  std::string HeadingText(int ACol) const;
  std::string ValueText(int FileColIndex, uint32_t Row) const;

  TCsvGrid& FView;
  std::vector<int> FFileCols;
  std::vector<TRowId> FRows;      // counted; a value's Record is an index into them
  std::vector<TValueFn> FColumns; // per counted file column: the text of FRows[I]
  std::vector<TDistinctValue> FCounts;
  uint32_t FCounted = 0;
  uint32_t FMostCommon = 0;
  KyGrids::TKyGrid* FGrid;   // owned by the form
  TFrequencyFooter* FFooter; // owned by the form
  int FSortCol = 0;
  bool FSortDescending = true;
  TChooseEvent FOnChoose;
  std::function<void()> FOnClosed;
  bool FClosing = false;
};

} // namespace kydemo
