/*
 * Gives a windowed control a canvas that is attached to the device context only while Paint runs
 * and detached again on exit.
 */
#include "kyplatform/core/scope.h"
#include "kyplatform/vcl/controls.h"
#include "kyplatform/vcl/graphics.h"

namespace vcl {

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintWindow(win32::HDC DC) {
  FCanvas->SetHandle(DC);
  kycore::TRunOnExit Release([this] { FCanvas->SetHandle(nullptr); });
  Paint();
}

} // namespace vcl
