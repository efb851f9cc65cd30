#include "kyplatform/controls.h"

namespace vcl {

bool NewStyleControls() { return true; }

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  FControlStyle = {TControlStyleItem::csCaptureMouse, csClickEvents,
                   TControlStyleItem::csSetCaption, csDoubleClicks};
}

void TControl::SetParent(TWinControl* AParent) { FParent = AParent; }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
}

void TControl::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  FParentColor = false;
}

void TControl::SetParentColor(bool Value) { FParentColor = Value; }

void TControl::Click() {
  if (FOnClick) FOnClick(this);
}

void TControl::DblClick() {
  if (FOnDblClick) FOnDblClick(this);
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}


} // namespace vcl
