/*
 * Keeps the last status and the line made from it, and paints that line, with a progress bar to
 * its left while loading. SetStatus asks for a repaint only when the text or the bar would look
 * different. Paint works from the stored values, and StatusText decides the wording.
 */
#include "status_bar.h"

#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"

namespace kydemo {

namespace {

constexpr vcl::TColor Face = vcl::TColor(0x00EFEBE7);
constexpr vcl::TColor Ink = vcl::TColor(0x00202020);
constexpr vcl::TColor ProblemInk = vcl::TColor(0x000000B0);
constexpr vcl::TColor BarBack = vcl::TColor(0x00D8D0C8);
constexpr vcl::TColor BarFill = vcl::TColor(0x00C07830);
constexpr int BarWidth = 160;

} // namespace

TStatusBar::TStatusBar(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {}

void TStatusBar::SetStatus(const TStatus& Status) {
  std::string Text = StatusText(Status);
  // Compared in whole pixels: progress 0.500 and 0.503 both fill 80 of 160, so the step between
  // them needs no repaint.
  bool BarChanged = Status.Loading != FStatus.Loading ||
                    int(Status.Progress * BarWidth) != int(FStatus.Progress * BarWidth);
  FStatus = Status;
  if (Text == FText && !BarChanged) return;
  FText = Text;
  Invalidate();
}

void TStatusBar::Paint() {
  vcl::TCanvas* C = GetCanvas();
  const int W = GetClientWidth(), H = GetClientHeight();
  C->GetBrush()->SetColor(Face);
  C->FillRect(vcl::TRect{0, 0, W, H});
  int Left = 6;
  if (FStatus.Loading) {
    vcl::TRect Back{6, 6, 6 + BarWidth, H - 6};
    C->GetBrush()->SetColor(BarBack);
    C->FillRect(Back);
    C->GetBrush()->SetColor(BarFill);
    C->FillRect(vcl::TRect{6, 6, 6 + int(FStatus.Progress * BarWidth), H - 6});
    Left += BarWidth + 8;
  }
  // An open prompt leaves the problem out of the text, so its colour is left out too.
  C->GetFont()->SetColor(FStatus.Problem.empty() || !FStatus.Prompt.empty() ? Ink : ProblemInk);
  win32::SetBkMode(C->GetHandle(), win32::TRANSPARENT);
  vcl::TRect Text{Left, 0, W - 6, H};
  // DT_NOPREFIX keeps an ampersand in a file name as it is.
  win32::DrawTextA(C->GetHandle(), FText.c_str(), -1, &Text,
                   win32::DT_SINGLELINE | win32::DT_VCENTER | win32::DT_END_ELLIPSIS |
                       win32::DT_NOPREFIX);
}

} // namespace kydemo
