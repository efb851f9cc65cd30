#include "viewer_form.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "csv_text.h"
#include "kyplatform/hosts.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"
#include "sample.h"
#include "status_line.h"
#include "viewer_actions.h"

namespace kydemo {

using namespace KyGrids;

namespace {

constexpr uintptr_t PumpTimer = 1;
// How often the file on disk is looked at.
constexpr uintptr_t WatchTimer = 2;
constexpr unsigned WatchPeriodMs = 500;
// Rows join the grid for at most PumpBudget a tick, so input and paint wait
// no longer than that while a big file loads. A slice shrinks when one alone
// would overrun the budget and grows back while it fits easily.
constexpr unsigned PumpPeriodMs = 5;
constexpr auto PumpBudget = std::chrono::milliseconds(20);
constexpr size_t MinPumpSlice = 1024, MaxPumpSlice = 32768;
constexpr int RowHeight = 22;
constexpr unsigned StatusMessage = win32::WM_USER + 1;
// Bytes of a filter's text the status line shows.
constexpr size_t FilterShown = 200;
// How long opening waits for the first records, so the first screen shows them.
constexpr auto FirstScreenWait = std::chrono::milliseconds(200);

double SecondsSince(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

} // namespace

TViewerForm::TViewerForm()
    : vcl::TForm(nullptr), FGrid(new TKyGrid(this)), FStatusBar(new TStatusBar(this)),
      FHelp(new THelpOverlay(this)), FSummary(new TSummaryPanel(this)) {
  SetBounds(0, 0, 1100, 700);
  FGrid->SetParent(this);
  FStatusBar->SetParent(this);
  FHelp->SetParent(this);
  FSummary->SetParent(this);
  FDefaultFontSize = FFontSize = FGrid->GetFonts()->GetFont(kyfDefaultCellFont1NotMark)->GetSize();
  PlaceControls(GetClientWidth(), GetClientHeight());
  SetUpGrid();
  SetUpKeys();
  FHeadingMenu = std::make_unique<THeadingMenu>(this, FGrid, [this] { return FView.get(); });
  AddFilterItems();
  AddSummaryItem();
  SetUpFrequency();
}

TViewerForm::~TViewerForm() {
  // The table's window reads the view; it goes before the view.
  CloseFrequency();
  // The grid's events point into the view; the grid goes first.
  FGrid->SetOnDrawCellField(nullptr);
  FGrid->SetOnDrawCellText(nullptr);
  FGrid->SetOnBeforeDrawCell(nullptr);
}

void TViewerForm::SetUpGrid() {
  TKyGridOptions O = FGrid->GetOptions();
  O = O + kygoRowsMarking + kygoSupportFixedButtons + kygoColSizing + kygoColMoving +
      kygoZebraRows + kygoThumbTracking;
  FGrid->SetOptions(O);
  FGrid->SetDefaultRowHeight(RowHeight);
  // The thumb reaches every row of a file, not one 128th of it.
  FGrid->SetFullScrollRange(true);
  FGrid->SetOnKeyDown(
      [this](vcl::TObject*, vcl::Word& Key, vcl::TShiftState Shift) { GridKeyDown(Key, Shift); });
  FGrid->SetOnKeyPress([this](vcl::TObject*, char& Key) { GridKeyPress(Key); });
  SetUpCellEditing();
  FGrid->SetOnFixedCellClick(
      [this](vcl::TObject*, TKyCell*, int ACol, int ARow) { FixedCellClick(ACol, ARow); });
  // The grid has no event after the current cell moved: the status line
  // catches up once the message that moved it is done.
  // An answer stays until the next click, like until the next key.
  FGrid->SetOnMouseDown([this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
    FMessage.clear();
    RequestStatus();
  });
  FGrid->SetOnMouseUp(
      [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { RequestStatus(); });
  // The viewer's wheel scrolls the view; the grid's own moves the current cell.
  FGrid->SetOnMouseWheelDown(
      [this](vcl::TObject*, vcl::TShiftState Shift, const vcl::TPoint&, bool& Handled) {
        Handled = WheelNotch(Shift, true);
        RequestStatus();
      });
  FGrid->SetOnMouseWheelUp(
      [this](vcl::TObject*, vcl::TShiftState Shift, const vcl::TPoint&, bool& Handled) {
        Handled = WheelNotch(Shift, false);
        RequestStatus();
      });
  FGrid->SetOnSizingDblClick([this](vcl::TObject*, TKyGridState State, int Index) {
    if (State == kygsColSizing && FView) FitColumn(FView->FileColumnOf(Index));
  });
  FGrid->SetOnTopLeftChanged([this](vcl::TObject*) { RequestStatus(); });
}

void TViewerForm::PlaceControls(int Width, int Height) {
  const int GridHeight = std::max(0, Height - TStatusBar::Height);
  const int Panel = SummaryShown() ? std::min(TSummaryPanel::Width, Width / 2) : 0;
  FGrid->SetBounds(0, 0, Width - Panel, GridHeight);
  if (Panel > 0) FSummary->SetBounds(Width - Panel, 0, Panel, GridHeight);
  FStatusBar->SetBounds(0, GridHeight, Width, TStatusBar::Height);
  if (HelpShown()) FHelp->ShowOver(vcl::TRect{0, 0, Width, GridHeight});
}

void TViewerForm::Open(const std::string& Path) {
  if (GetHandle()) win32::KillTimer(GetHandle(), PumpTimer);
  SaveLayout();
  FLayoutStore = TLayoutStore(FLayoutPlace ? FLayoutPlace(Path) : std::string());
  // The grid's text event points into the view: it goes with the view, as
  // the grid may paint before the next view sets its own.
  FGrid->SetOnDrawCellText(nullptr);
  FGrid->SetOnBeforeDrawCell(nullptr);
  CloseFrequency();
  FColumnMarks.clear();
  FEdits.reset();
  FView.reset();
  FSummaryFor = {};
  FLoaded = false;
  FSortPending = false;
  FRowFilter.Forget();
  FFilterPending.reset();
  FLongestPump = 0;
  FWatchingPresents = false;
  FMessage.clear();
  FOpenedFile = false;
  FChange.clear();
  FProblem.clear();
  FMessage.clear();
  // The layout comes first: it may say whether the first line is a heading.
  TLayout& Layout = FOpenLayout;
  std::string& LayoutError = FOpenLayoutError;
  Layout = TLayout();
  LayoutError.clear();
  FHaveOpenLayout = FCarried || FLayoutStore.Load(Layout, LayoutError);
  if (FCarried) Layout = *FCarried;
  FCarried.reset();
  FHeadingChoice = !FHaveOpenLayout || Layout.Heading.empty() ? THeadingMode::Detect
                   : Layout.Heading == "yes"                  ? THeadingMode::Heading
                                                              : THeadingMode::NoHeading;
  FDoc = std::make_unique<TCsvDocument>();
  FDoc->SetHeadingMode(FHeadingMode != THeadingMode::Detect ? FHeadingMode : FHeadingChoice);
  bool Ok = Path.empty() ? FDoc->OpenBytes(SampleName, SampleCsv(), FProblem)
                         : FDoc->Open(Path, FProblem);
  FOpenOk = Ok;
  if (!Ok) {
    // An empty document still gives the grid its one column and row.
    std::string Ignored;
    std::string Name = FDoc->Name();
    FDoc = std::make_unique<TCsvDocument>();
    FDoc->OpenBytes(Name, "", Ignored);
  }
  FOpenedFile = Ok;
  if (Ok && !Path.empty() && Path != "-") FRecent.Add(Path);
  FOpened = std::chrono::steady_clock::now();
  FDoc->StartLoad();
  auto Until = std::chrono::steady_clock::now() + FirstScreenWait;
  while (!FDoc->Done() && FDoc->RecordCount() == 0 && std::chrono::steady_clock::now() < Until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  SetCaption(FDoc->Name() + " - kygrid-demo");
  // A packed file shows once it is unpacked far enough for its heading.
  if (FDoc->Ready()) {
    ShowDocument();
  } else if (GetHandle()) {
    win32::SetTimer(GetHandle(), PumpTimer, PumpPeriodMs, nullptr);
  }
  if (GetHandle()) win32::SetTimer(GetHandle(), WatchTimer, WatchPeriodMs, nullptr);
  UpdateStatus();
}

void TViewerForm::ShowDocument() {
  FView = std::make_unique<TCsvGrid>(FGrid, FDoc.get());
  FView->Begin();
  FView->FitColumnWidths();
  // Nothing in a layout may stop the file from opening.
  try {
    if (FOpenedFile && FHaveOpenLayout) ApplyLayout(*FView, FOpenLayout, FOpenLayoutError);
  } catch (const std::exception& E) {
    FOpenLayoutError = E.what();
  }
  SetFontSize(FHaveOpenLayout && FOpenLayout.FontSize > 0 ? FOpenLayout.FontSize
                                                          : FDefaultFontSize);
  if (FProblem.empty() && !FOpenLayoutError.empty())
    FProblem = "layout not used: " + FOpenLayoutError;
  if (FOpenedFile && FHaveOpenLayout && FOpenLayoutError.empty()) UseLayoutFilter();
  FGrid->Initialize();
  if (FDoc->Done()) {
    FinishLoading();
  } else if (GetHandle()) {
    win32::SetTimer(GetHandle(), PumpTimer, PumpPeriodMs, nullptr);
  }
}

void TViewerForm::Reload() {
  if (!FDoc || FDoc->Path().empty()) return;
  if (FDoc->Streaming()) {
    FMessage = "standard input cannot be read again";
    UpdateStatus();
    return;
  }
  // The columns stay as they are, whether or not a layout is kept.
  if (FView && FOpenedFile) FCarried = CurrentLayout();
  // A copy: opening replaces the document that holds the path.
  const std::string Path = FDoc->Path();
  Open(Path);
}

TLayout TViewerForm::CurrentLayout() const {
  TLayout Layout = CaptureLayout(*FView);
  Layout.FontSize = FFontSize == FDefaultFontSize ? 0 : FFontSize;
  Layout.Filter = FilterText();
  if (FHeadingChoice != THeadingMode::Detect)
    Layout.Heading = FHeadingChoice == THeadingMode::Heading ? "yes" : "no";
  return Layout;
}

void TViewerForm::ToggleHeading() {
  if (!FDoc || !FView) return;
  const THeadingMode Choice = FDoc->HasHeading() ? THeadingMode::NoHeading : THeadingMode::Heading;
  // The columns' names change with the heading: the layout keeps the choice
  // alone, and the command line's choice gives way to it.
  if (FOpenedFile) {
    TLayout Layout;
    Layout.Heading = Choice == THeadingMode::Heading ? "yes" : "no";
    std::string Error;
    if (!FLayoutStore.Save(Layout, Error)) std::fprintf(stderr, "kygrid-demo: %s\n", Error.c_str());
  }
  FHeadingMode = Choice;
  FOpenedFile = false; // the layout just written stays as it is
  if (FDoc->Streaming()) {
    FMessage = "standard input cannot be read again";
    UpdateStatus();
    return;
  }
  const std::string Path = FDoc->Path();
  Open(Path);
  FMessage = Choice == THeadingMode::Heading ? "first line is the heading" : "first line is data";
  UpdateStatus();
}

void TViewerForm::CheckFile() {
  if (!FDoc) return;
  // After a save here the file on disk is the one written, not the one read.
  const TFileChange Change = FEdits ? FEdits->Saver().Check() : FDoc->CheckFile();
  if (Change == TFileChange::None) return;
  std::string Text = DescribeChange(Change);
  if (Text == FChange) return;
  FChange = Text;
  // Cells whose bytes went show so.
  if (Change == TFileChange::Shrunk) FGrid->InvalidateGrid();
  UpdateStatus();
}

bool TViewerForm::Loading() const {
  return FView && !FLoaded;
}

void TViewerForm::FinishLoading() {
  if (!FDoc) return;
  if (!FView) {
    while (!FDoc->Ready())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ShowDocument();
  }
  if (FLoaded) return;
  while (true) {
    bool Done = FDoc->Done();
    bool Any = FView->Pump();
    if (Done && !Any) break;
    if (!Any) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  LoadingEnded();
}

void TViewerForm::Pump() {
  if (!FView && FDoc && FDoc->Ready()) ShowDocument();
  if (!FView || FPumping) return UpdateStatus();
  if (FTimings && !FWatchingPresents && !FLoaded)
    if (win32::TSdlHost* Host = ShownOn()) {
      Host->TakeLongestPresentGap();
      FWatchingPresents = true;
    }
  FPumping = true;
  bool Done = FDoc->Done();
  // Slices until the tick's time is used, then the window answers again.
  using Clock = std::chrono::steady_clock;
  const auto Began = Clock::now(), Until = Began + PumpBudget;
  for (auto Now = Began; Now < Until;) {
    if (!FView->Pump(FPumpSlice)) break;
    const auto Took = Clock::now() - Now;
    Now += Took;
    if (Took > PumpBudget / 2 && FPumpSlice > MinPumpSlice) FPumpSlice /= 2;
    if (Took < PumpBudget / 8 && FPumpSlice < MaxPumpSlice) FPumpSlice *= 2;
    // A slice like the last would end past the budget: the window goes first.
    if (Now + Took > Until) break;
  }
  FLongestPump = std::max(FLongestPump, SecondsSince(Began));
  FPumping = false;
  if (Done && !FView->Pending()) {
    while (FView->Pump()) {
    }
    LoadingEnded();
  }
  UpdateStatus();
}

win32::TSdlHost* TViewerForm::ShownOn() {
  win32::TDesktop* Desktop = win32::TDesktop::Current();
  return Desktop ? dynamic_cast<win32::TSdlHost*>(&Desktop->Host()) : nullptr;
}

void TViewerForm::LoadingEnded() {
  if (FLoaded) return;
  FLoaded = true;
  FLoadSeconds = SecondsSince(FOpened);
  if (GetHandle()) win32::KillTimer(GetHandle(), PumpTimer);
  std::string Problem = FDoc->Issues().Summary();
  const std::string Stopped = FDoc->Stopped();
  if (!Stopped.empty()) Problem = Problem.empty() ? Stopped : Stopped + "; " + Problem;
  if (FProblem.empty()) FProblem = Problem;
  // Only a window loads in steps.
  if (FTimings && FWatchingPresents)
    std::fprintf(stderr,
                 "timing: %lld records read and shown after %.3f s; the longest load step "
                 "took %.0f ms, the window stood still at most %.0f ms\n",
                 static_cast<long long>(FView->Records()), SecondsSince(FStart),
                 FLongestPump * 1000, ShownOn()->TakeLongestPresentGap() * 1000);
  else if (FTimings && FLongestPump > 0)
    std::fprintf(stderr,
                 "timing: %lld records read and shown after %.3f s; the longest load step "
                 "took %.0f ms\n",
                 static_cast<long long>(FView->Records()), SecondsSince(FStart),
                 FLongestPump * 1000);
  else if (FTimings)
    std::fprintf(stderr, "timing: %lld records read and shown after %.3f s\n",
                 static_cast<long long>(FView->Records()), SecondsSince(FStart));
  // Widths fitted to the first records now see the whole file.
  FView->FitColumnWidths(true);
  // A sort chosen while reading (a heading click, the layout) waited for
  // every record.
  FSortPending = false;
  if (!FView->SortKeys().empty()) SortByKeys(FView->SortKeys());
  ApplyPendingFilter();
  if (!FFrequencyPending.empty()) OpenFrequency(std::move(FFrequencyPending));
  StartEditing();
  UpdateStatus();
}

void TViewerForm::ReportTimings(std::chrono::steady_clock::time_point Start) {
  FTimings = true;
  FStart = Start;
  FGrid->SetOnAfterDrawCell(
      [this](vcl::TObject*, TKyCell* Cell, int, int ARow, TKyGridDrawStates, const vcl::TRect&) {
        if (FDrawnReported || !FView || ARow < FView->FixedRows() || !Cell->GetRowVector()->Data)
          return;
        FDrawnReported = true;
        std::fprintf(stderr, "timing: first records drawn after %.3f s\n", SecondsSince(FStart));
      });
}

void TViewerForm::SaveLayout() {
  // A file that did not open has no layout to keep.
  if (!FView || !FOpenedFile) return;
  std::string Error;
  if (!FLayoutStore.Save(CurrentLayout(), Error))
    std::fprintf(stderr, "kygrid-demo: %s\n", Error.c_str());
}

void TViewerForm::UpdateStatus() {
  if (!FDoc) return;
  RefreshSummary();
  TStatus S;
  S.File = FEdits ? FEdits->FileName() : FDoc->Name();
  if (FView) {
    S.Rows = FView->Records() + (FEdits ? FEdits->Model().RowsAdded() : 0);
    S.Columns = FView->FileColumns();
    for (int F = 0; F < FView->FileColumns(); ++F)
      if (!FView->ColumnVector(F)->GetVisible()) S.Hidden.push_back(FView->ColumnName(F));
    S.Marked = FGrid->GetHolder()->GetMarkedCount();
    if (FRowFilter.Active()) {
      // One line, and not all of a list of many values.
      S.Filter = DisplayText(FRowFilter.Text(*FView), FilterShown);
      S.Shown = FRowFilter.Shown();
      S.MarkedShown = FGrid->GetMarkedCount();
    }
    TKyGridCoord C = FGrid->GetCurrent();
    if (C.Y >= FView->FixedRows() && FView->RecordOf(C.Y) >= 0) {
      S.Row = C.Y - FView->FixedRows() + 1;
      S.Column = FView->ShownName(FView->FileColumnOf(C.X));
    }
    if (FView->SortColumn() >= 0) {
      S.Sort = FView->ShownName(FView->SortColumn());
      S.Descending = FView->SortDescending();
    }
    for (size_t K = 1; K < FView->SortKeys().size(); ++K)
      S.ThenBy.push_back(
          {FView->ShownName(FView->SortKeys()[K].FileCol), FView->SortKeys()[K].Descending});
  }
  S.Loading = !FLoaded;
  S.Progress = FDoc->Progress();
  S.LoadSeconds = FLoaded ? FLoadSeconds : FDoc->LoadSeconds();
  S.Streaming = FDoc->Streaming();
  S.BytesRead = int64_t(FDoc->BytesRead());
  S.Problem = FProblem;
  const bool FilterWaits = FFilterPending && !FFilterPending->Empty();
  S.Message = !FMessage.empty()             ? FMessage
              : FSortPending && FilterWaits ? "sorting and filtering when loaded"
              : FSortPending                ? "sorting when loaded"
              : FilterWaits                 ? "filtering when loaded"
                                            : "";
  if (S.Message.empty() && !FFrequencyPending.empty()) S.Message = "frequency table when loaded";
  S.Change = FChange;
  if (FEdits) S.Edits = FEdits->Summary();
  if (!FView && S.Message.empty() && CompressionOf(FDoc->Path()) != TCompression::None)
    S.Message = "unpacking";
  switch (FPrompt) {
  case TPrompt::Find:
    S.Prompt = "Find (Enter: next, Esc: done): ";
    break;
  case TPrompt::GoTo:
    S.Prompt = "Go to row (Enter: go, Esc: cancel): ";
    break;
  case TPrompt::Open:
    S.Prompt = "Open (Tab: complete, Up/Down: recent, Enter: open, Esc: cancel): ";
    break;
  case TPrompt::Jump:
    S.Prompt = "Go to column (Tab: next, Enter: done): ";
    break;
  case TPrompt::SaveAs:
    S.Prompt = "Save as (Enter: save, Esc: cancel): ";
    break;
  case TPrompt::SaveView:
    S.Prompt = "Save as shown to (Enter: save, Esc: cancel): ";
    break;
  case TPrompt::Filter:
    S.Prompt = "Filter (Enter: apply, empty: clear, Esc: keep the old): ";
    break;
  case TPrompt::None:
    break;
  }
  S.Input = FInput;
  FStatusBar->SetStatus(S);
}

void TViewerForm::SortByColumn(int FileCol) {
  if (!FView || FileCol < 0) return;
  SortBy(FileCol, FView->SortColumn() == FileCol && !FView->SortDescending());
}

void TViewerForm::SortBy(int FileCol, bool Descending) {
  if (!FView || FileCol < 0 || FileCol >= FView->FileColumns()) return;
  SortByKeys({{FileCol, Descending}});
}

void TViewerForm::AddSortColumn(int FileCol) {
  if (!FView || FileCol < 0 || FileCol >= FView->FileColumns()) return;
  std::vector<TSortKey> Keys = FView->SortKeys();
  auto It = std::find_if(Keys.begin(), Keys.end(),
                         [&](const TSortKey& K) { return K.FileCol == FileCol; });
  if (It != Keys.end())
    It->Descending = !It->Descending;
  else
    Keys.push_back({FileCol, false});
  SortByKeys(Keys);
}

void TViewerForm::SortByKeys(const std::vector<TSortKey>& Keys) {
  if (!FView || Keys.empty()) return;
  for (const TSortKey& K : Keys)
    if (K.FileCol < 0 || K.FileCol >= FView->FileColumns()) return;
  if (Loading()) {
    // Sorting part of the file would be undone by the rows still coming.
    FView->SetSortKeys(Keys);
    FSortPending = true;
    UpdateStatus();
    return;
  }
  auto Began = std::chrono::steady_clock::now();
  SortRows(*FView, Keys);
  // The current record stays current, wherever the sort put it; a sort the
  // layout asks for comes before the window shows, and needs its size.
  FGrid->HandleNeeded();
  FGrid->ClampInView(FGrid->GetCurrent());
  if (FTimings) {
    std::string Names;
    for (const TSortKey& K : Keys)
      Names += (Names.empty() ? "" : ", ") + FView->ColumnName(K.FileCol) + " (" +
               TypeName(FView->ColumnType(K.FileCol)) + ")";
    std::fprintf(stderr, "timing: sort by %s took %.3f s\n", Names.c_str(), SecondsSince(Began));
  }
  UpdateStatus();
}

void TViewerForm::FixedCellClick(int ACol, int ARow) {
  if (!FView) return;
  const int Fixed = FView->FixedRows();
  if (ARow < Fixed && ACol > 0) {
    // A merged upper heading stands for several columns: it sorts by none.
    const int FileCol = FView->FileColumnOf(ACol);
    if (ARow < Fixed - 1 && FView->InGroup(FileCol)) return;
    if (win32::GetKeyState(win32::VK_SHIFT) < 0) return AddSortColumn(FileCol);
    if (win32::GetKeyState(win32::VK_CONTROL) < 0) return ToggleColumnMark(FileCol);
    return SortByColumn(FileCol);
  }
  if (ARow < Fixed) {
    // The corner marks every row, or none when all are marked.
    const bool AllMarked = FRowFilter.Active()
                               ? FGrid->GetMarkedCount() >= FRowFilter.Shown()
                               : FGrid->GetHolder()->GetMarkedCount() >= FView->Records();
    if (AllMarked) {
      FGrid->GetHolder()->ClearMark();
      UpdateStatus();
    } else {
      MarkAll();
    }
    return;
  }
  if (FView->RecordOf(ARow) < 0) return;
  // A row number: the row becomes current and the only one marked; Ctrl
  // toggles its mark instead, Shift marks the rows from the current one to it.
  const bool Ctrl = win32::GetKeyState(win32::VK_CONTROL) < 0;
  const bool Shift = win32::GetKeyState(win32::VK_SHIFT) < 0;
  const int From = FGrid->GetCurrent().Y;
  if (Shift && From >= Fixed) {
    for (int Row = std::min(From, ARow); Row <= std::max(From, ARow); ++Row)
      FGrid->GetRows(Row)->SetMarked(true);
  } else if (Ctrl) {
    TKyCellsVector* Row = FGrid->GetRows(ARow);
    Row->SetMarked(!Row->GetMarked());
  } else {
    FGrid->GetHolder()->ClearMark();
    FGrid->GetRows(ARow)->SetMarked(true);
  }
  FGrid->FocusCell(std::max(FGrid->GetCurrent().X, FGrid->GetFixedCols()), ARow, true);
  UpdateStatus();
}

void TViewerForm::HideCurrentColumn() {
  if (!FView) return;
  int Col = FGrid->GetCurrent().X;
  // The number column stays, and so does the last data column.
  if (Col < FGrid->GetFixedCols() || FGrid->GetColCount() - FGrid->GetFixedCols() <= 1) return;
  FGrid->GetCols(Col)->SetVisible(false);
  UpdateStatus();
}

void TViewerForm::ShowAllColumns() {
  if (!FView) return;
  FGrid->GetHolder()->SetVisibleAllCols();
  UpdateStatus();
}

void TViewerForm::MarkAll() {
  if (!FView) return;
  // Only records: a file without any has nothing to mark; under a filter
  // only those it shows; deleted ones have no row.
  for (int64_t R = 0; R < FView->Records(); ++R)
    if (TKyCellsVector* Row = FView->RecordRow(R); Row && Row->GetVisible()) Row->SetMarked(true);
  UpdateStatus();
}

void TViewerForm::Copy() {
  if (!FView) return;
  int64_t Rows = 0;
  FCopied = CopyText(*FView, &Rows);
  win32::SetClipboardText(FCopied);
  if (Rows > 0) {
    FMessage = "copied " + Grouped(Rows) + (Rows == 1 ? " row" : " rows");
  } else {
    FMessage = FCopied.empty() ? "nothing to copy" : "copied the cell";
  }
  UpdateStatus();
}

void TViewerForm::StartPrompt(TPrompt Kind) {
  FPrompt = Kind;
  FInput.clear();
  FMessage.clear();
  FCompletion = -1;
  // The filter in force, to change.
  if (Kind == TPrompt::Filter) FInput = FilterText();
  if (Kind == TPrompt::Open) {
    std::vector<std::string> Offers = FOffered;
    for (const std::string& F : FRecent.Files())
      if (std::find(Offers.begin(), Offers.end(), F) == Offers.end()) Offers.push_back(F);
    FOffers.SetOffers(std::move(Offers));
  }
  UpdateStatus();
}

void TViewerForm::SetPromptInput(const std::string& Text) {
  FInput = Text;
  PromptEdited();
  UpdateStatus();
}

void TViewerForm::AnswerPrompt() {
  if (!FView) return;
  if (FPrompt == TPrompt::Find) {
    // Find stays open so Enter goes on to the next match.
    switch (FindNext(*FView, FInput)) {
    case TFound::Yes:
      FMessage.clear();
      break;
    case TFound::Wrapped:
      FMessage = "wrapped to the top";
      break;
    case TFound::No:
      FMessage = "\"" + FInput + "\" not found";
      break;
    }
  } else if (FPrompt == TPrompt::GoTo) {
    int64_t Number = 0;
    bool Digits = !FInput.empty() && FInput.find_first_not_of("0123456789") == std::string::npos;
    if (Digits && FInput.size() < 12) Number = std::stoll(FInput);
    FMessage = Digits && GoToRow(*FView, Number) ? "" : "no row " + FInput;
    FPrompt = TPrompt::None;
  } else if (FPrompt == TPrompt::Jump) {
    FPrompt = TPrompt::None;
  } else if (FPrompt == TPrompt::Filter) {
    // A text that is no filter keeps the prompt open with what is wrong.
    if (SetFilterText(FInput)) FPrompt = TPrompt::None;
  } else if (FPrompt == TPrompt::Open) {
    FPrompt = TPrompt::None;
    if (!FInput.empty()) return Open(ExpandHome(FInput));
  } else if (FPrompt == TPrompt::SaveAs || FPrompt == TPrompt::SaveView) {
    return AnswerSavePrompt();
  }
  UpdateStatus();
}

void TViewerForm::RequestStatus() {
  if (FStatusRequested || !HandleAllocated()) return;
  FStatusRequested = true;
  win32::PostMessageA(GetHandle(), StatusMessage, 0, 0);
}

void TViewerForm::GridKeyDown(vcl::Word& Key, vcl::TShiftState Shift) {
  RequestStatus();
  if (Key == win32::VK_SHIFT || Key == win32::VK_CONTROL || Key == win32::VK_MENU) return;
  // An answer stays until the next key; the key's own action may give another.
  FMessage.clear();
  NoteKey(FindBinding(Key, Shift));
  if (FKeyOrder.KeyDown(Key, Shift) != TKeyTaker::Grid) Key = 0;
}

void TViewerForm::SetUpKeys() {
  // Characters reach a prompt as key presses, so the keys that type them
  // are its (the grid would mark on Space); other keys still move. The
  // viewer's commands wait until it closes.
  FKeyOrder.Add(
      TKeyTaker::Prompt, [this] { return FPrompt != TPrompt::None; },
      [this](vcl::Word Key, vcl::TShiftState Shift) {
        return PromptKeyDown(Key) || TypesCharacter(Key, Shift) ||
               FindBinding(Key, Shift) != nullptr;
      });
  FKeyOrder.Add(
      TKeyTaker::Overlay, [this] { return HelpShown(); },
      [this](vcl::Word Key, vcl::TShiftState) {
        if (Key != win32::VK_ESCAPE && Key != win32::VK_F1) return false;
        ShowHelp(false);
        return true;
      });
  FKeyOrder.Add(
      TKeyTaker::Overlay, [this] { return SummaryShown(); },
      [this](vcl::Word Key, vcl::TShiftState) {
        if (Key != win32::VK_ESCAPE) return false;
        ShowSummary(false);
        return true;
      });
  FKeyOrder.Add(
      TKeyTaker::Viewer, [] { return true; },
      [this](vcl::Word Key, vcl::TShiftState Shift) {
        const TKeyBinding* B = FindBinding(Key, Shift);
        if (B) Execute(B->Command);
        return B != nullptr;
      });
}

bool TViewerForm::PromptKeyDown(vcl::Word Key) {
  switch (Key) {
  case win32::VK_RETURN:
    AnswerPrompt();
    return true;
  case win32::VK_ESCAPE:
    FPrompt = TPrompt::None;
    UpdateStatus();
    return true;
  case win32::VK_BACK:
    if (!FInput.empty()) FInput.pop_back();
    // Whole UTF-8 characters go.
    while (!FInput.empty() && (FInput.back() & 0xC0) == 0x80)
      FInput.pop_back();
    SetPromptInput(FInput);
    return true;
  case win32::VK_UP:
  case win32::VK_DOWN:
    PromptStep(Key == win32::VK_UP);
    return true;
  // The grid asks for Tab while it edits cells: it comes as a key then.
  case win32::VK_TAB:
    PromptTab(win32::GetKeyState(win32::VK_SHIFT) < 0);
    return true;
  default:
    return false;
  }
}

void TViewerForm::GridKeyPress(char& Key) {
  if (FPrompt == TPrompt::None) return;
  if (static_cast<unsigned char>(Key) >= 0x20 && Key != 0x7F) SetPromptInput(FInput + Key);
  Key = 0;
}

void TViewerForm::Dispatch(vcl::TMessage& Message) {
  if (Message.Msg == win32::WM_TIMER && Message.WParam == PumpTimer) {
    Pump();
    return;
  }
  if (Message.Msg == win32::WM_TIMER && Message.WParam == WatchTimer) {
    CheckFile();
    return;
  }
  if (Message.Msg == win32::WM_DROPFILES) {
    auto Drop = reinterpret_cast<win32::HDROP>(Message.WParam);
    std::string Path(win32::DragQueryFileA(Drop, 0, nullptr, 0), '\0');
    win32::DragQueryFileA(Drop, 0, Path.data(), win32::UINT(Path.size() + 1));
    win32::DragFinish(Drop);
    if (!Path.empty() && MayDiscardEdits(TCommand::Open)) Open(Path);
    return;
  }
  // Tab is a dialog key, which the form would take before the grid sees it.
  if (Message.Msg == vcl::CM_DIALOGKEY && Message.WParam == win32::VK_TAB &&
      FPrompt != TPrompt::None) {
    PromptTab(win32::GetKeyState(win32::VK_SHIFT) < 0);
    Message.Result = 1;
    return;
  }
  if (Message.Msg == win32::WM_CLOSE) {
    if (!MayDiscardEdits(TCommand::Quit)) return;
    // Closing keeps the layout and ends the loop; without one (pictures,
    // tests) the window only goes.
    SaveLayout();
    Hide();
    if (vcl::TApplication* App = vcl::TApplication::Current()) App->Terminate();
    return;
  }
  if (Message.Msg == StatusMessage) {
    FStatusRequested = false;
    UpdateStatus();
    return;
  }
  vcl::TForm::Dispatch(Message);
  if (Message.Msg == win32::WM_SIZE && FGrid) {
    vcl::TWMSize S(Message);
    PlaceControls(S.Width, S.Height);
  }
}

} // namespace kydemo
