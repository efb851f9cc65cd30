/*
 * Gives each test a memory context that draws into a filled bitmap whose pixels can be read
 * directly. A test takes a Snapshot, draws through DC and asks Changed how many pixels differ.
 */
#include "memory_dc_fixture.h"

#include <algorithm>

namespace KyTest {

MemoryDCFixture::MemoryDCFixture(int Width, int Height, uint32_t Fill)
    : DC(win32::CreateCompatibleDC(nullptr)),
      Bitmap(win32::CreateBitmap(Width, Height, 1, 32, nullptr)),
      Surface(win32::GetBitmapSurface(Bitmap)) {
  win32::SelectObject(DC, Bitmap);
  std::fill(Surface->Pixels.begin(), Surface->Pixels.end(), Fill);
}

MemoryDCFixture::~MemoryDCFixture() {
  // The context goes first, since GDI doesn't delete a bitmap that is still selected into one.
  win32::DeleteDC(DC);
  win32::DeleteObject(Bitmap);
}

int MemoryDCFixture::Changed(const std::vector<uint32_t>& Before) const {
  int N = 0;
  // Before must come from a surface of the same size, as its length sets how many pixels are
  // compared.
  for (size_t I = 0; I < Before.size(); ++I)
    N += Before[I] != Surface->Pixels[I];
  return N;
}

// The caller owns the returned context and has to delete it; Bitmap stays the caller's too.
win32::HDC MemoryDC(win32::HBITMAP Bitmap) {
  win32::HDC DC = win32::CreateCompatibleDC(nullptr);
  win32::SelectObject(DC, Bitmap);
  return DC;
}

} // namespace KyTest
