#pragma once
// The viewer's keys in one table: the key, its modifiers (matched exactly,
// so Ctrl+Shift+F is not Ctrl+F) and the command. The help overlay and
// --help read the same table, with the grid's own keys and the mouse.
// No command takes a key that types a character.

#include <string>
#include <vector>

#include "kyplatform/vcl/controls.h"

namespace kydemo {

enum class TCommand {
  Copy,
  CopyColumn,
  MarkAll,
  Find,
  GoTo,
  HideColumn,
  ShowColumns,
  Open,
  Quit,
  Close,
  Help,
  Freeze,
  FitAll,
  Jump,
  FontReset,
  Reload,
  ToggleHeading,
  Save,
  SaveAs,
  SaveView,
  Undo,
  Redo,
  Paste,
  AddRow,
  DeleteRows,
  Summary,
  Filter,
  FilterToValue,
  Frequency,
};

struct TKeyBinding {
  vcl::Word Key;
  bool Ctrl, Shift, Alt;
  TCommand Command;
  const char* What; // for the help: "fits every column to its content"
};

// The binding of Key with exactly the modifiers of Shift; null for none.
const TKeyBinding* FindBinding(vcl::Word Key, vcl::TShiftState Shift);
// Whether the key types a character with these modifiers: a letter, digit,
// space, punctuation or keypad key alone, with Shift, or with Ctrl+Alt
// (AltGr on many keyboards).
bool TypesCharacter(vcl::Word Key, vcl::TShiftState Shift);

struct THelpLine {
  std::string Keys; // "Ctrl+Shift+W"
  std::string What; // "fits every column to its content"
};
// Every key and mouse action the viewer knows, in the order a user learns them.
const std::vector<THelpLine>& HelpLines();
// The same as plain text, one line each, the keys in a column.
std::string HelpText();

} // namespace kydemo
