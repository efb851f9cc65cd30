// Scrolled window contents: the moved pixels, what stays beside and around
// them, and every way the pixels are read afterwards (composing, PNG, blits,
// fills across whole rows).

#include <cstdio>
#include <string>
#include <vector>

#include "kyplatform/win32/gdi.h"
#include "windows_fixture.h"

using namespace win32;
using kycore::Rect;
using kycore::TPoint;
using kycore::TRect;

namespace {

using KyTest::WindowTest;

// A window of 118 x 98 with a border and both bars: its client area is
// 100 x 80 at (1, 1), and every row has 18 pixels beside the client area.
constexpr DWORD KFramed = WS_BORDER | WS_VSCROLL | WS_HSCROLL;
const TRect KFramedBounds = Rect(0, 0, 118, 98);

uint32_t Stamp(int X, int Y) {
  return uint32_t(Y * 1000 + X);
}

// Every pixel of the surface names its place.
void StampSurface(TSurface& S) {
  for (int Y = 0; Y < S.Height; ++Y)
    for (int X = 0; X < S.Width; ++X)
      S.Row(Y)[X] = Stamp(X, Y);
}

std::vector<uint32_t> Picture(const TSurface& S) {
  std::vector<uint32_t> Out;
  for (int Y = 0; Y < S.Height; ++Y)
    Out.insert(Out.end(), S.Row(Y), S.Row(Y) + S.Width);
  return Out;
}

struct TScroll {
  int DX, DY;
  TRect Scroll, Clip;
  TRect Dest; // client coordinates: the pixels that take their source's value
};

// Scrolls H and checks every pixel of its surface against Before: inside
// Dest the pixel from DX, DY away, elsewhere the pixel itself.
void ScrollAndCheck(HWND H, const TScroll& C) {
  const TSurface& S = *GetWindowSurface(H);
  const std::vector<uint32_t> Before = Picture(S);
  const TPoint O = GetClientOrigin(H);
  ScrollWindowEx(H, C.DX, C.DY, &C.Scroll, &C.Clip, nullptr, nullptr, SW_INVALIDATE);
  ASSERT_EQ(S.Width * S.Height, int(Before.size()));
  int Wrong = 0;
  for (int Y = 0; Y < S.Height; ++Y)
    for (int X = 0; X < S.Width; ++X) {
      const bool Moved = kycore::PtInRect(C.Dest, kycore::Point(X - O.X, Y - O.Y));
      const int FromX = Moved ? X - C.DX : X, FromY = Moved ? Y - C.DY : Y;
      const uint32_t Want = Before[size_t(FromY * S.Width + FromX)];
      if (S.Pixel(X, Y) != Want && Wrong++ < 3)
        ADD_FAILURE() << "move " << C.DX << "," << C.DY << ": pixel " << X << "," << Y << " is "
                      << S.Pixel(X, Y) << ", not " << Want;
    }
  EXPECT_EQ(Wrong, 0) << "move " << C.DX << "," << C.DY;
}

const TRect KClient = Rect(0, 0, 100, 80);

// Whole rows, rows under a fixed band, clips narrower and wider than the
// scroll rectangle, narrow columns, diagonal moves, moves of nearly or more
// than the whole height.
const TScroll KCases[] = {
    {0, -10, KClient, KClient, Rect(0, 0, 100, 70)},
    {0, 10, KClient, KClient, Rect(0, 10, 100, 80)},
    {0, -1, Rect(0, 20, 100, 80), Rect(0, 20, 100, 80), Rect(0, 20, 100, 79)},
    {0, 3, KClient, Rect(0, 10, 100, 60), Rect(0, 10, 100, 60)},
    {0, -6, KClient, Rect(0, 10, 100, 60), Rect(0, 10, 100, 60)},
    {0, -10, Rect(0, 20, 100, 60), KClient, Rect(0, 10, 100, 50)},
    {0, 7, Rect(0, 20, 100, 60), KClient, Rect(0, 27, 100, 67)},
    {0, -10, Rect(30, 0, 60, 80), Rect(30, 0, 60, 80), Rect(30, 0, 60, 70)},
    {0, -40, KClient, KClient, Rect(0, 0, 100, 40)},
    {0, 79, KClient, KClient, Rect(0, 79, 100, 80)},
    {-5, -10, KClient, KClient, Rect(0, 0, 95, 70)},
    {0, -80, KClient, KClient, TRect{}},
};

TEST_F(WindowTest, AScrollMovesExactlyTheDestinationAndLeavesEveryOtherPixel) {
  for (const TScroll& C : KCases) {
    HWND H = MakeShown("W", KFramed, KFramedBounds);
    StampSurface(*GetWindowSurface(H));
    ScrollAndCheck(H, C);
    DestroyWindow(H);
  }
}

TEST_F(WindowTest, ScrollsOneAfterAnotherKeepEveryPixelRight) {
  HWND H = MakeShown("W", KFramed, KFramedBounds);
  StampSurface(*GetWindowSurface(H));
  for (const TScroll& C : KCases)
    ScrollAndCheck(H, C);
  for (int Step = 0; Step < 12; ++Step)
    ScrollAndCheck(H, {0, Step % 3 == 0 ? 9 : -4, Rect(0, 31, 100, 80), Rect(0, 31, 100, 80),
                       Step % 3 == 0 ? Rect(0, 40, 100, 80) : Rect(0, 31, 100, 76)});
}

// A framed child scrolled a few times, as the rows of a list or grid are.
struct ScrolledChild : WindowTest {
  HWND Top = MakeShown("T", 0, Rect(0, 0, 140, 120));
  HWND Child = MakeShown("C", WS_CHILD | KFramed, Rect(10, 12, 128, 110), Top);

