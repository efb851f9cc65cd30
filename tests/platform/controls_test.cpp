// Controls over windows: handles on demand, dispatch, mouse, keys, wheel,
// showing, painting and cursors.

#include "controls_fixture.h"

using namespace vcl;
using namespace win32;
using KyTest::ControlTest;
using KyTest::Lines;
using KyTest::TProbe;

namespace {

// Asking for the child's handle makes the form's window too, because a WS_CHILD window needs its
// parent's. Deleting the control must undo both sides: the window goes, and the form drops it from
// its list.
TEST_F(ControlTest, TheWindowIsMadeWhenFirstNeededParentsFirst) {
  TProbe* P = Probe("P", Rect(10, 10, 60, 40));
  EXPECT_FALSE(P->HandleAllocated());
  EXPECT_FALSE(Form->HandleAllocated());
  HWND H = P->GetHandle();
  EXPECT_TRUE(IsWindow(H));
  EXPECT_EQ(GetParent(H), Form->GetWindowHandle());
  EXPECT_TRUE(GetWindowLongPtrA(H, GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(GetWindowLongPtrA(H, GWL_STYLE) & WS_TABSTOP);
  // A window counts as visible only if its ancestors are too, so the probe stays invisible until
  // the form is shown.
  EXPECT_FALSE(IsWindowVisible(H));
  EXPECT_FALSE(P->GetShowing());
  Form->Show();
  EXPECT_TRUE(IsWindowVisible(H));
  EXPECT_TRUE(P->GetShowing());
  EXPECT_EQ(TWinControl::FindControl(H), P);
  delete P;
  EXPECT_FALSE(IsWindow(H));
  EXPECT_EQ(Form->GetControlCount(), 0);
}

TEST_F(ControlTest, BoundsFollowTheWindowWhenTheWindowSystemMovesIt) {
  TProbe* P = Probe("P", Rect(10, 10, 60, 40));
  Form->Show();
  // Position 20,30 with size 100 by 70 gives right 20 + 100 = 120 and bottom 30 + 70 = 100. The
  // control has to learn this from the window, as nobody called SetBounds.
  SetWindowPos(P->GetHandle(), nullptr, 20, 30, 100, 70, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(P->GetBoundsRect(), Rect(20, 30, 120, 100));
  SetWindowPos(Form->GetHandle(), nullptr, 5, 6, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Form->GetBoundsRect(), Rect(5, 6, 305, 206));
  EXPECT_EQ(P->GetBoundsRect(), Rect(20, 30, 120, 100)); // relative to its parent
}

// The failure must come before anything is stored. Otherwise the control's bounds, the window's
// rectangle and its surface would disagree, so all three are checked after each refusal.
TEST_F(ControlTest, BoundsWhoseSurfaceCannotBeHadRaiseAndChangeNothing) {
  TProbe* P = Probe("P", Rect(10, 10, 60, 40));
  Form->Show();
  struct Case {
    int Width, Height;
  };
  // The third case has shorter long sides than the first two but covers 400 million pixels,
  // against 800,000 for each of them, so both length and area are tried.
  const Case Cases[] = {{40000, 20}, {20, 40000}, {20000, 20000}};
  for (const Case& C : Cases) {
    EXPECT_THROW(P->SetBounds(0, 0, C.Width, C.Height), EOutOfResources) << C.Width;
    EXPECT_EQ(P->GetBoundsRect(), Rect(10, 10, 60, 40)) << C.Width;
    TRect R;
    GetWindowRect(P->GetHandle(), &R);
    EXPECT_EQ(R.Width(), 50) << C.Width;
    EXPECT_EQ(GetWindowSurface(P->GetHandle())->Width, 50) << C.Width;
  }
  P->SetBounds(0, 0, 4000, 30); // large, but a surface of it fits
  EXPECT_EQ(GetWindowSurface(P->GetHandle())->Width, 4000);
}

// The focus belongs to a window handle, so replacing the window would lose it unless the control
// gives it to the new one.
TEST_F(ControlTest, RecreateWndMakesANewWindowAndKeepsTheFocus) {
  TProbe* P = Probe("P", Rect(10, 10, 60, 40));
  Form->Show();
  P->SetFocus();
  HWND Old = P->GetHandle();
  // CreateParams adds this style only while a window is being made, so finding it on the new
  // handle proves that the window was built afresh.
  P->ExtraStyle = WS_VSCROLL;
  P->RecreateWnd();
  HWND New = P->GetWindowHandle();
  EXPECT_FALSE(IsWindow(Old));
  EXPECT_NE(New, Old);
  EXPECT_TRUE(GetWindowLongPtrA(New, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(GetFocus(), New);
  EXPECT_TRUE(IsWindowVisible(New));
  // Destroying the handle is not final: the next GetHandle makes another window on demand.
  P->DestroyHandle();
  EXPECT_FALSE(P->HandleAllocated());
  EXPECT_TRUE(IsWindow(P->GetHandle()));
}

TEST_F(ControlTest, HandlersAreFoundByNumberAndInheritedReachesTheDefault) {
  TProbe* P = Probe("P", Rect(10, 10, 60, 40));
  Form->Show();
  P->DlgCode = DLGC_WANTTAB;
  P->LogSizes = true;
  EXPECT_EQ(P->Perform(WM_GETDLGCODE, 0, 0), DLGC_WANTTAB);
  // Drops the lines written while the form was shown, such as the probe's Enter.
  Take();
  P->SetBounds(10, 10, 80, 40);
  EXPECT_EQ(Take(), (Lines{"P.WMSize 80x40"})); // the handler ran and so did the default
  EXPECT_EQ(P->GetClientWidth(), 80);
  // No handler of its own: the window system answers.
  TPoint Inside = P->ClientToScreen(Point(5, 5));
  // WM_NCHITTEST carries screen coordinates, hence the conversion of the client point first.
  EXPECT_EQ(P->Perform(WM_NCHITTEST, 0, MAKELPARAM(Inside.X, Inside.Y)), HTCLIENT);
  // A number that nothing handles leaves the result at 0.
  EXPECT_EQ(P->Perform(CM_BASE + 500, 1, 2), 0);
}

TEST_F(ControlTest, MouseButtonsFireEventsCaptureAndClick) {
  TProbe* P = Probe("P", Rect(10, 10, 60, 40));
  Form->Show();
  HWND Captured = nullptr;
  P->SetOnMouseDown([&](TObject*, TMouseButton B, TShiftState S, int X, int Y) {
    Log.push_back("Down " + std::to_string(B) + " " + KyTest::ShiftText(S) + " " +
                  std::to_string(X) + "," + std::to_string(Y));
    // The capture has to be read inside the handler, because the release that Click injects has
    // given it up by the time Click returns.
    Captured = GetCapture();
  });
  P->SetOnClick([&](TObject*) { Log.push_back("Click"); });
  P->SetOnDblClick([&](TObject*) { Log.push_back("DblClick"); });
  Take();
  // The form point 15,20 less the probe's origin 10,10 is the 5,10 that the handler reports.
  Click(Point(15, 20));
  EXPECT_EQ(Captured, P->GetHandle());
  EXPECT_EQ(GetCapture(), nullptr);
  // The second press comes 100 ms into the clock, close enough to the first to make a double
  // click. The later jumps to 1000 and 2000 keep the following presses single.
  Clock().MoveClockTo(100);
  Click(Point(15, 20));
  // A double click first cancels what the active control (this one) was doing.
  EXPECT_EQ(Take(), (Lines{"Down 0 Left 5,10", "Click", "P.CancelMode", "DblClick",
                           "Down 0 Left+Double 5,10"}));
  Clock().MoveClockTo(1000);
  // Released outside: no click, and the capture brought the release back.
  Click(Point(15, 20), false);
  Desktop.InjectMouseMove(Form->ClientToScreen(Point(200, 150)));
  Desktop.InjectMouseButton(0, false, Form->ClientToScreen(Point(200, 150)));
  Desktop.ProcessMessages();
  EXPECT_EQ(Take(), (Lines{"Down 0 Left 5,10"}));
  // With csNoStdEvents the mouse down event is no longer fired, but the click still is.
  P->SetControlStyle(P->GetControlStyle() + csNoStdEvents);
  Clock().MoveClockTo(2000);
  Click(Point(15, 20));
  EXPECT_EQ(Take(), (Lines{"Click"}));
}

TEST_F(ControlTest, KeysReachTheFocusedControlWithTheirShiftState) {
  TProbe* P = Probe("P", Rect(10, 10, 60, 40));
  Form->Show();
  Take();
  P->SetOnKeyUp([&](TObject*, Word& K, TShiftState) { Log.push_back("Up " + std::to_string(K)); });
  // Shift stays down around the whole K stroke, so the character is the capital, 75. Shift itself
  // gives key down and key up but no key press, having no character.
  Desktop.InjectKey(VK_SHIFT, true);
  Key('K');
  Desktop.InjectKey(VK_SHIFT, false);
  Desktop.ProcessMessages();
  EXPECT_EQ(Take(),
            (Lines{"P.KeyDown 16 Shift", "P.KeyDown 75 Shift", "P.KeyPress 75", "Up 75", "Up 16"}));
}

TEST_F(ControlTest, WheelNotchesCallTheWheelHandlersOncePerNotch) {
  TProbe* P = Probe("P", Rect(10, 10, 60, 40));
  Form->Show();
  Take();
  // Both handlers capture this by reference, so changing it later changes their answer without
  // installing them again.
  bool Handle = true;
  P->SetOnMouseWheelDown([&](TObject*, TShiftState S, const TPoint& Pos, bool& Handled) {
    Log.push_back("WheelDown " + KyTest::ShiftText(S) + " " + std::to_string(Pos.X));
    Handled = Handle;
  });
  P->SetOnMouseWheelUp([&](TObject*, TShiftState, const TPoint&, bool& Handled) {
    Log.push_back("WheelUp");
    Handled = Handle;
  });
  TPoint At = Form->ClientToScreen(Point(20, 20));
  Desktop.InjectKey(VK_CONTROL, true);
  // One notch is 120, so -240 calls the down handler twice. The two turns of 60 after it are half
  // a notch each and add up to one call of the up handler.
  Desktop.InjectMouseWheel(-240, At);
  // Ctrl is released before the queue is processed, yet the wheel lines still show it, so the
  // state belongs to the moment of the event.
  Desktop.InjectKey(VK_CONTROL, false);
  Desktop.InjectMouseWheel(60, At);
  Desktop.InjectMouseWheel(60, At);
  Desktop.ProcessMessages();
  EXPECT_EQ(Take(), (Lines{"P.KeyDown 17 Ctrl", "WheelDown Ctrl " + std::to_string(At.X),
                           "WheelDown Ctrl " + std::to_string(At.X), "WheelUp"}));
  // The turn sits in the high word of wParam. The result tells whether a handler took the notch, 1
  // here and 0 once Handle is false.
  EXPECT_EQ(P->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0), 1);
  Handle = false;
  EXPECT_EQ(P->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0), 0);
}

TEST_F(ControlTest, VisibleAndEnabledReachTheWindow) {
  TProbe* P = Probe("P", Rect(10, 10, 60, 40));
  Form->Show();
  HWND H = P->GetHandle();
  P->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(H));
  EXPECT_FALSE(P->GetShowing());
  P->SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(H));
  P->SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(H));
  EXPECT_FALSE(P->CanFocus());
  // The probe is still set visible, but a control shows only while its parents do.
  Form->Hide();
  EXPECT_FALSE(P->GetShowing());
  EXPECT_FALSE(Form->GetActive());
}

TEST_F(ControlTest, PaintingGoesThroughTheCanvasOncePerInvalidation) {
  TProbe* P = Probe("P", Rect(10, 10, 60, 40));
  Form->Show();
  Desktop.ProcessMessages();
  // Showing the form only marks the probe for painting; the paint comes when messages are
  // processed.
  EXPECT_EQ(P->Paints, 1);
  EXPECT_TRUE(P->CanvasHadDC);
  // The canvas has a device context during Paint alone, which is why the probe samples it there.
  EXPECT_EQ(P->GetCanvas()->GetHandle(), nullptr);
  // Two invalidations before the queue is processed merge into one paint.
  P->Invalidate();
  P->Invalidate();
  Desktop.ProcessMessages();
  EXPECT_EQ(P->Paints, 2);
  P->Invalidate();
  // Update paints what is pending at once, without the message loop. Repaint below does the
  // invalidation as well.
  P->Update();
  EXPECT_EQ(P->Paints, 3);
  P->Repaint();
  EXPECT_EQ(P->Paints, 4);
  // Nothing may be left pending after a direct paint, or the count would go to 5 here.
  Desktop.ProcessMessages();
  EXPECT_EQ(P->Paints, 4);
}

TEST_F(ControlTest, CursorsComeFromTheScreenTable) {
  struct Case {
    TCursor Cursor;
    int Shape;
  };
  const Case Cases[] = {{crDefault, IDC_ARROW}, {crHSplit, IDC_HSPLIT}, {crVSplit, IDC_VSPLIT},
                        {crIBeam, IDC_IBEAM},   {crSizeWE, IDC_SIZEWE}, {crHourGlass, IDC_WAIT}};
  for (const Case& C : Cases)
    EXPECT_EQ(GetCursorShape(Screen->GetCursors(C.Cursor)), C.Shape);
  EXPECT_EQ(crHSplit, -14);
  EXPECT_EQ(crVSplit, -15);
  TProbe* P = Probe("P", Rect(10, 10, 60, 40));
  Form->Show();
  P->SetCursor(crVSplit);
  // The point 20,20 lies inside the probe. The later 200,150 is bare form, where the arrow must
  // come back.
  Desktop.InjectMouseMove(Form->ClientToScreen(Point(20, 20)));
  Desktop.ProcessMessages();
  EXPECT_EQ(GetCursorShape(GetCursor()), IDC_VSPLIT);
  Desktop.InjectMouseMove(Form->ClientToScreen(Point(200, 150)));
  Desktop.ProcessMessages();
  EXPECT_EQ(GetCursorShape(GetCursor()), IDC_ARROW);
}

TEST_F(ControlTest, ShiftStatesFromKeyFlagsAndKeyData) {
  struct Case {
    Word Keys;
    const char* Want;
  };
  // The order of the words comes from ShiftText, not from the order of the flags.
  const Case Cases[] = {{0, "-"},
                        {Word(MK_SHIFT | MK_LBUTTON), "Shift+Left"},
                        {Word(MK_CONTROL | MK_RBUTTON | MK_MBUTTON), "Ctrl+Right+Middle"}};
  for (const Case& C : Cases)
    EXPECT_EQ(KyTest::ShiftText(KeysToShiftState(C.Keys)), C.Want);
  // Bit 29 of a key message's lParam is set while Alt is held.
  EXPECT_EQ(KyTest::ShiftText(KeyDataToShiftState(1 << 29)), "Alt");
}

TEST_F(ControlTest, CancelModeGoesToTheActiveControl) {
  TProbe* A = Probe("A", Rect(10, 10, 60, 40));
  TProbe* B = Probe("B", Rect(70, 10, 120, 40));
  Form->Show();
  Take();
  // A was focused when the form came up, as the first tab stop, so it gets the message although B
  // both sends it and is named as the sender.
  B->SendCancelMode(B);
  EXPECT_EQ(Take(), (Lines{"A.CancelMode"}));
  A->SetCtl3D(false);
  EXPECT_EQ(Take(), (Lines{"A.Ctl3DChanged"}));
  EXPECT_FALSE(A->UseRightToLeftAlignment());
  A->SetBiDiMode(bdRightToLeft);
  EXPECT_TRUE(A->UseRightToLeftAlignment());
  // This mode is right to left in other respects but leaves the alignment alone, so the answer is
  // false again.
  A->SetBiDiMode(bdRightToLeftNoAlign);
  EXPECT_FALSE(A->UseRightToLeftAlignment());
}

} // namespace
