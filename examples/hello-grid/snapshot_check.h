#pragma once
// Reads a snapshot back and checks that it shows the grid of the form.

#include <string>
#include <vector>

#include "hello_form.h"
#include "kyplatform/win32/desktop.h"

namespace hello {

// What is wrong with the picture in File; empty when it shows the grid.
std::vector<std::string> CheckSnapshot(THelloForm& Form, const std::string& File);
// What goes wrong with the merged heading while the view scrolls sideways
// through it; empty when it keeps its text.
std::vector<std::string> CheckScrolledHeading(THelloForm& Form, win32::TDesktop& Desktop);
// What goes wrong typing a note into the column that edits; empty when the
// note is kept and drawn, and the other columns refuse to edit.
std::vector<std::string> CheckEditing(THelloForm& Form, win32::TDesktop& Desktop);

} // namespace hello