  void SetUp() override {
    StampSurface(*GetWindowSurface(Child));
    ScrollAndCheck(Child, {0, -10, KClient, KClient, Rect(0, 0, 100, 70)});
    ScrollAndCheck(Child, {0, 3, Rect(0, 20, 100, 80), Rect(0, 20, 100, 80), Rect(0, 23, 100, 80)});
  }
  std::vector<uint32_t> ChildPicture() const { return Picture(*GetWindowSurface(Child)); }
};

TEST_F(ScrolledChild, ComposingShowsTheRowsInTheirPlace) {
  TSurface Composed;
  ASSERT_TRUE(ComposeWindow(Top, &Composed));
  const TSurface& S = *GetWindowSurface(Child);
  for (int Y = 0; Y < S.Height; ++Y)
    for (int X = 0; X < S.Width; ++X)
      ASSERT_EQ(Composed.Pixel(10 + X, 12 + Y), S.Pixel(X, Y)) << X << "," << Y;
  TSurface Alone;
  ASSERT_TRUE(ComposeWindow(Child, &Alone));
  EXPECT_TRUE(Alone.InOrder()) << "hosts hand the picture on as one block";
  EXPECT_EQ(Alone.Pixels, ChildPicture());
}

TEST_F(ScrolledChild, APngOfTheSurfaceHoldsTheRowsInTheirPlace) {
  const std::string Path = ::testing::TempDir() + "scrolled_child.png";
  ASSERT_TRUE(WriteSurfacePng(*GetWindowSurface(Child), Path));
  TSurface Read;
  ASSERT_TRUE(ReadSurfacePng(Read, Path));
  std::remove(Path.c_str());
  EXPECT_EQ(Picture(Read), ChildPicture());
}

TEST_F(ScrolledChild, BlitsReadTheRowsInTheirPlace) {
  const TSurface& S = *GetWindowSurface(Child);
  HDC DC = GetDC(Child);
  HDC Memory = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateBitmap(100, 80, 1, 32, nullptr);
  SelectObject(Memory, Bitmap);
  ASSERT_TRUE(BitBlt(Memory, 0, 0, 100, 80, DC, 0, 0, SRCCOPY));
  const TSurface& B = *GetBitmapSurface(Bitmap);
  for (int Y = 0; Y < 80; ++Y)
    for (int X = 0; X < 100; ++X)
      ASSERT_EQ(B.Pixel(X, Y), S.Pixel(1 + X, 1 + Y)) << "to a bitmap, " << X << "," << Y;
  const std::vector<uint32_t> Before = ChildPicture();
  ASSERT_TRUE(BitBlt(DC, 40, 30, 20, 25, DC, 5, 6, SRCCOPY)); // within the window
  for (int Y = 0; Y < S.Height; ++Y)
    for (int X = 0; X < S.Width; ++X) {
      const bool Copied = X >= 41 && X < 61 && Y >= 31 && Y < 56;
      const size_t From = Copied ? size_t((Y - 24) * S.Width + X - 35) : size_t(Y * S.Width + X);
      ASSERT_EQ(S.Pixel(X, Y), Before[From]) << "within the window, " << X << "," << Y;
    }
  DeleteDC(Memory);
  DeleteObject(Bitmap);
  ReleaseDC(Child, DC);
}

// A window without a frame, its rows scrolled by 7 so that the rows that
// came round stand from 43 on: client rows are whole rows of its surface.
struct ScrolledRows : WindowTest {
  HWND H = MakeShown("W", 0, Rect(0, 0, 60, 50));
  TSurface& S = *GetWindowSurface(H);
  HDC DC = nullptr;

