/*
 * Works on the grid as it stands on screen: the view translates grid columns to file columns, and
 * rows that carry no record are stepped over. Copying builds tab-separated text, finding and going
 * to a row move the current cell, and sorting ranks the records first and only then moves the
 * holder's rows. Finding and sorting read field text through the document and call ReleaseText
 * when they are done with it.
 */
#include "viewer_actions.h"

#include <algorithm>

#include "csv_text.h"
#include "kyplatform/core/scope.h"
#include "sort_keys.h"

namespace kydemo {

using namespace KyGrids;

namespace {

// How many records a sort reads between two releases of the text behind it, so that reading a
// large file does not keep all of it held.
constexpr uint32_t ReleaseEvery = 65536;

} // namespace

// A quote is written twice inside the quotes, so a"b becomes "a""b"; text with none of the four
// characters comes back unchanged.
std::string TsvField(std::string_view Text) {
  if (Text.find_first_of("\t\r\n\"") == std::string_view::npos) return std::string(Text);
  std::string Out = "\"";
  for (char C : Text) {
    if (C == '"') Out += '"';
    Out += C;
  }
  return Out + '"';
}

std::string CopyText(const TCsvGrid& View, int64_t* Rows) {
  TKyGrid* G = View.Grid();
  const int Fixed = View.FixedRows();
  std::string Out;
  bool Any = false;
  int64_t Copied = 0;
  for (int Row = Fixed; Row < G->GetRowCount(); ++Row) {
    if (!G->GetRows(Row)->GetMarked() || !View.DataRow(Row)) continue;
    // The heading waits for the first marked row that holds data. With none, Any stays false and
    // the current cell is copied instead.
    if (!Any) {
      for (int Col = 1; Col < G->GetColCount(); ++Col)
        Out += (Col > 1 ? "\t" : "") + TsvField(View.ColumnName(View.FileColumnOf(Col)));
      Out += '\n';
      Any = true;
    }
    for (int Col = 1; Col < G->GetColCount(); ++Col)
      Out += (Col > 1 ? "\t" : "") + TsvField(View.CellText(Col, Row));
    Out += '\n';
    ++Copied;
  }
  if (Rows) *Rows = Copied;
  if (Any) return Out;
  TKyGridCoord C = G->GetCurrent();
  // A current cell in the heading is allowed, but below it the row must hold data. This text is
  // returned bare, without the quoting of TsvField.
  if (C.X < 0 || C.Y < 0 || (C.Y >= Fixed && !View.DataRow(C.Y))) return {};
  return View.CellText(C.X, C.Y);
}

std::string CopyColumnText(const TCsvGrid& View, int ACol) {
  TKyGrid* G = View.Grid();
  if (ACol < 1 || ACol >= G->GetColCount()) return {};
  std::string Out = TsvField(View.ColumnName(View.FileColumnOf(ACol))) + '\n';
  for (int Row = View.FixedRows(); Row < G->GetRowCount(); ++Row)
    if (View.DataRow(Row)) Out += TsvField(View.CellText(ACol, Row)) + '\n';
  return Out;
}

std::vector<int> ColumnsStartingWith(const TCsvGrid& View, const std::string& Start) {
  const std::string Folded = FoldAscii(Start);
  std::vector<int> Out;
  // rfind from position 0 can match only at the very start, so it is a prefix test. An empty Start
  // fits every column visited here.
  for (int Col = View.Grid()->GetFixedCols(); Col < View.Grid()->GetColCount(); ++Col)
    if (FoldAscii(View.ColumnName(View.FileColumnOf(Col))).rfind(Folded, 0) == 0)
      Out.push_back(Col);
  return Out;
}

TFound FindNext(TCsvGrid& View, const std::string& Needle) {
  TKyGrid* G = View.Grid();
  const std::string Folded = FoldAscii(Needle);
  const int Fixed = View.FixedRows(), Rows = G->GetRowCount(), Cols = G->GetColCount();
  if (Folded.empty() || Rows <= Fixed || Cols <= 1) return TFound::No;
  TKyGridCoord Cur = G->GetCurrent();
  // Cells are numbered row by row, leaving out the heading and column 0. With one fixed row and
  // four data columns, the cell at X 2, Y 3 is (3 - 1) * 4 + (2 - 1) = 9.
  const int64_t DataCols = Cols - 1, Cells = int64_t(Rows - Fixed) * DataCols;
  int64_t Start = int64_t(std::max(Cur.Y - Fixed, 0)) * DataCols + std::max(Cur.X - 1, 0);
  // Text may point into this string, so it has to outlive the test of the cell.
  std::string Owned;
  auto Release = kycore::TRunOnExit([&] { View.Document()->ReleaseText(); });
  // Steps begin at 1, so the starting cell is tested last, after a full round. With 12 cells and
  // Start 9, step 3 reaches cell 0; 9 + 3 >= 12 is what reports it as wrapped.
  for (int64_t Step = 1; Step <= Cells; ++Step) {
    int64_t I = (Start + Step) % Cells;
    int Row = Fixed + int(I / DataCols), Col = 1 + int(I % DataCols);
    TRowId Id;
    if (!View.RowIdOf(Row, Id)) continue;
    // An added row's text is all in the edits.
    const std::string_view Text = Id.IsAdded()
                                      ? std::string_view(Owned = View.CellText(Col, Row))
                                      : View.FieldOf(Id.Record(), View.FileColumnOf(Col), Owned);
    if (!ContainsFolded(Text, Folded)) continue;
    G->FocusCell(Col, Row, true);
    return Start + Step >= Cells ? TFound::Wrapped : TFound::Yes;
  }
  return TFound::No;
}

bool GoToRow(TCsvGrid& View, int64_t Number) {
  TKyGrid* G = View.Grid();
  int64_t Row = View.FixedRows() + Number - 1;
  // The row count is checked before the row is narrowed to int, which could otherwise turn a large
  // number into a row that exists.
  if (Number < 1 || Row >= G->GetRowCount() || !View.DataRow(int(Row))) return false;
  G->FocusCell(std::max(G->GetCurrent().X, 1), int(Row), true);
  return true;
}

void SortRows(TCsvGrid& View, int FileCol, bool Descending) {
  SortRows(View, std::vector<TSortKey>{{FileCol, Descending}});
}

void SortRows(TCsvGrid& View, const std::vector<TSortKey>& Keys) {
  if (Keys.empty()) return;
  const uint32_t Count = uint32_t(View.Records());
  // Makes a reader of one file column for the ranking to call by record. The inner lambda copies
  // FileCol, because the outer parameter is gone by the time the reader runs.
  auto ValuesOf = [&](int FileCol) {
    return [&View, FileCol](uint32_t Record, std::string& Owned) {
      // Records come in file order: what lies behind goes back to the system.
      if (Record % ReleaseEvery == 0 && Record > 0)
        View.Document()->ReleaseText(View.RecordStart(Record));
      return View.FieldOf(Record, FileCol, Owned);
    };
  };
  std::vector<uint32_t> Rank;
  // One key is ranked directly. Several keys are first turned into places, one list per key, so
  // that unlike column types can be compared as plain numbers.
  if (Keys.size() == 1) {
    Rank = RankRecords(Count, ValuesOf(Keys[0].FileCol), View.ColumnType(Keys[0].FileCol),
                       Keys[0].Descending);
  } else {
    std::vector<std::vector<uint32_t>> Places;
    for (const TSortKey& K : Keys)
      Places.push_back(
          PlaceRecords(Count, ValuesOf(K.FileCol), View.ColumnType(K.FileCol), K.Descending));
    Rank = RankByPlaces(Places);
  }
  TKyCellsHolder* H = View.Grid()->GetHolder();
  // A record row's key is its record's rank + 1; heading and placeholder
  // rows (Data 0) sort before every record.
  std::vector<uint64_t> RowKeys(size_t(H->GetRowCount()));
  // Data holds the record number plus one: Data 5 is record 4, and if that record ranks first (0)
  // its key is 1.
  for (int R = 0; R < H->GetRowCount(); ++R) {
    const intptr_t Data = reinterpret_cast<intptr_t>(H->GetRows(R)->Data);
    RowKeys[size_t(R)] = Data > 0 ? uint64_t(Rank[size_t(Data - 1)]) + 1 : 0;
  }
  H->Sort(RowKeys, true);
  View.Document()->ReleaseText();
  View.SetSortKeys(Keys);
}

} // namespace kydemo
