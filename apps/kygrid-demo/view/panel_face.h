#pragma once
// The face the viewer's panels share: a framed light face and dark ink.

#include "kyplatform/vcl/graphics.h"

namespace kydemo {

inline constexpr vcl::TColor KPanelFace = vcl::TColor(0x00FAF6F2);
inline constexpr vcl::TColor KPanelFrame = vcl::TColor(0x00806040);
inline constexpr vcl::TColor KPanelInk = vcl::TColor(0x00202020);

// Fills a W x H panel with its frame and face and leaves the canvas ready
// for the title: a clear brush and bold ink.
void PaintPanelFace(vcl::TCanvas* C, int W, int H);

} // namespace kydemo
