#pragma once
// The form of hello-grid: one grid filling the client area, 10,000 data rows
// by 12 data columns under a fixed heading row and a fixed number column.
// Rows are marked with Shift, columns sized from their headings, and the
// headings are buttons.
// Texts are made on the fly by OnDrawCellText; nothing is stored per cell,
// except in the column "Notes", which edits in place (F2, Enter, typing or a
// double click) and keeps what is typed there.

#include <string>
#include <unordered_map>

#include "KyGrids.h"
#include "kyplatform/vcl/forms.h"

namespace hello {

constexpr int DataCols = 12;
constexpr int DataRows = 10000;
// The merged heading spans these grid columns of the fixed row.
constexpr int HeadingFirstCol = 1;
constexpr int HeadingLastCol = 4;
constexpr const char* HeadingText = "Merged heading";
// The column number of the column that edits.
constexpr int NotesCol = DataCols;

class THelloForm : public vcl::TForm {
public:
  THelloForm();
  const char* ClassName() const override { return "THelloForm"; }
  KyGrids::TKyGrid* GetGrid() const { return FGrid; }
  // Whether the grid draws the zebra rows itself (its options can be set).
  bool GetGridZebra() const { return FGridZebra; }
  void Dispatch(vcl::TMessage& Message) override;

private:
  void SetUpGrid();
  // The text of the cell of column number Col and row number Row, the
  // numbers the vectors had when the grid was made.
  void CellText(int Col, int Row, std::string& Text, KyGrids::TAlignment& Hor);
  void SetUpEditing();
  static int ColNumber(KyGrids::TKyCell* Cell);
  static int RowNumber(KyGrids::TKyCell* Cell);

  KyGrids::TKyGrid* FGrid; // owned by the form
  bool FGridZebra = false;
  // The notes typed, by row number.
  std::unordered_map<int, std::string> FNotes;
};

} // namespace hello
