// Children placed by their parent: aligned bands, anchored sides, size limits.

#include "controls_fixture.h"

using namespace vcl;
using KyTest::ControlTest;
using KyTest::TProbe;

namespace {

// Gives width and height, while Rect takes right and bottom: Rect(10, 20, 110, 70) reads "10,20
// 100x50".
std::string BoundsText(const TControl* C) {
  TRect R = C->GetBoundsRect();
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + " " + std::to_string(R.Width()) +
         "x" + std::to_string(R.Height());
}

// The form is sized by the window system, as a user dragging its frame does.
void SizeByWindowSystem(TForm& Form, int Width, int Height) {
  // Goes through the window handle instead of the form's SetBounds, so a resize that starts
  // outside the form's own code is covered too.
  win32::MoveWindow(Form.GetHandle(), Form.GetLeft(), Form.GetTop(), Width, Height, 1);
}

struct AlignFixture : ControlTest {
  // The bounds are set before the alignment, because SetAlign places the control at once and uses
  // them.
  TProbe* Band(const char* Name, TAlign A, TRect R) {
    TProbe* P = Probe(Name, R);
    P->SetAlign(A);
    return P;
  }
};

TEST_F(AlignFixture, BandsShareTheClientAreaAndFollowItsSize) {
  // Positions given here are only the order within a band and the kept extent.
  TProbe* Top = Band("Top", alTop, Rect(5, 5, 50, 35));
  TProbe* Bottom = Band("Bottom", alBottom, Rect(0, 0, 10, 20));
  TProbe* Left = Band("Left", alLeft, Rect(0, 0, 40, 10));
  TProbe* Right = Band("Right", alRight, Rect(0, 0, 50, 10));
  TProbe* Client = Band("Client", alClient, Rect(1, 1, 2, 2));
  Form->Show();
  // Each step starts from the result of the one before. At 300x200 top and bottom take heights of
  // 30 and 20, left and right take widths of 40 and 50 in the 150 between, and the client gets
  // 210x150. At 100x60 the bands ask for more than there is: heights 50 and 20 overlap, as do
  // widths 60 and 50, and what remains stops at 0 instead of turning negative.
  struct Case {
    const char* Step;
    std::function<void()> Do;
    const char *Top, *Bottom, *Left, *Right, *Client;
  } Cases[] = {
      {"placed", [] {}, "0,0 300x30", "0,180 300x20", "0,30 40x150", "250,30 50x150",
       "40,30 210x150"},
      {"form sized by the window system", [&] { SizeByWindowSystem(*Form, 400, 300); },
       "0,0 400x30", "0,280 400x20", "0,30 40x250", "350,30 50x250", "40,30 310x250"},
      {"top hidden", [&] { Top->SetVisible(false); }, "0,0 400x30", "0,280 400x20", "0,0 40x280",
       "350,0 50x280", "40,0 310x280"},
      {"left widened", [&] { Left->SetWidth(60); }, "0,0 400x30", "0,280 400x20", "0,0 60x280",
       "350,0 50x280", "60,0 290x280"},
      {"top shown again and heightened",
       [&] {
         Top->SetVisible(true);
         Top->SetHeight(50);
       },
       "0,0 400x50", "0,280 400x20", "0,50 60x230", "350,50 50x230", "60,50 290x230"},
      {"form sized in code", [&] { Form->SetBounds(0, 0, 200, 100); }, "0,0 200x50", "0,80 200x20",
       "0,50 60x30", "150,50 50x30", "60,50 90x30"},
      {"too small for the bands", [&] { Form->SetBounds(0, 0, 100, 60); }, "0,0 100x50",
       "0,40 100x20", "0,50 60x0", "50,50 50x0", "60,50 0x0"},
      {"right no longer aligned", [&] { Right->SetAlign(alNone); }, "0,0 100x50", "0,40 100x20",
       "0,50 60x0", "50,50 50x0", "60,50 40x0"},
  };
  for (const Case& C : Cases) {
    C.Do();
    SCOPED_TRACE(C.Step);
    EXPECT_EQ(BoundsText(Top), C.Top);
    EXPECT_EQ(BoundsText(Bottom), C.Bottom);
    EXPECT_EQ(BoundsText(Left), C.Left);
    EXPECT_EQ(BoundsText(Right), C.Right);
    EXPECT_EQ(BoundsText(Client), C.Client);
  }
}

TEST_F(AlignFixture, BandsOfOneSideStackInTheOrderOfTheirPositions) {
  TProbe* A = Band("A", alTop, Rect(0, 50, 10, 70));
  // Asked for a place below A's, which now stands at the top.
  TProbe* B = Band("B", alTop, Rect(0, 10, 10, 40));
  // A's top was 50 before it was aligned and is 0 now; B asks for 10 and so comes second.
  EXPECT_EQ(BoundsText(A), "0,0 300x20");
  EXPECT_EQ(BoundsText(B), "0,20 300x30");
  // Moving a band above the other puts it before it.
  B->SetTop(-1);
  // The -1 serves as order alone: B ends at 0 and pushes A down to 30.
  EXPECT_EQ(BoundsText(B), "0,0 300x30");
  EXPECT_EQ(BoundsText(A), "0,30 300x20");
  // A band that leaves its parent gives its place back.
  delete B;
  EXPECT_EQ(BoundsText(A), "0,0 300x20");
}

TEST_F(AlignFixture, AlignmentWaitsWhileDisabledAndWhileLoading) {
  TProbe* P = Probe("P", Rect(10, 10, 30, 30));
  Form->DisableAlign();
  // The alignment is stored but not carried out until EnableAlign. Loading holds back the effect
  // of a new form size in the same way until EndLoading.
  P->SetAlign(alClient);
  EXPECT_EQ(BoundsText(P), "10,10 20x20");
  Form->EnableAlign();
  EXPECT_EQ(BoundsText(P), "0,0 300x200");
  Form->BeginLoading();
  Form->SetBounds(0, 0, 120, 80);
  EXPECT_EQ(BoundsText(P), "0,0 300x200");
  Form->EndLoading();
  EXPECT_EQ(BoundsText(P), "0,0 120x80");
}

TEST_F(ControlTest, AnchoredSidesKeepTheirDistanceFromTheParentsSides) {
  // The parent grows by 100 and 60. An anchored right side moves the control by the full 100, or
  // widens it if the left is anchored too. A direction without anchors moves by half the growth,
  // so no anchors at all give 10 + 50 and 20 + 30.
  struct Case {
    const char* Name;
    TAnchors Anchors;
    const char* Grown;
  } Cases[] = {
      {"left top", {akLeft, akTop}, "10,20 100x50"},
      {"all four", {akLeft, akTop, akRight, akBottom}, "10,20 200x110"},
      {"right bottom", {akRight, akBottom}, "110,80 100x50"},
      {"none: the centre keeps its place", {}, "60,50 100x50"},
      {"left right: the middle row keeps its place", {akLeft, akRight}, "10,50 200x50"},
  };
  Form->Show();
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    SizeByWindowSystem(*Form, 300, 200);
    TProbe* P = Probe("P", Rect(10, 20, 110, 70));
    // The distances are taken at 300x200, so the form gets that size before the control is made.
    P->SetAnchors(C.Anchors);
    SizeByWindowSystem(*Form, 400, 260);
    EXPECT_EQ(BoundsText(P), C.Grown);
    // Back to the first size, back to the first place: no drift.
    SizeByWindowSystem(*Form, 350, 230);
    SizeByWindowSystem(*Form, 300, 200);
    EXPECT_EQ(BoundsText(P), "10,20 100x50");
    delete P;
  }
}

