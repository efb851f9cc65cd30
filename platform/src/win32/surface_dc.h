#pragma once
// How the window manager hands a window's surface to the device contexts.

#include <vector>

#include "kyplatform/win32/types.h"

namespace win32::detail {

// A device context that draws into Surface with its logical origin at Origin
// (the client area's offset inside the window's surface), clipped to Clip
// (rectangles in the context's own coordinates; drawing outside all of them
// leaves the pixels alone). Window is the window it belongs to, or null.
HDC CreateSurfaceDC(HWND Window, TSurface* Surface, TPoint Origin, const std::vector<TRect>& Clip);
// Frees a context made by CreateSurfaceDC.
void ReleaseSurfaceDC(HDC DC);

} // namespace win32::detail
