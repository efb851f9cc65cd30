#pragma once
// The keys, shown over the grid in a panel drawn on our own canvas. The
// viewer shows it with F1 and hides it with Esc, F1 or a click on it.

#include "kyplatform/vcl/controls.h"

namespace kydemo {

class THelpOverlay : public vcl::TCustomControl {
public:
  explicit THelpOverlay(vcl::TComponent* AOwner);
  const char* ClassName() const override { return "THelpOverlay"; }
  // Centres the panel over Area (the parent's client coordinates) and shows it.
  void ShowOver(const vcl::TRect& Area);
  // The size the panel needs for every line.
  vcl::TPoint Needed();

protected:
  void Paint() override;
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
};

} // namespace kydemo
