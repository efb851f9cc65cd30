/*
 * Matches key presses to commands and produces the help from the same table, so a row added to
 * Bindings both works and shows up in the help. FindBinding scans the table for a press; HelpLines
 * turns its rows into text through KeyName and appends the mouse and grid actions; HelpText pads
 * those lines into two columns. TypesCharacter stands apart: it judges the key code alone and
 * never looks at the table. The one thing kept between calls is the list that HelpLines builds on
 * its first call.
 */
#include "viewer_keys.h"

#include <algorithm>

#include "kyplatform/win32/windows.h"

namespace kydemo {

namespace {

using namespace win32;

// The flags after the key are Ctrl, Shift and Alt, so {'L', true, true, false} is Ctrl+Shift+L.
// Letters must be upper case, as their virtual key codes equal the upper-case ASCII codes. The
// order here is the order in the help. Two rows may share a command, as both plus keys do, but of
// two rows with the same key and modifiers only the first would ever be found.
constexpr TKeyBinding Bindings[] = {
    {VK_F1, false, false, false, TCommand::Help, "shows this help (Esc or F1 closes it)"},
    {'O', true, false, false, TCommand::Open,
     "opens a file typed in the status line (Tab completes, Up/Down recent files)"},
    {'F', true, false, false, TCommand::Find,
     "finds the next cell holding the typed text (Enter: next, Esc: done)"},
    {'F', true, true, false, TCommand::Frequency,
     "opens the frequency table of the marked columns or the current one (Enter filters to a "
     "value, Esc closes)"},
    {'G', true, false, false, TCommand::GoTo, "goes to the row of the typed number"},
    {VK_F5, false, false, false, TCommand::Reload, "reads the file again"},
    {'E', true, false, false, TCommand::ToggleHeading,
     "takes the first line as the heading, or as data"},
    {'J', true, false, false, TCommand::Jump,
     "goes to the column whose name starts with the typed text (Tab: next one)"},
    {'L', true, true, false, TCommand::Filter,
     "filters the rows by a typed filter (empty: all rows again; see the README)"},
    {'L', true, false, false, TCommand::FilterToValue,
     "keeps only the rows with the current cell's value in its column"},
    {'C', true, false, false, TCommand::Copy,
     "copies the marked rows with the heading, or the current cell"},
    {'C', true, true, false, TCommand::CopyColumn,
     "copies the current column's values with its heading"},
    {'A', true, false, false, TCommand::MarkAll, "marks every row"},
    {'I', true, false, false, TCommand::Summary,
     "shows the current column's summary and histogram (Esc closes)"},
    {'H', true, false, false, TCommand::HideColumn, "hides the current column"},
    {'H', true, true, false, TCommand::ShowColumns, "shows all columns again"},
    {'K', true, false, false, TCommand::Freeze,
     "freezes the columns up to the current one; again: unfreezes"},
    {'W', true, true, false, TCommand::FitAll, "fits every column to its content"},
    {'0', true, false, false, TCommand::FontReset, "resets the font size"},
    {'W', true, false, false, TCommand::Close, "closes the window, keeping the layout"},
    {'Q', true, false, false, TCommand::Quit, "quits, keeping the layout"},
    {'S', true, false, false, TCommand::Save, "saves the edits into the file"},
    {'S', true, true, false, TCommand::SaveAs, "saves to a file typed in the status line"},
    // Ctrl+Alt+S is AltGr+S, which types a character on many keyboards.
    {'S', false, false, true, TCommand::SaveView,
     "saves the rows and columns as shown, in their order, to a typed file"},
    {'Z', true, false, false, TCommand::Undo, "undoes the last edit"},
    {'Y', true, false, false, TCommand::Redo, "redoes what was undone"},
    {'V', true, false, false, TCommand::Paste,
     "pastes tab-separated text into the cells from the current one"},
    {VK_OEM_PLUS, true, false, false, TCommand::AddRow, "adds a row after the current one"},
    {VK_ADD, true, false, false, TCommand::AddRow, "adds a row after the current one"},
    {VK_OEM_MINUS, true, false, false, TCommand::DeleteRows,
     "deletes the marked rows, or the current one"},
    {VK_SUBTRACT, true, false, false, TCommand::DeleteRows,
     "deletes the marked rows, or the current one"},
};

// What the grid and the mouse do, for the help; the grid handles these itself.
const THelpLine OtherLines[] = {
    {"arrows, PgUp, PgDn", "move the current cell"},
    {"Home, End", "go to the first or last column"},
    {"Ctrl+Home, Ctrl+End", "go to the first or last cell"},
    {"Shift+arrows", "mark rows from the current one"},
    {"wheel", "scrolls three rows a notch"},
    {"Shift+wheel", "scrolls sideways"},
    {"Ctrl+wheel", "changes the font size"},
    {"click on a heading", "sorts by the column; again: reverses"},
    {"Shift+click on a heading", "adds the column as a further sort key; again: reverses it"},
    {"Ctrl+click on a heading", "marks the column for the frequency table, or unmarks it"},
    {"click on a row number", "marks only that row; Ctrl toggles, Shift extends"},
    {"double click on a heading line", "fits the column to its content"},
    {"drag a heading line", "sizes the column"},
    {"right drag a heading", "moves the column"},
    {"drop a file", "opens it"},
    {"F2, Enter or typing", "edits the current cell (Enter commits, Tab goes right, Esc cancels)"},
};

std::string KeyName(const TKeyBinding& B) {
  std::string Out;
  if (B.Ctrl) Out += "Ctrl+";
  if (B.Shift) Out += "Shift+";
  if (B.Alt) Out += "Alt+";
  // Function keys must be caught before the char cast below, as their codes overlap lower-case
  // ASCII letters. VK_F5 gives 5 - 1 + 1, hence "F5"; the range ends at F12.
  if (B.Key >= VK_F1 && B.Key <= VK_F1 + 11) return Out + "F" + std::to_string(B.Key - VK_F1 + 1);
  switch (B.Key) {
  case VK_OEM_PLUS:
    return Out + "Plus";
  case VK_ADD:
    return Out + "Num +";
  case VK_OEM_MINUS:
    return Out + "Minus";
  case VK_SUBTRACT:
    return Out + "Num -";
  // Only right for letters and digits, whose key codes are their ASCII codes. A binding on any
  // other key needs its own case above, or the help shows a wrong character.
  default:
    return Out + char(B.Key);
  }
}

} // namespace

// The result points into the constant table, so it stays valid and must not be deleted.
const TKeyBinding* FindBinding(vcl::Word Key, vcl::TShiftState Shift) {
  const bool Ctrl = Shift.Contains(vcl::ssCtrl), Sh = Shift.Contains(vcl::ssShift),
             Alt = Shift.Contains(vcl::ssAlt);
  // All three modifiers have to agree, the unpressed ones too: Ctrl+Alt+S finds nothing, although
  // Alt+S is bound. Anything else in the shift set is ignored.
  for (const TKeyBinding& B : Bindings)
    if (B.Key == Key && B.Ctrl == Ctrl && B.Shift == Sh && B.Alt == Alt) return &B;
  return nullptr;
}

bool TypesCharacter(vcl::Word Key, vcl::TShiftState Shift) {
  const bool Ctrl = Shift.Contains(vcl::ssCtrl), Alt = Shift.Contains(vcl::ssAlt);
  // Ctrl or Alt alone makes a shortcut, not a character. Both together count as AltGr, so they go
  // on to the key test just as neither does; Shift changes nothing here.
  if (Ctrl != Alt) return false;
  // The hex ranges are the punctuation keys, and VK_OEM_PLUS and VK_OEM_MINUS lie in the first of
  // them. A bare minus therefore types a character, while Ctrl+Minus has already returned false
  // and stays free for its binding.
  return Key == VK_SPACE || (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z') ||
         (Key >= VK_NUMPAD0 && Key <= VK_DIVIDE) || (Key >= 0xBA && Key <= 0xC0) ||
         (Key >= 0xDB && Key <= 0xDF) || Key == 0xE2;
}

const std::vector<THelpLine>& HelpLines() {
  // Built once, on the first call, and shared by every later one, so callers may hold on to the
  // reference. The bindings come first, in table order, then the mouse and grid lines.
  static const std::vector<THelpLine> Lines = [] {
    std::vector<THelpLine> L;
    for (const TKeyBinding& B : Bindings)
      L.push_back({KeyName(B), B.What});
    L.insert(L.end(), std::begin(OtherLines), std::end(OtherLines));
    return L;
  }();
  return Lines;
}

std::string HelpText() {
  // The widest key name has to be known before the first line is written, hence two passes over
  // the list.
  size_t Width = 0;
  for (const THelpLine& L : HelpLines())
    Width = std::max(Width, L.Keys.size());
  std::string Out;
  // Width is the maximum, so the subtraction cannot go below zero and at least two spaces follow
  // each name. With a widest name of 30 characters, "F1" gets 30 spaces and its description starts
  // after 34 characters.
  for (const THelpLine& L : HelpLines())
    Out += "  " + L.Keys + std::string(Width + 2 - L.Keys.size(), ' ') + L.What + "\n";
  return Out;
}

} // namespace kydemo
