#pragma once
// Scripted editing steps (see script.h):
//   edit ROW COLUMN TEXT    sets a cell as typing would
//   paste ROW COLUMN TEXT   pastes tab-separated text from that cell on
//   undo    redo            addrow ROW (0: before every row)    delrow ROW
//   save [PATH]             Ctrl+S, or to PATH as Ctrl+Shift+S
//   saveview PATH           what is shown, in its order, as Ctrl+Alt+S
// TEXT takes \t, \n, \r, \s (a space) and \\.

#include <string>

namespace kydemo {

class TViewerForm;

// Plays Verb when it is an editing step: true, with Error set when it could
// not be played; false for other verbs.
bool PlayEditStep(TViewerForm& Form, const std::string& Verb, const std::string& Arg,
                  const std::string& Rest, std::string& Error);

} // namespace kydemo
