#pragma once
// A headless desktop and a memory context with a 32-bit bitmap of its own,
// for tests of what drawing calls do to pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/gdi.h"

namespace KyTest {

class MemoryDCFixture : public ::testing::Test {
protected:
  // The bitmap starts with every pixel Fill (0x00RRGGBB).
  MemoryDCFixture(int Width, int Height, uint32_t Fill = 0xFFFFFF);
  ~MemoryDCFixture() override;

  std::vector<uint32_t> Snapshot() const { return Surface->Pixels; }
  // How many pixels differ from Before.
  int Changed(const std::vector<uint32_t>& Before) const;

  win32::TDesktop Desktop;
  win32::HDC DC = nullptr;
  win32::HBITMAP Bitmap = nullptr;
  win32::TSurface* Surface = nullptr;
};

// A further memory context with Bitmap selected, for blits between two.
win32::HDC MemoryDC(win32::HBITMAP Bitmap);

} // namespace KyTest
