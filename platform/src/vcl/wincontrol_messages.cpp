// TWinControl's messages: focus, keys, painting, cursor, showing, and the
// dialog keys that a form takes before the focused control sees them.

#include "kyplatform/core/scope.h"
#include "kyplatform/vcl/controls.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/windows.h"

namespace vcl {

namespace {

// What the control must ask for to receive Key; 0 for keys it always gets.
win32::LRESULT DialogMask(int Key) {
  using namespace win32;
  switch (Key) {
  case VK_TAB:
    return DLGC_WANTTAB;
  case VK_LEFT:
  case VK_RIGHT:
  case VK_UP:
  case VK_DOWN:
    return DLGC_WANTARROWS;
  case VK_RETURN:
  case VK_EXECUTE:
  case VK_ESCAPE:
  case VK_CANCEL:
    return DLGC_WANTALLKEYS;
  default:
    return 0;
  }
}

win32::COLORREF SystemOrRgb(TColor Color) {
  if (Color < 0) return win32::GetSysColor(int(Color & 0xFF));
  return win32::COLORREF(Color) & 0x00FFFFFF;
}

} // namespace

// The loop's hook: a Tab, arrow, Return or Escape that the focused control
// does not ask for (CM_WANTSPECIALKEY, WM_GETDLGCODE) goes to its form as a
// dialog key; when the form uses it, the control never sees the key.
bool IsKeyMsg(win32::MSG& Msg) {
  using namespace win32;
  if (Msg.message != WM_KEYDOWN) return false;
  // A shown popup menu takes the keys as they reach the control.
  if (TApplication* App = TApplication::Current(); App && App->GetShownMenu()) return false;
  TWinControl* Control = TWinControl::FindControl(Msg.hwnd);
  if (!Control || Control->GetComponentState().Contains(csDesigning)) return false;
  LRESULT Mask = DialogMask(int(Msg.wParam));
  if (!Mask) return false;
  if (Control->Perform(CM_WANTSPECIALKEY, Msg.wParam, Msg.lParam)) return false;
  LRESULT Code = Control->Perform(WM_GETDLGCODE, Msg.wParam, LPARAM(&Msg));
  if (Code & (Mask | DLGC_WANTALLKEYS)) return false;
  TCustomForm* Form = GetParentForm(Control);
  return Form && Form->Perform(CM_DIALOGKEY, Msg.wParam, Msg.lParam) != 0;
}

void TWinControl::Dispatch(TMessage& Message) {
  using namespace win32;
  switch (Message.Msg) {
  case WM_SETFOCUS:
    if (TCustomForm* Form = GetParentForm(this)) Form->SetFocusedControl(this);
    DefaultHandler(Message);
    return;
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
  case WM_KEYUP:
  case WM_SYSKEYUP:
  case WM_CHAR:
    if (!KeyMessage(Message)) DefaultHandler(Message);
    return;
  case WM_SIZE:
  case WM_MOVE:
    UpdateBounds();
    DefaultHandler(Message);
    return;
  case WM_PAINT:
    return PaintMessage(Message);
  case WM_ERASEBKGND:
    return EraseMessage(Message);
  case WM_SETCURSOR:
    if (!CursorMessage(Message)) DefaultHandler(Message);
    return;
  case CM_ENTER:
    return DoEnter();
  case CM_EXIT:
    return DoExit();
  case CM_VISIBLECHANGED:
    if (!FVisible) RemoveFocus();
    return UpdateShowing();
  case CM_ENABLEDCHANGED:
    if (!FEnabled) RemoveFocus();
    if (FHandle) EnableWindow(FHandle, FEnabled ? 1 : 0);
    return;
  case CM_SHOWINGCHANGED:
    if (FHandle) ShowWindow(FHandle, FShowing ? SW_SHOWNA : SW_HIDE);
    return;
  default:
    TControl::Dispatch(Message);
  }
}

void TWinControl::UpdateBounds() {
  TRect R;
  if (!FHandle || !win32::GetWindowRect(FHandle, &R)) return;
  if (win32::HWND Parent = win32::GetParent(FHandle)) {
    TPoint At{R.Left, R.Top};
    win32::ScreenToClient(Parent, &At);
    OffsetRect(R, At.X - R.Left, At.Y - R.Top);
  }
  FLeft = R.Left;
  FTop = R.Top;
  FWidth = R.Width();
  FHeight = R.Height();
  ClientSizeChanged();
}

void TWinControl::RemoveFocus() {
  TCustomForm* Form = GetParentForm(this);
  if (!Form || Form == this) return;
  win32::HWND Focus = win32::GetFocus();
  bool HasFocus = FHandle && (Focus == FHandle || win32::IsChild(FHandle, Focus));
  if (!HasFocus && !ContainsControl(Form->GetActiveControl())) return;
  // The form itself keeps the keyboard, so no key goes to a control that
  // can no longer be seen or used.
  Form->ForgetControl(this);
  if (HasFocus) win32::SetFocus(Form->GetWindowHandle());
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (FHandle && Message.Msg < CM_BASE)
    Message.Result = win32::DefWindowProcA(FHandle, Message.Msg, Message.WParam, Message.LParam);
  else
    Message.Result = 0;
}

// True when the key was used up (its code or character set to 0).
bool TWinControl::KeyMessage(TMessage& Message) {
  using namespace win32;
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  if (Message.Msg == WM_CHAR) {
    char Key = char(Message.WParam);
    KeyPress(Key);
    Message.WParam = WPARAM(uint8_t(Key));
    return Key == 0;
  }
  TWMKey K(Message);
  Word Key = K.CharCode;
  TShiftState Shift = KeyDataToShiftState(K.KeyData);
  if (Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN)
    KeyDown(Key, Shift);
  else
    KeyUp(Key, Shift);
  Message.WParam = Key;
  return Key == 0;
}

void TWinControl::PaintMessage(TMessage& Message) {
  using namespace win32;
  if (Message.WParam) {
    PaintWindow(reinterpret_cast<HDC>(Message.WParam));
    return;
  }
  PAINTSTRUCT PS;
  HDC DC = BeginPaint(FHandle, &PS);
  kycore::TRunOnExit End([&] { EndPaint(FHandle, &PS); });
  if (DC) PaintWindow(DC);
}

void TWinControl::EraseMessage(TMessage& Message) {
  using namespace win32;
  Message.Result = 1;
  if (FControlStyle.Contains(csOpaque) || !Message.WParam) return;
  HDC DC = reinterpret_cast<HDC>(Message.WParam);
  HBRUSH Brush = CreateSolidBrush(SystemOrRgb(FColor));
  TRect R = GetClientRect();
  FillRect(DC, &R, Brush);
  DeleteObject(Brush);
}

bool TWinControl::CursorMessage(TMessage& Message) {
  TWMSetCursor M(Message);
  if (M.HitTest != win32::HTCLIENT || FCursor == crDefault) return false;
  win32::SetCursor(Screen->GetCursors(FCursor));
  Message.Result = 1;
  return true;
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (FOnKeyDown) FOnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (FOnKeyUp) FOnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  if (FOnKeyPress) FOnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
  if (FOnEnter) FOnEnter(this);
}

void TWinControl::DoExit() {
  if (FOnExit) FOnExit(this);
}

} // namespace vcl
