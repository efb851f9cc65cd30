/*
 * Draws on a 40 x 30 memory bitmap through the Win32 drawing calls and checks the pixels they
 * leave. SetUp writes the pattern straight into Surface, past the device context, so a test can
 * call it again between cases whatever clip or mapping is set. A test then compares pixels with
 * expected colours, or takes a Snapshot and looks at what changed. Pen, raster operation, clip and
 * mapping stay on DC from one call to the next, so the loops over cases set them again or undo
 * them. Colours change byte order on the way: RGB(1, 2, 3) reads back from Surface as 0x010203.
 */
#include <gtest/gtest.h>

#include "kyplatform/win32/gdi.h"
#include "memory_dc_fixture.h"

using namespace win32;
using kycore::Rect;

namespace {

// A memory context holding a 32-bit bitmap filled with a pattern, so that
// any pixel a call touches shows.
struct RasterTest : KyTest::MemoryDCFixture {
  // Some tests write this size out as plain numbers, such as Y * 40 + X in the edge and focus
  // tests, so they must change along with it.
  RasterTest() : MemoryDCFixture(40, 30) {}
  void SetUp() override {
    // No two pixels are equal: X * 5 reaches 195 at most, while a step in Y adds 7000. The
    // greatest value is 195 + 29 * 7000 = 203195, or 0x0319BB, so no pixel starts as full red.
    // Only pixel 0, 0 starts as 0, which lets tests elsewhere read 0 as black ink.
    for (int Y = 0; Y < Surface->Height; ++Y)
      for (int X = 0; X < Surface->Width; ++X)
        Surface->Row(Y)[X] = uint32_t(X * 5 + Y * 7000) & 0xFFFFFF;
  }
};

using KyTest::MemoryDC;

} // namespace

TEST_F(RasterTest, DottedXorLinesDrawnTwiceRestorePixels) {
  struct Case {
    int Style, Width;
    COLORREF Colour;
    int Mode;
    TPoint A, B;
  };
  // With the black pen the ink XORs with 0 and changes nothing. The change that the first pass
  // must show comes from the gaps, which are drawn opaque in the background colour.
  const Case Cases[] = {
      {PS_DOT, 1, 0, R2_XORPEN, {2, 5}, {35, 5}},                    // sizing line, black pen
      {PS_DOT, 1, RGB(255, 0, 0), R2_XORPEN, {7, 1}, {7, 28}},       // vertical
      {PS_DOT, 5, RGB(128, 128, 128), R2_XORPEN, {20, 0}, {20, 30}}, // moving marker
      {PS_DOT, 3, RGB(1, 2, 3), R2_NOTXORPEN, {0, 0}, {39, 17}},     // diagonal, wide
      {PS_SOLID, 1, RGB(9, 9, 9), R2_NOT, {39, 29}, {3, 4}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Style * 100 + C.Width);
    HPEN Pen = CreatePen(C.Style, C.Width, C.Colour);
    HGDIOBJ Old = SelectObject(DC, Pen);
    SetROP2(DC, C.Mode);
    std::vector<uint32_t> Before = Snapshot();
    MoveToEx(DC, C.A.X, C.A.Y, nullptr);
    LineTo(DC, C.B.X, C.B.Y);
    EXPECT_GT(Changed(Before), 0);
    // LineTo left the current position at B, so without this move the second line would run from B
    // to B and undo nothing.
    MoveToEx(DC, C.A.X, C.A.Y, nullptr);
    LineTo(DC, C.B.X, C.B.Y);
    EXPECT_EQ(Changed(Before), 0);
    // The pen has to leave the context before it is deleted; a selected GDI object must not be
    // deleted.
    SelectObject(DC, Old);
    DeleteObject(Pen);
  }
}

