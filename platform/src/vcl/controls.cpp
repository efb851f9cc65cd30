// TControl: bounds, visibility, the mouse and the wheel, message dispatch.

#include "kyplatform/vcl/controls.h"

#include "kyplatform/vcl/forms.h"
#include "kyplatform/vcl/menus.h"
#include "kyplatform/win32/windows.h"

namespace vcl {

bool NewStyleControls() {
  return true;
}

TShiftState KeysToShiftState(Word Keys) {
  TShiftState S;
  if (Keys & win32::MK_SHIFT) S += ssShift;
  if (Keys & win32::MK_CONTROL) S += ssCtrl;
  if (Keys & win32::MK_LBUTTON) S += ssLeft;
  if (Keys & win32::MK_RBUTTON) S += ssRight;
  if (Keys & win32::MK_MBUTTON) S += ssMiddle;
  // The mouse message's key flags have no bit for Alt, so its state is asked for separately. A
  // negative result means the key is down.
  if (win32::GetKeyState(win32::VK_MENU) < 0) S += ssAlt;
  return S;
}

TShiftState KeyDataToShiftState(int KeyData) {
  TShiftState S;
  if (win32::GetKeyState(win32::VK_SHIFT) < 0) S += ssShift;
  if (win32::GetKeyState(win32::VK_CONTROL) < 0) S += ssCtrl;
  // The Alt flag is defined for the upper word of the key data, hence the shift by 16.
  if (KeyData & (Longint(win32::KF_ALTDOWN) << 16)) S += ssAlt;
  return S;
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FConstraints(std::make_unique<TSizeConstraints>()),
      FFont(std::make_unique<TFont>()) {
  FControlStyle = {TControlStyleItem::csCaptureMouse, csClickEvents,
                   TControlStyleItem::csSetCaption, csDoubleClicks};
  // Setting the present bounds again runs them through the new limits, so a control that has
  // become too large or too small is corrected at once.
  FConstraints->SetOnChange([this](TObject*) { SetBounds(FLeft, FTop, FWidth, FHeight); });
  FFont->SetOnChange([this](TObject*) {
    // A font handed down by the parent must not cut the link to it; one set on the control itself
    // does.
    if (!FFromParent) FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
  });
}

TControl::~TControl() {
  // A control leaves its parent before it goes, so that the parent is not left holding a pointer
  // to it.
  if (FParent) FParent->RemoveControl(this);
}

// The control leaves the old parent before it enters the new one. A null parent only takes it out.
void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot be its own parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  FConstraints->Apply(AWidth, AHeight);
  // The parent is invalidated while the fields still hold the old bounds; BoundsSet runs once the
  // new ones are stored.
  if (FParent && GetVisible()) FParent->Invalidate();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  BoundsSet();
}

TPoint TControl::ScreenToClient(const TPoint& P) {
  // The two systems differ only by a shift, so mapping the origin is enough. With the origin at
  // (100, 50), screen point (130, 70) becomes (30, 20).
  TPoint Origin = ClientToScreen(TPoint{});
  return Point(P.X - Origin.X, P.Y - Origin.Y);
}

TPoint TControl::ClientToScreen(const TPoint& P) {
  TPoint R = P;
  if (auto* W = dynamic_cast<TWinControl*>(this)) {
    win32::ClientToScreen(W->GetHandle(), &R);
  } else if (FParent) {
    // A control without a window adds its position and asks its parent, up to the first control
    // with a window. At Left 10 and Top 5, point (3, 4) becomes (13, 9) in the parent. Without a
    // parent the point comes back unchanged.
    R = FParent->ClientToScreen(Point(P.X + FLeft, P.Y + FTop));
  }
  return R;
}

void TControl::SetColor(TColor Value) {
  // The link to the parent's colour is cut even when the value is the same, since setting it is
  // already a choice.
  if (!FFromParent) FParentColor = false;
  if (FColor == Value) return;
  FColor = Value;
  Perform(CM_COLORCHANGED, 0, 0);
  Invalidate();
}

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
  // An aligned control takes or frees room when it appears or hides, so its siblings must be laid
  // out again.
  if (FParent && FAlign != alNone) FParent->Realign();
}

