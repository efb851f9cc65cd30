// The standard scroll bars: range, position, the client size they leave and
// the requests that the mouse makes on them.

#include <functional>

#include "windows_fixture.h"

using namespace win32;
using kycore::Rect;
using kycore::TPoint;

namespace {

using KyTest::WindowTest;

TEST_F(WindowTest, RangeShowsAndHidesTheBarAndSendsWMSizeAtOnce) {
  HWND H = MakeShown("W", 0, Rect(0, 0, 200, 100));
  Record({WM_SIZE});
  EXPECT_TRUE(SetScrollRange(H, SB_VERT, 0, 127, 1));
  EXPECT_EQ(Take(), (std::vector<std::string>{"W:WM_SIZE 184x100"}));
  EXPECT_TRUE(GetWindowLongPtrA(H, GWL_STYLE) & WS_VSCROLL);
  SetScrollRange(H, SB_VERT, 0, 50, 1); // still shown: no size change
  SetScrollRange(H, SB_HORZ, 0, 10, 1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"W:WM_SIZE 184x84"}));
  SetScrollRange(H, SB_VERT, 3, 3, 1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"W:WM_SIZE 200x84"}));
  int Min = -1, Max = -1;
  GetScrollRange(H, SB_VERT, &Min, &Max);
  EXPECT_EQ(Min, 3);
  EXPECT_EQ(Max, 3);
  EXPECT_FALSE(SetScrollRange(H, SB_VERT, 5, 4, 1));
}

TEST_F(WindowTest, PositionStaysInTheRange) {
  HWND H = MakeShown("W", WS_VSCROLL, Rect(0, 0, 200, 100));
  int Min = -1, Max = -1;
  GetScrollRange(H, SB_VERT, &Min, &Max);
  EXPECT_EQ(Max, 100); // a bar asked for by style starts with the standard range
  EXPECT_EQ(SetScrollPos(H, SB_VERT, 40, 1), 0);
  EXPECT_EQ(SetScrollPos(H, SB_VERT, 500, 1), 40);
  EXPECT_EQ(GetScrollPos(H, SB_VERT), 100);
  SetScrollRange(H, SB_VERT, 0, 20, 1);
  EXPECT_EQ(GetScrollPos(H, SB_VERT), 20);
}

// A 200 x 200 window whose vertical bar runs x 184..199, arrows 0..15 and
// 184..199, range 0..100: the thumb of position 50 covers y 92..107.
class ScrollBarMouse : public WindowTest {
protected:
  ScrollBarMouse() {
    Window = MakeShown("W", WS_VSCROLL, Rect(0, 0, 200, 200));
    SetScrollPos(Window, SB_VERT, 50, 1);
    Record({WM_VSCROLL, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE});
  }
  HWND Window = nullptr;
};

TEST_F(ScrollBarMouse, EachPartSendsItsRequestAndTheReleaseEndsIt) {
  struct Case {
    TPoint At;
    std::vector<std::string> Codes;
  };
  const Case Cases[] = {
      {{192, 5}, {"W:WM_VSCROLL LINEUP", "W:WM_VSCROLL ENDSCROLL"}},
      {{192, 195}, {"W:WM_VSCROLL LINEDOWN", "W:WM_VSCROLL ENDSCROLL"}},
      {{192, 40}, {"W:WM_VSCROLL PAGEUP", "W:WM_VSCROLL ENDSCROLL"}},
      {{192, 150}, {"W:WM_VSCROLL PAGEDOWN", "W:WM_VSCROLL ENDSCROLL"}},
      {{192, 100}, {"W:WM_VSCROLL THUMBPOSITION 50", "W:WM_VSCROLL ENDSCROLL"}},
  };
  for (const Case& C : Cases) {
    Press(0, C.At);
    Release(0, C.At);
    EXPECT_EQ(Take(), C.Codes) << C.At.Y;
  }
}

