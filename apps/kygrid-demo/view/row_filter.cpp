/*
 * Runs a filter through MatchRecords, which reads fields through TGridRecords and marks one byte a
 * record, then gathers the rows of the unmarked records into one list to hide. The match comes
 * before any change, so a failed one leaves the former filter and rows as they were. Row
 * visibility is set before the current cell, because the new current row is chosen among the rows
 * then visible.
 */
#include "row_filter.h"

#include <algorithm>

namespace kydemo {

using namespace KyGrids;

namespace {

// The nearest record row to holder row From that is shown, looking below
// first; -1 for none.
int NearestShownRow(TKyCellsHolder* H, int From) {
  const int Fixed = H->GetFixedRows(), Count = H->GetRowCount();
  auto Shown = [&](int Row) {
    if (Row < Fixed || Row >= Count) return false;
    TKyCellsVector* V = H->GetRows(Row);
    return V->GetVisible() && V->Data != nullptr;
  };
  // Widens by one row at a time and tries below before above, so from row 10 with 11 and 9 both
  // shown the answer is 11. It goes on while either side still has rows.
  for (int D = 1; From + D < Count || From - D >= Fixed; ++D) {
    if (Shown(From + D)) return From + D;
    if (Shown(From - D)) return From - D;
  }
  return -1;
}

} // namespace

std::vector<std::string> FilterNames(const TCsvGrid& View) {
  std::vector<std::string> Names;
  for (int F = 0; F < View.FileColumns(); ++F)
    Names.push_back(View.ShownName(F));
  return Names;
}

TGridRecords::TGridRecords(const TCsvGrid& View) : FView(View), FColumns(View.FileColumns()) {}

TFieldRef TGridRecords::Field(int64_t Record, int FileCol) const {
  if (FileCol < 0 || FileCol >= FColumns) return {};
  return FView.FieldPlace(Record, FileCol);
}

const std::string* TGridRecords::Edited(int64_t Record, int FileCol) const {
  const TEditModel* E = FView.Edits();
  return E && E->Edits() > 0 ? E->Field(TRowId::Record(Record), FileCol) : nullptr;
}

std::vector<int64_t> TGridRecords::EditedRecords() const {
  const TEditModel* E = FView.Edits();
  return E && E->Edits() > 0 ? E->TouchedRecords() : std::vector<int64_t>();
}

bool TRowFilter::Apply(TCsvGrid& View, const TFilter& Filter, std::string& Error) {
  const int64_t N = View.Records();
  std::vector<uint8_t> Keep;
  if (!Filter.Empty() && N > 0 &&
      !MatchRecords(Filter, *View.Document(), TGridRecords(View), Keep, Error)) {
    View.Document()->ReleaseText();
    return false;
  }
  FFilter = Filter;
  FShown = N;
  if (N == 0) return true;
  TKyGrid* G = View.Grid();
  TKyCellsHolder* H = G->GetHolder();
  const TKyGridCoord Was = G->GetCurrent();
  // Remembered as a record because hiding rows changes grid row numbers; -1 leaves the focus alone
  // afterwards.
  const int64_t Current = G->HasCurrentCell() ? View.RecordOf(Was.Y) : -1;
  // Deleted records are shown by no filter.
  for (int64_t R = 0; R < N && !Keep.empty(); ++R)
    if (!View.RecordRow(R)) Keep[size_t(R)] = 0;
  // Counted after deleted records were cleared: with 4 records matched and 1 of those deleted,
  // this is 3.
  FShown = Filter.Empty() ? N : int64_t(std::count(Keep.begin(), Keep.end(), uint8_t(1)));
  TKyVectorList Hide;
  if (!Filter.Empty()) {
    Hide.SetCapacity(int(N - FShown));
    for (int64_t R = 0; R < N; ++R)
      if (!Keep[size_t(R)] && View.RecordRow(R)) Hide.Add(View.RecordRow(R));
  }
  // An empty list changes nothing: the rows an earlier filter hid come back
  // through showing all.
  if (Hide.Count() == 0)
    H->SetVisibleAllRows();
  else
    H->SetVisibleRowsRange(&Hide, true);
  View.Document()->ReleaseText();
  if (Current < 0 || !G->HasCurrentCell()) return true;
  // The grid kept the current grid row number; the record is what stays.
  TKyCellsVector* Row = View.RecordRow(Current);
  // Both branches give a holder row, while FocusCell takes a grid row, hence the GetGridIndex
  // below.
  const int HolderRow =
      Row->GetVisible() ? Row->GetHolderIndex() : NearestShownRow(H, Row->GetHolderIndex());
  if (HolderRow < 0) return true;
  const int Col = std::clamp(Was.X, G->GetFixedCols(), G->GetColCount() - 1);
  G->FocusCell(Col, H->GetRows(HolderRow)->GetGridIndex(), true);
  return true;
}

void TRowFilter::Forget() {
  FFilter = TFilter();
  FShown = 0;
}

} // namespace kydemo
