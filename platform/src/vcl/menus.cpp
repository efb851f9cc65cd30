// Popup menus, their window, and the context request that pops them up.

#include "kyplatform/vcl/menus.h"

#include <algorithm>

#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/windows.h"

namespace vcl {

namespace {
// Room left and right of a caption and above and below it.
constexpr int TextIndent = 12;
// Shows a menu's visible items as rows of one captured window and turns mouse and keys into
// clicks. Popup takes a snapshot of the visible items, hands it to TPopupWindow::Show and records
// the menu with the application, through which MenuKeyMessage finds it, since the window never
// takes the activation. The ways out, a pick, Escape, a press outside, lost capture or a removed
// item, meet in CloseUp. The items form a tree whose root alone knows its menu, so a change at any
// depth can find the window to close.
constexpr int RowPadding = 3;
} // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Child items are detached, not deleted. Without that, their own destructors would call Remove on
// a parent that is gone.
TMenuItem::~TMenuItem() {
  if (FParent) FParent->Remove(this);
  for (TMenuItem* Item : FItems)
    Item->FParent = nullptr;
}

void TMenuItem::Click() {
  if (FEnabled && FOnClick) FOnClick(this);
}

TMenuItem* TMenuItem::GetItems(int Index) const {
  // The cast turns a negative index into a very large one, so one comparison covers both ends.
  if (unsigned(Index) >= FItems.size()) RaiseListError(SListIndexError, Index);
  return FItems[size_t(Index)];
}

// The ancestors are checked before anything changes, so a refused item stays where it was. Adding
// an item to the parent it already has moves it to the end.
void TMenuItem::Add(TMenuItem* Item) {
  for (TMenuItem* P = this; P; P = P->FParent)
    if (P == Item) throw EInvalidOperation("A menu item cannot hold itself");
  if (Item->FParent) Item->FParent->Remove(Item);
  FItems.push_back(Item);
  Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  if (It == FItems.end()) return;
  FItems.erase(It);
  Item->FParent = nullptr;
  TMenuItem* Root = this;
  while (Root->FParent)
    Root = Root->FParent;
  // The shown rows would refer to an item that may be gone.
  if (Root->FMenu) Root->FMenu->CloseUp();
}

TPopupMenu::TPopupMenu(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
  // Only this hidden root gets FMenu; Remove climbs to it from any depth.
  FItems->FMenu = this;
}

TPopupMenu::~TPopupMenu() {
  if (TApplication* App = TApplication::Current(); App && App->GetShownMenu() == this)
    App->SetShownMenu(nullptr);
  // Items may outlive the list, which goes with the menu.
  FItems->FMenu = nullptr;
  // Detaches the items one by one. With FMenu already null, Remove does not call CloseUp on a menu
  // that is being destroyed.
  while (FItems->GetCount() > 0)
    FItems->Remove(FItems->GetItems(0));
  SetPopupComponent(nullptr);
  FWindow.reset();
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  // The free notification goes with the pointer: whoever is set here tells the menu when it is
  // destroyed, and Notification then clears the pointer.
  if (FPopupComponent == Value) return;
  if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
  FPopupComponent = Value;
  if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::Popup(int X, int Y) {
  // Fires before the items are collected, so that a handler can still show, hide or add some. With
  // none visible, no window opens.
  if (FOnPopup) FOnPopup(this);
  std::vector<TMenuItem*> Shown;
  for (int I = 0; I < FItems->GetCount(); ++I)
    if (FItems->GetItems(I)->GetVisible()) Shown.push_back(FItems->GetItems(I));
  if (Shown.empty()) return;
  if (!FWindow) FWindow = std::make_unique<TPopupWindow>(this);
  FWindow->Show(Point(X, Y), std::move(Shown));
  // Comes after Show, whose capture takes the mouse from a menu already open. That one closes and
  // clears its own record before this one is set.
  if (TApplication* App = TApplication::Current()) App->SetShownMenu(this);
}

void TPopupMenu::CloseUp() {
  // This test also ends the recursion: releasing the capture sends WM_CAPTURECHANGED, which calls
  // CloseUp again. The window must therefore be hidden before the release.
  if (!FWindow || !FWindow->GetVisible()) return;
  // Another menu may have been recorded by now; its entry is left alone.
  if (TApplication* App = TApplication::Current(); App && App->GetShownMenu() == this)
    App->SetShownMenu(nullptr);
  FWindow->SetVisible(false);
  if (win32::GetCapture() == FWindow->GetWindowHandle()) win32::ReleaseCapture();
}

TPopupWindow::TPopupWindow(TPopupMenu* Menu) : TCustomControl(nullptr), FMenu(Menu) {
  SetVisible(false);
  SetColor(clMenu);
}

void TPopupWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = win32::WS_POPUP | win32::WS_BORDER;
  // The window the menu was opened on stays active and keeps the keys.
  Params.ExStyle |= win32::WS_EX_TOOLWINDOW | win32::WS_EX_NOACTIVATE;
}

TRect TPopupWindow::ItemRect(int Index) const {
  return Rect(0, Index * FRowHeight, GetClientWidth(), (Index + 1) * FRowHeight);
}

int TPopupWindow::ItemAt(TPoint ClientPos) const {
  // Captured mouse positions can lie outside the window. Without the rectangle test, Y = -5 with
  // rows of 19 would divide to 0 and hit the first row.
  if (!PtInRect(GetClientRect(), ClientPos) || FRowHeight <= 0) return -1;
  const int Row = ClientPos.Y / FRowHeight;
  return Row < int(FShown.size()) ? Row : -1;
}

void TPopupWindow::Show(TPoint At, std::vector<TMenuItem*> Items) {
  FShown = std::move(Items);
  FHot = -1;
  // Text is measured on a bitmap because the window may not exist yet. The font is the one Paint
  // uses, so the measured sizes fit.
  TBitmap Measure;
  TCanvas* C = Measure.GetCanvas();
  C->GetFont()->Assign(GetFont());
  int Width = 0;
  for (TMenuItem* Item : FShown)
    Width = std::max(Width, C->TextWidth(Item->GetCaption()));
  // The sample has a tall letter and one that goes below the line. A text height of 13 gives rows
  // of 13 + 6 = 19, and three items a window 3 * 19 + 2 = 59 high.
  FRowHeight = C->TextHeight("Ag") + 2 * RowPadding;
  // The border takes one pixel a side.
  SetBounds(At.X, At.Y, Width + 2 * TextIndent + 2, int(FShown.size()) * FRowHeight + 2);
  HandleNeeded();
  SetVisible(true);
  Invalidate();
  // Every press comes here, so one outside the menu can close it.
  win32::SetCapture(GetHandle());
}

void TPopupWindow::Paint() {
  TCanvas* C = GetCanvas();
  C->GetBrush()->SetColor(GetColor());
  C->FillRect(GetClientRect());
  C->GetFont()->Assign(GetFont());
  for (int I = 0; I < int(FShown.size()); ++I) {
    if (I == FHot) {
      C->GetBrush()->SetColor(clHighlight);
      C->FillRect(ItemRect(I));
    }
    const bool Enabled = FShown[size_t(I)]->GetEnabled();
    C->GetFont()->SetColor(I == FHot ? clHighlightText : Enabled ? clMenuText : clGrayText);
    C->TextOut(TextIndent, ItemRect(I).Top + RowPadding, FShown[size_t(I)]->GetCaption());
  }
}

void TPopupWindow::Dispatch(TMessage& Message) {
  using namespace win32;
  switch (Message.Msg) {
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_MBUTTONDOWN:
    // A press on a row waits for the release, which does the picking.
    if (ItemAt(TWMMouse(Message).Pos()) < 0) FMenu->CloseUp();
    return;
  case WM_MOUSEMOVE: {
    const int Row = ItemAt(TWMMouse(Message).Pos());
    // Disabled rows never become hot, so the highlight marks only what can be picked.
    SetHot(Row >= 0 && FShown[size_t(Row)]->GetEnabled() ? Row : -1);
    return;
  }
  case WM_LBUTTONUP:
  case WM_RBUTTONUP:
    // A release outside the rows gives -1, which PickRow ignores, so letting go of the button that
    // opened the menu does not close it.
    return PickRow(ItemAt(TWMMouse(Message).Pos()));
  case WM_KEYDOWN:
    return MenuKey(Word(Message.WParam));
  case WM_CAPTURECHANGED:
    // Something else took the mouse: the menu cannot see a press outside now.
    if (reinterpret_cast<HWND>(Message.LParam) != GetWindowHandle()) FMenu->CloseUp();
    return;
  default:
    TCustomControl::Dispatch(Message);
  }
}

void TPopupWindow::SetHot(int Row) {
  if (Row == FHot) return;
  FHot = Row;
  Invalidate();
}

void TPopupWindow::PickRow(int Row) {
  // A disabled row leaves the menu open.
  if (Row < 0 || Row >= int(FShown.size()) || !FShown[size_t(Row)]->GetEnabled()) return;
  // The item is fetched first and clicked last. Its handler may destroy the menu and this window,
  // so nothing here may be touched after Click.
  TMenuItem* Item = FShown[size_t(Row)];
  FMenu->CloseUp();
  Item->Click();
}

void TPopupWindow::MenuKey(Word Key) {
  const int Count = int(FShown.size());
  switch (Key) {
  case win32::VK_ESCAPE:
    return FMenu->CloseUp();
  case win32::VK_RETURN:
    return PickRow(FHot);
  case win32::VK_DOWN:
  case win32::VK_UP: {
    // The next enabled row that way, round the ends.
    const int Step = Key == win32::VK_DOWN ? 1 : Count - 1;
    // With nothing hot, the start is one step before the first row to try: with 4 rows, Down
    // starts at 3 and reaches 0, while Up starts at 0 and reaches 3.
    int Row = FHot < 0 ? (Key == win32::VK_DOWN ? Count - 1 : 0) : FHot;
    for (int I = 0; I < Count; ++I) {
      // Up adds Count - 1, which is one step back modulo Count and never negative: from row 1 of
      // 4, (1 + 3) % 4 = 0. An empty list does not enter the loop, and when all rows are disabled
      // the hot row stays as it is.
      Row = (Row + Step) % Count;
      if (FShown[size_t(Row)]->GetEnabled()) return SetHot(Row);
    }
    return;
  }
  default:
    return;
  }
}

// True means the message is used up. While a menu is shown, releases and characters are swallowed
// as well, or the window below would receive halves of key strokes.
bool MenuKeyMessage(const TMessage& Message) {
  using namespace win32;
  if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_KEYUP && Message.Msg != WM_CHAR &&
      Message.Msg != WM_SYSKEYDOWN && Message.Msg != WM_SYSKEYUP)
    return false;
  TApplication* App = TApplication::Current();
  TPopupMenu* Menu = App ? App->GetShownMenu() : nullptr;
  if (!Menu || !Menu->GetWindow()) return false;
  if (Message.Msg == WM_KEYDOWN) Menu->GetWindow()->MenuKey(Word(Message.WParam));
  return true;
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (FPopupMenu == Value) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FPopupMenu) FPopupMenu = nullptr;
  // A drag over a control that is destroyed must not go on to use it as its target.
  if (FDrag && AComponent == FDrag->Target) FDrag->Target = nullptr;
}

