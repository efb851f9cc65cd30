// The grid's colour and font sets.

#include "KyGrids.h"

namespace KyGrids {

TKyGridColors::TKyGridColors(TKyCustomGrid* AGrid) : FGrid(AGrid) {}

TKyGridFonts::TKyGridFonts(TKyCustomGrid* AGrid) : FGrid(AGrid) {}

} // namespace KyGrids