// LineTo takes a shorter road for thin solid lines along an axis; Polyline
// always takes the general one. Both must leave the same pixels.
TEST_F(RasterTest, LineToDrawsAsTheGeneralLineDoes) {
  struct Case {
    const char* Name;
    int Style, Width, Mode;
    TPoint A, B;
    TPoint WindowOrg, ViewportOrg;
    bool Mirrored, Clipped;
  };
  // For "moved origins" a device point is the logical one minus WindowOrg plus ViewportOrg: x is
  // 10 - 5 - 2 = 3, and y runs from 10 + 3 + 4 = 17 to 37, past the bottom edge at 30.
  const Case Cases[] = {
      {"rightwards", PS_SOLID, 1, R2_COPYPEN, {3, 4}, {30, 4}, {}, {}, false, false},
      {"leftwards", PS_SOLID, 1, R2_COPYPEN, {30, 5}, {3, 5}, {}, {}, false, false},
      {"downwards", PS_SOLID, 1, R2_COPYPEN, {6, 2}, {6, 25}, {}, {}, false, false},
      {"upwards", PS_SOLID, 1, R2_COPYPEN, {7, 25}, {7, 2}, {}, {}, false, false},
      {"one pixel", PS_SOLID, 1, R2_COPYPEN, {9, 9}, {10, 9}, {}, {}, false, false},
      {"no length", PS_SOLID, 1, R2_COPYPEN, {9, 9}, {9, 9}, {}, {}, false, false},
      {"width zero", PS_SOLID, 0, R2_COPYPEN, {1, 20}, {39, 20}, {}, {}, false, false},
      {"width two", PS_SOLID, 2, R2_COPYPEN, {1, 21}, {39, 21}, {}, {}, false, false},
      {"dotted", PS_DOT, 1, R2_COPYPEN, {1, 22}, {39, 22}, {}, {}, false, false},
      {"xor", PS_SOLID, 1, R2_XORPEN, {1, 23}, {39, 23}, {}, {}, false, false},
      {"beyond the edges", PS_SOLID, 1, R2_COPYPEN, {-20, 3}, {80, 3}, {}, {}, false, false},
      {"outside", PS_SOLID, 1, R2_COPYPEN, {50, -3}, {50, 40}, {}, {}, false, false},
      {"moved origins",
       PS_SOLID,
       1,
       R2_COPYPEN,
       {10, 10},
       {10, 30},
       {5, -3},
       {-2, 4},
       false,
       false},
      {"mirrored", PS_SOLID, 1, R2_COPYPEN, {4, 8}, {20, 8}, {}, {}, true, false},
      {"clipped", PS_SOLID, 1, R2_COPYPEN, {0, 12}, {40, 12}, {}, {}, false, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    HPEN Pen = CreatePen(C.Style, C.Width, RGB(200, 10, 60));
    HGDIOBJ Old = SelectObject(DC, Pen);
    SetROP2(DC, C.Mode);
    // Pen and raster operation are set before the save, so RestoreDC takes back only mapping and
    // clip, and the pen still has to be selected out by hand below.
    const int Saved = SaveDC(DC);
    if (C.Mirrored) {
      SetMapMode(DC, MM_ANISOTROPIC);
      SetWindowOrgEx(DC, 40, 0, nullptr);
      SetViewportExtEx(DC, 40, 30, nullptr);
      SetWindowExtEx(DC, -40, 30, nullptr);
    }
    // This call replaces the origin set in the mirrored branch, so it adds the 40 again. Device x
    // is then 40 - X, and the mirrored line from 4 to 20 runs leftwards from 36 to 21.
    SetWindowOrgEx(DC, C.WindowOrg.X + (C.Mirrored ? 40 : 0), C.WindowOrg.Y, nullptr);
    SetViewportOrgEx(DC, C.ViewportOrg.X, C.ViewportOrg.Y, nullptr);
    if (C.Clipped) IntersectClipRect(DC, 5, 0, 17, 30);
    SetUp();
    MoveToEx(DC, C.A.X, C.A.Y, nullptr);
    LineTo(DC, C.B.X, C.B.Y);
    const std::vector<uint32_t> Fast = Snapshot();
    // The second line needs the same untouched pattern, or pixels left by LineTo would hide ones
    // that Polyline misses.
    SetUp();
    const POINT Points[2] = {C.A, C.B};
    Polyline(DC, Points, 2);
    EXPECT_EQ(Fast, Snapshot());
    RestoreDC(DC, Saved);
    SelectObject(DC, Old);
    DeleteObject(Pen);
  }
}

// Fills take different roads by width (one pixel, a few, eight at a time
// with an overlapping last eight, whole rows); each must cover exactly its
// rectangle within the clip, whatever its width and where it starts.
TEST_F(RasterTest, FillRectCoversExactlyItsRectangle) {
  HBRUSH Brush = CreateSolidBrush(RGB(1, 2, 3));
  for (int Width = 1; Width <= 40; ++Width)
    for (int Left : {0, 1, 5}) {
      for (bool Clipped : {false, true}) {
        SCOPED_TRACE(std::to_string(Width) + " wide from " + std::to_string(Left) +
                     (Clipped ? ", clipped" : ""));
        SetUp();
        const std::vector<uint32_t> Before = Snapshot();
        const int Saved = SaveDC(DC);
        if (Clipped) IntersectClipRect(DC, 3, 0, 30, 30);
        // Right and bottom are exclusive. Width 9 from 1 covers x 1..9 on rows 2..4, and x 3..9
        // when clipped. Width 40 from 5 also runs past the bitmap's right edge.
        const RECT R = Rect(Left, 2, Left + Width, 5);
        FillRect(DC, &R, Brush);
        // IntersectClipRect can only narrow the clip, so without the restore the unclipped rounds
        // that follow would stay clipped.
        RestoreDC(DC, Saved);
        for (int Y = 0; Y < Surface->Height; ++Y)
          for (int X = 0; X < Surface->Width; ++X) {
            const bool In = X >= Left && X < Left + Width && Y >= 2 && Y < 5 &&
                            (!Clipped || (X >= 3 && X < 30));
            const uint32_t Want = In ? 0x010203u : Before[size_t(Y * Surface->Width + X)];
            ASSERT_EQ(Surface->Pixel(X, Y), Want) << X << "," << Y;
          }
      }
    }
  DeleteObject(Brush);
}

// A pen of width 5 on x 10 covers x 8..12, two pixels to each side. Rows 2..11 are inked: the end
// row 12 is left out and no cap reaches beyond either end. The scanned area is wider than the line
// so that stray ink shows.
TEST_F(RasterTest, LinesCoverTheirWidthAndStopBeforeTheEnd) {
  HPEN Pen = CreatePen(PS_SOLID, 5, RGB(255, 0, 0));
  SelectObject(DC, Pen);
  MoveToEx(DC, 10, 2, nullptr);
  LineTo(DC, 10, 12);
  for (int X = 6; X <= 14; ++X)
    for (int Y = 0; Y <= 14; ++Y) {
      bool On = X >= 8 && X <= 12 && Y >= 2 && Y < 12;
      EXPECT_EQ(Surface->Pixel(X, Y) == 0xFF0000u, On) << X << "," << Y;
    }
  // A dotted one-pixel line alternates ink and gap; opaque gaps take the
  // background colour, transparent ones keep the pixels.
  HPEN Dot = CreatePen(PS_DOT, 1, RGB(0, 0, 255));
  SelectObject(DC, Dot);
  SetBkColor(DC, RGB(0, 255, 0));
  MoveToEx(DC, 0, 20, nullptr);
  LineTo(DC, 6, 20);
  const uint32_t Opaque[] = {0xFF, 0xFF00, 0xFF, 0xFF00, 0xFF, 0xFF00, 0};
  for (int X = 0; X < 6; ++X)
    EXPECT_EQ(Surface->Pixel(X, 20), Opaque[X]) << X;
  // Row 22 still holds the pattern here, since the lines above touched only rows 2..11 and row 20.
  uint32_t Kept = Surface->Pixel(1, 22);
  SetBkMode(DC, TRANSPARENT);
  MoveToEx(DC, 0, 22, nullptr);
  LineTo(DC, 4, 22);
  EXPECT_EQ(Surface->Pixel(0, 22), 0xFFu);
  EXPECT_EQ(Surface->Pixel(1, 22), Kept);
}

// Window extent -40 against viewport extent 40, with the window origin at 40, gives device x = 40
// - X. The rectangle x 2..9 therefore lands on device x 30..37, and logical 5 reads device 35.
TEST_F(RasterTest, MirroredContextMapsXToWidthMinusX) {
  const int W = 40, H = 30;
  SetMapMode(DC, MM_ANISOTROPIC);
  SetWindowOrgEx(DC, W, 0, nullptr);
  SetViewportExtEx(DC, W, H, nullptr);
  SetWindowExtEx(DC, -W, H, nullptr);
  EXPECT_EQ(GetMapMode(DC), MM_ANISOTROPIC);
  RECT R = Rect(2, 3, 10, 6);
  FillRect(DC, &R, (HBRUSH)GetStockObject(BLACK_BRUSH));
  for (int X = 0; X < W; ++X)
    EXPECT_EQ(Surface->Pixel(X, 4) == 0, X >= 30 && X < 38) << X;
  EXPECT_EQ(GetPixel(DC, 5, 4), 0u); // reads through the same mapping
  RECT Visible = Rect(38, 0, 39, 1), Outside = Rect(41, 0, 45, 1);
  EXPECT_TRUE(RectVisible(DC, &Visible));
  EXPECT_FALSE(RectVisible(DC, &Outside));
  // Back to plain.
  SetWindowOrgEx(DC, 0, 0, nullptr);
  // Equal extents and a zero origin make the mapping one to one again, though the mode is still
  // MM_ANISOTROPIC. The fill now lands on x 2..9 and leaves the mirrored one at x 30 black.
  SetWindowExtEx(DC, W, H, nullptr);
  FillRect(DC, &R, (HBRUSH)GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(Surface->Pixel(2, 3), 0xFFFFFFu);
  EXPECT_EQ(Surface->Pixel(30, 4), 0u);
}

TEST_F(RasterTest, RopsCombineSourceAndDestination) {
  HBITMAP SrcBmp = CreateBitmap(1, 1, 1, 32, nullptr);
  HDC Src = MemoryDC(SrcBmp);
  SetPixel(Src, 0, 0, RGB(0xF0, 0x0F, 0x55));
  struct Case {
    DWORD Rop;
    uint32_t Expected; // destination 0x00CC33AA (R G B)
  };
  // The values work byte by byte. For SRCERASE, source and not destination, red is 0xF0 & 0x33 =
  // 0x30, green 0x0F & 0xCC = 0x0C and blue 0x55 & 0x55 = 0x55. PATCOPY ignores the source and
  // takes the blue brush.
  const Case Cases[] = {
      {SRCCOPY, 0xF00F55},    {SRCAND, 0xC00300},   {SRCPAINT, 0xFC3FFF}, {SRCINVERT, 0x3C3CFF},
      {NOTSRCCOPY, 0x0FF0AA}, {SRCERASE, 0x300C55}, {PATCOPY, 0x0000FF},  {DSTINVERT, 0x33CC55},
  };
  HBRUSH Blue = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(DC, Blue);
  for (const Case& C : Cases) {
    // Each blit overwrites this pixel, so the destination is set afresh for every operation.
    Surface->Row(0)[0] = 0xCC33AA;
    BitBlt(DC, 0, 0, 1, 1, Src, 0, 0, C.Rop);
    EXPECT_EQ(Surface->Pixel(0, 0), C.Expected) << std::hex << C.Rop;
  }
}

TEST_F(RasterTest, MonochromeConversionFollowsBackgroundAndTextColours) {
  HBITMAP MonoBmp = CreateBitmap(4, 1, 1, 1, nullptr);
  HDC Mono = MemoryDC(MonoBmp);
  // White stands in the row to show that brightness does not count: it differs from the background
  // colour and so must become 0.
  const COLORREF Row[4] = {RGB(10, 20, 30), RGB(255, 255, 255), RGB(10, 20, 30), 0};
  for (int X = 0; X < 4; ++X)
    SetPixel(DC, X, 0, Row[X]);
  // Colour to mono: the source's background colour becomes 1 (white),
  // everything else 0.
  SetBkColor(DC, RGB(10, 20, 30) | 0x02000000);
  // The background was set with a bit in its high byte. Only the low three bytes may count in the
  // match, or columns 0 and 2 would not turn white.
  BitBlt(Mono, 0, 0, 4, 1, DC, 0, 0, SRCCOPY);
  const COLORREF MonoExpected[4] = {RGB(255, 255, 255), 0, RGB(255, 255, 255), 0};
  for (int X = 0; X < 4; ++X)
    EXPECT_EQ(GetPixel(Mono, X, 0), MonoExpected[X]) << X;
  // Mono to colour: 1 becomes the destination's background, 0 its text colour.
  SetBkColor(DC, RGB(1, 2, 3));
  SetTextColor(DC, RGB(200, 100, 50));
  BitBlt(DC, 0, 1, 4, 1, Mono, 0, 0, SRCCOPY);
  const COLORREF ColourExpected[4] = {RGB(1, 2, 3), RGB(200, 100, 50), RGB(1, 2, 3),
                                      RGB(200, 100, 50)};
  for (int X = 0; X < 4; ++X)
    EXPECT_EQ(GetPixel(DC, X, 1), ColourExpected[X]) << X;
  // Drawing colours on a 1-bit bitmap pick black or white.
  HPEN Light = CreatePen(PS_SOLID, 1, RGB(200, 200, 200));
  SelectObject(Mono, Light);
  MoveToEx(Mono, 0, 0, nullptr);
  LineTo(Mono, 4, 0);
  // Pixel 1 was black after the first blit, so white here can only come from the pen.
  EXPECT_EQ(GetPixel(Mono, 1, 0), RGB(255, 255, 255));
}

TEST_F(RasterTest, TransparentBlitMaskStepsKeepDestinationWhereSourceIsTransparent) {
  // A 4 x 2 source whose magenta pixels are transparent, stretched to 8 x 4.
  const COLORREF Key = RGB(255, 0, 255), Ink = RGB(0, 128, 0);
  HBITMAP SrcBmp = CreateBitmap(4, 2, 1, 32, nullptr);
  HDC Src = MemoryDC(SrcBmp);
  const bool Opaque[2][4] = {{true, false, false, true}, {false, true, true, false}};
  for (int Y = 0; Y < 2; ++Y)
    for (int X = 0; X < 4; ++X)
      SetPixel(Src, X, Y, Opaque[Y][X] ? Ink : Key);
  const int DX = 5, DY = 6, DW = 8, DH = 4, SW = 4, SH = 2;
  std::vector<uint32_t> Before = Snapshot();

  HDC InvMask = CreateCompatibleDC(DC), Mask = CreateCompatibleDC(DC);
  HDC Back = CreateCompatibleDC(DC), SrcCopy = CreateCompatibleDC(DC);
  // O1 to O4 keep the bitmaps the contexts started with. The new bitmaps are held only by being
  // selected, until the cleanup swaps them out.
  HGDIOBJ O1 = SelectObject(InvMask, CreateBitmap(SW, SH, 1, 1, nullptr));
  HGDIOBJ O2 = SelectObject(Mask, CreateBitmap(SW, SH, 1, 1, nullptr));
  // The bitmap is made compatible with DC and not with Back, because a new memory context holds a
  // monochrome bitmap and would yield another one.
  HGDIOBJ O3 = SelectObject(Back, CreateCompatibleBitmap(DC, DW, DH));
  HGDIOBJ O4 = SelectObject(SrcCopy, CreateCompatibleBitmap(DC, SW, SH));
  SetMapMode(SrcCopy, GetMapMode(DC));
  BitBlt(SrcCopy, 0, 0, SW, SH, Src, 0, 0, SRCCOPY);
  COLORREF OldBk = SetBkColor(SrcCopy, Key | 0x02000000);
  // With the key as background colour, transparent pixels become 1 in Mask and opaque ones 0.
  BitBlt(Mask, 0, 0, SW, SH, SrcCopy, 0, 0, SRCCOPY);
  // The old background must return before the AND with InvMask below, where the 1 bits take this
  // colour. Were it still magenta, 0xFF00FF & 0x008000 would wipe out the ink.
  SetBkColor(SrcCopy, OldBk);
  BitBlt(InvMask, 0, 0, SW, SH, Mask, 0, 0, NOTSRCCOPY);
  BitBlt(Back, 0, 0, DW, DH, DC, DX, DY, SRCCOPY);
  // This keeps the destination under transparent pixels and blackens it under opaque ones. SrcCopy
  // is then blackened the other way round, so the SRCPAINT joins the two without mixing colours.
  StretchBlt(Back, 0, 0, DW, DH, Mask, 0, 0, SW, SH, SRCAND);
  BitBlt(SrcCopy, 0, 0, SW, SH, InvMask, 0, 0, SRCAND);
  StretchBlt(Back, 0, 0, DW, DH, SrcCopy, 0, 0, SW, SH, SRCPAINT);
  BitBlt(DC, DX, DY, DW, DH, Back, 0, 0, SRCCOPY);
  for (auto [D, O] : {std::pair{InvMask, O1}, {Mask, O2}, {Back, O3}, {SrcCopy, O4}}) {
    // SelectObject hands back the temporary bitmap, which is then free to be deleted before its
    // context goes.
    EXPECT_TRUE(DeleteObject(SelectObject(D, O)));
    EXPECT_TRUE(DeleteDC(D));
  }

  for (int Y = 0; Y < Surface->Height; ++Y)
    for (int X = 0; X < Surface->Width; ++X) {
      uint32_t Was = Before[size_t(Y * Surface->Width + X)];
      bool Inside = X >= DX && X < DX + DW && Y >= DY && Y < DY + DH;
      // Each source pixel becomes a 2 x 2 block: target 5, 6 shows source 0, 0 in ink, while 7, 6
      // falls on source 1, 0 and keeps its old colour.
      bool Shows = Inside && Opaque[(Y - DY) / 2][(X - DX) / 2];
      EXPECT_EQ(Surface->Pixel(X, Y), Shows ? ColorRefToPixel(Ink) : Was) << X << "," << Y;
    }
}

TEST_F(RasterTest, DrawEdgeTouchesExactlyItsSides) {
  struct Case {
    UINT Edge, Flags;
    // Expected colour index at the outer top-left, outer bottom-right,
    // inner top-left, inner bottom-right; -1 where the pixel is untouched.
    int OuterTL, OuterBR, InnerTL, InnerBR;
    // With BF_ADJUST the rectangle shrinks by one pixel per drawn ring on each side, so two rings
    // turn 10, 5, 20, 15 into 12, 7, 18, 13. Without the flag it stays as given.
    RECT Adjusted;
  };
  const Case Cases[] = {
      {EDGE_RAISED, BF_RECT, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,
       Rect(10, 5, 20, 15)},
      {EDGE_SUNKEN, BF_RECT | BF_ADJUST, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW,
       COLOR_3DLIGHT, Rect(12, 7, 18, 13)},
      {BDR_RAISEDINNER, BF_RECT | BF_ADJUST, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, -1, -1,
       Rect(11, 6, 19, 14)},
      {BDR_SUNKENINNER, BF_RECT | BF_ADJUST | BF_MONO, COLOR_WINDOW, COLOR_WINDOW, -1, -1,
       Rect(11, 6, 19, 14)},
      {BDR_RAISEDINNER, BF_RECT | BF_SOFT, COLOR_3DLIGHT, COLOR_BTNSHADOW, -1, -1,
       Rect(10, 5, 20, 15)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Edge * 0x10000 + C.Flags);
    SetUp();
    std::vector<uint32_t> Before = Snapshot();
    RECT R = Rect(10, 5, 20, 15);
    DrawEdge(DC, &R, C.Edge, C.Flags);
    EXPECT_EQ(R, C.Adjusted);
    auto Expect = [&](int X, int Y, int Index) {
      uint32_t Want = Index < 0 ? Before[size_t(Y * 40 + X)] : ColorRefToPixel(GetSysColor(Index));
      EXPECT_EQ(Surface->Pixel(X, Y), Want) << X << "," << Y;
    };
    Expect(10, 8, C.OuterTL);
    Expect(13, 5, C.OuterTL);
    Expect(19, 8, C.OuterBR);
    Expect(13, 14, C.OuterBR);
    Expect(19, 5, C.OuterBR); // the top-right corner belongs to the right side
    Expect(11, 8, C.InnerTL);
    Expect(18, 8, C.InnerBR);
    // Nothing outside the rectangle or inside the edges changes.
    int Touched = Changed(Before);
    // The outer ring of the 10 x 10 square has 36 pixels and the 8 x 8 one inside it 28, so a
    // double edge touches 64. Corners are counted once.
    int Ring = 2 * 10 + 2 * 8, Inner = 2 * 8 + 2 * 6;
    EXPECT_EQ(Touched, C.InnerTL < 0 ? Ring : Ring + Inner);
  }
  // One side only, adjusted on that side only.
  RECT R = Rect(0, 0, 6, 6);
  DrawEdge(DC, &R, BDR_RAISEDINNER, BF_BOTTOM | BF_ADJUST);
  EXPECT_EQ(R, Rect(0, 0, 6, 5));
}

TEST_F(RasterTest, FocusRectIsDottedAndUndoesItself) {
  std::vector<uint32_t> Before = Snapshot();
  RECT R = Rect(4, 4, 14, 10);
  DrawFocusRect(DC, &R);
  for (int Y = 0; Y < 30; ++Y)
    for (int X = 0; X < 40; ++X) {
      // The frame covers x 4..13 and y 4..9. Pixels with an even X + Y are inverted, so 4, 4 flips
      // and 5, 4 stays.
      bool Frame = (X == 4 || X == 13 || Y == 4 || Y == 9) && X >= 4 && X < 14 && Y >= 4 && Y < 10;
      bool Dot = Frame && (X + Y) % 2 == 0;
      uint32_t Was = Before[size_t(Y * 40 + X)];
      EXPECT_EQ(Surface->Pixel(X, Y), Dot ? (Was ^ 0xFFFFFFu) : Was) << X << "," << Y;
    }
  DrawFocusRect(DC, &R);
  EXPECT_EQ(Changed(Before), 0);
}

TEST_F(RasterTest, RectangleOutlinesWithPenAndFillsWithBrush) {
  HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(DC, Red);
  // Right and bottom are exclusive: the outline runs over x 2..5 and y 2..4, which leaves only 3,
  // 3 and 4, 3 for the brush. No pen is selected, so the context's default black one draws.
  Rectangle(DC, 2, 2, 6, 5);
  for (int Y = 1; Y <= 5; ++Y)
    for (int X = 1; X <= 6; ++X) {
      bool Border = X >= 2 && X <= 5 && Y >= 2 && Y <= 4 && (X == 2 || X == 5 || Y == 2 || Y == 4);
      bool Fill = X > 2 && X < 5 && Y > 2 && Y < 4;
      uint32_t Got = Surface->Pixel(X, Y);
      if (Border)
        EXPECT_EQ(Got, 0u) << X << "," << Y;
      else if (Fill)
        EXPECT_EQ(Got, 0xFF0000u) << X << "," << Y;
      else
        EXPECT_NE(Got, 0u) << X << "," << Y;
    }
  RECT Frame = Rect(10, 10, 14, 13);
  FrameRect(DC, &Frame, Red);
  EXPECT_EQ(Surface->Pixel(13, 12), 0xFF0000u);
  EXPECT_NE(Surface->Pixel(11, 11), 0xFF0000u);
}
