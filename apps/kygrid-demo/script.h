#pragma once
// Scripted steps for headless pictures, one a line or separated by ';':
//   sort COLUMN [desc]    mark FROM-TO    markall    hide COLUMN    showall
//   scroll ROW            find TEXT        goto ROW   col COLUMN     width COLUMN PIXELS
//   lines N               N one-row scroll steps, each painted
// COLUMN is a heading name; ROW numbers count from 1 as the number column
// shows them.

#include <string>
#include <vector>

namespace kydemo {

class TViewerForm;

// Plays the steps; returns one message per step that could not be played
// ("step 2: no column \"amt\""), the others still played.
std::vector<std::string> RunScript(TViewerForm& Form, const std::string& Steps);

} // namespace kydemo
