// Window handles, geometry, the update region, the paint cycle and scrolling
// of window contents.

#include "kyplatform/inspect.h"
#include "windows_fixture.h"

using namespace win32;
using kycore::Rect;
using kycore::TPoint;
using kycore::TRect;

namespace {

using KyTest::WindowTest;

// Area covered by disjoint rectangles.
int Area(const std::vector<TRect>& Rects) {
  // An overlap would be counted twice, so the exact sums expected below also show that the
  // rectangles of an update region do not overlap.
  int A = 0;
  for (const TRect& R : Rects)
    A += R.Width() * R.Height();
  return A;
}

// The right and bottom edges do not belong to a rectangle: Rect(10, 10, 30, 30) ends with pixel
// 29.
bool Covers(const std::vector<TRect>& Rects, int X, int Y) {
  for (const TRect& R : Rects)
    if (kycore::PtInRect(R, kycore::Point(X, Y))) return true;
  return false;
}

TEST_F(WindowTest, DestroyedHandlesAreInvalidAndNeverReused) {
  HWND Parent = Make("P", 0, Rect(0, 0, 100, 100));
  HWND Child = Make("C", WS_CHILD, Rect(0, 0, 10, 10), Parent);
  Record({WM_DESTROY, WM_NCDESTROY});
  EXPECT_EQ(GetParent(Child), Parent);
  // The last window looked up is remembered; its destruction must forget it.
  EXPECT_TRUE(IsWindow(Child));
  EXPECT_TRUE(DestroyWindow(Parent));
  // The parent hears of its end first, while the child still exists; the child is then finished
  // completely before the parent's last message.
  EXPECT_EQ(Take(), (std::vector<std::string>{"P:WM_DESTROY", "C:WM_DESTROY", "C:WM_NCDESTROY",
                                              "P:WM_NCDESTROY"}));
  EXPECT_FALSE(IsWindow(Parent));
  EXPECT_FALSE(IsWindow(Child));
  // From here on the dead handles go through several calls, which must report failure or zero.
  EXPECT_EQ(GetParent(Child), nullptr);
  EXPECT_FALSE(DestroyWindow(Child));
  EXPECT_EQ(SendMessageA(Child, WM_USER, 0, 0), 0);
  EXPECT_FALSE(InvalidateRect(Child, nullptr, 0));
  HWND Next = Make("N", 0, Rect(0, 0, 10, 10));
  // Were a value given out again, an old handle kept somewhere would suddenly mean another window.
  EXPECT_NE(Next, Parent);
  EXPECT_NE(Next, Child);
}

TEST_F(WindowTest, WindowTextIsCopiedWithinTheBufferGiven) {
  HWND H = CreateWindowExA(0, "Plain", "first", 0, 0, 0, 50, 50, nullptr, nullptr);
  EXPECT_EQ(GetWindowTextLengthA(H), 5);
  // Lengths count bytes, not characters: 4 + 1 + 3 for the dash + 1 + 2 for the umlaut + 6 makes
  // 17.
  ASSERT_TRUE(SetWindowTextA(H, "Grid – ümlauts"));
  struct Case {
    int MaxCount;
    int Copied;
    std::string Text;
  };
  // 17 bytes of UTF-8; at most MaxCount - 1 are copied, then a zero.
  const Case Cases[] = {{100, 17, "Grid – ümlauts"}, {5, 4, "Grid"}, {1, 0, ""}, {0, 0, "x"}};
  for (const Case& C : Cases) {
    // The "x" tells two cases apart: a MaxCount of 1 writes the closing zero, one of 0 leaves the
    // buffer untouched.
    char Buffer[100] = "x";
    EXPECT_EQ(GetWindowTextA(H, Buffer, C.MaxCount), C.Copied) << C.MaxCount;
    EXPECT_EQ(std::string(Buffer), C.Text) << C.MaxCount;
  }
  EXPECT_EQ(GetWindowTextLengthA(H), 17);
  DestroyWindow(H);
  char Buffer[8] = "x";
  EXPECT_EQ(GetWindowTextA(H, Buffer, 8), 0);
  EXPECT_FALSE(SetWindowTextA(H, "gone"));
}

TEST_F(WindowTest, ClientAreaIsWhatBorderAndBarsLeave) {
  struct Case {
    DWORD Style, ExStyle;
    TRect Client; // in the window's surface
  };
  // A border takes 1 pixel on each side, a client edge 2 and a bar 16. With edge and both bars,
  // 100 - 4 - 16 leaves 80 columns, from 2 to 82, and 60 - 4 - 16 leaves 40 rows.
  const Case Cases[] = {
      {0, 0, Rect(0, 0, 100, 60)},
      {WS_BORDER, 0, Rect(1, 1, 99, 59)},
      {0, WS_EX_CLIENTEDGE, Rect(2, 2, 98, 58)},
      {WS_VSCROLL, 0, Rect(0, 0, 84, 60)},
      {WS_HSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE, Rect(2, 2, 82, 42)},
  };
  for (const Case& C : Cases) {
    HWND H = Make("W", C.Style, Rect(0, 0, 100, 60), nullptr, C.ExStyle);
    TRect R;
    GetClientRect(H, &R);
    TPoint O = GetClientOrigin(H);
    // The client rectangle starts at (0, 0), so the origin moves it to its place in the surface,
    // which spans the whole window.
    EXPECT_EQ(Rect(O.X, O.Y, O.X + R.Width(), O.Y + R.Height()), C.Client) << C.Style;
    EXPECT_EQ(GetWindowSurface(H)->Width, 100);
    DestroyWindow(H);
  }
}

TEST_F(WindowTest, CoordinatesConvertThroughTheParents) {
  HWND Top = MakeShown("T", WS_BORDER, Rect(100, 50, 300, 250));
  HWND Child = MakeShown("C", WS_CHILD, Rect(10, 20, 60, 70), Top, WS_EX_CLIENTEDGE);
  TPoint P{0, 0};
  ClientToScreen(Child, &P);
  // The parent's position, its border, the child's position and the child's own edge add up to
  // (113, 73).
  EXPECT_EQ(P, (TPoint{100 + 1 + 10 + 2, 50 + 1 + 20 + 2}));
  ScreenToClient(Child, &P);
  EXPECT_EQ(P, (TPoint{0, 0}));
  TRect W;
  GetWindowRect(Child, &W);
  // The window rectangle includes the child's edge, so it begins 2 pixels before the client
  // origin.
  EXPECT_EQ(W, Rect(111, 71, 161, 121));
  // Where windows lie on each other the child is found, not its parent; once it is hidden, the
  // same point belongs to the parent.
  EXPECT_EQ(WindowFromPoint(TPoint{120, 80}), Child);
  EXPECT_EQ(WindowFromPoint(TPoint{105, 60}), Top);
  EXPECT_EQ(WindowFromPoint(TPoint{5, 5}), nullptr);
  ShowWindow(Child, SW_HIDE);
  EXPECT_EQ(WindowFromPoint(TPoint{120, 80}), Top);
}

TEST_F(WindowTest, UpdateRegionKeepsCoveredAndTouchingRectanglesDisjoint) {
  HWND H = Make("W", WS_VISIBLE, Rect(0, 0, 100, 100));
  // A new window is invalid as a whole; painting it first leaves an empty region to build on.
  Desktop.ProcessMessages();
  TRect A = Rect(10, 10, 30, 30);
  InvalidateRect(H, &A, 0);
  // Within A: nothing changes. Sharing A's left edge: added whole.
  TRect Inside = Rect(12, 12, 18, 30), Beside = Rect(0, 10, 10, 30), Across = Rect(5, 5, 15, 15);
  InvalidateRect(H, &Inside, 0);
  EXPECT_EQ(GetUpdateRects(H), (std::vector<TRect>{A}));
  InvalidateRect(H, &Beside, 0);
  EXPECT_EQ(Area(GetUpdateRects(H)), 400 + 200);
  InvalidateRect(H, &Across, 0);
  // Below Y = 10 Across is covered by Beside up to X = 10 and by A from there on. What is left is
  // 10 wide and 5 high.
  EXPECT_EQ(Area(GetUpdateRects(H)), 400 + 200 + 10 * 5); // only its strip above both
  EXPECT_TRUE(Covers(GetUpdateRects(H), 7, 7));
  // This point would be covered if the region had grown to a bounding box.
  EXPECT_FALSE(Covers(GetUpdateRects(H), 16, 7));
}

TEST_F(WindowTest, UpdateRegionCollectsInvalidationsAndPaintValidatesIt) {
  HWND H = Make("W", WS_VISIBLE, Rect(0, 0, 100, 100));
  TRect R;
  ASSERT_TRUE(GetUpdateRect(H, &R, 0));
  EXPECT_EQ(R, Rect(0, 0, 100, 100)); // a new window is invalid as a whole
  Desktop.ProcessMessages();
  EXPECT_EQ(Take(), (std::vector<std::string>{"W:WM_PAINT"}));
  EXPECT_FALSE(GetUpdateRect(H, &R, 0));

  TRect A = Rect(10, 10, 30, 30), B = Rect(20, 20, 40, 40), Outside = Rect(90, 90, 200, 200);
  InvalidateRect(H, &A, 0);
  InvalidateRect(H, &B, 0);
  InvalidateRect(H, &Outside, 0); // clipped to the client area
  // A and B have 400 pixels each and share the 100 between (20, 20) and (30, 30); Outside keeps 10
  // x 10 after clipping.
  EXPECT_EQ(Area(GetUpdateRects(H)), 400 + 400 - 100 + 100);
  TRect Part = Rect(10, 10, 30, 20);
  ValidateRect(H, &Part);
  EXPECT_FALSE(Covers(GetUpdateRects(H), 15, 15));
  EXPECT_TRUE(Covers(GetUpdateRects(H), 15, 25));
  GetUpdateRect(H, &R, 0);
  // Part took the upper half of A, so the bounding box now starts at Y = 20, where the rest of A
  // and B begin.
  EXPECT_EQ(R, Rect(10, 20, 100, 100));

  PAINTSTRUCT PS;
  HDC DC = BeginPaint(H, &PS);
  EXPECT_EQ(PS.rcPaint, Rect(10, 20, 100, 100));
  // BeginPaint has already emptied the region, yet its context stays clipped to what was invalid
  // before.
  EXPECT_FALSE(GetUpdateRect(H, &R, 0));
  // The context draws only inside the region that was invalid.
  HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
  TRect All = Rect(0, 0, 100, 100);
  FillRect(DC, &All, Red);
  EndPaint(H, &PS);
  DeleteObject(Red);
  const TSurface& S = *GetWindowSurface(H);
  // The first two points lie in rectangles still invalid at BeginPaint. Of the other two, one was
  // validated and one was in none of the three rectangles, so both stay white.
  EXPECT_EQ(S.Pixel(25, 25), 0xFF0000u);
  EXPECT_EQ(S.Pixel(95, 95), 0xFF0000u);
  EXPECT_EQ(S.Pixel(15, 15), 0xFFFFFFu);
  EXPECT_EQ(S.Pixel(50, 10), 0xFFFFFFu);
}

TEST_F(WindowTest, HiddenWindowsWaitAndUpdateWindowPaintsAtOnce) {
  HWND H = Make("W", 0, Rect(0, 0, 50, 50));
  Desktop.ProcessMessages();
  // The window is not visible yet, so it gets no paint message.
  EXPECT_TRUE(Take().empty());
  ShowWindow(H, SW_SHOW);
  // Sends the paint directly, without the message loop having to run.
  UpdateWindow(H);
  EXPECT_EQ(Take(), (std::vector<std::string>{"W:WM_PAINT"}));
  UpdateWindow(H); // nothing pending
  Desktop.ProcessMessages();
  EXPECT_TRUE(Take().empty());
}

TEST_F(WindowTest, ResizeKeepsPixelsAndInvalidatesWhatIsExposed) {
  HWND H = MakeShown("W", 0, Rect(0, 0, 40, 30));
  MoveWindow(H, 0, 0, 60, 50, 1);
  // The size message arrives during the call; the paint waits for the message loop.
  EXPECT_EQ(Take(), (std::vector<std::string>{"W:WM_SIZE 60x50"}));
  std::vector<TRect> U = GetUpdateRects(H);
  // The old 40 x 30 pixels stay good, which leaves 3000 - 1200 = 1800. The points below are the
  // last kept pixel and the first exposed ones to the right and underneath.
  EXPECT_EQ(Area(U), 60 * 50 - 40 * 30);
  EXPECT_FALSE(Covers(U, 39, 29));
  EXPECT_TRUE(Covers(U, 40, 0));
  EXPECT_TRUE(Covers(U, 0, 30));
}

// Fills the client area with a pixel that names its position.
void Stamp(HWND H) {
  // Writes straight into the surface, so the update region is not involved. The client area must
  // be at least 100 x 100. Client pixel (10, 5) gets 5010.
  TSurface& S = *GetWindowSurface(H);
  TPoint O = GetClientOrigin(H);
  for (int Y = 0; Y < 100; ++Y)
    for (int X = 0; X < 100; ++X)
      S.Row(O.Y + Y)[O.X + X] = uint32_t(Y * 1000 + X);
}

TEST_F(WindowTest, ScrollWindowExMovesPixelsAndInvalidatesTheUncoveredStrip) {
  struct Case {
    int DX, DY;
    TRect Scroll;
    TRect Strip; // invalidated
  };
  // The strip is the part of the scroll rectangle whose source would lie outside it: moving rows
  // 20 to 100 up by 10 leaves nothing to put into rows 90 to 100.
  const Case Cases[] = {
      {0, -10, Rect(0, 20, 100, 100), Rect(0, 90, 100, 100)},
      {0, 10, Rect(0, 20, 100, 100), Rect(0, 20, 100, 30)},
      {-15, 0, Rect(30, 0, 100, 100), Rect(85, 0, 100, 100)},
      {15, 0, Rect(30, 0, 100, 100), Rect(30, 0, 45, 100)},
  };
  for (const Case& C : Cases) {
    // The border takes 2 pixels each way, leaving a client area of 100 x 100. A fresh window for
    // each case starts without moved pixels or a pending region.
    HWND H = MakeShown("W", WS_BORDER, Rect(0, 0, 102, 102));
    Stamp(H);
    TRect Uncovered;
    EXPECT_EQ(
        ScrollWindowEx(H, C.DX, C.DY, &C.Scroll, &C.Scroll, nullptr, &Uncovered, SW_INVALIDATE),
        SIMPLEREGION);
    EXPECT_EQ(Uncovered, C.Strip);
    std::vector<TRect> U = GetUpdateRects(H);
    EXPECT_EQ(Area(U), C.Strip.Width() * C.Strip.Height());
    const TSurface& S = *GetWindowSurface(H);
    for (int Y = C.Scroll.Top; Y < C.Scroll.Bottom; ++Y)
      for (int X = C.Scroll.Left; X < C.Scroll.Right; ++X) {
        // The strip waits for repainting, so its pixels are not checked.
        if (kycore::PtInRect(C.Strip, kycore::Point(X, Y))) continue;
        // The value names the place the pixel came from: after a move by -10, client pixel (10,
        // 30) holds 40010. The 1 added to X and Y steps over the border.
        ASSERT_EQ(S.Pixel(X + 1, Y + 1), uint32_t((Y - C.DY) * 1000 + X - C.DX))
            << C.DX << "," << C.DY << " at " << X << "," << Y;
      }
    // Client point (10, 5) is outside all four rectangles: two start at Y = 20, the others at X =
    // 30.
    EXPECT_EQ(S.Pixel(1 + 10, 1 + 5), uint32_t(5 * 1000 + 10)) << "outside the scroll rectangle";
    DestroyWindow(H);
  }
}

TEST_F(WindowTest, ScrollWindowExCarriesTheUpdateRegionAlong) {
  HWND H = MakeShown("W", 0, Rect(0, 0, 100, 100));
  TRect Pending = Rect(10, 50, 20, 60), Above = Rect(10, 5, 20, 15);
  InvalidateRect(H, &Pending, 0);
  InvalidateRect(H, &Above, 0);
  TRect Scroll = Rect(0, 20, 100, 100);
  // Pending moves from rows 50 to 60 up to rows 40 to 50. With flags of 0 the uncovered strip is
  // not invalidated.
  ScrollWindowEx(H, 0, -10, &Scroll, &Scroll, nullptr, nullptr, 0);
  std::vector<TRect> U = GetUpdateRects(H);
  EXPECT_TRUE(Covers(U, 15, 45));  // moved with its pixels
  EXPECT_FALSE(Covers(U, 15, 55)); // the pixels there are good now
  EXPECT_TRUE(Covers(U, 15, 10));  // outside the scroll rectangle: untouched
  EXPECT_FALSE(Covers(U, 50, 95)); // no SW_INVALIDATE: the strip is left to the caller
  // Two rectangles of 100 pixels, so neither a copy at the old place nor the strip was added.
  EXPECT_EQ(Area(U), 200);
}

} // namespace

