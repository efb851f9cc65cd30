// Editing in place: starting an edit on the current cell, the editor's
// keys that end it, committing and cancelling, and keeping the editor over
// its cell.
//
// Vocabulary: the "editor" is the control that edits (the grid's own TEdit
// or an application's TKyCellEditor); the grid "hooks" it by taking its
// messages first, and stays hooked to it until the grid goes (a hook is
// inert while its control does not edit); "guarded" events run with the
// store marked as changing, so a handler's change of the store is refused.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "kygrids/grid.h"
#include "kyplatform/core/scope.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/windows.h"

namespace KyGrids {

using vcl::TShiftState;
using vcl::Word;

struct TKyEditSession {
  std::unique_ptr<vcl::TEdit> OwnEdit;
  // The editor that edits, or last edited.
  TKyCellEditor* Custom = nullptr;
  vcl::TWinControl* Control = nullptr;
  // Every control hooked, with the procedure the hook passes messages on to.
  struct THooked {
    vcl::TWinControl* Control;
    vcl::TControl::TWndMethod Saved;
  };
  std::vector<THooked> Hooked;
  TKyGridCoord Cell = GridCoord(-1, -1);
  // The text the edit started with, and what the editor made of it: an
  // editor that cleans malformed bytes must not rewrite a text left alone.
  std::string GivenText, ShownText;
  bool Active = false;
  bool InEvent = false;
  // The last key-down was used (by the grid's own keys or the owner's
  // handler): its character starts no edit.
  bool KeyUsed = false;
  // The character of a key that ended an edit goes nowhere.
  bool SwallowEditorChar = false;
};

struct TKyGridEditSteps {
  static TKyCustomGrid& Grid(TKyGridEditing& E) { return static_cast<TKyCustomGrid&>(E); }
  static TKyCell* CellOf(TKyCustomGrid& G, TKyGridCoord C) { return G.GetCells(C.X, C.Y); }

  // Runs an event with the store marked as changing.
  template <class F> static void Guarded(TKyCustomGrid& G, F Fire) {
    TKyEditSession& S = *G.FEdit;
    S.InEvent = true;
    kycore::TRunOnExit Done([&] { S.InEvent = false; });
    std::optional<TKyCellsHolder::TChangeScope> Scope;
    if (!G.FHolder->GetChanging())
      Scope.emplace(*G.FHolder, TKyCellsHolder::TChangeScope::TLazyNumbers{});
    Fire();
  }

