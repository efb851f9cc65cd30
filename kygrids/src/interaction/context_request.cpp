// Which right-button releases ask for the context menu.

#include "kygrids/grid.h"

namespace KyGrids {

// A press on a heading that was released where it began is still a click.
bool TKyCustomGrid::RightButtonUsed() const {
  return (FGridState == kygsColMoving || FGridState == kygsRowMoving) && FMovePos != FMoveIndex;
}

} // namespace KyGrids