namespace {

TEST_F(WindowTest, APaintThatValidatesNothingDoesNotComeBackForEver) {
  HWND H = Make("W", WS_VISIBLE, Rect(0, 0, 20, 20));
  Handler = [](HWND, UINT M, WPARAM, LPARAM, bool& Handled) -> LRESULT {
    // Claims the paint without calling BeginPaint, so nothing validates the region. Other messages
    // still get the default treatment.
    Handled = M == WM_PAINT;
    return 0;
  };
  // One message is handled and the loop ends, with the region emptied all the same.
  EXPECT_EQ(Desktop.ProcessMessages(), 1);
  EXPECT_TRUE(GetUpdateRects(H).empty());
}

TEST_F(WindowTest, RedrawClassStylesRepaintEverythingOnResize) {
  WNDCLASSA C;
  // Starting from the registered class keeps the fixture's window procedure; the style and the
  // name are replaced.
  GetClassInfoA(nullptr, "Plain", &C);
  C.style = CS_HREDRAW;
  C.lpszClassName = "Redraw";
  RegisterClassA(&C);
  HWND H = MakeShown("W", 0, Rect(0, 0, 40, 30), nullptr, 0, "Redraw");
  MoveWindow(H, 0, 0, 40, 50, 1); // taller only: the exposed strip
  // CS_HREDRAW reacts to a change of width alone, so growing from 30 to 50 rows adds just the 20
  // new ones.
  EXPECT_EQ(Area(GetUpdateRects(H)), 40 * 20);
  // Paints the strip away, so the next sum counts the second resize alone.
  Desktop.ProcessMessages();
  MoveWindow(H, 0, 0, 30, 50, 1); // narrower: all of it
  // Nothing is exposed by shrinking, yet the changed width invalidates all 1500 pixels.
  EXPECT_EQ(Area(GetUpdateRects(H)), 30 * 50);
}

} // namespace

