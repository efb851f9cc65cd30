// The viewer's editing commands: saving, undo and redo, pasting, adding and
// deleting rows, and the question before unsaved edits would be lost.

#include "kyplatform/win32/windows.h"
#include "viewer_form.h"

namespace kydemo {

namespace {

// The second half of the question MayDiscardEdits puts: which key goes ahead without saving. Open
// takes the default.
const char* AgainText(TCommand Command) {
  switch (Command) {
  case TCommand::Quit:
  case TCommand::Close:
    return "Ctrl+Q again quits";
  case TCommand::Reload:
    return "F5 again reads the file again";
  case TCommand::ToggleHeading:
    return "Ctrl+E again reads the file again";
  default:
    return "the same again opens another file";
  }
}

constexpr vcl::TColor EditMarkColor = 0x0000A5FF; // orange
constexpr int EditMarkSize = 7;

// Draws a triangle from one-pixel strips, 7 wide at the top and 1 at the bottom, ending a pixel
// short of the right edge. With R.Right 100 the first strip runs from 92 to 99 and the last from
// 98 to 99. The brush belongs to the grid's canvas, so its colour is put back.
void DrawEditMark(vcl::TCanvas* Canvas, const vcl::TRect& R) {
  vcl::TBrush* Brush = Canvas->GetBrush();
  const vcl::TColor Was = Brush->GetColor();
  Brush->SetColor(EditMarkColor);
  for (int Y = 0; Y < EditMarkSize; ++Y)
    Canvas->FillRect(
        vcl::TRect{R.Right - 1 - (EditMarkSize - Y), R.Top + Y, R.Right - 1, R.Top + Y + 1});
  Brush->SetColor(Was);
}

} // namespace

void TViewerForm::Say(const std::string& Text) {
  FMessage = Text;
  UpdateStatus();
}

void TViewerForm::StartEditing() {
  // Does nothing before there is a view, and a second call keeps the edits already made.
  if (!FView || FEdits) return;
  FEdits = std::make_unique<TViewerEdits>(*FView);
  // The handler is set once per form. Setting it again would chain it to itself and draw the marks
  // twice.
  if (!FEditMarks) SetEditMarks();
  if (!FSaveQueued) return;
  // The flag is cleared first; FEdits now exists, so ExecuteEdit saves instead of queueing again.
  FSaveQueued = false;
  ExecuteEdit(TCommand::Save);
}

void TViewerForm::SetEditMarks() {
  FEditMarks = true;
  // Edited cells carry a mark in their upper right corner; a handler set
  // before (the timings) still runs.
  auto Before = FGrid->GetOnAfterDrawCell();
  FGrid->SetOnAfterDrawCell([this, Before](vcl::TObject* Sender, KyGrids::TKyCell* Cell, int ACol,
                                           int ARow, KyGrids::TKyGridDrawStates State,
                                           const vcl::TRect& Rect) {
    if (Before) Before(Sender, Cell, ACol, ARow, State, Rect);
    // The handler stays installed when there are no edits to ask, hence the test at each drawing.
    if (FEdits && FEdits->IsEdited(ACol, ARow)) DrawEditMark(FGrid->GetCanvas(), Rect);
  });
}

void TViewerForm::SetUpCellEditing() {
  FGrid->SetOptions(FGrid->GetOptions() + KyGrids::kygoEditing);
  FGrid->SetOnCanEditCell([this](vcl::TObject*, KyGrids::TKyCell*, int, int ARow, bool& CanEdit) {
    // Keys typed into a prompt or over the help are theirs.
    TRowId Id;
    // FEdits is tested before FView is used, since edits exist only over a view. A row without an
    // id, such as a heading, takes no editor.
    CanEdit = FPrompt == TPrompt::None && !HelpShown() && FEdits && FView->RowIdOf(ARow, Id);
    if (!FEdits && FView && FPrompt == TPrompt::None)
      Say("still loading: editing waits until the file is read");
  });
  FGrid->SetOnGetEditText([this](vcl::TObject*, KyGrids::TKyCell*, int ACol, int ARow,
                                 std::string& Text) { Text = FView->CellText(ACol, ARow); });
  FGrid->SetOnSetEditText([this](vcl::TObject*, KyGrids::TKyCell*, int ACol, int ARow,
                                 const std::string& Text, bool& Accept) {
    std::string Message;
    Accept = FEdits && FEdits->SetCell(ACol, ARow, Text, Message);
    // A refusal leaves its reason here, and the end-of-edit handler below puts "edit cancelled" in
    // front of it.
    FMessage = Message;
    RequestStatus();
  });
  FGrid->SetOnEndEdit([this](vcl::TObject*, int, int, KyGrids::TKyEditEnd How) {
    if (How == KyGrids::kyeeRefusedBeforeChange) FMessage = "edit cancelled: " + FMessage;
    RequestStatus();
  });
}

// Withdraws the question about unsaved edits as soon as another key comes between: F5, an arrow,
// then F5 asks again. A null Binding is a key without a command. Quit and Close answer for each
// other.
void TViewerForm::NoteKey(const TKeyBinding* Binding) {
  if (!FDiscardAsked) return;
  const TCommand Asked = *FDiscardAsked;
  const bool Quitting = Asked == TCommand::Quit || Asked == TCommand::Close;
  if (!Binding ||
      (Binding->Command != Asked &&
       !(Quitting && (Binding->Command == TCommand::Quit || Binding->Command == TCommand::Close))))
    FDiscardAsked.reset();
}

// The first call with unsaved edits notes the command and returns false; the same command again
// returns true, unless NoteKey has dropped the question. The note is cleared on the way out, so
// later edits are asked about afresh.
bool TViewerForm::MayDiscardEdits(TCommand Command) {
  if (!FEdits || FEdits->Model().Unsaved() == 0) return true;
  const bool Quitting = Command == TCommand::Quit || Command == TCommand::Close;
  if (FDiscardAsked &&
      (*FDiscardAsked == Command ||
       (Quitting && (*FDiscardAsked == TCommand::Quit || *FDiscardAsked == TCommand::Close)))) {
    FDiscardAsked.reset();
    return true;
  }
  FDiscardAsked = Command;
  Say(FEdits->Summary() + ": Ctrl+S saves, " + AgainText(Command));
  return false;
}

void TViewerForm::ExecuteEdit(TCommand Command) {
  if (!FEdits) {
    // A save given during loading is remembered and run by StartEditing; the other editing
    // commands are only turned down.
    if (Command == TCommand::Save && FView) {
      FSaveQueued = true;
      return Say("still loading: saving when the file is read");
    }
    return Say("still loading: editing waits until the file is read");
  }
  const bool Saving =
      Command == TCommand::Save || Command == TCommand::SaveAs || Command == TCommand::SaveView;
  // A save takes the text still in the editor; a refused one keeps the editor open.
  if (Saving && FGrid->GetEditing() && !FGrid->CommitEdit())
    return Say("the edit in progress was refused: not saved");
  std::string Message;
  const KyGrids::TKyGridCoord At = FGrid->GetCurrent();
  // Save alone skips this, so a second Save in a row meets the saver in the state the first one
  // left.
  if (Command != TCommand::Save) FEdits->Saver().Forget();
  switch (Command) {
  case TCommand::Save:
    FEdits->Save(Message);
    FChange.clear();
    break;
  case TCommand::SaveAs:
    // Returns before the Say at the end, which would put the still empty Message in the status
    // line.
    return StartPrompt(TPrompt::SaveAs);
  case TCommand::SaveView:
    return StartPrompt(TPrompt::SaveView);
  case TCommand::Undo:
    FEdits->Undo(Message);
    break;
  case TCommand::Redo:
    FEdits->Redo(Message);
    break;
  case TCommand::Paste:
    FEdits->Paste(At.X, At.Y, win32::GetClipboardText(), Message);
    break;
  case TCommand::AddRow:
    FEdits->AddRowAfter(At.Y, Message);
    break;
  case TCommand::DeleteRows:
    FEdits->DeleteRows(At.Y, Message);
    break;
  default:
    break;
  }
  Say(Message);
}

void TViewerForm::AnswerSavePrompt() {
  // Read before anything else because FPrompt may be reset below. FEdits needs no test, as
  // ExecuteEdit opens the two save prompts only when it exists.
  const bool View = FPrompt == TPrompt::SaveView;
  std::string Message;
  const TDocumentSaver::TResult R = View ? FEdits->SaveView(ExpandHome(FInput), Message)
                                         : FEdits->SaveAs(ExpandHome(FInput), Message);
  // A question keeps the prompt open: Enter again answers it.
  if (R != TDocumentSaver::TResult::AskAgain) FPrompt = TPrompt::None;
  // Saving the view writes a separate file, so the caption changes only after a save under a new
  // name.
  if (R == TDocumentSaver::TResult::Saved && !View)
    SetCaption(FEdits->Saver().Target() + " - kygrid-demo");
  Say(Message);
}

} // namespace kydemo