TEST_F(ScrollBarMouse, ArrowRepeatsWhileHeldOverIt) {
  Press(0, {192, 5});
  EXPECT_EQ(Take().size(), 1u);
  Desktop.AdvanceTime(399);
  EXPECT_TRUE(Take().empty());
  Desktop.AdvanceTime(101); // 400, 450, 500
  EXPECT_EQ(Take().size(), 3u);
  Desktop.InjectMouseMove({100, 100}); // off the arrow: the repeat pauses
  Desktop.AdvanceTime(200);
  EXPECT_TRUE(Take().empty());
  Desktop.InjectMouseMove({192, 6});
  Desktop.AdvanceTime(50);
  EXPECT_EQ(Take(), (std::vector<std::string>{"W:WM_VSCROLL LINEUP"}));
  Release(0, {192, 6});
  Desktop.AdvanceTime(500);
  EXPECT_EQ(Take(), (std::vector<std::string>{"W:WM_VSCROLL ENDSCROLL"}));
}

TEST_F(ScrollBarMouse, PageRepeatStopsWhenTheThumbReachesTheMouse) {
  Handler = [](HWND H, UINT M, WPARAM W, LPARAM, bool&) -> LRESULT {
    if (M == WM_VSCROLL && LOWORD(W) == SB_PAGEDOWN)
      SetScrollPos(H, SB_VERT, GetScrollPos(H, SB_VERT) + 10, 1);
    return 0;
  };
  // Position 70 puts the thumb at y 122..137, under the mouse.
  Press(0, {192, 130});
  Desktop.AdvanceTime(2000);
  Release(0, {192, 130});
  EXPECT_EQ(GetScrollPos(Window, SB_VERT), 70);
  std::vector<std::string> Log = Take();
  EXPECT_EQ(Log.size(), 3u);
  EXPECT_EQ(Log.back(), "W:WM_VSCROLL ENDSCROLL");
}

TEST_F(ScrollBarMouse, DraggingTheThumbTracksThenReportsThePosition) {
  Press(0, {192, 100});
  Desktop.InjectMouseMove({192, 138}); // 38 of the 152 pixels the thumb can travel
  Desktop.InjectMouseMove({180, 400}); // beyond the end: the greatest position
  Desktop.ProcessMessages();
  EXPECT_EQ(Take(), (std::vector<std::string>{"W:WM_VSCROLL THUMBTRACK 75",
                                              "W:WM_VSCROLL THUMBTRACK 100"}));
  EXPECT_EQ(GetScrollPos(Window, SB_VERT), 50); // the window moves the thumb itself
  Release(0, {180, 400});
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"W:WM_VSCROLL THUMBPOSITION 100", "W:WM_VSCROLL ENDSCROLL"}));
  Press(0, {100, 100}); // the client area gets the mouse again
  EXPECT_EQ(Take().size(), 2u);
}

// The release of the left button may be lost outside the window; the next
// release of any button, or the host's report of one, ends the drag.
TEST_F(ScrollBarMouse, AnyButtonReleaseEndsTheDrag) {
  for (int Button : {0, 1, 2}) {
    Press(0, {192, 100});
    Desktop.InjectMouseMove({192, 138});
    Release(Button, {300, 138});
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"W:WM_VSCROLL THUMBTRACK 75",
                                        "W:WM_VSCROLL THUMBPOSITION 75", "W:WM_VSCROLL ENDSCROLL"}))
        << Button;
    Desktop.InjectMouseMove({192, 180}); // a drag would track this
    Desktop.ProcessMessages();
    EXPECT_TRUE(Take().empty()) << Button;
    if (Button != 0) Release(0, {192, 180});
  }
}

TEST_F(ScrollBarMouse, ThePositionFieldCarriesSixteenBits) {
  SetScrollRange(Window, SB_VERT, 0, 60000, 1);
  Press(0, {192, 20}); // the thumb of 50 in 60000 sits at the top
  Desktop.InjectMouseMove({192, 400});
  Desktop.ProcessMessages();
  Release(0, {192, 400});
  EXPECT_EQ(Take(), (std::vector<std::string>{"W:WM_VSCROLL THUMBTRACK 60000",
                                              "W:WM_VSCROLL THUMBPOSITION 60000",
                                              "W:WM_VSCROLL ENDSCROLL"}));
}

