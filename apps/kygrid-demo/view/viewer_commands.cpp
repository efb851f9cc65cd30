// The viewer's commands beyond reading and sorting: the open and jump
// prompts, freezing and fitting columns, copying a column, the help, the
// wheel and the font size, closing.

#include <algorithm>

#include "kyplatform/win32/windows.h"
#include "viewer_actions.h"
#include "viewer_form.h"

namespace kydemo {

using namespace KyGrids;

namespace {

// The row height that belongs to the default font size; SetFontSize scales it.
constexpr int BaseRowHeight = 22;
constexpr int MinFont = 6, MaxFont = 40;
constexpr int WheelRows = 3;
constexpr size_t NamesShown = 8;

// Keeps a folder's closing slash so that it can be told from a file: "/a/b/" gives "b/",
// "/a/b.csv" gives "b.csv".
std::string BaseNameOf(const std::string& Path) {
  const bool Folder = !Path.empty() && Path.back() == '/';
  const std::string Trimmed = Folder ? Path.substr(0, Path.size() - 1) : Path;
  const size_t Slash = Trimmed.find_last_of('/');
  return (Slash == std::string::npos ? Trimmed : Trimmed.substr(Slash + 1)) + (Folder ? "/" : "");
}

} // namespace

// Opening, reloading and toggling the heading ask MayDiscardEdits first. When it refuses, the
// command ends with a question in the status line, and giving the same command again carries it
// out. The editing commands share one branch, as ExecuteEdit handles the state in which editing
// has not started.
void TViewerForm::Execute(TCommand Command) {
  switch (Command) {
  case TCommand::Copy:
    return Copy();
  case TCommand::CopyColumn:
    return CopyColumn();
  case TCommand::MarkAll:
    return MarkAll();
  case TCommand::Find:
    return StartPrompt(TPrompt::Find);
  case TCommand::GoTo:
    return StartPrompt(TPrompt::GoTo);
  case TCommand::Jump:
    return StartPrompt(TPrompt::Jump);
  case TCommand::Open:
    if (!MayDiscardEdits(Command)) return;
    return StartPrompt(TPrompt::Open);
  case TCommand::HideColumn:
    return HideCurrentColumn();
  case TCommand::ShowColumns:
    return ShowAllColumns();
  case TCommand::Freeze:
    return ToggleFreeze();
  case TCommand::FitAll:
    return FitAllColumns();
  case TCommand::FontReset:
    return SetFontSize(FDefaultFontSize);
  case TCommand::Help:
    return ShowHelp(!HelpShown());
  case TCommand::Reload:
    if (!MayDiscardEdits(Command)) return;
    return Reload();
  case TCommand::ToggleHeading:
    if (!MayDiscardEdits(Command)) return;
    return ToggleHeading();
  case TCommand::Summary:
    return ShowSummary(!SummaryShown());
  case TCommand::Filter:
    return StartPrompt(TPrompt::Filter);
  case TCommand::FilterToValue:
    return FilterToCurrentValue();
  case TCommand::Frequency:
    return OpenFrequency();
  case TCommand::Save:
  case TCommand::SaveAs:
  case TCommand::SaveView:
  case TCommand::Undo:
  case TCommand::Redo:
  case TCommand::Paste:
  case TCommand::AddRow:
  case TCommand::DeleteRows:
    return ExecuteEdit(Command);
  case TCommand::Quit:
  case TCommand::Close:
    return CloseWindow();
  }
}

void TViewerForm::ToggleFreeze() {
  if (!FView) return;
  const TKyGridCoord Was = FGrid->GetCurrent();
  // The holder's fixed columns include the number column, which does not count as frozen. If any
  // others are fixed, Count stays 0 below and the call unfreezes.
  const int Frozen = FGrid->GetHolder()->GetFixedCols() - 1;
  int Count = 0;
  if (Frozen == 0) {
    if (Was.X < FGrid->GetFixedCols()) return;
    // The holder index counts hidden columns too, and with the number column at 0 it equals the
    // number of columns up to and including this one. With holder column 2 hidden, column 3 stands
    // at grid position 2 but still gives 3.
    Count = FGrid->GetCols(Was.X)->GetHolderIndex();
  }
  if (!FreezeColumns(*FView, Count)) {
    FMessage = "the last column stays scrollable";
    return UpdateStatus();
  }
  // Fixing columns starts the grid afresh; the current row stays.
  const int Col = Count == 0 && Was.X >= 0 ? Was.X : FGrid->GetFixedCols();
  // After freezing, the former column is itself fixed, so focus goes to the first scrollable one;
  // after unfreezing it stays where it was. The bounds are checked again because the column counts
  // have just changed.
  if (Was.Y >= FGrid->GetFixedRows() && Was.Y < FGrid->GetRowCount() && Col < FGrid->GetColCount())
    FGrid->FocusCell(Col, Was.Y, true);
  FMessage = Count == 0   ? "columns unfrozen"
             : Count == 1 ? "1 column frozen"
                          : std::to_string(Count) + " columns frozen";
  UpdateStatus();
}

void TViewerForm::FitColumn(int FileCol) {
  if (!FView) return;
  FView->FitColumn(FileCol);
  UpdateStatus();
}

void TViewerForm::FitAllColumns() {
  if (!FView) return;
  FView->FitColumn(-1);
  for (int F = 0; F < FView->FileColumns(); ++F)
    FView->FitColumn(F);
  FMessage = "columns fitted";
  UpdateStatus();
}

void TViewerForm::CopyColumn() {
  if (!FView) return;
  const int Col = FGrid->GetCurrent().X;
  // Frozen columns are fixed as well, so nothing is copied while the current cell stands in one.
  if (Col < FGrid->GetFixedCols()) return;
  FCopied = CopyColumnText(*FView, Col);
  win32::SetClipboardText(FCopied);
  FMessage = "copied column " + FView->ColumnName(FView->FileColumnOf(Col));
  UpdateStatus();
}

void TViewerForm::ShowHelp(bool Show) {
  if (Show) {
    // The size is taken at the time of showing, so the help covers the grid as it is now.
    FHelp->ShowOver(vcl::TRect{0, 0, FGrid->GetWidth(), FGrid->GetHeight()});
  } else {
    FHelp->SetVisible(false);
  }
}

bool TViewerForm::HelpShown() const {
  return FHelp->GetVisible();
}

void TViewerForm::SetFontSize(int Points) {
  // Clamping comes before the comparison, so a wheel notch beyond either limit counts as no
  // change.
  Points = std::clamp(Points, MinFont, MaxFont);
  const bool Changed = Points != FFontSize;
  FFontSize = Points;
  for (int I = 0; I < TKyGridFonts::KCount; ++I)
    FGrid->GetFonts()->GetFont(I)->SetSize(Points);
  // Rows grow with the text; the default size keeps the usual height.
  const int Height = BaseRowHeight * Points / FDefaultFontSize;
  // Multiplying before dividing keeps the fraction: with a default of 10 points, 15 points give 22
  // * 15 / 10 = 33, where 15 / 10 first would give 22. When neither size nor height differs, the
  // row height is not set again.
  if (Changed || FGrid->GetDefaultRowHeight() != Height) FGrid->SetDefaultRowHeight(Height);
  FGrid->InvalidateGrid();
}

bool TViewerForm::WheelNotch(vcl::TShiftState Shift, bool Down) {
  const bool Ctrl = Shift.Contains(vcl::ssCtrl), Sh = Shift.Contains(vcl::ssShift);
  // False tells the caller that the notch was not used here; Alt and Ctrl with Shift have no
  // meaning in the grid.
  if (Shift.Contains(vcl::ssAlt) || (Ctrl && Sh)) return false;
  if (Ctrl) {
    // Away from the user the text grows, as in other programs.
    SetFontSize(FFontSize + (Down ? -1 : 1));
  } else if (Sh) {
    FGrid->SetLeftCol(FGrid->GetLeftCol() + (Down ? 1 : -1));
  } else {
    FGrid->SetTopRow(FGrid->GetTopRow() + (Down ? WheelRows : -WheelRows));
  }
  return true;
}

void TViewerForm::CloseWindow() {
  // The message is posted, not sent, so the command that asked for closing returns before the
  // window handles it. Without a handle there is no window to close.
  if (HandleAllocated()) win32::PostMessageA(GetHandle(), win32::WM_CLOSE, 0, 0);
}

void TViewerForm::OfferFiles(std::vector<std::string> Files) {
  FOffered = std::move(Files);
}

void TViewerForm::SetRecentPlace(const std::string& Path) {
  FRecent = TRecentFiles(Path);
}

// Typed text makes the completion list and the place in the offers out of date, so both start
// over. In the jump prompt the grid follows the typing at once.
void TViewerForm::PromptEdited() {
  FCompletions.clear();
  FCompletion = -1;
  FOffers.Reset();
  FMessage.clear();
  if (FPrompt != TPrompt::Jump || !FView) return;
  // An empty start would fit every scrollable column, so it is treated as no match and the grid
  // stays put.
  FJumpMatches = FInput.empty() ? std::vector<int>() : ColumnsStartingWith(*FView, FInput);
  FJumpIndex = 0;
  if (!FInput.empty() && FJumpMatches.empty()) FMessage = "no column starts with " + FInput;
  // Step 0 goes to the first match. With no match it returns at once and leaves the message above
  // standing.
  JumpToMatch(0);
}

void TViewerForm::JumpToMatch(int Step) {
  if (FJumpMatches.empty()) return;
  const int N = int(FJumpMatches.size());
  // Adding N before the second remainder wraps backward steps too: with 3 matches, -1 from index 0
  // gives (-1 % 3 + 3) % 3 = 2.
  FJumpIndex = size_t(((int(FJumpIndex) + Step) % N + N) % N);
  const int Col = FJumpMatches[FJumpIndex];
  // The jump keeps the current row, or takes the first row below the heading when the current one
  // is above it. Without such a row only the message changes.
  const int Row = std::max(FGrid->GetCurrent().Y, FGrid->GetFixedRows());
  if (Row < FGrid->GetRowCount()) FGrid->FocusCell(Col, Row, true);
  FMessage = FView->ColumnName(FView->FileColumnOf(Col));
  if (N > 1) FMessage += " (" + std::to_string(FJumpIndex + 1) + " of " + std::to_string(N) + ")";
}

void TViewerForm::CompleteFileName(bool Back) {
  // The first Tab gathers what fits and types the common start; later ones step through the list.
  // FCompletion is -1 until a name is chosen, so Tab then takes the first and Shift+Tab the last.
  // With 3 names, Tab from index 2 returns to 0.
  const int N = int(FCompletions.size());
  if (N > 1) {
    // Tab again steps through what fits.
    FCompletion =
        FCompletion < 0 ? (Back ? N - 1 : 0) : ((FCompletion + (Back ? -1 : 1)) % N + N) % N;
    FInput = FCompletions[size_t(FCompletion)];
    return;
  }
  // The qualified name reaches the free function; without it this method would be found instead.
  FCompletions = kydemo::CompleteFileName(FInput);
  FCompletion = -1;
  if (FCompletions.empty()) {
    FMessage = "no file starts with " + (FInput.empty() ? std::string("that") : FInput);
    return;
  }
  FInput = CommonStart(FCompletions);
  // When what fits first is typed out already, Tab goes on to the next.
  if (FInput == FCompletions.front()) FCompletion = 0;
  if (FCompletions.size() == 1) {
    // A folder's own entries come with the next Tab.
    FCompletions.clear();
    return;
  }
  std::string Names;
  for (size_t I = 0; I < std::min(NamesShown, FCompletions.size()); ++I)
    Names += (I ? "  " : "") + BaseNameOf(FCompletions[I]);
  if (FCompletions.size() > NamesShown) Names += "  ...";
  FMessage = std::to_string(FCompletions.size()) + " fit: " + Names;
}

void TViewerForm::PromptTab(bool Back) {
  if (FPrompt == TPrompt::Open) {
    // Stepping through names sets no message of its own, so the count from the first Tab is
    // cleared here.
    FMessage.clear();
    CompleteFileName(Back);
  } else if (FPrompt == TPrompt::Jump) {
    JumpToMatch(Back ? -1 : 1);
  }
  UpdateStatus();
}

void TViewerForm::PromptStep(bool Older) {
  if (FPrompt == TPrompt::Open) {
    FInput = FOffers.Step(Older, FInput);
    // The names were gathered for the text just replaced, so the next Tab must look them up again.
    FCompletions.clear();
  } else if (FPrompt == TPrompt::Jump) {
    JumpToMatch(Older ? -1 : 1);
  }
  UpdateStatus();
}

} // namespace kydemo