namespace {

TEST_F(WindowTest, ComposingDrawsVisibleChildrenInTheirPlaceClipped) {
  HWND Top = MakeShown("T", WS_BORDER, Rect(0, 0, 50, 40));
  HWND Child = MakeShown("C", WS_CHILD, Rect(30, 5, 70, 15), Top); // runs past the edge
  HWND Hidden = Make("H", WS_CHILD, Rect(0, 20, 10, 30), Top);
  // Fills both children's surfaces with plain colours at their window sizes, so a pixel in the
  // composed picture tells which window it came from.
  GetWindowSurface(Child)->Resize(40, 10, 0x00FF00);
  GetWindowSurface(Hidden)->Resize(10, 10, 0x0000FF);
  TSurface S;
  ASSERT_TRUE(ComposeWindow(Top, &S));
  EXPECT_EQ(S.Width, 50);
  // The child's first pixel: its position plus the parent's border.
  EXPECT_EQ(S.Pixel(1 + 30, 1 + 5), 0x00FF00u);
  // The parent's client area ends with surface column 48. The child would reach further but must
  // be cut there, before the border in column 49.
  EXPECT_EQ(S.Pixel(48, 10), 0x00FF00u);
  EXPECT_EQ(S.Pixel(49, 10), GetWindowSurface(Top)->Pixel(49, 10)) << "the border stays";
  EXPECT_EQ(S.Pixel(1 + 5, 1 + 25), GetWindowSurface(Top)->Pixel(6, 26)) << "hidden child";
  // An invented handle that belongs to no window.
  EXPECT_FALSE(ComposeWindow(reinterpret_cast<HWND>(uintptr_t(1)), &S));
}

} // namespace

namespace {

TEST_F(WindowTest, AScatteredRegionBecomesItsBoundingBox) {
  HWND H = MakeShown("W", 0, Rect(0, 0, 400, 400));
  for (int I = 0; I < 100; ++I) {
    // A grid of 10 by 10 cells, each 10 pixels wide with gaps of 30, so no two touch and none can
    // be merged without covering pixels between them.
    TRect Cell = Rect((I % 10) * 40, (I / 10) * 40, (I % 10) * 40 + 10, (I / 10) * 40 + 10);
    InvalidateRect(H, &Cell, 0);
  }
  std::vector<TRect> U = GetUpdateRects(H);
  // 100 separate cells must not be kept as 100 rectangles. Coverage may grow but must not shrink,
  // so the first and the last cell are looked up.
  EXPECT_LE(U.size(), 64u);
  EXPECT_TRUE(Covers(U, 5, 5));
  EXPECT_TRUE(Covers(U, 365, 365));
}

} // namespace
