// TWinControl: its window's life, the tree of controls, showing, bounds,
// focus and tab order.

#include <algorithm>

#include "kyplatform/core/scope.h"
#include "kyplatform/vcl/controls.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"

namespace vcl {

// Ties each windowed control to a window that is made when needed and may be destroyed and made
// again during the control's life. The control's fields hold the lasting state; CreateParams turns
// them into a window, and StdWndProc leads its messages back to the control. UpdateShowing decides
// from the control and its parent whether it shows, creates the window if so, and passes the
// change down the tree. FControls holds the children and FTabList the windowed ones among them in
// tab order, so both lists must change together.
bool IsKeyMsg(win32::MSG& Msg); // wincontrol_messages.cpp

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // Those who asked hear of the end before the window goes, so that
  // nothing its going sends (a loss of focus) reaches them about a control
  // that is no longer whole.
  BeforeDestruction();
  if (TCustomForm* Form = GetParentForm(this)) Form->ForgetControl(this);
  // Children go with their parent, last first.
  while (!FControls.empty())
    delete FControls.back();
  // Does nothing if there is no window. The children are gone by now, and their windows with them.
  DestroyHandle();
}

TControl* TWinControl::GetControls(int Index) const {
  // The cast turns a negative index into a huge one, so a single comparison covers both ends.
  if (unsigned(Index) >= FControls.size()) RaiseListError(SListIndexError, Index);
  return FControls[size_t(Index)];
}

// Also true for the control itself, which lets SetParent refuse both a control's descendants and
// the control as its own parent.
bool TWinControl::ContainsControl(const TControl* Control) const {
  for (const TControl* C = Control; C; C = C->FParent)
    if (C == this) return true;
  return false;
}

void TWinControl::InsertControl(TControl* Control) {
  FControls.push_back(Control);
  if (auto* W = dynamic_cast<TWinControl*>(Control)) FTabList.push_back(W);
  // Set before the calls below, because UpdateShowing reads the parent's state through it. A new
  // windowed control comes last in the tab order.
  Control->FParent = this;
  Control->TakeParentValues();
  Control->BoundsSet();
  if (auto* W = dynamic_cast<TWinControl*>(Control))
    W->UpdateShowing();
  else
    Control->Invalidate();
}

void TWinControl::RemoveControl(TControl* Control) {
  // The links are still in place here: the form is told and the old area invalidated before
  // FParent is cleared.
  if (TCustomForm* Form = GetParentForm(this)) Form->ForgetControl(Control);
  Control->Invalidate();
  FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
  FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), Control), FTabList.end());
  Control->FParent = nullptr;
  if (Control->FAlign != alNone) Realign();
}

void TWinControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  // A loop in the tree would make walks along FParent, such as ContainsControl, run forever.
  if (AParent && ContainsControl(AParent))
    throw EInvalidOperation("A control cannot be put inside itself");
  // A window cannot change parents here; it is made again under the new one.
  DestroyHandle();
  TControl::SetParent(AParent);
}

// Asking for the handle creates the window. Code that must not cause this, such as Focused or
// Invalidate, tests FHandle instead.
win32::HWND TWinControl::GetHandle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  CreateHandle();
  if (!FParent) UpdateShowing();
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  CreateWnd();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  using namespace win32;
  Params.Caption = GetCaption();
  Params.Style = FParent ? (WS_CHILD | WS_CLIPSIBLINGS) : WS_POPUP;
  if (FTabStop) Params.Style |= WS_TABSTOP;
  if (!FEnabled) Params.Style |= WS_DISABLED;
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  // Reads the field without creating anything; CreateHandle has seen to the parent's window before
  // CreateWnd runs.
  Params.WndParent = FParent ? FParent->FHandle : nullptr;
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  // The window class carries the name of the control's class, so controls of one class share a
  // registration.
  Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
  using namespace win32;
  TDesktop* Desktop = TDesktop::Current();
  if (!Desktop) throw EInvalidOperation("No desktop to create a window on");
  // The dialog keys are read before the loop translates a key message.
  if (!Desktop->GetMessageHook()) Desktop->SetMessageHook(&IsKeyMsg);
  TCreateParams P;
  CreateParams(P);
  WNDCLASSA Existing;
  bool Known = GetClassInfoA(nullptr, P.WinClassName.c_str(), &Existing) != 0;
  // A class registered under this name with another style or window procedure would not lead
  // messages to StdWndProc or would behave differently, so it is registered anew.
  if (Known && (Existing.style != P.WindowClass.style || Existing.lpfnWndProc != &StdWndProc)) {
    UnregisterClassA(P.WinClassName.c_str(), nullptr);
    Known = false;
  }
  if (!Known) {
    WNDCLASSA Class;
    Class.style = P.WindowClass.style;
    Class.lpfnWndProc = &StdWndProc;
    Class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    Class.lpszClassName = P.WinClassName.c_str();
    RegisterClassA(&Class);
  }
  // The control travels as the creation parameter, which StdWndProc picks up in WM_NCCREATE. The
  // window starts hidden, whatever CreateParams asked for, because showing is left to
  // UpdateShowing.
  HWND H = CreateWindowExA(P.ExStyle, P.WinClassName.c_str(), P.Caption.c_str(),
                           P.Style & ~WS_VISIBLE, P.X, P.Y, P.Width, P.Height, P.WndParent, this);
  if (!H) throw EInvalidOperation(std::string("Error creating window of ") + ClassName());
  FHandle = H;
}