  static bool Start(TKyCustomGrid& G, const std::string* Typed);
  static void Hook(TKyCustomGrid& G, vcl::TWinControl* Control);
  static void EditorMessage(TKyCustomGrid& G, vcl::TWinControl* Control, vcl::TMessage& M);
  static void PassOn(TKyEditSession& S, vcl::TWinControl* Control, vcl::TMessage& M);
  static bool EndKey(TKyCustomGrid& G, Word Key, TShiftState Shift);
  static bool Commit(TKyCustomGrid& G);
  static void End(TKyCustomGrid& G, TKyEditEnd How, bool Events);
  static std::string EditorText(TKyEditSession& S);
  static void FireEndEdit(TKyCustomGrid& G, TKyGridCoord Cell, TKyEditEnd How) {
    if (G.FOnEndEdit) Guarded(G, [&] { G.FOnEndEdit(&G, Cell.X, Cell.Y, How); });
  }
};

TKyGridEditing::TKyGridEditing() : FEdit(new TKyEditSession) {}

TKyGridEditing::~TKyGridEditing() {
  delete FEdit;
  FEdit = nullptr;
}

bool TKyGridEditing::GetEditing() const {
  return FEdit->Active;
}

TKyGridCoord TKyGridEditing::GetEditCell() const {
  return FEdit->Active ? FEdit->Cell : GridCoord(-1, -1);
}

vcl::TEdit* TKyGridEditing::GetInplaceEdit() const {
  return FEdit->OwnEdit.get();
}

vcl::TWinControl* TKyGridEditing::GetEditControl() const {
  return FEdit->Active ? FEdit->Control : nullptr;
}

bool TKyGridEditing::StartEdit() {
  return TKyGridEditSteps::Start(TKyGridEditSteps::Grid(*this), nullptr);
}

bool TKyGridEditing::StartEdit(const std::string& Text) {
  return TKyGridEditSteps::Start(TKyGridEditSteps::Grid(*this), &Text);
}

bool TKyGridEditing::CommitEdit() {
  return TKyGridEditSteps::Commit(TKyGridEditSteps::Grid(*this));
}

void TKyGridEditing::CancelEdit() {
  if (FEdit->Active) TKyGridEditSteps::End(TKyGridEditSteps::Grid(*this), kyeeCancelled, true);
}

// ---------------------------------------------------------------------------
// Start

bool TKyGridEditSteps::Start(TKyCustomGrid& G, const std::string* Typed) {
  TKyEditSession& S = *G.FEdit;
  if (S.Active || S.InEvent || !G.FOptions.Contains(kygoEditing) || !G.HasCurrentCell() ||
      G.FHolder->GetChanging() || G.GetComponentState().Contains(vcl::csDesigning) ||
      G.GetComponentState().Contains(vcl::csDestroying))
    return false;
  const TKyGridCoord Cell = G.FCurrent;
  if (Cell.X < G.GetFixedCols() || Cell.Y < G.GetFixedRows()) return false;
  TKyCell* C = CellOf(G, Cell);
  bool CanEdit = true;
  if (G.FOnCanEditCell) Guarded(G, [&] { G.FOnCanEditCell(&G, C, Cell.X, Cell.Y, CanEdit); });
  if (!CanEdit) return false;
  std::string Text;
  if (Typed)
    Text = *Typed;
  else if (G.FOnGetEditText)
    Guarded(G, [&] { G.FOnGetEditText(&G, C, Cell.X, Cell.Y, Text); });
  TKyCellEditor* Custom = nullptr;
  if (G.FOnGetCellEditor) Guarded(G, [&] { G.FOnGetCellEditor(&G, C, Cell.X, Cell.Y, Custom); });
  // A handler may have moved the focus or changed the options meanwhile.
  if (!(G.FCurrent == Cell) || !G.FOptions.Contains(kygoEditing)) return false;
  vcl::TWinControl* Control = Custom ? Custom->GetControl() : nullptr;
  if (!Control) {
    Custom = nullptr;
    if (!S.OwnEdit) {
      S.OwnEdit = std::make_unique<vcl::TEdit>(nullptr);
      S.OwnEdit->SetVisible(false);
      S.OwnEdit->SetTabStop(false);
    }
    Control = S.OwnEdit.get();
  }
  if (Control->GetParent() != &G) Control->SetParent(&G);
  Hook(G, Control);
  if (Custom) {
    Control->FreeNotification(&G);
    Custom->SetEditText(Text, Typed != nullptr);
  } else {
    // The text keeps the look it has in the cell.
    S.OwnEdit->SetFont(G.GetFonts()->GetFont(kyfDefaultCellFont1NotMark));
    S.OwnEdit->SetText(Text);
  }
  S.Custom = Custom;
  S.Control = Control;
  S.Cell = Cell;
  S.GivenText = Text;
  S.ShownText = EditorText(S);
  S.Active = true;
  S.SwallowEditorChar = false;
  G.PlaceEditor();
  Control->SetVisible(true);
  if (G.Focused() && Control->CanFocus()) Control->SetFocus();
  return true;
}

void TKyGridEditSteps::Hook(TKyCustomGrid& G, vcl::TWinControl* Control) {
  TKyEditSession& S = *G.FEdit;
  for (const TKyEditSession::THooked& H : S.Hooked)
    if (H.Control == Control) return;
  S.Hooked.push_back({Control, Control->GetWindowProc()});
  Control->SetWindowProc(
      [&G, Control](vcl::TMessage& M) { TKyGridEditSteps::EditorMessage(G, Control, M); });
}

void TKyGridEditSteps::PassOn(TKyEditSession& S, vcl::TWinControl* Control, vcl::TMessage& M) {
  for (const TKyEditSession::THooked& H : S.Hooked)
    if (H.Control == Control) {
      if (H.Saved)
        H.Saved(M);
      else
        Control->WndProc(M);
      return;
    }
  Control->WndProc(M);
}

// ---------------------------------------------------------------------------
// The editor's messages

void TKyGridEditSteps::EditorMessage(TKyCustomGrid& G, vcl::TWinControl* Control,
                                     vcl::TMessage& M) {
  using namespace win32;
  TKyEditSession& S = *G.FEdit;
  const bool Editing = S.Active && S.Control == Control;
  switch (M.Msg) {
  case WM_GETDLGCODE:
    PassOn(S, Control, M);
    if (Editing) M.Result |= DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTARROWS | DLGC_WANTCHARS;
    return;
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN: {
    S.SwallowEditorChar = false;
    if (!Editing) break;
    const Word Key = Word(M.WParam);
    const TShiftState Shift = vcl::KeyDataToShiftState(int(M.LParam));
    if (M.Msg == WM_KEYDOWN && !(S.Custom && S.Custom->ClaimsKey(Key, Shift)) &&
        EndKey(G, Key, Shift)) {
      S.SwallowEditorChar = true;
      M.Result = 0;
      return;
    }
    PassOn(S, Control, M);
    // A key the editor left alone that types nothing (with Ctrl or Alt, a
    // function key) reaches the owner's key handler, as without an edit.
    const bool Types = !Shift.Contains(vcl::ssCtrl) && !Shift.Contains(vcl::ssAlt) &&
                       !(Key >= VK_F1 && Key < VK_F1 + 24);
    if (S.Active && M.WParam != 0 && !Types && G.FOnKeyDown) {
      Word Left = Word(M.WParam);
      G.FOnKeyDown(&G, Left, Shift);
      M.WParam = Left;
    }
    return;
  }
  case WM_CHAR:
    if (S.SwallowEditorChar) {
      S.SwallowEditorChar = false;
      return;
    }
    break;
  case WM_KILLFOCUS: {
    PassOn(S, Control, M);
    const HWND To = reinterpret_cast<HWND>(M.WParam);
    const HWND Own = Control->GetWindowHandle();
    // Focus going to a window inside the editor (a list's drop-down) stays in the edit.
    const bool Inside = To && Own && (To == Own || IsChild(Own, To));
    if (!Editing || Inside || Control->GetComponentState().Contains(vcl::csDestroying)) return;
    // Focus leaving the grid altogether changes how the grid shows.
    if (To != G.GetWindowHandle()) G.InvalidateGrid();
    Commit(G);
    return;
  }
  case WM_SETFOCUS:
    PassOn(S, Control, M);
    // From outside the grid: the grid shows as focused again.
    if (Editing && reinterpret_cast<HWND>(M.WParam) != G.GetWindowHandle()) G.InvalidateGrid();
    return;
  default:
    break;
  }
  PassOn(S, Control, M);
}

// The keys that end an edit; false for the editor's own keys.
bool TKyGridEditSteps::EndKey(TKyCustomGrid& G, Word Key, TShiftState Shift) {
  using namespace win32;
  const bool Back = Shift.Contains(vcl::ssShift);
  Word Move = 0;
  TShiftState MoveShift;
  switch (Key) {
  case VK_ESCAPE:
    End(G, kyeeCancelled, true);
    return true;
  case VK_RETURN:
    Move = Back ? VK_UP : VK_DOWN;
    break;
  case VK_TAB:
    Move = VK_TAB;
    if (Back) MoveShift = TShiftState{vcl::ssShift};
    break;
  case VK_UP:
  case VK_DOWN:
  case VK_PRIOR:
  case VK_NEXT:
    if (Shift.Contains(vcl::ssCtrl) || Shift.Contains(vcl::ssAlt)) return false;
    Move = Key;
    break;
  default:
    return false;
  }
  if (!Commit(G)) return true;
  // The grid's own key moves from the cell as it would without an edit.
  G.KeyDown(Move, MoveShift);
  return true;
}

// ---------------------------------------------------------------------------
// Commit and end

std::string TKyGridEditSteps::EditorText(TKyEditSession& S) {
  return S.Custom ? S.Custom->GetEditText() : S.OwnEdit->GetText();
}

bool TKyGridEditSteps::Commit(TKyCustomGrid& G) {
  TKyEditSession& S = *G.FEdit;
  if (!S.Active) return true;
  if (S.InEvent) return false;
  std::string Text = EditorText(S);
  if (Text == S.ShownText) Text = S.GivenText;
  bool Accept = true;
  if (G.FOnSetEditText)
    Guarded(G, [&] { G.FOnSetEditText(&G, CellOf(G, S.Cell), S.Cell.X, S.Cell.Y, Text, Accept); });
  if (!S.Active) return true;
  if (!Accept) {
    vcl::Beep();
    return false;
  }
  End(G, kyeeCommitted, true);
  return true;
}

void TKyGridEditSteps::End(TKyCustomGrid& G, TKyEditEnd How, bool Events) {
  TKyEditSession& S = *G.FEdit;
  if (!S.Active) return;
  S.Active = false;
  const TKyGridCoord Cell = S.Cell;
  vcl::TWinControl* Control = S.Control;
  const win32::HWND Own = Control->GetWindowHandle();
  const win32::HWND Focus = win32::GetFocus();
  const bool HadFocus = Own && Focus && (Focus == Own || win32::IsChild(Own, Focus));
  // The grid takes the keyboard back before the editor hides, so the
  // focus never falls to the form.
  if (HadFocus && G.CanFocus()) G.SetFocus();
  Control->SetVisible(false);
  if (Cell.X < G.GetColCount() && Cell.Y < G.GetRowCount()) G.InvalidateCell(Cell.X, Cell.Y);
  if (Events) FireEndEdit(G, Cell, How);
}

// ---------------------------------------------------------------------------
// Hooks in the grid's steps

bool TKyGridEditing::EditGridMessage(vcl::TMessage& Message) {
  using namespace win32;
  TKyCustomGrid& G = TKyGridEditSteps::Grid(*this);
  TKyEditSession& S = *FEdit;
  switch (Message.Msg) {
  case WM_CHAR:
  case WM_UNICHAR: {
    if (Message.Msg == WM_UNICHAR && Message.WParam == UNICODE_NOCHAR) return false;
    // The character of a key already used starts no edit; it goes on to
    // the owner's key-press handler as before.
    if (std::exchange(S.KeyUsed, false)) return false;
    const uint32_t C = uint32_t(Message.WParam);
    const bool Printable = C >= 0x20 && C != 0x7F && (Message.Msg == WM_UNICHAR || C < 0x80);
    if (!Printable || S.Active || !G.GetOptions().Contains(kygoEditing)) return false;
    std::string Text;
    win32::AppendUtf8(Text, C);
    return StartEdit(Text);
  }
  case WM_IME_COMPOSITION: {
    // Composing starts an edit, which shows what is composed.
    std::string Composed;
    GetCompositionText(&Composed, nullptr);
    if (Composed.empty() || S.Active || !G.GetOptions().Contains(kygoEditing)) return false;
    if (!StartEdit(std::string())) return false;
    if (S.Control->HandleAllocated())
      SendMessageA(S.Control->GetWindowHandle(), WM_IME_COMPOSITION, Message.WParam,
                   Message.LParam);
    return true;
  }
  case vcl::CM_BIDIMODECHANGED:
    // The cells change sides; the editor goes with its cell.
    G.vcl::TCustomControl::Dispatch(Message);
    PlaceEditor();
    return true;
  default:
    return false;
  }
}

bool TKyGridEditing::EditKeyDown(Word& Key, TShiftState Shift) {
  using namespace win32;
  TKyEditSession& S = *FEdit;
  // The character of a key the grid's own keys use, or of one the owner's
  // handler used up, goes nowhere, so it starts no edit.
  S.KeyUsed =
      Key == 0 || Key == VK_SPACE || Key == VK_MULTIPLY || Key == VK_ADD || Key == VK_SUBTRACT;
  const bool Plain =
      !Shift.Contains(vcl::ssCtrl) && !Shift.Contains(vcl::ssAlt) && !Shift.Contains(vcl::ssShift);
  if (!Plain || (Key != VK_F2 && Key != VK_RETURN)) return false;
  if (!StartEdit()) return false;
  // The Return's character goes to the grid, not into the editor.
  S.KeyUsed = Key == VK_RETURN;
  Key = 0;
  return true;
}

bool TKyGridEditing::EditMouseDown() {
  TKyCustomGrid& G = TKyGridEditSteps::Grid(*this);
  if (!FEdit->Active) return true;
  if (TKyGridEditSteps::Commit(G)) return true;
  // Refused: the editor keeps the keyboard.
  if (FEdit->Control->CanFocus()) FEdit->Control->SetFocus();
  return false;
}

void TKyGridEditing::EditDblClick(int ACol, int ARow) {
  TKyCustomGrid& G = TKyGridEditSteps::Grid(*this);
  if (!FEdit->Active && G.GetCurrent() == GridCoord(ACol, ARow)) StartEdit();
}

void TKyGridEditing::EditBeforeMove() {
  if (!FEdit->Active || FEdit->InEvent) return;
  TKyCustomGrid& G = TKyGridEditSteps::Grid(*this);
  if (!TKyGridEditSteps::Commit(G)) TKyGridEditSteps::End(G, kyeeCancelled, true);
}

void TKyGridEditing::EditStoreChangeBegins() {
  if (!FEdit->Active || FEdit->InEvent) return;
  TKyCustomGrid& G = TKyGridEditSteps::Grid(*this);
  if (!TKyGridEditSteps::Commit(G)) TKyGridEditSteps::End(G, kyeeRefusedBeforeChange, true);
}

void TKyGridEditing::PlaceEditor() {
  TKyEditSession& S = *FEdit;
  if (!S.Active) return;
  TKyCustomGrid& G = TKyGridEditSteps::Grid(*this);
  TKyGridRect R = GridRectFromCoords(S.Cell, S.Cell);
  if (S.Cell == G.GetCurrent()) R = G.GetCurrentRect();
  vcl::TRect Shown;
  G.GridRectToScreenRect(R, Shown, false);
  if (Shown.Width() <= 0 || Shown.Height() <= 0) {
    // Out of view the editor waits beyond the client area, keeping the keyboard.
    Shown = vcl::Rect(-S.Control->GetWidth() - 1, -S.Control->GetHeight() - 1, -1, -1);
  }
  S.Control->SetBounds(Shown.Left, Shown.Top, Shown.Width(), Shown.Height());
}

bool TKyGridEditing::IsEditorWindow(win32::HWND Window) const {
  const vcl::TWinControl* C = FEdit->Control;
  return Window && C && C->GetWindowHandle() &&
         (C->GetWindowHandle() == Window || win32::IsChild(C->GetWindowHandle(), Window));
}

void TKyGridEditing::EndEditQuietly() {
  TKyEditSession& S = *FEdit;
  S.Active = false;
  TKyCustomGrid& G = TKyGridEditSteps::Grid(*this);
  for (const TKyEditSession::THooked& H : S.Hooked)
    if (H.Control != S.OwnEdit.get()) {
      H.Control->SetWindowProc(H.Saved);
      H.Control->RemoveFreeNotification(&G);
      // The application's control is the application's to destroy, not
      // the grid's with its children.
      if (H.Control->GetParent() == &G) H.Control->SetParent(nullptr);
    }
  S.Hooked.clear();
  S.OwnEdit.reset();
}

void TKyGridEditing::EditNotification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  TKyEditSession& S = *FEdit;
  if (Operation != vcl::opRemove) return;
  for (size_t I = 0; I < S.Hooked.size(); ++I)
    if (S.Hooked[I].Control == AComponent) {
      S.Hooked.erase(S.Hooked.begin() + long(I));
      break;
    }
  if (S.Control != AComponent) return;
  const bool WasActive = S.Active;
  S.Active = false;
  TKyCustomGrid& G = TKyGridEditSteps::Grid(*this);
  const win32::HWND Own = S.Control->GetWindowHandle(), Focus = win32::GetFocus();
  if (WasActive && Own && Focus && (Focus == Own || win32::IsChild(Own, Focus)) && G.CanFocus())
    G.SetFocus();
  S.Control = nullptr;
  S.Custom = nullptr;
  if (WasActive) TKyGridEditSteps::FireEndEdit(G, S.Cell, kyeeCancelled);
}

} // namespace KyGrids
