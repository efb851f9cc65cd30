// The viewer's column summary: which column, over which rows, and when it
// is made again.

#include <chrono>
#include <cstdio>

#include "viewer_form.h"

namespace kydemo {

namespace {

constexpr const char* WaitMessage = "summary when loaded";

} // namespace

void TViewerForm::ShowSummary(bool Show) {
  if (Show == SummaryShown()) return;
  FSummaryFor = {};
  FSummary->SetVisible(Show);
  PlaceControls(GetClientWidth(), GetClientHeight());
  // The grid narrowed or widened: the current cell stays in view.
  if (FGrid->HasCurrentCell()) FGrid->ClampInView(FGrid->GetCurrent());
  if (Show && Loading()) FMessage = WaitMessage;
  UpdateStatus();
}

void TViewerForm::ShowSummaryOf(int FileCol) {
  if (!FView || FileCol < 0 || FileCol >= FView->FileColumns()) return;
  const int Col = FView->GridColumnOf(FileCol);
  if (Col >= FGrid->GetFixedCols() && FGrid->HasCurrentCell())
    FGrid->FocusCell(Col, FGrid->GetCurrent().Y, true);
  ShowSummary(true);
  UpdateStatus();
}

void TViewerForm::AddSummaryItem() {
  FHeadingMenu->AddItem("Summary (Ctrl+I)", [this](int FileCol) { ShowSummaryOf(FileCol); });
}

bool TViewerForm::SummaryShown() const {
  return FSummary && FSummary->GetVisible();
}

void TViewerForm::RefreshSummary() {
  if (!SummaryShown() || !FView) return;
  // The current column, or the first one shown while the number column is current.
  int FileCol = FView->FileColumnOf(FGrid->GetCurrent().X);
  if (FileCol < 0 && FGrid->GetColCount() > FGrid->GetFixedCols())
    FileCol = FView->FileColumnOf(FGrid->GetFixedCols());
  if (FileCol < 0) return;
  const uint64_t Changes = FView->Edits() ? FView->Edits()->Changes() : 0;
  const TSummaryFor For{FileCol, FGrid->GetRowCount(), FilterText(),
                        Changes, FView->Records(),     FLoaded};
  if (For == FSummaryFor) return;
  FSummaryFor = For;
  const std::string Name = FView->ShownName(FileCol);
  // Figures over part of the file would change under the reader's eyes.
  if (!FLoaded) return FSummary->SetWaiting(Name, "waiting for the file to load");
  if (FMessage == WaitMessage) FMessage.clear();
  const auto Began = std::chrono::steady_clock::now();
  FSummary->SetSummary(Name, SummarizeShownRows(*FView, FileCol), FView->Records());
  if (FTimings)
    std::fprintf(stderr, "timing: summary of %s over %lld rows took %.3f s\n",
                 FView->ColumnName(FileCol).c_str(),
                 static_cast<long long>(FSummary->Summary().Rows),
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - Began).count());
}

} // namespace kydemo
