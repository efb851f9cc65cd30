/*
 * Turns client points and key codes into injected desktop input and runs the message loop after
 * it, so that the grid has handled each action when the call returns. Mouse actions pass through
 * Inject, which converts to screen coordinates. Press and DoubleClick differ in how they treat the
 * desktop's clock.
 */
#include "input_fixture.h"

namespace KyTest {

using vcl::TPoint;

void InputGridTest::ShowFocused(int W, int H) {
  Show(W, H);
  Grid->SetFocus();
  Settle();
}

TPoint InputGridTest::Center(int ACol, int ARow) {
  const vcl::TRect R = Grid->CellRect(ACol, ARow);
  return vcl::Point((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
}

void InputGridTest::Inject(TPoint Client, int Button, bool Down) {
  TPoint Screen = Client;
  win32::ClientToScreen(Handle(), &Screen);
  // A negative button stands for a move, and Down is then ignored.
  if (Button < 0)
    Desktop.InjectMouseMove(Screen);
  else
    Desktop.InjectMouseButton(Button, Down, Screen);
  Settle();
}

void InputGridTest::Press(TPoint P, int Button) {
  // One tick beyond the double-click time separates this press from any earlier one.
  Desktop.AdvanceTime(int(win32::GetDoubleClickTime()) + 1);
  Inject(P, Button, true);
}

void InputGridTest::Move(TPoint P) {
  Inject(P, -1, false);
}

void InputGridTest::Release(TPoint P, int Button) {
  Inject(P, Button, false);
}

void InputGridTest::Click(TPoint P) {
  Press(P);
  Release(P);
}

void InputGridTest::DoubleClick(TPoint P) {
  Click(P);
  // The second press goes straight to Inject, because Press would advance the clock and make it a
  // separate click.
  Inject(P, 0, true);
  Inject(P, 0, false);
}

void InputGridTest::Hold(int VirtualKey) {
  Desktop.InjectKey(VirtualKey, true);
  Settle();
}

void InputGridTest::Lift(int VirtualKey) {
  Desktop.InjectKey(VirtualKey, false);
  Settle();
}

void InputGridTest::Tap(int VirtualKey, std::initializer_list<int> Modifiers) {
  for (int M : Modifiers)
    Desktop.InjectKey(M, true);
  // The loop runs once, after the last release, so the modifiers enclose the key in the order of
  // injection.
  Desktop.InjectKey(VirtualKey, true);
  Desktop.InjectKey(VirtualKey, false);
  for (int M : Modifiers)
    Desktop.InjectKey(M, false);
  Settle();
}

} // namespace KyTest
