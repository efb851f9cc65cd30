// TCustomForm: the top-level window of a set of controls, its active
// control, activation and the dialog keys.

#include "kyplatform/vcl/forms.h"

#include "kyplatform/win32/windows.h"

namespace vcl {

namespace {
// Keeps two pointers into the control tree: FActiveControl, the control meant to have the focus,
// and FFocusedControl, the one last reported as having it. SetActiveControl moves the real focus
// at once when the form is active and showing; otherwise the choice waits for WMActivate, which
// applies it. SetFocusedControl follows the real focus, updates both pointers and sends the exit
// and enter messages. ForgetControl drops either pointer when the control, or a parent of it, goes
// away.
const char* const SCannotFocus = "Cannot focus a disabled or invisible window";
} // namespace

// Climbs to the top of the parent chain, so a form placed inside another control yields the
// outermost form, and a form without a parent yields itself. Null when the topmost control is not
// a form.
TCustomForm* GetParentForm(const TControl* Control) {
  if (!Control) return nullptr;
  while (Control->GetParent())
    Control = Control->GetParent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Control));
}

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  FVisible = false;
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 640, 480);
}

TCustomForm::~TCustomForm() {
  // What the form owns goes while the form is still whole, so that its
  // controls can reach it as they are destroyed.
  BeforeDestruction();
  // The loop ends only because each deleted control takes itself off the list.
  while (GetControlCount() > 0)
    delete GetControls(GetControlCount() - 1);
  // Cleared before the window goes, so that a message sent during its destruction cannot reach a
  // deleted control.
  FActiveControl = nullptr;
  FFocusedControl = nullptr;
  DestroyHandle();
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // Replaces the inherited style instead of adding to it.
  Params.Style = win32::WS_POPUP | win32::WS_CLIPCHILDREN;
  Params.WndParent = FPopupParent ? FPopupParent->GetHandle() : nullptr;
}

void TCustomForm::SetPopupParent(TCustomForm* Value) {
  if (Value == FPopupParent) return;
  if (Value == this) throw EInvalidOperation("A form cannot stand over itself");
  if (FPopupParent) FPopupParent->RemoveFreeNotification(this);
  FPopupParent = Value;
  if (Value) Value->FreeNotification(this);
  // CreateParams reads the popup parent only when a window is made, so an existing window has to
  // be made again.
  if (HandleAllocated()) RecreateWnd();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupParent) FPopupParent = nullptr;
}

void TCustomForm::Show() {
  SetVisible(true);
  win32::SetActiveWindow(GetHandle());
}

void TCustomForm::Hide() {
  if (!GetVisible()) return;
  // Focus and activation are given up while the window is still visible. A form that is not active
  // leaves the activation where it is.
  win32::HWND Focus = win32::GetFocus();
  if (HandleAllocated() && (Focus == GetWindowHandle() || win32::IsChild(GetWindowHandle(), Focus)))
    win32::SetFocus(nullptr);
  // The form this one stood over takes the activation back, as it would
  // from a window manager.
  const bool Back = FPopupParent && FPopupParent->GetVisible() && FPopupParent->HandleAllocated();
  if (FActive) win32::SetActiveWindow(Back ? FPopupParent->GetHandle() : nullptr);
  SetVisible(false);
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Control == FActiveControl) return;
  // Null passes and only clears the pointer; the focus stays where it is.
  if (Control && (!ContainsControl(Control) || Control == this || !Control->CanFocus()))
    throw EInvalidOperation(SCannotFocus);
  FActiveControl = Control;
  if (Control && FActive && GetShowing()) win32::SetFocus(Control->GetHandle());
}

void TCustomForm::FocusControl(TWinControl* Control) {
  // Returns early if Control is already the active one, even when the focus is elsewhere, hence
  // the separate focus call below.
  SetActiveControl(Control);
  // A form that is not on the screen gives the focus when it is activated.
  if (Control && GetShowing() && !Control->Focused()) win32::SetFocus(Control->GetHandle());
}

void TCustomForm::SetFocusedControl(TWinControl* Control) {
  if (!ContainsControl(Control)) return;
  if (Control != this) FActiveControl = Control;
  if (FFocusedControl == Control) return;
  TWinControl* Old = FFocusedControl;
  FFocusedControl = Control;
  if (Old && Old != this) Old->Perform(CM_EXIT, 0, 0);
  // A CM_EXIT handler may move the focus again. That nested call has then sent its own CM_ENTER,
  // so this one is skipped.
  if (FFocusedControl == Control && Control != this) Control->Perform(CM_ENTER, 0, 0);
}

void TCustomForm::ForgetControl(TControl* Control) {
  auto* W = dynamic_cast<TWinControl*>(Control);
  if (!W) return;
  // Asking W whether it contains the pointer also covers the removal of a panel with the active
  // control inside it.
  if (FActiveControl && W->ContainsControl(FActiveControl)) FActiveControl = nullptr;
  if (FFocusedControl && W->ContainsControl(FFocusedControl)) FFocusedControl = nullptr;
}

void TCustomForm::SendCancelMode(TControl* Sender) {
  if (FActive && FActiveControl) FActiveControl->Perform(CM_CANCELMODE, 0, win32::LPARAM(Sender));
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
  case win32::WM_ACTIVATE:
    return WMActivate(Message);
  case CM_DIALOGKEY:
    return CMDialogKey(Message);
  default:
    TWinControl::Dispatch(Message);
  }
}

void TCustomForm::WMActivate(TMessage& Message) {
  // Only the low word holds the activation state. FActiveControl survives deactivation, so the
  // next activation can return to it.
  FActive = win32::LOWORD(Message.WParam) != win32::WA_INACTIVE;
  if (!FActive) {
    if (FOnDeactivate) FOnDeactivate(this);
    return;
  }
  win32::HWND Focus = win32::GetFocus();
  bool FocusInside =
      Focus && (Focus == GetWindowHandle() || win32::IsChild(GetWindowHandle(), Focus));
  TWinControl* Target = FActiveControl;
  // A control disabled or hidden in the meantime gives way to the first one in the form's order.
  if (!Target || !Target->CanFocus()) Target = FindNextControl(nullptr, true, true, false);
  if (FocusInside) {
    // The focus was given to one of the form's windows on purpose.
  } else if (Target) {
    FActiveControl = Target;
    win32::SetFocus(Target->GetHandle());
  } else {
    DefaultHandler(Message);
  }
  if (FOnActivate) FOnActivate(this);
}

void TCustomForm::CMDialogKey(TMessage& Message) {
  using namespace win32;
  Message.Result = 0;
  switch (int(Message.WParam)) {
  case VK_TAB:
    // Control+Tab is left unhandled, with Result 0. A key that is down makes GetKeyState negative,
    // so Shift held turns the direction round.
    if (GetKeyState(VK_CONTROL) < 0) return;
    SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
    Message.Result = 1;
    return;
  case VK_LEFT:
  case VK_RIGHT:
  case VK_UP:
  case VK_DOWN:
    // Arrows move among the controls of the same parent.
    if (FActiveControl && FActiveControl->GetParent()) {
      int Key = int(Message.WParam);
      FActiveControl->GetParent()->SelectNext(FActiveControl, Key == VK_RIGHT || Key == VK_DOWN,
                                              false);
      Message.Result = 1;
    }
    return;
  default:
    return;
  }
}

} // namespace vcl
