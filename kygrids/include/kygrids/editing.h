#pragma once
// Editing cells in place, with the option kygoEditing: the grid's own
// one-line editor or a control an application supplies, placed over the
// current cell (a merged block's whole rectangle).
//
// While an edit runs, the editor has the keyboard; a key it leaves alone
// that types nothing (with Ctrl or Alt, a function key) goes on to the
// grid's OnKeyDown handler, so the application's commands keep working.
//
// Vocabulary: an edit "starts" on the current cell (F2, Enter, a typed
// character, a double click, StartEdit); it "commits" when the grid offers
// the editor's text to the application, which accepts or refuses it; a
// refused commit keeps the editor open with its text; it is "cancelled" when
// the editor goes without offering its text. Every edit ends before any
// change of the store begins, so no edit event fires while the store changes.

#include <functional>
#include <string>

#include "kygrids/types.h"
#include "kyplatform/vcl/stdctrls.h"

namespace KyGrids {

// Whether a cell may be edited; CanEdit is preset true.
using TKyCanEditCellEvent =
    std::function<void(vcl::TObject* Sender, TKyCell* Cell, int ACol, int ARow, bool& CanEdit)>;
// The text the editor starts with; preset empty.
using TKyGetEditTextEvent =
    std::function<void(vcl::TObject* Sender, TKyCell* Cell, int ACol, int ARow, std::string& Text)>;
// The new text of a commit; Accept is preset true, false refuses it.
using TKySetEditTextEvent = std::function<void(vcl::TObject* Sender, TKyCell* Cell, int ACol,
                                               int ARow, const std::string& Text, bool& Accept)>;

// How an edit ended.
enum TKyEditEnd : uint8_t {
  kyeeCommitted = 0,
  kyeeCancelled = 1,
  // A commit before a change of the store was refused: the edit was cancelled.
  kyeeRefusedBeforeChange = 2
};
using TKyEndEditEvent =
    std::function<void(vcl::TObject* Sender, int ACol, int ARow, TKyEditEnd How)>;

// A control an application edits cells with. The grid makes the control its
// child while the edit runs, places and shows it, takes the keys that end
// the edit (those the control does not claim) and hides it at the end. The
// application owns it; a control destroyed while it edits cancels the edit.
class TKyCellEditor {
public:
  virtual ~TKyCellEditor() = default;
  virtual vcl::TWinControl* GetControl() = 0;
  virtual std::string GetEditText() = 0;
  // Typed: the edit started with a typed character, which replaces the text.
  virtual void SetEditText(const std::string& Text, bool Typed) = 0;
  // Keys of the grid's (Enter, Tab, Escape, Up, Down, PgUp, PgDn) the control
  // uses itself, as a list uses Up and Down.
  virtual bool ClaimsKey(vcl::Word Key, vcl::TShiftState Shift) { return false; }
};

// The editor for a cell about to be edited; null (the preset) takes the
// grid's own one-line editor.
using TKyGetCellEditorEvent = std::function<void(vcl::TObject* Sender, TKyCell* Cell, int ACol,
                                                 int ARow, TKyCellEditor*& Editor)>;

struct TKyEditSession;

// The grid's editing calls; TKyCustomGrid has them.
class TKyGridEditing {
public:
  // An edit runs.
  bool GetEditing() const;
  // The cell being edited, or (-1, -1).
  TKyGridCoord GetEditCell() const;
  // Starts editing the current cell with its text (or, with Typed, with
  // Text in place of it); false when the option is off, the cell is fixed
  // or refused, the store is changing, or an edit already runs.
  bool StartEdit();
  bool StartEdit(const std::string& Text);
  // Offers the text; true when accepted (or nothing was edited). A refusal
  // beeps and keeps the editor open.
  bool CommitEdit();
  void CancelEdit();
  // The grid's own editor, made at the first edit; null before.
  vcl::TEdit* GetInplaceEdit() const;
  // The control that edits now, or null.
  vcl::TWinControl* GetEditControl() const;

  // The events (OnCanEditCell, OnGetEditText, OnSetEditText, OnEndEdit,
  // OnGetCellEditor) are the grid's, in grid_events.h.

protected:
  TKyGridEditing();
  ~TKyGridEditing();

  // Hooks in the grid's own steps.
  // The grid's messages before its own handling; true when used up.
  bool EditGridMessage(vcl::TMessage& Message);
  // A key-down the grid has not yet acted on; true when it started an edit.
  bool EditKeyDown(vcl::Word& Key, vcl::TShiftState Shift);
  // Before a press in the grid acts: the edit commits; false when the
  // commit was refused and the press must do nothing.
  bool EditMouseDown();
  // A double click on the cell (ACol, ARow).
  void EditDblClick(int ACol, int ARow);
  // Before the current cell moves: the edit commits, or is cancelled when
  // the commit is refused.
  void EditBeforeMove();
  // Before a change of the store: as EditBeforeMove.
  void EditStoreChangeBegins();
  // After the cell's place on the window may have changed.
  void PlaceEditor();
  // Whether Window is the editor's (a focus moving between the grid and it
  // changes nothing the grid shows).
  bool IsEditorWindow(win32::HWND Window) const;
  // Ends an edit without events, for the grid's destruction.
  void EndEditQuietly();
  void EditNotification(vcl::TComponent* AComponent, vcl::TOperation Operation);

  TKyEditSession* FEdit = nullptr; // owned

  friend struct TKyGridEditSteps;
};

} // namespace KyGrids