void TControl::DoContextPopup(const TPoint& MousePos, bool& Handled) {
  if (FOnContextPopup) FOnContextPopup(this, MousePos, Handled);
}

void TControl::ContextMenuMessage(TMessage& Message) {
  // A position of -1 marks a request from the keyboard; the handler then receives (-1, -1) instead
  // of a converted point.
  const bool FromKeys = Message.LParam == win32::LPARAM(-1);
  TPoint Screen = Point(win32::GET_X_LPARAM(Message.LParam), win32::GET_Y_LPARAM(Message.LParam));
  TPoint MousePos = FromKeys ? Point(-1, -1) : ScreenToClient(Screen);
  bool Handled = false;
  DoContextPopup(MousePos, Handled);
  if (Handled) {
    Message.Result = 1;
    return;
  }
  if (FPopupMenu && FPopupMenu->GetAutoPopup()) {
    // From the keys, the menu opens on the middle of the control.
    if (FromKeys) Screen = ClientToScreen(Point(GetClientWidth() / 2, GetClientHeight() / 2));
    // Set before Popup, so that an OnPopup handler already sees which control the menu was opened
    // for.
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(Screen.X, Screen.Y);
    // Counts as handled even if the menu had no visible items.
    Message.Result = 1;
    return;
  }
  DefaultHandler(Message);
}

} // namespace vcl
