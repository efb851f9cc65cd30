/*
 * Runs the stale pixel comparison on a grid's window, or reports nothing when there is no visible
 * window to compare or the grid is sizing or moving.
 */
#include "pixel_oracle.h"

#include "kyplatform/win32/windows.h"
#include "repaint_check.h"

namespace KyTest {

using namespace KyGrids;

std::string GridStalePixels(win32::TDesktop& Desktop, TKyCustomGrid& Grid,
                            const std::string& Name) {
  const TKyGridState State = Grid.GetGridState();
  const bool MarksOutsidePaint = State == kygsColSizing || State == kygsRowSizing ||
                                 State == kygsColMoving || State == kygsRowMoving;
  // Tested before GetHandle is called, so a grid without a window stops here.
  if (!Grid.HandleAllocated() || MarksOutsidePaint) return "";
  if (!win32::IsWindowVisible(Grid.GetHandle())) return "";
  return StalePixels(Desktop, Grid.GetHandle(), Name);
}

} // namespace KyTest
