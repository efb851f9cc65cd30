// Hints: the text of a control shown in a small window while the mouse rests
// on it. The hint window's timers drive the pauses: one until the hint
// shows, one until it hides again.

#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/windows.h"

namespace vcl {

namespace {
constexpr uintptr_t ShowTimer = 1;
constexpr uintptr_t HideTimer = 2;
// Room around the text, and the distance below the mouse a hint shows at.
constexpr int Margin = 3;
constexpr int BelowCursor = 20;
} // namespace

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetVisible(false);
  SetColor(clInfoBk);
  GetFont()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = win32::WS_POPUP | win32::WS_BORDER;
}

void THintWindow::ActivateHint(TPoint At, const std::string& Text) {
  SetCaption(Text);
  TBitmap Measure;
  Measure.GetCanvas()->GetFont()->Assign(GetFont());
  const TPoint Extent = Measure.GetCanvas()->TextExtent(Text);
  // The border takes one pixel a side.
  SetBounds(At.X, At.Y, Extent.X + 2 * Margin + 2, Extent.Y + 2 * Margin + 2);
  HandleNeeded();
  SetVisible(true);
  Invalidate();
}

void THintWindow::Paint() {
  TCanvas* C = GetCanvas();
  C->GetBrush()->SetColor(GetColor());
  C->FillRect(GetClientRect());
  C->GetFont()->Assign(GetFont());
  C->TextOut(Margin, Margin, GetCaption());
}

void THintWindow::Dispatch(TMessage& Message) {
  if (Message.Msg == win32::WM_TIMER) {
    if (TApplication* App = TApplication::Current(); App && App->FHintWindow.get() == this)
      App->HintTimer(TWMTimer(Message).TimerID);
    return;
  }
  TCustomControl::Dispatch(Message);
}

void HintMessage(TControl* Control, const TMessage& Message) {
  using namespace win32;
  TApplication* App = TApplication::Current();
  if (!App || Control == App->FHintWindow.get()) return;
  switch (Message.Msg) {
  case WM_MOUSEMOVE:
    return App->HintMouseMove(Control);
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_MBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDBLCLK:
  case WM_MBUTTONDBLCLK:
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
  case WM_MOUSEWHEEL:
    return App->CancelHint();
  default:
    return;
  }
}

void TApplication::SetShowHint(bool Value) {
  FShowHint = Value;
  if (!Value) CancelHint();
}

void TApplication::SetHintControl(TControl* Control) {
  if (FHintControl == Control) return;
  if (FHintControl) FHintControl->RemoveFreeNotification(this);
  FHintControl = Control;
  // A control destroyed while its hint is due must not be asked for it.
  if (Control) Control->FreeNotification(this);
}

void TApplication::HintMouseMove(TControl* Control) {
  if (Control == FHintControl) return;
  CancelHint();
  SetHintControl(Control);
  if (!FShowHint || !Control->GetShowHint() || Control->GetHint().empty()) return;
  if (!FHintWindow) FHintWindow = std::make_unique<THintWindow>(nullptr);
  win32::SetTimer(FHintWindow->GetHandle(), ShowTimer, win32::UINT(FHintPause), nullptr);
}

void TApplication::HintTimer(uintptr_t Id) {
  win32::KillTimer(FHintWindow->GetHandle(), Id);
  if (Id == HideTimer || !FHintControl) return CancelHint();
  TPoint At;
  win32::GetCursorPos(&At);
  FHintWindow->ActivateHint(Point(At.X, At.Y + BelowCursor), FHintControl->GetHint());
  win32::SetTimer(FHintWindow->GetHandle(), HideTimer, win32::UINT(FHintHidePause), nullptr);
}

void TApplication::CancelHint() {
  if (!FHintWindow) return;
  if (FHintWindow->HandleAllocated()) {
    win32::KillTimer(FHintWindow->GetWindowHandle(), ShowTimer);
    win32::KillTimer(FHintWindow->GetWindowHandle(), HideTimer);
  }
  FHintWindow->SetVisible(false);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FHintControl) {
    FHintControl = nullptr;
    CancelHint();
  }
}

} // namespace vcl
