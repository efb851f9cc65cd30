/*
 * Exercises the drawing classes by drawing on a small bitmap and reading its pixels back, so a
 * colour, pen or brush setting counts only once it has reached the surface. Colour and font
 * conversions come first and need no canvas. The fixture supplies a 30 by 20 bitmap and its
 * canvas, and each case changes pen, brush, mapping or copy mode before it draws. Text is checked
 * through a record of the drawing calls instead of pixels.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "kyplatform/inspect.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/gdi.h"

using namespace vcl;

namespace {

struct CanvasTest : ::testing::Test {
  // Declared ahead of the bitmap because members are destroyed in reverse order: the bitmap must
  // release its handles while the desktop still exists.
  win32::TDesktop Desktop;
  TBitmap Bitmap;
  TCanvas* Canvas = nullptr;
  void SetUp() override {
    Bitmap.SetSize(30, 20);
    Canvas = Bitmap.GetCanvas();
  }
  // The surface holds red in the high byte and blue in the low one, the reverse of a TColor: clRed
  // is 0x0000FF as a colour but reads 0xFF0000 here.
  uint32_t Px(int X, int Y) { return win32::GetBitmapSurface(Bitmap.GetHandle())->Pixel(X, Y); }
};

} // namespace

TEST(Colours, SystemColoursAndNames) {
  win32::TDesktop Desktop;
  EXPECT_EQ(ColorToRGB(clBtnFace), win32::GetSysColor(win32::COLOR_BTNFACE));
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
  EXPECT_EQ(ColorToRGB(clNone), win32::COLORREF(clNone));
  struct Case {
    TColor Colour;
    const char* Text;
  };
  // Each row is checked in both directions, so the text must lead back to the same colour. A
  // colour without a name is written as $ and eight hex digits.
  const Case Cases[] = {{clBtnFace, "clBtnFace"},  {clWindow, "clWindow"},
                        {clNone, "clNone"},        {clHighlightText, "clHighlightText"},
                        {0x00123456, "$00123456"}, {cl3DDkShadow, "cl3DDkShadow"}};
  for (const Case& C : Cases) {
    EXPECT_EQ(ColorToString(C.Colour), C.Text);
    EXPECT_EQ(StringToColor(C.Text), C.Colour);
  }
  EXPECT_EQ(StringToColor("clbtnface"), clBtnFace);
  EXPECT_EQ(StringToColor("255"), clRed);
  // The decimal form of a system colour is negative because its top bit is set: -2147483633 is
  // 0x8000000F read as a signed 32-bit number.
  EXPECT_EQ(StringToColor("-2147483633"), clBtnFace);
  // In order: no text, an unknown name, a prefix without digits, a stray letter after digits, and
  // nine hex digits, which exceed 32 bits.
  for (const char* Bad : {"", "clNoSuch", "$", "12x", "$123456789"})
    EXPECT_THROW(StringToColor(Bad), EConvertError) << Bad;
  EXPECT_EQ(clNone, 0x1FFFFFFF);
}

TEST(Fonts, SizeHeightAssignAndChange) {
  win32::TDesktop Desktop;
  TFont F;
  int Changes = 0;
  F.SetOnChange([&](TObject*) { ++Changes; });
  EXPECT_EQ(F.GetSize(), 8);
  F.SetSize(12);
  // The height is negative and fits 96 pixels to the inch: 12 * 96 / 72 = 16. The default size 8
  // gives 10.67, rounded to the 11 checked below.
  EXPECT_EQ(F.GetHeight(), -16);
  F.SetSize(12); // unchanged: no event
  EXPECT_EQ(Changes, 1);
  TFont G;
  G.SetName("DejaVu Serif");
  G.SetStyle({fsBold, fsUnderline});
  G.SetColor(clRed);
  // Assign copies the size too, so F falls from 12 back to G's default 8. However many properties
  // differ, it raises one change event, taking Changes from 1 to 2.
  F.Assign(&G);
  EXPECT_EQ(F.GetName(), "DejaVu Serif");
  EXPECT_TRUE(F.GetStyle().Contains(fsUnderline));
  EXPECT_EQ(F.GetHeight(), -11);
  EXPECT_EQ(Changes, 2);
  TPen P;
  EXPECT_THROW(P.Assign(&F), EConvertError);
}

TEST_F(CanvasTest, PenBrushAndModesReachTheContext) {
  Canvas->GetBrush()->SetColor(clBlue);
  Canvas->FillRect(Rect(0, 0, 30, 20));
  EXPECT_EQ(Px(5, 5), 0x0000FFu);
  Canvas->GetPen()->SetColor(clRed);
  Canvas->GetPen()->SetWidth(3);
  Canvas->MoveTo(10, 2);
  Canvas->LineTo(10, 18);
  // A pen of width 3 is centred on the line, so x = 10 covers columns 9 to 11.
  EXPECT_EQ(Px(9, 5), 0xFF0000u);
  EXPECT_EQ(Px(11, 5), 0xFF0000u);
  EXPECT_EQ(Canvas->GetPenPos(), Point(10, 18));
  // The sizing line: dotted XOR, drawn twice, leaves nothing.
  std::vector<uint32_t> Before = win32::GetBitmapSurface(Bitmap.GetHandle())->Pixels;
  Canvas->GetPen()->SetStyle(psDot);
  Canvas->GetPen()->SetMode(pmXor);
  // GDI draws dotted pens only at width 1, so the width of 3 set above has to go.
  Canvas->GetPen()->SetWidth(1);
  for (int I = 0; I < 2; ++I) {
    Canvas->MoveTo(0, 7);
    Canvas->LineTo(30, 7);
    // The first pass must change the picture; otherwise the final comparison would also pass for a
    // line that draws nothing.
    if (I == 0) {
      EXPECT_NE(win32::GetBitmapSurface(Bitmap.GetHandle())->Pixels, Before);
    }
  }
  EXPECT_EQ(win32::GetBitmapSurface(Bitmap.GetHandle())->Pixels, Before);
  Canvas->GetBrush()->SetColor(clLime);
  Canvas->FrameRect(Rect(1, 1, 5, 5));
  // The right and bottom edges are exclusive, so (4, 4) is the frame's last corner, while (2, 2)
  // lies inside it and keeps the earlier blue.
  EXPECT_EQ(Canvas->GetPixels(4, 4), clLime);
  EXPECT_EQ(Canvas->GetPixels(2, 2), clBlue);
}

// A brush or pen keeps the handles of its last few values for when they
// come back; whatever the order of changes, each drawing must take the
// values set last, a handle must come back only for the same values, and
// the kept handles must outlive neither the object nor its desktop.
TEST_F(CanvasTest, ChangedBrushesAndPensDrawWithTheirNewValues) {
  // Colours come back after different gaps: clRed stands at 0, 2, 8 and 10, so it is asked for
  // again after one other colour and after five.
  const TColor Colours[] = {clRed,    clBlue,  clRed, clLime,  clBlue, 0x00102030,
                            clYellow, clWhite, clRed, clBlack, clRed};
  TBrush* Brush = Canvas->GetBrush();
  TPen* Pen = Canvas->GetPen();
  std::vector<std::pair<TColor, win32::HGDIOBJ>> Seen;
  for (size_t I = 0; I < std::size(Colours); ++I) {
    SCOPED_TRACE(I);
    Brush->SetColor(Colours[I]);
    Canvas->FillRect(Rect(0, 0, 30, 10));
    const uint32_t Want = win32::ColorRefToPixel(ColorToRGB(Colours[I]));
    EXPECT_EQ(Px(5, 5), Want);
    for (const auto& [Colour, Handle] : Seen) {
      // A handle may turn up again, but then the earlier entry must carry the colour set now.
      if (Handle == Brush->GetHandle()) {
        EXPECT_EQ(Colour, Colours[I]);
      }
    }
    Seen.push_back({Colours[I], Brush->GetHandle()});
    // The pen walks the colours from the other end, so pen and brush mostly differ in the same
    // round. The width cycles through 0, 1 and 2, and width 0 must still draw.
    Pen->SetColor(Colours[std::size(Colours) - 1 - I]);
    Pen->SetWidth(int(I % 3));
    Canvas->MoveTo(0, 15);
    Canvas->LineTo(30, 15);
    EXPECT_EQ(Px(5, 15), win32::ColorRefToPixel(ColorToRGB(Colours[std::size(Colours) - 1 - I])));
  }
  // A clear brush is not the solid one of the same colour.
  Brush->SetColor(clRed);
  Canvas->FillRect(Rect(0, 0, 30, 10));
  Brush->SetColor(clBlue);
  Canvas->FillRect(Rect(0, 0, 30, 10));
  Brush->SetColor(clRed);
  Brush->SetStyle(bsClear);
  // The rectangle reaches past the bitmap's sides and ends at row 10, so its outline misses (5,
  // 5). That pixel stays blue unless the solid red brush is wrongly reused.
  Canvas->Rectangle(-1, -1, 31, 11);
  EXPECT_EQ(Px(5, 5), win32::ColorRefToPixel(ColorToRGB(clBlue)));
  // Objects that go take their kept handles with them.
  win32::HGDIOBJ Made = nullptr;
  {
    TBrush Own;
    Own.SetColor(clRed);
    Made = Own.GetHandle();
    // The second colour and handle make the red handle a kept one, no longer current, when the
    // brush is destroyed. A type of 0 then shows that it was deleted.
    Own.SetColor(clBlue);
    Own.GetHandle();
  }
  EXPECT_EQ(win32::GetObjectType(Made), 0u);
}

TEST_F(CanvasTest, OrientationFollowsTheMapping) {
  win32::HDC DC = Canvas->GetHandle();
  EXPECT_EQ(Canvas->GetCanvasOrientation(), coLeftToRight);
  win32::SetMapMode(DC, win32::MM_ANISOTROPIC);
  // Together with the extents below this maps logical x to 30 - x, so the fill from 0 to 4 lands
  // on columns 26 to 29.
  win32::SetWindowOrgEx(DC, 30, 0, nullptr);
  win32::SetViewportExtEx(DC, 30, 20, nullptr);
  win32::SetWindowExtEx(DC, -30, 20, nullptr);
  EXPECT_EQ(Canvas->GetCanvasOrientation(), coRightToLeft);
  Canvas->GetBrush()->SetColor(clBlack);
  Canvas->FillRect(Rect(0, 0, 4, 20));
  EXPECT_EQ(Px(27, 3), 0u);
  EXPECT_NE(Px(2, 3), 0u);
}

TEST_F(CanvasTest, TextGoesThroughTheRecord) {
  win32::StartDrawTextRecord();
  Canvas->GetFont()->SetColor(clRed);
  Canvas->GetFont()->SetStyle({fsBold});
  Canvas->TextRect(Rect(2, 2, 28, 18), 4, 3, "a&b");
  ASSERT_EQ(win32::DrawTextRecords().size(), 1u);
  const win32::TDrawTextRecord& R = win32::DrawTextRecords()[0];
  // The ampersand must come through as text, not be taken as an accelerator mark.
  EXPECT_EQ(R.Lines[0].Text, "a&b");
  EXPECT_EQ(R.Lines[0].Origin, Point(4, 3));
  EXPECT_TRUE(R.Bold);
  EXPECT_EQ(R.TextColor, win32::COLORREF(clRed));
  EXPECT_EQ(Canvas->TextWidth("a&b"), R.Lines[0].Width);
  EXPECT_GT(Canvas->TextHeight("X"), 8);
}

TEST_F(CanvasTest, ChangeNotificationFramesEachDrawing) {
  std::string Log;
  Canvas->SetOnChanging([&](TObject*) { Log += "<"; });
  Canvas->SetOnChange([&](TObject*) { Log += ">"; });
  Canvas->FillRect(Rect(0, 0, 2, 2));
  Canvas->MoveTo(0, 0); // moving draws nothing
  Canvas->LineTo(3, 3);
  EXPECT_EQ(Log, "<><>");
}

TEST_F(CanvasTest, DrawCopiesABitmapWithTheCopyMode) {
  TBitmap Small;
  Small.SetSize(2, 2);
  Small.GetCanvas()->SetPixels(0, 0, clRed);
  Canvas->Draw(5, 5, &Small);
  EXPECT_EQ(Px(5, 5), 0xFF0000u);
  EXPECT_EQ(Px(6, 6), 0xFFFFFFu);
  Canvas->SetCopyMode(win32::SRCAND);
  Canvas->GetBrush()->SetColor(clBlack);
  Canvas->FillRect(Rect(10, 10, 14, 14));
  Canvas->StretchDraw(Rect(10, 10, 14, 14), &Small);
  // The destination was black, and ANDing red into black leaves 0; a plain copy would have shown
  // red here.
  EXPECT_EQ(Px(11, 11), 0u);
}

TEST_F(CanvasTest, BitmapTransparentColourMonochromeAndPng) {
  Canvas->GetBrush()->SetColor(clLime);
  Canvas->FillRect(Rect(0, 0, 30, 20));
  Canvas->SetPixels(0, 19, clFuchsia);
  // In automatic mode the colour comes from the bottom left pixel, here (0, 19), with an extra bit
  // set in the high byte. Setting a colour explicitly switches the mode to fixed.
  EXPECT_EQ(Bitmap.GetTransparentColor(), clFuchsia | 0x02000000);
  Bitmap.SetTransparentColor(clRed);
  EXPECT_EQ(Bitmap.GetTransparentMode(), tmFixed);
  EXPECT_EQ(Bitmap.GetTransparentColor(), clRed);
  Bitmap.SetTransparentMode(tmAuto);
  EXPECT_EQ(Bitmap.GetTransparentColor(), clFuchsia | 0x02000000);

  std::string Path = ::testing::TempDir() + "canvas_test.png";
  Bitmap.SaveToFile(Path);
  TBitmap Loaded;
  Loaded.LoadFromFile(Path);
  EXPECT_EQ(Loaded.GetWidth(), 30);
  EXPECT_EQ(Loaded.GetHeight(), 20);
  EXPECT_EQ(Loaded.GetCanvas()->GetPixels(0, 19), clFuchsia);
  EXPECT_EQ(Loaded.GetCanvas()->GetPixels(5, 5), clLime);
  std::remove(Path.c_str());
  // The file has just been removed, so this load must fail with an exception.
  EXPECT_THROW(Loaded.LoadFromFile(Path), Exception);

  // Monochrome: white stays white, every other colour turns black.
  Canvas->SetPixels(3, 3, clWhite);
  Bitmap.SetMonochrome(true);
  EXPECT_EQ(Bitmap.GetPixelFormat(), pf1bit);
  // Canvas was fetched in SetUp, so the bitmap must keep the same canvas object across a change of
  // format.
  EXPECT_EQ(Canvas->GetPixels(3, 3), clWhite);
  EXPECT_EQ(Canvas->GetPixels(5, 5), clBlack);
  Bitmap.SetPixelFormat(pf32bit);
  EXPECT_FALSE(Bitmap.GetMonochrome());
}
