// The viewer's frequency table: opened over the viewer for the current
// column, waiting for the load to end, and the filter it hands back.

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "csv_text.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"
#include "viewer_form.h"

namespace kydemo {

using namespace KyGrids;

namespace {

// The face of a heading marked for the frequency table.
constexpr vcl::TColor MarkedHeading = vcl::TColor(0x00F0D8B8);

} // namespace

void TViewerForm::SetUpFrequency() {
  // Keys go to the table's window while it shows, also when the viewer was
  // clicked meanwhile: the table comes back to the front with them. Keys
  // that type a character stay the viewer's, as for every overlay.
  FKeyOrder.Add(
      TKeyTaker::Overlay, [this] { return Frequency() != nullptr; },
      [this](vcl::Word Key, vcl::TShiftState Shift) {
        if (TypesCharacter(Key, Shift)) return false;
        TFrequencyWindow* F = Frequency();
        F->Show();
        F->FocusControl(F->Grid());
        win32::SendMessageA(F->Grid()->GetHandle(), win32::WM_KEYDOWN, Key, 0);
        return true;
      });
  HeadingMenu().AddItem("Frequency table (Ctrl+Shift+F)",
                        [this](int FileCol) { OpenFrequency({FileCol}); });
  FGrid->SetOnDrawCellField([this](vcl::TObject*, TKyCell* Cell, int, int ARow, TKyGridDrawStates,
                                   const vcl::TRect& Rect, bool& CustomDraw) {
    if (!FView || ARow >= FView->FixedRows()) return;
    const intptr_t FileCol = reinterpret_cast<intptr_t>(Cell->GetColVector()->Data) - 1;
    // A merged upper heading stands for several columns and shows no mark.
    if (FileCol < 0 || size_t(FileCol) >= FColumnMarks.size() || !FColumnMarks[size_t(FileCol)] ||
        (ARow < FView->FixedRows() - 1 && FView->InGroup(int(FileCol))))
      return;
    // The brush stays for the heading's text; the button's edges are ours
    // to draw when we fill the cell.
    vcl::TCanvas* C = FGrid->GetCanvas();
    C->GetBrush()->SetColor(MarkedHeading);
    C->FillRect(Rect);
    vcl::TRect Edge = Rect;
    win32::DrawEdge(C->GetHandle(), &Edge, win32::BDR_RAISEDINNER, win32::BF_RECT);
    CustomDraw = true;
  });
}

void TViewerForm::ToggleColumnMark(int FileCol) {
  if (!FView || FileCol < 0 || FileCol >= FView->FileColumns()) return;
  FColumnMarks.resize(size_t(FView->FileColumns()), false);
  FColumnMarks[size_t(FileCol)] = !FColumnMarks[size_t(FileCol)];
  FGrid->InvalidateGrid();
  const std::vector<int> Marked = MarkedColumns();
  std::string Names;
  for (int F : Marked)
    Names += (Names.empty() ? "" : ", ") + FView->ShownName(F);
  FMessage = Marked.empty() ? "no column marked for the frequency table"
                            : "marked for the frequency table: " + Names;
  UpdateStatus();
}

std::vector<int> TViewerForm::MarkedColumns() const {
  std::vector<int> Marked;
  if (!FView) return Marked;
  TKyCellsHolder* H = FGrid->GetHolder();
  for (int C = 0; C < H->GetColCount(); ++C) {
    const intptr_t FileCol = reinterpret_cast<intptr_t>(H->GetCols(C)->Data) - 1;
    if (FileCol >= 0 && size_t(FileCol) < FColumnMarks.size() && FColumnMarks[size_t(FileCol)])
      Marked.push_back(int(FileCol));
  }
  return Marked;
}

void TViewerForm::OpenFrequency() {
  if (!FView) return;
  if (std::vector<int> Marked = MarkedColumns(); !Marked.empty())
    return OpenFrequency(std::move(Marked));
  const int FileCol = FView->FileColumnOf(FGrid->GetCurrent().X);
  if (FileCol < 0) {
    FMessage = "no column for a frequency table";
    return UpdateStatus();
  }
  OpenFrequency({FileCol});
}

void TViewerForm::OpenFrequency(std::vector<int> FileCols) {
  if (!FView || FileCols.empty()) return;
  for (int F : FileCols)
    if (F < 0 || F >= FView->FileColumns()) return;
  if (Loading()) {
    // Counting part of the file would miss the rows still coming.
    FFrequencyPending = std::move(FileCols);
    return UpdateStatus();
  }
  CloseFrequency();
  const auto Began = std::chrono::steady_clock::now();
  // Only the rows on show are counted: a filter narrows the table too.
  // Rows added in the viewer count with the records, in screen order.
  std::vector<TRowId> Rows;
  Rows.reserve(size_t(std::max(0, FGrid->GetRowCount() - FView->FixedRows())));
  for (int Row = FView->FixedRows(); Row < FGrid->GetRowCount(); ++Row)
    if (TRowId Id; FView->RowIdOf(Row, Id)) Rows.push_back(Id);
  FFrequency = new TFrequencyWindow(this, *FView, FileCols, std::move(Rows));
  FFrequency->SetOnChoose([this, FileCols](const std::vector<std::vector<std::string>>& Chosen) {
    return FilterToValues(FileCols, Chosen);
  });
  // Closing hands the activation back to the viewer, which takes the keys again.
  FFrequency->SetOnClosed([this] { RequestStatus(); });
  FFrequency->Show();
  FFrequency->FocusControl(FFrequency->Grid());
  if (FTimings)
    std::fprintf(stderr, "timing: frequency table of %s (%zu values) took %.3f s\n",
                 FView->ColumnName(FileCols.front()).c_str(), FFrequency->Counts().size(),
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - Began).count());
}

TFrequencyWindow* TViewerForm::Frequency() const {
  return FFrequency && FFrequency->GetVisible() ? FFrequency : nullptr;
}

void TViewerForm::CloseFrequency() {
  FFrequencyPending.clear();
  if (!FFrequency) return;
  TFrequencyWindow* Old = FFrequency;
  FFrequency = nullptr;
  Old->SetOnClosed(nullptr);
  Old->Hide();
  delete Old;
}

bool TViewerForm::FilterToValues(const std::vector<int>& FileCols,
                                 const std::vector<std::vector<std::string>>& Values) {
  if (!FView || FileCols.empty() || Values.empty()) return false;
  TFilter Filter = FFilterPending ? *FFilterPending : FRowFilter.Filter();
  if (Values.size() == 1) {
    for (size_t C = 0; C < FileCols.size(); ++C)
      Filter.And(TFilter::Equal(FileCols[C], Values.front()[C]));
  } else if (FileCols.size() == 1) {
    std::vector<std::string> OneOf;
    for (const std::vector<std::string>& V : Values)
      OneOf.push_back(V.front());
    Filter.And(TFilter::OneOf(FileCols.front(), std::move(OneOf)));
  } else {
    // Conditions are joined by "and" only: (a, 1) or (b, 2) has no form.
    return false;
  }
  SetFilter(std::move(Filter));
  FGrid->SetFocus();
  return true;
}

} // namespace kydemo
