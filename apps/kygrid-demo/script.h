#pragma once
// Scripted steps for headless pictures, one a line or separated by ';':
//   sort COLUMN [desc]    thenby COLUMN [desc]   a further sort key
//   mark FROM-TO    markall    hide COLUMN    showall
//   summary [COLUMN]      the summary of the column (or the current one) beside the grid
//   scroll ROW            find TEXT        goto ROW   col COLUMN     width COLUMN PIXELS
//   lines N               N one-row scroll steps, each painted
//   key [ctrl+][shift+][alt+]NAME   a key as the keyboard gives it (pgdn,
//                         pgup, home, end, up, down, left, right, enter, esc,
//                         f1-f12, a letter or a digit)
//   click X Y             a left click at a point of the grid, as the mouse gives it
//   filter [TEXT]         puts the filter in force (filter.h); alone: clears it
//   frequency COLUMN[,COLUMN...]  the frequency table of the columns; keys go to it
// and the editing steps of edit_script.h. COLUMN is a heading name; ROW
// numbers count from 1 as the number column shows them.

#include <string>
#include <vector>

namespace kydemo {

class TViewerForm;

// Plays the steps; returns one message per step that could not be played
// ("step 2: no column \"amt\""), the others still played.
std::vector<std::string> RunScript(TViewerForm& Form, const std::string& Steps);

} // namespace kydemo
