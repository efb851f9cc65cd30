#pragma once
// The pixel oracle: between operations, a grid's window shows exactly what
// a full repaint into a fresh surface shows. Anything else is a pixel some
// change left stale.

#include <string>

#include "KyGrids.h"

namespace KyTest {

// Paints what is pending, keeps the client pixels, fills the client area
// with a colour no paint uses, repaints the whole grid and compares. Empty
// when they agree, else where they differ and in which cell. A sizing or a
// move in progress draws its XOR marks outside paint: then nothing is
// compared (and nothing repainted). Paint exceptions pass through.
std::string StalePixels(KyGrids::TKyCustomGrid& Grid);

} // namespace KyTest