bool TControl::GetShowing() const {
  // One hidden ancestor is enough to make this false, even while the control's own FVisible is
  // true.
  return FVisible && (!FParent || FParent->GetShowing());
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetBiDiMode(TBiDiMode Value) {
  if (!FFromParent) FParentBiDiMode = false;
  if (FBiDiMode == Value) return;
  FBiDiMode = Value;
  Perform(CM_BIDIMODECHANGED, 0, 0);
  Invalidate();
}

std::string TControl::GetCaption() const {
  // The component name stands in until a caption is set. FCaptionSet, not an empty string, decides
  // this, so a caption set to empty stays empty.
  if (FCaptionSet || !FControlStyle.Contains(csSetCaption)) return FCaption;
  return GetName();
}

void TControl::SetCaption(const std::string& Value) {
  // The flag is tested too, so a first caption equal to the initial FCaption still counts as set.
  if (FCaptionSet && Value == FCaption) return;
  FCaption = Value;
  FCaptionSet = true;
  auto* Windowed = dynamic_cast<TWinControl*>(this);
  if (Windowed && Windowed->HandleAllocated())
    win32::SetWindowTextA(Windowed->GetWindowHandle(), Value.c_str());
}

win32::HWND TControl::OwnWindow() const {
  // Mouse capture belongs to windows, so a control without one captures through its parent's
  // window. The result is null while there is no parent or its window is not yet created.
  return FParent ? FParent->FHandle : nullptr;
}

bool TControl::GetMouseCapture() const {
  win32::HWND W = OwnWindow();
  return W && win32::GetCapture() == W;
}

void TControl::SetMouseCapture(bool Value) {
  // Besides saving a call, this keeps a control that does not hold the capture from releasing
  // another window's.
  if (GetMouseCapture() == Value) return;
  if (Value) {
    if (win32::HWND W = OwnWindow()) win32::SetCapture(W);
  } else {
    win32::ReleaseCapture();
  }
}

win32::LRESULT TControl::Perform(Cardinal Msg, win32::WPARAM WParam, win32::LPARAM LParam) {
  // The message is handled before the call returns, without passing through the message queue. The
  // result starts at 0.
  TMessage M{Msg, WParam, LParam, 0};
  CallWindowProc(M);
  return M.Result;
}

void TControl::WndProc(TMessage& Message) {
  using namespace win32;
  // Hints see each message first. Menu keys, a running drag and the designer may then each consume
  // it, and only what is left reaches Dispatch.
  HintMessage(this, Message);
  if (MenuKeyMessage(Message)) return;
  if (FDrag && DragMessage(Message)) return;
  // The range ends before WM_MOUSEWHEEL, so the wheel is not passed to the designer here.
  bool Mouse = Message.Msg >= WM_MOUSEMOVE && Message.Msg <= WM_MBUTTONDBLCLK;
  if (Mouse && GetComponentState().Contains(csDesigning)) {
    // At design time the mouse belongs to the designer unless the control
    // claims the point.
    TCustomForm* Form = GetParentForm(this);
    IDesignerHook* Designer = Form ? Form->GetDesigner() : nullptr;
    // A nonzero answer means the control wants the point for itself, and the message goes on to
    // Dispatch.
    if (Designer && !Perform(CM_DESIGNHITTEST, Message.WParam, Message.LParam)) {
      Designer->DesignMouse(this, Message);
      return;
    }
  }
  Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
  using namespace win32;
  switch (Message.Msg) {
  case WM_LBUTTONDOWN:
    return MouseButtonMessage(Message, mbLeft, 0);
  case WM_LBUTTONDBLCLK:
    return MouseButtonMessage(Message, mbLeft, 2);
  case WM_LBUTTONUP:
    return MouseButtonMessage(Message, mbLeft, 1);
  case WM_RBUTTONDOWN:
    return MouseButtonMessage(Message, mbRight, 0);
  case WM_RBUTTONDBLCLK:
    return MouseButtonMessage(Message, mbRight, 2);
  case WM_RBUTTONUP:
    return MouseButtonMessage(Message, mbRight, 1);
  case WM_MBUTTONDOWN:
    return MouseButtonMessage(Message, mbMiddle, 0);
  case WM_MBUTTONDBLCLK:
    return MouseButtonMessage(Message, mbMiddle, 2);
  case WM_MBUTTONUP:
    return MouseButtonMessage(Message, mbMiddle, 1);
  case WM_MOUSEMOVE: {
    TWMMouse M(Message);
    if (!FControlStyle.Contains(csNoStdEvents))
      MouseMove(KeysToShiftState(Word(M.Keys)), M.XPos, M.YPos);
    return;
  }
  case WM_MOUSEWHEEL:
    return MouseWheelMessage(Message);
  case WM_CONTEXTMENU:
    return ContextMenuMessage(Message);
  default:
    // Messages without a case are offered to InheritanceMessage first; DefaultHandler gets those
    // it declines.
    if (!InheritanceMessage(Message)) DefaultHandler(Message);
  }
}

void TControl::DefaultHandler(TMessage& Message) {
  Message.Result = 0;
}

// Kind 0 press, 1 release, 2 double click.
void TControl::MouseButtonMessage(TMessage& Message, TMouseButton Button, int Kind) {
  TWMMouse M(Message);
  TShiftState Shift = KeysToShiftState(Word(M.Keys));
  bool Std = !FControlStyle.Contains(csNoStdEvents);
  if (Kind == 1) {
    // The capture is let go before Click runs, so a handler that opens another window does not
    // start with the mouse still captured.
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (Button == mbLeft && FClicked) {
      // Cleared before the call, so a message handled inside Click cannot cause a second one. A
      // release outside the client area also ends the press, but without a click.
      FClicked = false;
      if (PtInRect(GetClientRect(), M.Pos())) Click();
    }
    // Asked before MouseUp runs, so the answer cannot depend on what its handler does.
    const bool Used = Button == mbRight && RightButtonUsed();
    if (Std) MouseUp(Button, Shift, M.XPos, M.YPos);
    // The window system turns an unused right release into a context request.
    if (Button == mbRight && !Used) DefaultHandler(Message);
    return;
  }
  if (Kind == 0 && Button == mbLeft && FDragMode == dmAutomatic) {
    // The press belongs to the drag it may begin, not to the control.
    BeginDrag(false);
    return;
  }
  if (Kind == 2) SendCancelMode(this);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (Button == mbLeft && FControlStyle.Contains(csClickEvents)) {
    // Only a plain press arms FClicked. The release that follows a double click therefore brings
    // no further Click.
    if (Kind == 0)
      FClicked = true;
    else
      DblClick();
  }
  if (Kind == 2) Shift += ssDouble;
  if (Std) MouseDown(Button, Shift, M.XPos, M.YPos);
}

void TControl::MouseWheelMessage(TMessage& Message) {
  TWMMouseWheel M(Message);
  TShiftState Shift = KeysToShiftState(Word(M.Keys));
  TPoint Pos = Point(M.XPos, M.YPos);
  bool Handled = false;
  // Three turns of 50 add up to 150: the first two call nothing, the third calls DoMouseWheelUp
  // once and leaves 30. A single turn of 240 makes two calls.
  FWheelAccumulator += M.WheelDelta;
  // One call per whole notch; a remainder waits for the next turn.
  while (FWheelAccumulator >= win32::WHEEL_DELTA || FWheelAccumulator <= -win32::WHEEL_DELTA) {
    // The notch is taken off before the handler runs, so a wheel message handled inside it starts
    // from the right remainder.
    if (FWheelAccumulator < 0) {
      FWheelAccumulator += win32::WHEEL_DELTA;
      Handled = DoMouseWheelDown(Shift, Pos);
    } else {
      FWheelAccumulator -= win32::WHEEL_DELTA;
      Handled = DoMouseWheelUp(Shift, Pos);
    }
  }
  if (Handled)
    Message.Result = 1;
  else
    DefaultHandler(Message);
}

void TControl::Invalidate() {
  if (FParent && FParent->FHandle) {
    TRect R = GetBoundsRect();
    // The rectangle is in the parent's client coordinates, as the control draws in that window. An
    // opaque control covers its whole area, so erasing beneath it would only flicker.
    win32::InvalidateRect(FParent->FHandle, &R, !FControlStyle.Contains(csOpaque));
  }
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::SendCancelMode(TControl* Sender) {
  // The walk does not stop at the first form, so a form nested in another passes the notice to the
  // outer one as well.
  for (TControl* C = this; C; C = C->FParent)
    if (auto* Form = dynamic_cast<TCustomForm*>(C)) Form->SendCancelMode(Sender);
}

void TControl::Click() {
  if (FOnClick) FOnClick(this);
}

void TControl::DblClick() {
  if (FOnDblClick) FOnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
}

bool TControl::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  // Without a handler the answer stays false, and MouseWheelMessage falls back to DefaultHandler.
  bool Handled = false;
  if (FOnMouseWheelDown) FOnMouseWheelDown(this, Shift, MousePos, Handled);
  return Handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  bool Handled = false;
  if (FOnMouseWheelUp) FOnMouseWheelUp(this, Shift, MousePos, Handled);
  return Handled;
}

} // namespace vcl
