// The package: registration of TKyGrid and its palette glyph.

#include <cstdint>
#include <vector>

#include "KyGrids.h"
#include "kyplatform/core/check.h"

namespace KyGrids {

namespace {

// The glyph, one palette index (hex) per pixel, top row first: a grid with a
// fixed row and column, a current cell and a merged band.
const char* const GlyphPicture[24] = {
    "777777777777777777777777", "777777777777777777777777", "700000000000000000000007",
    "70FFFFF8FFFF8FFFF8FFFF07", "70F77778F7778F7778F77707", "70F77778F7778F7778F77707",
    "70F77778F7778F7778F77707", "708888888888888888888807", "70FFFFF8FFFF8FFFF8FFFF07",
    "70F77778FFFF8FFFF8FFFF07", "70F77778FFFF8FFFF8FFFF07", "708888888888888888888807",
    "70FFFFF8FFFF8CCCC8FFFF07", "70F77778FFFF8CCCC8FFFF07", "70F77778FFFF8CCCC8FFFF07",
    "708888888888888888888807", "70FFFFF8EEEEEEEEEEEEEE07", "70F77778EEEEEEEEEEEEEE07",
    "70F77778EEEEEEEEEEEEEE07", "700000000000000000000007", "777777777777777777777777",
    "777777777777777777777777", "777777777777777777777777", "777777777777777777777777",
};

// The sixteen colours of the classic palette, as 0xRRGGBB.
const uint32_t GlyphPalette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                   0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                   0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

void Put16(std::vector<uint8_t>& B, uint32_t V) {
  B.push_back(uint8_t(V));
  B.push_back(uint8_t(V >> 8));
}

void Put32(std::vector<uint8_t>& B, uint32_t V) {
  Put16(B, V & 0xFFFF);
  Put16(B, V >> 16);
}

int HexDigit(char C) {
  KY_CHECK((C >= '0' && C <= '9') || (C >= 'A' && C <= 'F'));
  return C <= '9' ? C - '0' : C - 'A' + 10;
}

// A Windows bitmap file image, 24 x 24 at 4 bits per pixel, rows bottom-up.
std::vector<uint8_t> GlyphBitmap() {
  const uint32_t Size = 24, RowBytes = 12, PaletteBytes = 16 * 4;
  const uint32_t Offset = 14 + 40 + PaletteBytes;
  std::vector<uint8_t> B;
  B.push_back('B');
  B.push_back('M');
  Put32(B, Offset + RowBytes * Size);
  Put32(B, 0);
  Put32(B, Offset);
  Put32(B, 40);   // info header size
  Put32(B, Size); // width
  Put32(B, Size); // height, positive: bottom-up
  Put16(B, 1);    // planes
  Put16(B, 4);    // bits per pixel
  Put32(B, 0);    // no compression
  Put32(B, RowBytes * Size);
  Put32(B, 2835); // 72 dpi
  Put32(B, 2835);
  Put32(B, 16); // colours used
  Put32(B, 0);
  for (uint32_t RGB : GlyphPalette) {
    B.push_back(uint8_t(RGB));
    B.push_back(uint8_t(RGB >> 8));
    B.push_back(uint8_t(RGB >> 16));
    B.push_back(0);
  }
  for (int Y = int(Size) - 1; Y >= 0; --Y) {
    const char* Row = GlyphPicture[Y];
    for (uint32_t X = 0; X < Size; X += 2)
      B.push_back(uint8_t(HexDigit(Row[X]) << 4 | HexDigit(Row[X + 1])));
  }
  KY_CHECK(B.size() == Offset + RowBytes * Size);
  return B;
}

} // namespace

void Register() {
  vcl::RegisterResource("TKYGRID", GlyphBitmap());
  vcl::SetCurrentPackage(vcl::TPackageInfo{"KyPack", vcl::pfRunAndDesign});
  vcl::RegisterComponents("KyPack", {"TKyGrid"});
}

} // namespace KyGrids
