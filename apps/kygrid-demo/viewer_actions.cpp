/*
 * Carries out copy, find, go to row and sort on the grid's rows as they stand on screen. Each
 * action goes through TCsvGrid to turn a grid row into a record and a grid column into a file
 * column, so moved columns and sorted rows are followed. Rows without a record are passed over or
 * refused. Sorting borrows the rows' Data for a while and must give it back, since that is where a
 * row keeps its record.
 */
#include "viewer_actions.h"

#include <algorithm>

#include "csv_text.h"
#include "kyplatform/core/scope.h"
#include "sort_keys.h"

namespace kydemo {

using namespace KyGrids;

namespace {

// SortRows releases text at records 65536, 131072 and so on, not at 0, where nothing lies behind
// yet.
constexpr uint32_t ReleaseEvery = 65536;

// While the holder sorts, each record row carries its rank + 1 in Data.
int64_t RankKey(TKyCellsVector* Row) {
  return reinterpret_cast<intptr_t>(Row->Data);
}

// Gives every record row its record + 1 back, through the sorted order.
void RowsToRecords(TKyCellsHolder* H, const std::vector<uint32_t>& RecordOfRank) {
  for (int R = 0; R < H->GetRowCount(); ++R) {
    TKyCellsVector* Row = H->GetRows(R);
    intptr_t Data = reinterpret_cast<intptr_t>(Row->Data);
    if (Data > 0) Row->Data = reinterpret_cast<void*>(intptr_t(RecordOfRank[size_t(Data - 1)]) + 1);
  }
}

} // namespace

// Quotes only where a tab, line break or quote would split the field: a"b becomes "a""b", plain
// text stays as it is.
std::string TsvField(std::string_view Text) {
  if (Text.find_first_of("\t\r\n\"") == std::string_view::npos) return std::string(Text);
  std::string Out = "\"";
  for (char C : Text) {
    if (C == '"') Out += '"';
    Out += C;
  }
  return Out + '"';
}

std::string FoldAscii(std::string_view Text) {
  std::string Out(Text);
  for (char& C : Out)
    if (C >= 'A' && C <= 'Z') C = char(C - 'A' + 'a');
  return Out;
}

// Needle must already be folded by FoldAscii, as only Text is folded here; a needle with a capital
// A to Z never matches. Bytes outside ASCII compare exactly.
bool ContainsFolded(std::string_view Text, std::string_view Needle) {
  if (Needle.empty()) return true;
  if (Text.size() < Needle.size()) return false;
  auto Fold = [](char C) { return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C; };
  for (size_t I = 0; I + Needle.size() <= Text.size(); ++I) {
    size_t K = 0;
    while (K < Needle.size() && Fold(Text[I + K]) == Needle[K])
      ++K;
    if (K == Needle.size()) return true;
  }
  return false;
}

std::string CopyText(const TCsvGrid& View, int64_t* Rows) {
  TKyGrid* G = View.Grid();
  const int Fixed = View.FixedRows();
  std::string Out;
  bool Any = false;
  int64_t Copied = 0;
  for (int Row = Fixed; Row < G->GetRowCount(); ++Row) {
    if (!G->GetRows(Row)->GetMarked() || View.RecordOf(Row) < 0) continue;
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
  // With no marked record row, the current cell's text goes out unquoted and without a heading,
  // and Rows has been set to 0.
  if (Any) return Out;
  TKyGridCoord C = G->GetCurrent();
  if (C.X < 0 || C.Y < 0 || (C.Y >= Fixed && View.RecordOf(C.Y) < 0)) return {};
  return View.CellText(C.X, C.Y);
}

TFound FindNext(TCsvGrid& View, const std::string& Needle) {
  TKyGrid* G = View.Grid();
  const std::string Folded = FoldAscii(Needle);
  const int Fixed = View.FixedRows(), Rows = G->GetRowCount(), Cols = G->GetColCount();
  if (Folded.empty() || Rows <= Fixed || Cols <= 1) return TFound::No;
  TKyGridCoord Cur = G->GetCurrent();
  // Cells are numbered row by row in 64 bits, since rows times columns can exceed an int.
  const int64_t DataCols = Cols - 1, Cells = int64_t(Rows - Fixed) * DataCols;
  int64_t Start = int64_t(std::max(Cur.Y - Fixed, 0)) * DataCols + std::max(Cur.X - 1, 0);
  std::string Owned;
  auto Release = kycore::TRunOnExit([&] { View.Document()->ReleaseText(); });
  // Starts after the current cell and tries that cell last. With 3 rows of 2 columns and Start 3,
  // the steps visit 4, 5, 0, 1, 2, 3; from 0 on, Start + Step is at least 6 and a hit counts as
  // wrapped.
  for (int64_t Step = 1; Step <= Cells; ++Step) {
    int64_t I = (Start + Step) % Cells;
    int Row = Fixed + int(I / DataCols), Col = 1 + int(I % DataCols);
    int64_t Record = View.RecordOf(Row);
    if (Record < 0) continue;
    if (!ContainsFolded(View.FieldOf(Record, View.FileColumnOf(Col), Owned), Folded)) continue;
    G->FocusCell(Col, Row, true);
    return Start + Step >= Cells ? TFound::Wrapped : TFound::Yes;
  }
  return TFound::No;
}

bool GoToRow(TCsvGrid& View, int64_t Number) {
  TKyGrid* G = View.Grid();
  // Number counts from 1 below the heading: with one fixed row, 5 is grid row 5.
  int64_t Row = View.FixedRows() + Number - 1;
  if (Number < 1 || Row >= G->GetRowCount() || View.RecordOf(int(Row)) < 0) return false;
  G->FocusCell(std::max(G->GetCurrent().X, 1), int(Row), true);
  return true;
}

void SortRows(TCsvGrid& View, int FileCol, bool Descending) {
  const uint32_t Count = uint32_t(View.Records());
  std::vector<uint32_t> Rank = RankRecords(
      Count,
      [&](uint32_t Record, std::string& Owned) {
        // Records come in file order: what lies behind goes back to the system.
        if (Record % ReleaseEvery == 0 && Record > 0)
          View.Document()->ReleaseText(View.FieldPlace(Record, FileCol).Offset());
        return View.FieldOf(Record, FileCol, Owned);
      },
      View.ColumnType(FileCol), Descending);
  // The inverse of Rank, needed to get back from ranks to records. Rank {2, 0, 1} gives {1, 2, 0}:
  // record 0's row carries 3 during the sort, and RecordOfRank[2] returns it to record 0.
  std::vector<uint32_t> RecordOfRank(Count);
  for (uint32_t R = 0; R < Count; ++R)
    RecordOfRank[Rank[R]] = R;
  TKyCellsHolder* H = View.Grid()->GetHolder();
  // Heading and placeholder rows (Data null) sort before every record.
  for (uint32_t R = 0; R < Count; ++R)
    View.RecordRow(R)->Data = reinterpret_cast<void*>(intptr_t(Rank[R]) + 1);
  // Declared after RecordOfRank, so it runs while that vector still exists, also when the sort
  // throws.
  kycore::TRunOnExit Restore([&] { RowsToRecords(H, RecordOfRank); });
  // Always ascending, because the ranks already account for Descending.
  H->Sort(RankKey, true);
  View.Document()->ReleaseText();
  View.SetSortMark(FileCol, Descending);
}

} // namespace kydemo
