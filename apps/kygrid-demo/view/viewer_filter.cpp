// The viewer's filter commands: typing a filter, filtering to a cell's
// value, clearing, and waiting for the load to end.

#include <chrono>
#include <cstdio>

#include "viewer_form.h"

namespace kydemo {

using namespace KyGrids;

// The typed, menu, layout and clearing filters all come through here. During loading the filter is
// only put aside, and true then means accepted, not yet applied.
bool TViewerForm::SetFilter(TFilter Filter) {
  if (!FView) return false;
  if (Loading()) {
    // Hiding part of the file would leave the records still coming shown.
    FFilterPending = std::move(Filter);
    UpdateStatus();
    return true;
  }
  // A filter applied now replaces one still waiting, which would otherwise come back later.
  FFilterPending.reset();
  const auto Began = std::chrono::steady_clock::now();
  std::string Error;
  if (!FRowFilter.Apply(*FView, Filter, Error)) {
    FMessage = "filter not used: " + Error;
    UpdateStatus();
    return false;
  }
  if (FTimings)
    std::fprintf(stderr, "timing: filter \"%s\" kept %lld records in %.3f s\n",
                 FRowFilter.Text(*FView).c_str(), static_cast<long long>(FRowFilter.Shown()),
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - Began).count());
  UpdateStatus();
  return true;
}

bool TViewerForm::SetFilterText(const std::string& Text) {
  if (!FView) return false;
  TFilter Filter;
  std::string Error;
  // Text that does not parse leaves the present filter, or a waiting one, as it is.
  if (!TFilter::Parse(Text, FilterNames(*FView), Filter, Error)) {
    FMessage = "not a filter: " + Error;
    UpdateStatus();
    return false;
  }
  return SetFilter(Filter);
}

void TViewerForm::FilterToCurrentValue(int FileCol) {
  if (!FView) return;
  const TKyGridCoord C = FGrid->GetCurrent();
  // A record of -1 stands for no current cell. A column passed in by the heading menu wins over
  // the current one, so the value comes from the current row in that column.
  const int64_t Record = FGrid->HasCurrentCell() ? FView->RecordOf(C.Y) : -1;
  const int Col = FileCol >= 0 ? FileCol : FView->FileColumnOf(C.X);
  if (Record < 0 || Col < 0 || Col >= FView->FileColumns()) {
    FMessage = "no cell to filter by";
    UpdateStatus();
    return;
  }
  std::string Owned;
  // A waiting filter is built on first, so values chosen during loading add up. The value is
  // copied into the filter because FieldOf may give a view into Owned.
  TFilter Filter = FFilterPending ? *FFilterPending : FRowFilter.Filter();
  Filter.And(TFilter::Equal(Col, std::string(FView->FieldOf(Record, Col, Owned))));
  SetFilter(Filter);
}

void TViewerForm::StartFilterOn(int FileCol) {
  if (!FView || FileCol < 0 || FileCol >= FView->FileColumns()) return;
  // The present filter is taken over into the prompt: "city = Graz" opens as "city = Graz and
  // category = ", ready for the value.
  const std::string Before = FilterText();
  StartPrompt(TPrompt::Filter);
  SetPromptInput((Before.empty() ? "" : Before + " and ") + FilterName(FView->ShownName(FileCol)) +
                 " = ");
}

void TViewerForm::AddFilterItems() {
  FHeadingMenu->AddItem("Filter\xE2\x80\xA6", [this](int FileCol) { StartFilterOn(FileCol); });
  FHeadingMenu->AddItem("Filter to the current value",
                        [this](int FileCol) { FilterToCurrentValue(FileCol); });
  FHeadingMenu->AddItem(
      "Clear filter", [this](int) { ClearFilter(); },
      [this] { return FRowFilter.Active() || FFilterPending; });
}

void TViewerForm::ClearFilter() {
  // An empty filter takes the usual way, so clearing during loading replaces the waiting filter
  // instead of being lost.
  SetFilter(TFilter());
}

std::string TViewerForm::FilterText() const {
  if (!FView) return {};
  return FFilterPending ? FFilterPending->Text(FilterNames(*FView)) : FRowFilter.Text(*FView);
}

void TViewerForm::UseLayoutFilter() {
  // Only puts the layout's filter aside; ApplyPendingFilter brings it into use. If it does not
  // parse, the reason is kept unless an earlier problem is already noted.
  if (FOpenLayout.Filter.empty()) return;
  TFilter Filter;
  std::string Error;
  if (TFilter::Parse(FOpenLayout.Filter, FilterNames(*FView), Filter, Error))
    FFilterPending = Filter;
  else if (FProblem.empty())
    FProblem = "layout's filter not used: " + Error;
}

void TViewerForm::ApplyPendingFilter() {
  if (!FFilterPending || !FView) return;
  // Moved out and reset before the call, because SetFilter writes the same member again if the
  // file is still loading.
  TFilter Filter = std::move(*FFilterPending);
  FFilterPending.reset();
  SetFilter(std::move(Filter));
}

} // namespace kydemo
