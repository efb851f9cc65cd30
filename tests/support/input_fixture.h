#pragma once
// A shown grid with the keyboard focus, driven by input as a host reports it:
// mouse presses, moves and releases at client points of the grid, keys with
// modifiers held around them.

#include <initializer_list>

#include "form_grid_fixture.h"

namespace KyTest {

class InputGridTest : public FormGridTest {
protected:
  // Shows the grid W x H and gives it the focus.
  void ShowFocused(int W, int H);

  // The centre of a cell's rectangle, client coordinates.
  vcl::TPoint Center(int ACol, int ARow);

  // Button 0 left, 1 right. Each call runs the loop. A press waits out the
  // double-click time first, so that it is never taken for a second click.
  void Press(vcl::TPoint P, int Button = 0);
  void Move(vcl::TPoint P);
  void Release(vcl::TPoint P, int Button = 0);
  void Click(vcl::TPoint P);
  // Two presses and releases at once: a double click.
  void DoubleClick(vcl::TPoint P);

  // Holds or lifts a key (VK_SHIFT, VK_CONTROL, VK_MENU) and runs the loop.
  void Hold(int VirtualKey);
  void Lift(int VirtualKey);
  // Presses and releases Key with the modifiers held around it.
  void Tap(int VirtualKey, std::initializer_list<int> Modifiers = {});

private:
  void Inject(vcl::TPoint Client, int Button, bool Down);
};

} // namespace KyTest
