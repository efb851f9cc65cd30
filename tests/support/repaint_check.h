#pragma once
// Whether a window shows what a full repaint would: stale pixels left by an
// invalidation that missed part of a change.

#include <string>

#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"

namespace KyTest {

// Lets pending paints run, then repaints the whole client area of Window
// over a filler colour (so that a pixel no paint reaches shows too) and
// compares. Empty when every client pixel came out as it was; else how many
// differ, where, and the two pictures written as Name-shown.png and
// Name-fresh.png (see WriteClientPng). The window keeps the fresh pixels.
std::string StalePixels(win32::TDesktop& Desktop, win32::HWND Window, const std::string& Name);

} // namespace KyTest