TEST_F(ControlTest, BoundsSetWhileAnchoredBecomeTheNewBase) {
  TProbe* P = Probe("P", Rect(10, 20, 110, 70));
  P->SetAnchors({akLeft, akTop, akRight});
  Form->SetBounds(0, 0, 400, 200);
  EXPECT_EQ(BoundsText(P), "10,20 200x50");
  // At a form width of 400 the right side is now 270 away. At 300 that leaves 300 - 270 - 30 = 0
  // and at 350 it leaves 50, so the distance survives a width of 0.
  P->SetBounds(30, 20, 100, 50);
  Form->SetBounds(0, 0, 300, 200);
  EXPECT_EQ(BoundsText(P), "30,20 0x50");
  Form->SetBounds(0, 0, 350, 200);
  EXPECT_EQ(BoundsText(P), "30,20 50x50");
}

TEST_F(ControlTest, SizeLimitsClampEverySizing) {
  TProbe* P = Probe("P", Rect(0, 0, 100, 100));
  TSizeConstraints* L = P->GetConstraints();
  L->SetMinWidth(50);
  L->SetMaxWidth(150);
  L->SetMinHeight(20);
  L->SetMaxHeight(80);
  // Tightening the limits sizes the control at once.
  EXPECT_EQ(BoundsText(P), "0,0 100x80");
  struct Case {
    int W, H;
    const char* Result;
  } Cases[] = {{10, 10, "0,0 50x20"}, {500, 500, "0,0 150x80"}, {70, 30, "0,0 70x30"}};
  // The small size is raised to both minimums, the large one cut to both maximums, and 70x30 lies
  // between them.
  for (const Case& C : Cases) {
    P->SetBounds(0, 0, C.W, C.H);
    EXPECT_EQ(BoundsText(P), C.Result) << C.W << "x" << C.H;
  }
  // Limits that would cross move the other one along.
  L->SetMaxWidth(40);
  // The minimum was 50 and follows down to 40; the maximum height follows up from 80 to 90. The
  // control, last 70x30, is then fitted to 40x90.
  EXPECT_EQ(L->GetMinWidth(), 40);
  L->SetMinHeight(90);
  EXPECT_EQ(L->GetMaxHeight(), 90);
  EXPECT_EQ(BoundsText(P), "0,0 40x90");
  EXPECT_THROW(L->SetMaxHeight(-1), EInvalidOperation);
  EXPECT_EQ(L->GetMaxHeight(), 90);
  // 0 lifts a limit.
  L->SetMaxWidth(0);
  L->SetMinWidth(0);
  P->SetWidth(300);
  EXPECT_EQ(P->GetWidth(), 300);
}

TEST_F(ControlTest, SizeLimitsHoldAgainstAlignmentAndAnchors) {
  TProbe* Client = Probe("Client", Rect(0, 0, 10, 10));
  Client->GetConstraints()->SetMaxWidth(120);
  Client->SetAlign(alClient);
  EXPECT_EQ(BoundsText(Client), "0,0 120x200");
  TProbe* Stretched = Probe("Stretched", Rect(10, 10, 110, 40));
  Stretched->GetConstraints()->SetMaxWidth(150);
  Stretched->SetAnchors({akLeft, akTop, akRight});
  Form->SetBounds(0, 0, 500, 200);
  // The right distance is 190, which would give a width of 300 in a form of 500; the limit stops
  // it at 150. Going back gives 100, because the distance is still 190 and not the one the limited
  // width left.
  EXPECT_EQ(BoundsText(Stretched), "10,10 150x30");
  Form->SetBounds(0, 0, 300, 200);
  EXPECT_EQ(BoundsText(Stretched), "10,10 100x30");
}

} // namespace
