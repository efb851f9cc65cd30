#pragma once
// Popup menus: a list of items shown in a window of its own at a screen
// point; clicking an item runs its OnClick.

#include <memory>
#include <string>
#include <vector>

#include "kyplatform/vcl/controls.h"

namespace vcl {

class TPopupMenu;
class TPopupWindow;

class TMenuItem : public TComponent {
public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;
  const char* ClassName() const override { return "TMenuItem"; }

  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
  // Fires OnClick when the item is enabled.
  virtual void Click();

  int GetCount() const { return int(FItems.size()); }
  // Raises EListError outside 0..Count-1.
  TMenuItem* GetItems(int Index) const;
  // The item is shown in this one's list, and leaves it when destroyed.
  void Add(TMenuItem* Item);
  void Remove(TMenuItem* Item);
  TMenuItem* GetParent() const { return FParent; }

private:
  std::string FCaption;
  bool FEnabled = true;
  bool FVisible = true;
  TNotifyEvent FOnClick;
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  // Set on a menu's own list: a change of the items closes the shown menu.
  TPopupMenu* FMenu = nullptr;
  friend class TPopupMenu;
};

class TPopupMenu : public TComponent {
public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  const char* ClassName() const override { return "TPopupMenu"; }

  // The items shown; the menu owns this list, the items are owned by whoever
  // made them.
  TMenuItem* GetItems() const { return FItems.get(); }
  // Whether a context request on a control that refers to the menu pops it up.
  bool GetAutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  // The control whose context request popped the menu up last.
  TComponent* GetPopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value);
  const TNotifyEvent& GetOnPopup() const { return FOnPopup; }
  void SetOnPopup(TNotifyEvent Value) { FOnPopup = std::move(Value); }

  // Fires OnPopup, then shows the visible items with the menu's top-left
  // corner at (X, Y) on the screen. A click on an enabled item closes the
  // menu and clicks the item; a press anywhere else closes it.
  virtual void Popup(int X, int Y);
  // Hides the menu if it is shown.
  void CloseUp();
  // The window the menu is shown in, null until the first popup.
  TPopupWindow* GetWindow() const { return FWindow.get(); }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  std::unique_ptr<TMenuItem> FItems;
  std::unique_ptr<TPopupWindow> FWindow;
  bool FAutoPopup = true;
  TComponent* FPopupComponent = nullptr;
  TNotifyEvent FOnPopup;
};

// A key message while a popup menu shows goes to the menu; true when used.
bool MenuKeyMessage(const TMessage& Message);

// The window of a shown popup menu: one row an item.
class TPopupWindow : public TCustomControl {
public:
  explicit TPopupWindow(TPopupMenu* Menu);
  const char* ClassName() const override { return "TPopupWindow"; }
  // The items on show, top to bottom.
  const std::vector<TMenuItem*>& GetShownItems() const { return FShown; }
  // The client rectangle of row Index.
  TRect ItemRect(int Index) const;
  // The row the keys or the mouse point at, -1 for none.
  int GetHotRow() const { return FHot; }
  // Up, Down, Enter and Escape work the menu; every key is used up.
  void MenuKey(Word Key);
  void Show(TPoint At, std::vector<TMenuItem*> Items);
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;

private:
  int ItemAt(TPoint ClientPos) const;
  void SetHot(int Row);
  void PickRow(int Row);
  int FHot = -1;
  TPopupMenu* FMenu;
  std::vector<TMenuItem*> FShown;
  int FRowHeight = 0;
};

} // namespace vcl
