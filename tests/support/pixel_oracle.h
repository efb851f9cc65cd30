#pragma once
// The pixel oracle for a grid: between operations its window shows exactly
// what a full repaint shows. Anything else is a pixel some change left stale.

#include <string>

#include "KyGrids.h"
#include "kyplatform/win32/desktop.h"

namespace KyTest {

// StalePixels (repaint_check.h) of the grid's window, except while a sizing
// or a move draws its XOR marks outside paint: then nothing is compared,
// and nothing repainted. Paint exceptions pass through.
std::string GridStalePixels(win32::TDesktop& Desktop, KyGrids::TKyCustomGrid& Grid,
                            const std::string& Name = "stale");

} // namespace KyTest