TEST_F(ScrollBarMouse, TheThumbIsDrawnWhereThePositionIs) {
  const TSurface& S = *GetWindowSurface(Window);
  uint32_t Face = ColorRefToPixel(GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(S.Pixel(192, 100), Face);
  EXPECT_FALSE(S.Pixel(192, 60) == Face && S.Pixel(193, 60) == Face) << "the track is dithered";
  SetScrollPos(Window, SB_VERT, 0, 1);
  EXPECT_EQ(S.Pixel(192, 24), Face);
  EXPECT_FALSE(S.Pixel(192, 100) == Face && S.Pixel(193, 100) == Face);
}

// A bar is drawn again only where its look changed; each step must leave
// the same pixels as drawing the whole frame afresh.
TEST_F(ScrollBarMouse, RedrawingOnlyWhatChangedGivesTheWholeDrawingsPixels) {
  struct Case {
    const char* Name;
    std::function<void()> Step;
  };
  const Case Cases[] = {
      {"range, same thumb", [&] { SetScrollRange(Window, SB_VERT, 0, 100, 1); }},
      {"thumb down", [&] { SetScrollPos(Window, SB_VERT, 90, 1); }},
      {"thumb up a little", [&] { SetScrollPos(Window, SB_VERT, 85, 1); }},
      {"thumb to the top", [&] { SetScrollPos(Window, SB_VERT, 0, 1); }},
      {"range moves the thumb", [&] { SetScrollRange(Window, SB_VERT, 0, 3, 1); }},
      {"horizontal bar appears", [&] { SetScrollRange(Window, SB_HORZ, 0, 50, 1); }},
      {"horizontal thumb", [&] { SetScrollPos(Window, SB_HORZ, 31, 1); }},
      {"page pressed",
       [&] {
         Press(0, {192, 150});
       }},
      {"page released",
       [&] {
         Release(0, {192, 150});
       }},
      {"arrow pressed",
       [&] {
         Press(0, {192, 5});
       }},
      {"arrow released",
       [&] {
         Release(0, {192, 5});
       }},
      {"thumb dragged",
       [&] {
         Press(0, {192, 20});
         Desktop.InjectMouseMove({192, 120});
         Desktop.ProcessMessages();
       }},
      {"drag released",
       [&] {
         Release(0, {192, 120});
       }},
  };
  for (const Case& C : Cases) {
    C.Step();
    TSurface Stepped = *GetWindowSurface(Window);
    RedrawWindow(Window, nullptr, nullptr, RDW_FRAME);
    const TSurface& Whole = *GetWindowSurface(Window);
    int Differ = 0;
    for (int Y = 0; Y < Whole.Height; ++Y)
      for (int X = 0; X < Whole.Width; ++X)
        Differ += Stepped.Pixel(X, Y) != Whole.Pixel(X, Y);
    EXPECT_EQ(Differ, 0) << C.Name;
  }
}

TEST_F(ScrollBarMouse, CancelModeEndsTrackingWithoutARequest) {
  Press(0, {192, 5});
  Take();
  SendMessageA(Window, WM_CANCELMODE, 0, 0);
  Desktop.AdvanceTime(1000);
  Release(0, {192, 5});
  EXPECT_TRUE(Take().empty());
}

} // namespace

namespace {

TEST_F(WindowTest, TheHorizontalBarSendsItsRequestsAndTheCornerIsNoBar) {
  // 200 x 100 with both bars: the horizontal one runs x 0..183 at y 84..99.
  HWND H = MakeShown("W", WS_HSCROLL | WS_VSCROLL, Rect(0, 0, 200, 100));
  Record({WM_HSCROLL, WM_VSCROLL});
  const std::pair<TPoint, const char*> Cases[] = {
      {{5, 92}, "W:WM_HSCROLL LINEUP"},
      {{178, 92}, "W:WM_HSCROLL LINEDOWN"},
      {{150, 92}, "W:WM_HSCROLL PAGEDOWN"},
  };
  for (const auto& [At, Want] : Cases) {
    Press(0, At);
    Release(0, At);
    EXPECT_EQ(Take(), (std::vector<std::string>{Want, "W:WM_HSCROLL ENDSCROLL"})) << At.X;
  }
  EXPECT_EQ(SendMessageA(H, WM_NCHITTEST, 0, MAKELPARAM(192, 92)), HTNOWHERE);
  Press(0, {192, 92});
  Release(0, {192, 92});
  EXPECT_TRUE(Take().empty());
}

} // namespace
