/*
 * Draws the list of keys as a two-column panel over a given area. ShowOver measures the lines with
 * Needed, centres the panel and shows it; Paint lays the lines out with the same constants and
 * KeysWidth, so a change to the layout must be made in both.
 */
#include "help_overlay.h"

#include <algorithm>

#include "kyplatform/vcl/graphics.h"
#include "panel_face.h"
#include "viewer_keys.h"

namespace kydemo {

namespace {

constexpr vcl::TColor KeyInk = vcl::TColor(0x00703010);
constexpr vcl::TColor Ink = KPanelInk;
constexpr int Margin = 16, LineHeight = 20, Gap = 24, TitleHeight = 30;
constexpr const char* Title = "Keys of kygrid-demo (Esc closes)";

// The keys stand in bold.
int KeysWidth(vcl::TCanvas* C) {
  // Bold text is wider, so it is measured in bold; the old style is put back for the caller's next
  // measurement. The title counts too, which makes the key column at least as wide as the title.
  const vcl::TFontStyles Old = C->GetFont()->GetStyle();
  C->GetFont()->SetStyle(vcl::TFontStyles() + vcl::fsBold);
  int W = C->TextWidth(Title);
  for (const THelpLine& L : HelpLines())
    W = std::max(W, C->TextWidth(L.Keys));
  C->GetFont()->SetStyle(Old);
  return W;
}

} // namespace

THelpOverlay::THelpOverlay(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {
  SetVisible(false);
}

vcl::TPoint THelpOverlay::Needed() {
  // A bitmap's canvas measures whether or not the window exists yet.
  vcl::TBitmap Measure;
  Measure.SetWidth(1);
  Measure.SetHeight(1);
  vcl::TCanvas* C = Measure.GetCanvas();
  C->GetFont()->Assign(GetFont());
  const int Keys = KeysWidth(C);
  int What = 0;
  for (const THelpLine& L : HelpLines())
    What = std::max(What, C->TextWidth(L.What));
  const int Lines = int(HelpLines().size());
  // Ten lines need a height of 32 + 30 + 200 = 262.
  return vcl::TPoint{2 * Margin + Keys + Gap + What, 2 * Margin + TitleHeight + Lines * LineHeight};
}

void THelpOverlay::ShowOver(const vcl::TRect& Area) {
  const vcl::TPoint Size = Needed();
  // A panel larger than the area is cut to it, so the offsets below never turn negative.
  const int W = std::min(Size.X, Area.Width()), H = std::min(Size.Y, Area.Height());
  SetBounds(Area.Left + (Area.Width() - W) / 2, Area.Top + (Area.Height() - H) / 2, W, H);
  SetVisible(true);
  Invalidate();
}

void THelpOverlay::Paint() {
  vcl::TCanvas* C = GetCanvas();
  const int W = GetClientWidth(), H = GetClientHeight();
  PaintPanelFace(C, W, H);
  C->TextOut(Margin, Margin, Title);
  const int Keys = KeysWidth(C);
  int Y = Margin + TitleHeight;
  for (const THelpLine& L : HelpLines()) {
    C->GetFont()->SetColor(KeyInk);
    C->TextOut(Margin, Y, L.Keys);
    C->GetFont()->SetStyle(vcl::TFontStyles());
    C->GetFont()->SetColor(Ink);
    C->TextOut(Margin + Keys + Gap, Y, L.What);
    // Set back to bold for the next line's keys.
    C->GetFont()->SetStyle(vcl::TFontStyles() + vcl::fsBold);
    Y += LineHeight;
  }
}

void THelpOverlay::MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
  vcl::TCustomControl::MouseDown(Button, Shift, X, Y);
  SetVisible(false);
}

} // namespace kydemo