void TWinControl::DestroyWnd() {
  win32::DestroyWindow(FHandle);
}

// Child windows go first, each through its own control, so that their handles and FShowing are
// cleared as well. The controls themselves live on and can get new windows.
void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  for (TWinControl* C : FTabList)
    C->DestroyHandle();
  DestroyWnd();
  FHandle = nullptr;
  FShowing = false;
}

void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  // Both are saved first because DestroyHandle loses them. A control that was not showing gets no
  // window now; HandleNeeded makes one later.
  bool WasFocused = Focused();
  bool WasShowing = FShowing;
  DestroyHandle();
  if (WasShowing) UpdateShowing();
  if (WasFocused && FHandle) win32::SetFocus(FHandle);
}

// Does nothing when the result is unchanged, which also ends the walk down the tree.
// FUpdatingShowing stops a handler from starting the same work again. When showing, the control is
// told before its children; when hiding, after them.
void TWinControl::UpdateShowing() {
  if (FUpdatingShowing) return;
  bool Destroying = GetComponentState().Contains(csDestroying);
  bool ShowNow = FVisible && !Destroying && (FParent ? FParent->FShowing : ShowsWithoutParent());
  if (ShowNow == FShowing) return;
  kycore::TRestoreOnExit Updating(FUpdatingShowing, true);
  if (ShowNow) {
    CreateHandle();
    // Set before the children are asked, since they read it through FParent. If CreateHandle
    // throws, it stays false.
    FShowing = true;
    Perform(CM_SHOWINGCHANGED, 0, 0);
    // Works on a copy, so a handler that reorders or extends FTabList does not disturb the loop.
    for (TWinControl* C : std::vector<TWinControl*>(FTabList))
      C->UpdateShowing();
  } else {
    FShowing = false;
    for (TWinControl* C : std::vector<TWinControl*>(FTabList))
      C->UpdateShowing();
    Perform(CM_SHOWINGCHANGED, 0, 0);
  }
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Adjusts the two local sizes, so the comparison and the window see the constrained values.
  FConstraints->Apply(AWidth, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // The window goes first: a size it cannot take leaves the control as it was.
  if (FHandle && !win32::MoveWindow(FHandle, ALeft, ATop, AWidth, AHeight, 1))
    throw EOutOfResources(std::string(ClassName()) + ": cannot size the window to " +
                          std::to_string(AWidth) + " x " + std::to_string(AHeight));
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  BoundsSet();
  ClientSizeChanged();
}

int TWinControl::GetClientWidth() const {
  return TWinControl::GetClientRect().Width();
}

int TWinControl::GetClientHeight() const {
  return TWinControl::GetClientRect().Height();
}

TRect TWinControl::GetClientRect() const {
  TRect R;
  if (FHandle && win32::GetClientRect(FHandle, &R)) return R;
  // Without a window the whole control counts as client area.
  return Rect(0, 0, FWidth, FHeight);
}

void TWinControl::SetTabStop(bool Value) {
  if (FTabStop == Value) return;
  FTabStop = Value;
  if (!FHandle) return;
  // A living window needs its style bit changed; otherwise CreateParams picks up FTabStop later.
  auto Style = win32::GetWindowLongPtrA(FHandle, win32::GWL_STYLE);
  Style = Value ? (Style | win32::WS_TABSTOP) : (Style & ~win32::LONG_PTR(win32::WS_TABSTOP));
  win32::SetWindowLongPtrA(FHandle, win32::GWL_STYLE, Style);
}

int TWinControl::GetTabOrder() const {
  if (!FParent) return -1;
  auto& L = FParent->FTabList;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : int(It - L.begin());
}

// Value is the position after the move, and a value out of range means last. With A, B, C, moving
// A to 2 first leaves B, C and then gives B, C, A; passing -1 does the same.
void TWinControl::SetTabOrder(int Value) {
  if (!FParent) return;
  auto& L = FParent->FTabList;
  int Count = int(L.size());
  int Cur = GetTabOrder();
  if (Value < 0 || Value >= Count) Value = Count - 1;
  if (Cur < 0 || Cur == Value) return;
  L.erase(L.begin() + Cur);
  L.insert(L.begin() + Value, this);
}

void TWinControl::SetCtl3D(bool Value) {
  // Comes before the comparison, so setting even the present value ends following the parent.
  if (!FFromParent) FParentCtl3D = false;
  if (FCtl3D == Value) return;
  FCtl3D = Value;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

bool TWinControl::CanFocus() const {
  TCustomForm* Form = GetParentForm(this);
  if (!Form) return false;
  // The form itself is not tested, so controls of a hidden or disabled form can still qualify.
  for (const TWinControl* C = this; C && C != Form; C = C->FParent)
    if (!C->FVisible || !C->FEnabled) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (TCustomForm* Form = GetParentForm(this)) {
    Form->FocusControl(this);
    return;
  }
  win32::SetFocus(GetHandle());
}

bool TWinControl::Focused() const {
  // Without the first test, a control with no window would count as focused whenever GetFocus
  // returns null.
  return FHandle && win32::GetFocus() == FHandle;
}

// Puts a control before its own children: a panel holding A and B, followed by C, gives panel, A,
// B, C.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  for (TWinControl* C : FTabList) {
    List.push_back(C);
    C->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop, bool CheckParent) const {
  std::vector<TWinControl*> List;
  GetTabOrderList(List);
  int Count = int(List.size());
  if (Count == 0) return nullptr;
  auto It = std::find(List.begin(), List.end(), CurControl);
  // If CurControl is not in the list, the start is chosen so that the first step lands on entry 0
  // going forward or on the last one going back.
  int Start = It == List.end() ? (GoForward ? Count - 1 : 0) : int(It - List.begin());
  int I = Start;
  for (int Step = 0; Step < Count; ++Step) {
    I = GoForward ? (I + 1) % Count : (I + Count - 1) % Count;
    TWinControl* C = List[size_t(I)];
    // Back at the start after a full round: nothing else qualifies.
    if (C == CurControl) break;
    if ((!CheckTabStop || C->FTabStop) && (!CheckParent || C->FParent == this) && C->CanFocus())
      return C;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // Looks either for tab stops at any depth or, when tab stops do not matter, among direct
  // children alone.
  if (TWinControl* C = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
    C->SetFocus();
}

void TWinControl::Invalidate() {
  if (FHandle) win32::InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
  if (FHandle) win32::UpdateWindow(FHandle);
}

TWinControl* TWinControl::FindControl(win32::HWND Window) {
  using namespace win32;
  // Other windows may keep data of their own in GWLP_USERDATA, so the value is taken as a control
  // only if the window uses StdWndProc.
  if (!IsWindow(Window) ||
      GetWindowLongPtrA(Window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&StdWndProc))
    return nullptr;
  return reinterpret_cast<TWinControl*>(GetWindowLongPtrA(Window, GWLP_USERDATA));
}

win32::LRESULT TWinControl::StdWndProc(win32::HWND Window, win32::UINT Msg, win32::WPARAM WParam,
                                       win32::LPARAM LParam) {
  using namespace win32;
  if (Msg == WM_NCCREATE) {
    auto* CS = reinterpret_cast<CREATESTRUCTA*>(LParam);
    auto* Control = static_cast<TWinControl*>(CS->lpCreateParams);
    SetWindowLongPtrA(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Control));
    // Set while CreateWindowExA is still running, so handlers of the creation messages can already
    // use the handle.
    Control->FHandle = Window;
  }
  auto* Control = reinterpret_cast<TWinControl*>(GetWindowLongPtrA(Window, GWLP_USERDATA));
  // Messages such as WM_GETMINMAXINFO can arrive before WM_NCCREATE, when no control is attached
  // yet.
  if (!Control) return DefWindowProcA(Window, Msg, WParam, LParam);
  TMessage M{Msg, WParam, LParam, 0};
  Control->CallWindowProc(M);
  // The last message of a window, however it was destroyed. The control is detached, and its state
  // is cleared unless it already holds another window.
  if (Msg == WM_NCDESTROY) {
    SetWindowLongPtrA(Window, GWLP_USERDATA, 0);
    if (Control->FHandle == Window) {
      Control->FHandle = nullptr;
      Control->FShowing = false;
    }
  }
  return M.Result;
}

} // namespace vcl