  void SetUp() override {
    StampSurface(S);
    ScrollAndCheck(H, {0, -7, Rect(0, 0, 60, 50), Rect(0, 0, 60, 50), Rect(0, 0, 60, 43)});
    DC = GetDC(H);
  }
  void TearDown() override { ReleaseDC(H, DC); }
};

TEST_F(ScrolledRows, FillsReachExactlyTheirRows) {
  struct Case {
    const char* Name;
    TRect Box;
    bool Invert; // else filled red
  };
  const Case Cases[] = {
      {"whole rows", Rect(0, 40, 60, 45), false},
      {"a narrow column", Rect(10, 0, 12, 50), false},
      {"a block", Rect(5, 38, 30, 47), false},
      {"an inverted block", Rect(20, 30, 50, 48), true},
  };
  HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
  for (const Case& C : Cases) {
    const std::vector<uint32_t> Before = Picture(S);
    if (C.Invert)
      InvertRect(DC, &C.Box);
    else
      FillRect(DC, &C.Box, Red);
    for (int Y = 0; Y < 50; ++Y)
      for (int X = 0; X < 60; ++X) {
        const uint32_t Old = Before[size_t(Y * 60 + X)];
        const bool Inside = kycore::PtInRect(C.Box, kycore::Point(X, Y));
        const uint32_t Want = !Inside ? Old : C.Invert ? ~Old & 0xFFFFFFu : 0xFF0000u;
        ASSERT_EQ(S.Pixel(X, Y), Want) << C.Name << " at " << X << "," << Y;
      }
  }
  DeleteObject(Red);
}

TEST_F(ScrolledRows, TextInksTheSamePixelsAsOnRowsInOrder) {
  HWND Plain = MakeShown("P", 0, Rect(0, 0, 60, 50));
  HDC PlainDC = GetDC(Plain);
  const TRect Box = Rect(0, 36, 60, 50); // across the rows that came round
  for (HDC D : {DC, PlainDC}) {
    const TRect All = Rect(0, 0, 60, 50);
    FillRect(D, &All, HBRUSH(GetStockObject(WHITE_BRUSH)));
    TRect R = Box;
    DrawTextA(D, "Wg", -1, &R, DT_SINGLELINE | DT_VCENTER);
  }
  const TSurface& P = *GetWindowSurface(Plain);
  int Ink = 0;
  for (int Y = 0; Y < 50; ++Y)
    for (int X = 0; X < 60; ++X) {
      ASSERT_EQ(S.Pixel(X, Y), P.Pixel(X, Y)) << X << "," << Y;
      Ink += P.Pixel(X, Y) != 0xFFFFFFu;
    }
  EXPECT_GT(Ink, 20) << "the text was drawn";
  ReleaseDC(Plain, PlainDC);
}

} // namespace
