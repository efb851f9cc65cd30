/*
 * Runs the GDI calls against bitmaps held in memory and checks the outcome pixel by pixel or by
 * return value. The fixture tests draw through one small white surface and read it back, both
 * directly and through GetPixel. The object tests make their own desktop first, then follow
 * handles through being created, selected, released and deleted. The order matters there: an
 * object in use refuses deletion until it is selected out or its context is gone.
 */
#include <gtest/gtest.h>

#include "kyplatform/win32/gdi.h"
#include "memory_dc_fixture.h"

using namespace win32;
using kycore::Rect;

namespace {

// A memory context holding a 20 x 10 white 32-bit bitmap.
struct MemoryDCTest : KyTest::MemoryDCFixture {
  MemoryDCTest() : MemoryDCFixture(20, 10) {}
};

} // namespace

TEST_F(MemoryDCTest, FillKeepsToClip) {
  IntersectClipRect(DC, 2, 1, 7, 5);
  ExcludeClipRect(DC, 3, 2, 4, 3);
  HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
  // Reaches past the 20 x 10 surface on every side, so the fill has to be cut both by the bitmap's
  // edges and by the clip region.
  RECT All = Rect(-10, -10, 100, 100);
  EXPECT_TRUE(FillRect(DC, &All, Red));
  for (int Y = 0; Y < Surface->Height; ++Y)
    for (int X = 0; X < Surface->Width; ++X) {
      // Right and bottom edges are exclusive: x 7 and y 5 stay white, and the excluded rectangle
      // 3,2,4,3 is the single pixel (3,2).
      bool Inside = X >= 2 && X < 7 && Y >= 1 && Y < 5 && !(X == 3 && Y == 2);
      // The surface keeps red in bits 16 to 23 while RGB() puts it in the lowest byte, so RGB(255,
      // 0, 0) reads back as 0x00FF0000.
      EXPECT_EQ(Surface->Pixel(X, Y), Inside ? 0x00FF0000u : 0x00FFFFFFu) << X << "," << Y;
    }
  // In overlaps the clip only in rows 3 and 4, which is enough to be visible; Out starts at x 7,
  // the first column outside.
  RECT In = Rect(4, 3, 6, 6), Hole = Rect(3, 2, 4, 3), Out = Rect(7, 0, 9, 9);
  EXPECT_TRUE(RectVisible(DC, &In));
  EXPECT_FALSE(RectVisible(DC, &Hole));
  EXPECT_FALSE(RectVisible(DC, &Out));
  RECT Box;
  EXPECT_EQ(GetClipBox(DC, &Box), COMPLEXREGION);
  EXPECT_EQ(Box, Rect(2, 1, 7, 5));
  EXPECT_TRUE(DeleteObject(Red));
}

TEST_F(MemoryDCTest, FillRectTakesSystemColourBrushes) {
  RECT R = Rect(0, 0, 2, 2);
  // FillRect also takes a colour index plus one in place of a handle; the one keeps index 0 apart
  // from a null brush.
  FillRect(DC, &R, (HBRUSH)(uintptr_t)(COLOR_BTNFACE + 1));
  EXPECT_EQ(GetPixel(DC, 1, 1), GetSysColor(COLOR_BTNFACE));
  FillRect(DC, &R, GetSysColorBrush(COLOR_HIGHLIGHT));
  EXPECT_EQ(GetPixel(DC, 0, 0), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(GetPixel(DC, 2, 2), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(DC, 20, 0), CLR_INVALID);
}

TEST(GdiObjects, SelectedAndStockObjectsCannotBeDeleted) {
  TDesktop Desktop;
  HDC DC = CreateCompatibleDC(nullptr);
  HPEN Pen = CreatePen(PS_SOLID, 1, 0);
  HGDIOBJ Old = SelectObject(DC, Pen);
  EXPECT_EQ(Old, GetStockObject(BLACK_PEN));
  EXPECT_FALSE(DeleteObject(Pen));
  EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  SelectObject(DC, Old);
  EXPECT_TRUE(DeleteObject(Pen));
  // A destroyed handle stays invalid and is not handed to anything.
  EXPECT_EQ(GetObjectType(Pen), 0u);
  EXPECT_EQ(SelectObject(DC, Pen), nullptr);
  EXPECT_TRUE(DeleteDC(DC));
  EXPECT_FALSE(DeleteDC(DC));
  EXPECT_EQ(SetBkColor(DC, 0), CLR_INVALID);
}

TEST(GdiObjects, BitmapLivesInOneMemoryContext) {
  TDesktop Desktop;
  HDC A = CreateCompatibleDC(nullptr), B = CreateCompatibleDC(nullptr);
  HBITMAP Bmp = CreateBitmap(4, 4, 1, 32, nullptr);
  EXPECT_NE(SelectObject(A, Bmp), nullptr);
  // The refusal leaves B with its initial 1-bit bitmap, which the Mono check below relies on.
  EXPECT_EQ(SelectObject(B, Bmp), nullptr);
  // A fresh memory context holds a 1-bit bitmap, so its compatible bitmaps are 1-bit.
  BITMAP Info;
  HBITMAP Mono = CreateCompatibleBitmap(B, 3, 2);
  ASSERT_EQ(GetObjectA(Mono, sizeof(Info), &Info), int(sizeof(Info)));
  EXPECT_EQ(Info.bmBitsPixel, 1);
  HBITMAP Colour = CreateCompatibleBitmap(A, 3, 2);
  GetObjectA(Colour, sizeof(Info), &Info);
  EXPECT_EQ(Info.bmBitsPixel, 32);
  EXPECT_FALSE(DeleteObject(Bmp));
  // Deleting the context ends the selection, so the DeleteObject that just failed now succeeds.
  DeleteDC(A);
  EXPECT_TRUE(DeleteObject(Bmp));
  DeleteDC(B);
  DeleteObject(Mono);
  DeleteObject(Colour);
}
