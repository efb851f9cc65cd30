/*
 * Fills the whole area with the frame colour first and the face inside it second, which leaves a
 * 2-pixel rim.
 */
#include "panel_face.h"

namespace kydemo {

void PaintPanelFace(vcl::TCanvas* C, int W, int H) {
  C->GetBrush()->SetColor(KPanelFrame);
  C->FillRect(vcl::TRect{0, 0, W, H});
  C->GetBrush()->SetColor(KPanelFace);
  C->FillRect(vcl::TRect{2, 2, W - 2, H - 2});
  C->GetBrush()->SetStyle(vcl::bsClear);
  C->GetFont()->SetStyle(vcl::TFontStyles() + vcl::fsBold);
  C->GetFont()->SetColor(KPanelInk);
}

} // namespace kydemo
