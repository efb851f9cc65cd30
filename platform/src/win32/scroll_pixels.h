#pragma once
// Moving the pixels of a rectangle of a surface, as a window scroll does.

#include "kyplatform/win32/types.h"

namespace win32::detail {

// Gives every pixel of Dest (surface coordinates) the value of the pixel
// DX, DY away from it before the move; every source pixel lies inside the
// surface. No pixel outside Dest changes. A vertical move of nearly whole
// rows renumbers the rows and puts back what lies beside Dest, which copies
// far fewer pixels than moving Dest itself.
void MoveSurfacePixels(TSurface& Surface, const TRect& Dest, int DX, int DY);

} // namespace win32::detail
