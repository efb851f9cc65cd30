#pragma once
// The one include for users of the grid.

#include "kygrids/cellstore.h"
#include "kygrids/colors_fonts.h"
#include "kygrids/editing.h"
#include "kygrids/forward.h"
#include "kygrids/grid.h"
#include "kygrids/types.h"
#include "kygrids/unions.h"

namespace KyGrids {

// Registers TKyGrid on the palette page "KyPack" and its glyph resource "TKYGRID".
void Register();

} // namespace KyGrids
