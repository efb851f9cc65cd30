#pragma once
// Forms, the screen's cursors and the application's message loop.

#include "kyplatform/vcl/controls.h"

namespace vcl {

// The form designer as a form sees it.
class IDesignerHook {
public:
  virtual ~IDesignerHook() = default;
  // Something on the form was changed by the user at design time.
  virtual void Modified() = 0;
  // A mouse message on a control being designed that the control did not
  // claim with CM_DESIGNHITTEST; the designer selects and drags with it.
  virtual void DesignMouse(TControl* Sender, TMessage& Message) {}
};

// A top-level window that owns its controls and keeps track of which of
// them has the focus. A form starts hidden; Show makes it visible and active.
class TCustomForm : public TWinControl {
public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  const char* ClassName() const override { return "TCustomForm"; }

  void Show();
  void Hide();
  // Whether the form is the active window.
  bool GetActive() const { return FActive; }
  TWinControl* GetActiveControl() const { return FActiveControl; }
  // Raises EInvalidOperation for a control that cannot take the focus.
  void SetActiveControl(TWinControl* Control);
  // Makes Control the active control and gives it the focus when the form
  // is shown.
  void FocusControl(TWinControl* Control);
  IDesignerHook* GetDesigner() const { return FDesigner; }
  void SetDesigner(IDesignerHook* Value) { FDesigner = Value; }
  // Tells the active control to cancel its mode unless it is Sender.
  void SendCancelMode(TControl* Sender);
  // The form this one stands over: its window is owned by that form's, stays
  // in front of it and goes with it. Null for a form of its own.
  TCustomForm* GetPopupParent() const { return FPopupParent; }
  void SetPopupParent(TCustomForm* Value);

  const TNotifyEvent& GetOnActivate() const { return FOnActivate; }
  void SetOnActivate(TNotifyEvent Value) { FOnActivate = std::move(Value); }
  const TNotifyEvent& GetOnDeactivate() const { return FOnDeactivate; }
  void SetOnDeactivate(TNotifyEvent Value) { FOnDeactivate = std::move(Value); }

  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  bool ShowsWithoutParent() const override { return true; }
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  friend class TWinControl;
  // A control of the form took the window focus; fires its exit and enter.
  void SetFocusedControl(TWinControl* Control);
  // Drops every reference to Control and the controls inside it.
  void ForgetControl(TControl* Control);
  void WMActivate(TMessage& Message);
  void CMDialogKey(TMessage& Message);

  bool FActive = false;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  IDesignerHook* FDesigner = nullptr;
  TCustomForm* FPopupParent = nullptr;
  TNotifyEvent FOnActivate;
  TNotifyEvent FOnDeactivate;
};

class TForm : public TCustomForm {
public:
  using TCustomForm::TCustomForm;
  const char* ClassName() const override { return "TForm"; }
};

// The form at the top of Control's chain of parents, or null.
TCustomForm* GetParentForm(const TControl* Control);

// The screen's table of cursor shapes, indexed by the cr* numbers.
class TScreen {
public:
  win32::HCURSOR GetCursors(TCursor Index) const;
};
extern TScreen* const Screen;

// The small window a hint is shown in: the text on the info colours.
class THintWindow : public TCustomControl {
public:
  explicit THintWindow(TComponent* AOwner);
  const char* ClassName() const override { return "THintWindow"; }
  // Shows Text with its top-left corner at At (screen coordinates).
  void ActivateHint(TPoint At, const std::string& Text);
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
};

class TPopupMenu;

// A message reached Control: a rest of the mouse on a control with a hint
// shows it after the hint pause; a press, a key or the wheel hides it.
void HintMessage(TControl* Control, const TMessage& Message);

// The application: its message loop over the current desktop.
class TApplication : public TComponent {
public:
  explicit TApplication(TComponent* AOwner = nullptr);
  ~TApplication() override;
  const char* ClassName() const override { return "TApplication"; }

  // The application alive, or null.
  static TApplication* Current();

  TCustomForm* GetMainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* Form) { FMainForm = Form; }
  // Shows the main form and runs the loop until Terminate, WM_QUIT, or the
  // host has nothing left that could produce a message.
  void Run();
  // Handles every pending message without waiting.
  void ProcessMessages();
  // Waits for one message and handles it.
  void HandleMessage();
  void Terminate();
  bool GetTerminated() const { return FTerminated; }

  // Hints for controls whose ShowHint is set and whose Hint is not empty.
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  // Milliseconds the mouse rests before a hint shows, and a hint stays.
  int GetHintPause() const { return FHintPause; }
  void SetHintPause(int Value) { FHintPause = Value; }
  int GetHintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int Value) { FHintHidePause = Value; }
  // The window hints are shown in; null until the first hint is due.
  THintWindow* GetHintWindow() const { return FHintWindow.get(); }
  // Hides the hint shown or due; the control under the mouse shows none
  // until the mouse has left it.
  void CancelHint();
  // The popup menu on show, which takes the keys while it is; null when none.
  TPopupMenu* GetShownMenu() const { return FShownMenu; }
  void SetShownMenu(TPopupMenu* Value) { FShownMenu = Value; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  friend class THintWindow;
  friend void HintMessage(TControl* Control, const TMessage& Message);
  bool ProcessMessage(bool Wait);
  void HintMouseMove(TControl* Control);
  void HintTimer(uintptr_t Id);
  void SetHintControl(TControl* Control);
  std::unique_ptr<THintWindow> FHintWindow;
  TControl* FHintControl = nullptr;
  TPopupMenu* FShownMenu = nullptr;
  bool FShowHint = true;
  int FHintPause = 500;
  int FHintHidePause = 2500;
  TCustomForm* FMainForm = nullptr;
  bool FTerminated = false;
  TApplication* FPrevious = nullptr;
};

} // namespace vcl
