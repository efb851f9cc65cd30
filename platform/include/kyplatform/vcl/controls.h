#pragma once
// Controls: the framework's visual components over the window system.
//
// Message dispatch. Every message of a control enters WndProc, which hands it
// to Dispatch. Dispatch finds the handler bound to the message number in the
// most derived class that has one; a handler's "inherited" handling is the
// Dispatch of its base class, which goes on to that class's handler or, when
// no class has one, to DefaultHandler (the window system's default for a
// windowed control). DispatchByNumber below lets a class bind its handlers
// in a table.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kyplatform/vcl/classes.h"
#include "kyplatform/vcl/controls_layout.h"
#include "kyplatform/vcl/dragdrop.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/types.h"

namespace vcl {

// The framework's own messages.
constexpr Cardinal CM_BASE = 0xB000;
constexpr Cardinal CM_ACTIVATE = CM_BASE + 0;
constexpr Cardinal CM_DEACTIVATE = CM_BASE + 1;
constexpr Cardinal CM_CANCELMODE = CM_BASE + 4;
constexpr Cardinal CM_DIALOGKEY = CM_BASE + 5;
constexpr Cardinal CM_VISIBLECHANGED = CM_BASE + 11;
constexpr Cardinal CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr Cardinal CM_COLORCHANGED = CM_BASE + 13;
constexpr Cardinal CM_FONTCHANGED = CM_BASE + 14;
constexpr Cardinal CM_CURSORCHANGED = CM_BASE + 15;
constexpr Cardinal CM_CTL3DCHANGED = CM_BASE + 16;
constexpr Cardinal CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr Cardinal CM_ENTER = CM_BASE + 26;
constexpr Cardinal CM_EXIT = CM_BASE + 27;
constexpr Cardinal CM_DESIGNHITTEST = CM_BASE + 28;
constexpr Cardinal CM_WANTSPECIALKEY = CM_BASE + 30;
constexpr Cardinal CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr Cardinal CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr Cardinal CM_PARENTCTL3DCHANGED = CM_BASE + 17;
constexpr Cardinal CM_SHOWHINTCHANGED = CM_BASE + 19;
constexpr Cardinal CM_PARENTSHOWHINTCHANGED = CM_BASE + 20;
constexpr Cardinal CM_BIDIMODECHANGED = CM_BASE + 60;
constexpr Cardinal CM_PARENTBIDIMODECHANGED = CM_BASE + 61;

struct TMessage {
  Cardinal Msg = 0;
  win32::WPARAM WParam = 0;
  win32::LPARAM LParam = 0;
  win32::LRESULT Result = 0;
};

// Readings of a message's parameters, named as the handlers use them.
struct TWMKey {
  explicit TWMKey(const TMessage& M) : CharCode(Word(M.WParam)), KeyData(int(M.LParam)) {}
  Word CharCode;
  int KeyData;
};
struct TWMMouse {
  explicit TWMMouse(const TMessage& M)
      : Keys(int(M.WParam)), XPos(win32::GET_X_LPARAM(M.LParam)),
        YPos(win32::GET_Y_LPARAM(M.LParam)) {}
  int Keys;
  int XPos;
  int YPos;
  TPoint Pos() const { return Point(XPos, YPos); }
};
// Screen position of WM_NCHITTEST and WM_MOUSEWHEEL.
using TWMNCHitTest = TWMMouse;
struct TWMScroll {
  explicit TWMScroll(const TMessage& M)
      : ScrollCode(int(int16_t(win32::LOWORD(M.WParam)))),
        Pos(int(int16_t(win32::HIWORD(M.WParam)))),
        ScrollBar(reinterpret_cast<win32::HWND>(M.LParam)) {}
  int ScrollCode;
  int Pos;
  win32::HWND ScrollBar;
};
struct TWMSetCursor {
  explicit TWMSetCursor(const TMessage& M)
      : CursorWnd(reinterpret_cast<win32::HWND>(M.WParam)),
        HitTest(int(int16_t(win32::LOWORD(uintptr_t(M.LParam))))),
        MouseMsg(int(win32::HIWORD(uintptr_t(M.LParam)))) {}
  win32::HWND CursorWnd;
  int HitTest;
  int MouseMsg;
};
struct TWMSize {
  explicit TWMSize(const TMessage& M)
      : SizeType(int(M.WParam)), Width(int(win32::LOWORD(uintptr_t(M.LParam)))),
        Height(int(win32::HIWORD(uintptr_t(M.LParam)))) {}
  int SizeType;
  int Width;
  int Height;
};
struct TWMTimer {
  explicit TWMTimer(const TMessage& M) : TimerID(uintptr_t(M.WParam)) {}
  uintptr_t TimerID;
};
struct TWMMouseWheel {
  explicit TWMMouseWheel(const TMessage& M)
      : Keys(int(win32::LOWORD(M.WParam))), WheelDelta(int(int16_t(win32::HIWORD(M.WParam)))),
        XPos(win32::GET_X_LPARAM(M.LParam)), YPos(win32::GET_Y_LPARAM(M.LParam)) {}
  int Keys;
  int WheelDelta;
  int XPos;
  int YPos;
};

// A class's message handlers bound to their numbers.
template <class T> struct TMessageHandler {
  Cardinal Msg;
  void (T::*Handler)(TMessage&);
};
// Calls Self's handler for Message.Msg from Table; false when it has none.
template <class T, size_t N>
bool DispatchByNumber(T* Self, const TMessageHandler<T> (&Table)[N], TMessage& Message) {
  for (const TMessageHandler<T>& H : Table)
    if (H.Msg == Message.Msg) {
      (Self->*H.Handler)(Message);
      return true;
    }
  return false;
}

enum class TControlStyleItem {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents
};
using TControlStyle = TSet<TControlStyleItem, 17>;
constexpr TControlStyleItem csAcceptsControls = TControlStyleItem::csAcceptsControls;
constexpr TControlStyleItem csCaptureMouse = TControlStyleItem::csCaptureMouse;
constexpr TControlStyleItem csClickEvents = TControlStyleItem::csClickEvents;
constexpr TControlStyleItem csFramed = TControlStyleItem::csFramed;
constexpr TControlStyleItem csSetCaption = TControlStyleItem::csSetCaption;
constexpr TControlStyleItem csOpaque = TControlStyleItem::csOpaque;
constexpr TControlStyleItem csDoubleClicks = TControlStyleItem::csDoubleClicks;
constexpr TControlStyleItem csNoStdEvents = TControlStyleItem::csNoStdEvents;

enum class TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem, 7>;
constexpr TShiftStateItem ssShift = TShiftStateItem::ssShift;
constexpr TShiftStateItem ssAlt = TShiftStateItem::ssAlt;
constexpr TShiftStateItem ssCtrl = TShiftStateItem::ssCtrl;
constexpr TShiftStateItem ssLeft = TShiftStateItem::ssLeft;
constexpr TShiftStateItem ssRight = TShiftStateItem::ssRight;
constexpr TShiftStateItem ssMiddle = TShiftStateItem::ssMiddle;
constexpr TShiftStateItem ssDouble = TShiftStateItem::ssDouble;

// The key flags of a mouse message (MK_*), with Alt read from the keyboard.
TShiftState KeysToShiftState(Word Keys);
// The modifiers of a key message: Shift and Ctrl from the keyboard, Alt from
// bit 29 of its key data.
TShiftState KeyDataToShiftState(int KeyData);

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
// MousePos in client coordinates, (-1, -1) for a request from the keyboard.
using TContextPopupEvent =
    std::function<void(TObject* Sender, const TPoint& MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent =
    std::function<void(TObject* Sender, TShiftState Shift, const TPoint& MousePos, bool& Handled)>;

// Whether the controls have the look of the newer window system (no frame of
// their own); true on every host we run on.
bool NewStyleControls();

enum TAlignment : uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
enum TBorderStyle : uint8_t { bsNone = 0, bsSingle = 1 };
enum TScrollStyle : uint8_t { ssNone = 0, ssHorizontal = 1, ssVertical = 2, ssBoth = 3 };

class TWinControl;
class TCustomForm;
class TCanvas;
class TPopupMenu;

// What a windowed control asks the window system for when its window is made.
struct TCreateParams {
  std::string Caption;
  win32::DWORD Style = 0;
  win32::DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  win32::HWND WndParent = nullptr;
  void* Param = nullptr;
  struct {
    win32::UINT style = 0;
  } WindowClass;
  std::string WinClassName;
};

class TControl : public TComponent {
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  const char* ClassName() const override { return "TControl"; }

  TWinControl* GetParent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int GetLeft() const { return FLeft; }
  int GetTop() const { return FTop; }
  int GetWidth() const { return FWidth; }
  int GetHeight() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect GetBoundsRect() const { return Rect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }

  virtual int GetClientWidth() const { return FWidth; }
  virtual int GetClientHeight() const { return FHeight; }
  // Both client extents in one call; a control that changes how they are
  // found overrides all three.
  virtual TRect GetClientRect() const { return Rect(0, 0, GetClientWidth(), GetClientHeight()); }
  virtual TPoint ScreenToClient(const TPoint& P);
  virtual TPoint ClientToScreen(const TPoint& P);

  TControlStyle GetControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }

  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  bool GetParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);

  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  // Visible, and so are all parents up to a shown top-level window.
  virtual bool GetShowing() const;
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }
  // The text a control shows as its caption (a form's window title). Until
  // one is set, a control with csSetCaption shows its name.
  std::string GetCaption() const;
  void SetCaption(const std::string& Value);

  TBiDiMode GetBiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value);
  bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }

  // Where the parent places the control; see controls_layout.h.
  TAlign GetAlign() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors GetAnchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);
  TSizeConstraints* GetConstraints() const { return FConstraints.get(); }
  void SetConstraints(TSizeConstraints* Value) { FConstraints->Assign(Value); }

  // A Parent* flag that is true makes the control follow its parent's value;
  // setting the value itself clears the flag.
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value);
  bool GetParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  bool GetParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value);
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool GetParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  // The text the application shows while the mouse rests on the control.
  const std::string& GetHint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }

  bool GetMouseCapture() const;
  void SetMouseCapture(bool Value);

  // Sends a message straight to the window procedure and returns its result.
  win32::LRESULT Perform(Cardinal Msg, win32::WPARAM WParam, win32::LPARAM LParam);
  virtual void WndProc(TMessage& Message);
  // Where the control's messages go first; empty (the default): WndProc.
  // Another component that takes over a control's messages sets it and
  // passes on to WndProc what it leaves alone.
  using TWndMethod = std::function<void(TMessage& Message)>;
  const TWndMethod& GetWindowProc() const { return FWindowProc; }
  void SetWindowProc(TWndMethod Value) { FWindowProc = std::move(Value); }
  // Hands a message to the window procedure.
  void CallWindowProc(TMessage& Message) { FWindowProc ? FWindowProc(Message) : WndProc(Message); }
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);

  virtual void Invalidate();
  virtual void Update();
  void Repaint();

  // Tells the active control of every form above this one to cancel a mode
  // (capture, tracking) that Sender is about to interrupt.
  void SendCancelMode(TControl* Sender);

  // The menu a context request pops up when OnContextPopup leaves it unhandled.
  TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);
  const TContextPopupEvent& GetOnContextPopup() const { return FOnContextPopup; }
  void SetOnContextPopup(TContextPopupEvent Value) { FOnContextPopup = std::move(Value); }

  // Dragging this control's content (dkDrag), or the control itself onto a
  // windowed control that is a dock site (dkDock): see dragdrop.h.
  TDragKind GetDragKind() const { return FDragKind; }
  void SetDragKind(TDragKind Value) { FDragKind = Value; }
  TDragMode GetDragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  // Shown while the control under the mouse accepts the drag.
  TCursor GetDragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor Value) { FDragCursor = Value; }
  // Begins a drag at once, or once the mouse has moved Threshold pixels
  // (DragThreshold when negative) with the left button held.
  void BeginDrag(bool Immediate, int Threshold = -1);
  // Ends a drag: dropped on the accepting control under the mouse, or cancelled.
  void EndDrag(bool Drop);
  bool Dragging() const;
  // Called on the control under the mouse while something is dragged.
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int X, int Y);
  const TStartDragEvent& GetOnStartDrag() const { return FOnStartDrag; }
  void SetOnStartDrag(TStartDragEvent Value) { FOnStartDrag = std::move(Value); }
  const TDragOverEvent& GetOnDragOver() const { return FOnDragOver; }
  void SetOnDragOver(TDragOverEvent Value) { FOnDragOver = std::move(Value); }
  const TDragDropEvent& GetOnDragDrop() const { return FOnDragDrop; }
  void SetOnDragDrop(TDragDropEvent Value) { FOnDragDrop = std::move(Value); }
  const TEndDragEvent& GetOnEndDrag() const { return FOnEndDrag; }
  void SetOnEndDrag(TEndDragEvent Value) { FOnEndDrag = std::move(Value); }
  const TStartDockEvent& GetOnStartDock() const { return FOnStartDock; }
  void SetOnStartDock(TStartDockEvent Value) { FOnStartDock = std::move(Value); }
  const TEndDragEvent& GetOnEndDock() const { return FOnEndDock; }
  void SetOnEndDock(TEndDragEvent Value) { FOnEndDock = std::move(Value); }

  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
  const TNotifyEvent& GetOnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent Value) { FOnDblClick = std::move(Value); }
  const TMouseEvent& GetOnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent Value) { FOnMouseDown = std::move(Value); }
  const TMouseMoveEvent& GetOnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(TMouseMoveEvent Value) { FOnMouseMove = std::move(Value); }
  const TMouseEvent& GetOnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent Value) { FOnMouseUp = std::move(Value); }
  const TMouseWheelUpDownEvent& GetOnMouseWheelDown() const { return FOnMouseWheelDown; }
  void SetOnMouseWheelDown(TMouseWheelUpDownEvent Value) { FOnMouseWheelDown = std::move(Value); }
  const TMouseWheelUpDownEvent& GetOnMouseWheelUp() const { return FOnMouseWheelUp; }
  void SetOnMouseWheelUp(TMouseWheelUpDownEvent Value) { FOnMouseWheelUp = std::move(Value); }

  virtual void Click();
  virtual void DblClick();
  void Loaded() override;

protected:
  // The bounds were set from outside: the parent learns where the control
  // now stands (its anchor distances, its place among aligned children).
  void BoundsSet();
  // Takes the parent's value for every Parent* flag that is set.
  virtual void TakeParentValues();
  // Answers the CM_*CHANGED and CM_PARENT*CHANGED messages; false for others.
  bool InheritanceMessage(TMessage& Message);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Fires OnContextPopup; Handled true keeps the popup menu back.
  virtual void DoContextPopup(const TPoint& MousePos, bool& Handled);
  // Asked on a right-button release: true when the control used the press
  // for something of its own (a drag), so the release asks for no menu.
  virtual bool RightButtonUsed() const { return false; }
  virtual void DoStartDrag(TDragObject*& DragObject);
  virtual void DoEndDrag(TObject* Target, int X, int Y);
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // Fire the wheel events; the result says whether a handler dealt with it.
  virtual bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos);
  // The window this control draws in and takes the mouse through: its own
  // for a windowed control, else its parent's (null when there is none).
  virtual win32::HWND OwnWindow() const;

  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TControlStyle FControlStyle;
  TColor FColor = TColor(0x80000000 | 5); // clWindow
  bool FParentColor = true;
  bool FVisible = true;
  bool FEnabled = true;
  TCursor FCursor = crDefault;
  TBiDiMode FBiDiMode = bdLeftToRight;
  std::string FCaption;
  bool FCaptionSet = false;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  std::unique_ptr<TSizeConstraints> FConstraints;
  // The bounds and the parent's client size when the bounds were last set
  // from outside; anchored sides keep their distance from these.
  TRect FAnchorBounds;
  TPoint FAnchorParentSize;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FParentBiDiMode = true;
  bool FShowHint = false;
  bool FParentShowHint = true;
  // Set while a value comes from the parent, so its Parent* flag stays.
  bool FFromParent = false;
  std::string FHint;
  TPopupMenu* FPopupMenu = nullptr;
  TDragKind FDragKind = dkDrag;
  TDragMode FDragMode = dmManual;
  TCursor FDragCursor = crDrag;
  TStartDragEvent FOnStartDrag;
  TDragOverEvent FOnDragOver;
  TDragDropEvent FOnDragDrop;
  TEndDragEvent FOnEndDrag;
  TStartDockEvent FOnStartDock;
  TEndDragEvent FOnEndDock;
  TContextPopupEvent FOnContextPopup;
  TNotifyEvent FOnClick;
  TNotifyEvent FOnDblClick;
  TMouseEvent FOnMouseDown;
  TMouseMoveEvent FOnMouseMove;
  TMouseEvent FOnMouseUp;
  TMouseWheelUpDownEvent FOnMouseWheelDown;
  TMouseWheelUpDownEvent FOnMouseWheelUp;

private:
  void MouseButtonMessage(TMessage& Message, TMouseButton Button, int Kind);
  void MouseWheelMessage(TMessage& Message);
  void ContextMenuMessage(TMessage& Message);
  // While this control drags: the messages that move, drop or cancel it.
  struct TDragTrack {
    TPoint Start; // screen position of the press
    int Threshold = DragThreshold;
    bool Started = false;
    bool Ending = false;
    TControl* Target = nullptr;
    bool Accepted = false;
    std::unique_ptr<TDragObject> Object;
  };
  bool DragMessage(TMessage& Message);
  void StartDragging();
  void DragTo(TPoint Screen);
  // The control a drag at At would go to: the one under the mouse, or for a
  // docking drag the dock site nearest above it that is not this control.
  TControl* DragTargetAt(TPoint At) const;
  void DropOn(TControl* Target, TObject* Source, TPoint ClientPos);
  void SetDragTarget(TControl* Target);
  std::unique_ptr<TDragTrack> FDrag;
  TWndMethod FWindowProc;
  bool FClicked = false;
  int FWheelAccumulator = 0;
  friend class TWinControl;
};

class TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;
  const char* ClassName() const override { return "TWinControl"; }

  // The window, made when first asked for (its parents' windows first).
  win32::HWND GetHandle();
  // The window as currently held, null when none was made.
  win32::HWND GetWindowHandle() const { return FHandle; }
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  // Destroys the window (children first); it is made again when needed.
  void DestroyHandle();
  // Makes the window anew with fresh creation parameters, keeping the focus.
  void RecreateWnd();

  void SetParent(TWinControl* AParent) override;
  int GetControlCount() const { return int(FControls.size()); }
  TControl* GetControls(int Index) const;
  bool ContainsControl(const TControl* Control) const;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  int GetClientWidth() const override;
  int GetClientHeight() const override;
  TRect GetClientRect() const override;
  bool GetShowing() const override { return FShowing; }

  bool GetTabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  // Place among the parent's windowed controls in tab order; -1 without a parent.
  int GetTabOrder() const;
  void SetTabOrder(int Value);
  bool GetCtl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  // Whether a docking drag may drop controls here.
  bool GetDockSite() const { return FDockSite; }
  void SetDockSite(bool Value) { FDockSite = Value; }
  // Asked while a control is dragged over this dock site, and on its drop
  // (which makes the control a child at the drop point).
  virtual void DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DockDrop(TDragDockObject* Source, int X, int Y);
  const TDockOverEvent& GetOnDockOver() const { return FOnDockOver; }
  void SetOnDockOver(TDockOverEvent Value) { FOnDockOver = std::move(Value); }
  const TDockDropEvent& GetOnDockDrop() const { return FOnDockDrop; }
  void SetOnDockDrop(TDockDropEvent Value) { FOnDockDrop = std::move(Value); }
  bool GetParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool Value);

  // Lays out the aligned and anchored children in the client area.
  void Realign();
  // Holds layout back over several changes; the last EnableAlign lays out.
  void DisableAlign() { ++FAlignDisabled; }
  void EnableAlign();
  bool GetDoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }

  // On a form whose chain of parents is visible and enabled.
  virtual bool CanFocus() const;
  virtual void SetFocus();
  bool Focused() const;
  // The windowed controls below this one in tab order, depth first.
  void GetTabOrderList(std::vector<TWinControl*>& List) const;
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                               bool CheckParent) const;
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

  void Invalidate() override;
  void Update() override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;

  const TKeyEvent& GetOnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(TKeyEvent Value) { FOnKeyDown = std::move(Value); }
  const TKeyEvent& GetOnKeyUp() const { return FOnKeyUp; }
  void SetOnKeyUp(TKeyEvent Value) { FOnKeyUp = std::move(Value); }
  const TKeyPressEvent& GetOnKeyPress() const { return FOnKeyPress; }
  void SetOnKeyPress(TKeyPressEvent Value) { FOnKeyPress = std::move(Value); }
  const TNotifyEvent& GetOnEnter() const { return FOnEnter; }
  void SetOnEnter(TNotifyEvent Value) { FOnEnter = std::move(Value); }
  const TNotifyEvent& GetOnExit() const { return FOnExit; }
  void SetOnExit(TNotifyEvent Value) { FOnExit = std::move(Value); }

  // The control whose window Window is, or null.
  static TWinControl* FindControl(win32::HWND Window);

protected:
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateHandle();
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // Draws the control into the device context of a paint.
  virtual void PaintWindow(win32::HDC DC) {}
  // Whether a control without a parent shows: once it has a window.
  virtual bool ShowsWithoutParent() const { return FHandle != nullptr; }
  void UpdateShowing();
  // Takes the bounds from the window after the window system moved or sized it.
  void UpdateBounds();
  void TakeParentValues() override;
  // Places the aligned children, then the anchored ones.
  virtual void AlignControls();
  // Lays out again when the client size differs from the last layout's.
  void ClientSizeChanged();
  win32::HWND OwnWindow() const override { return FHandle; }

  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void DoEnter();
  virtual void DoExit();

  TKeyEvent FOnKeyDown;
  TKeyEvent FOnKeyUp;
  TKeyPressEvent FOnKeyPress;
  TNotifyEvent FOnEnter;
  TNotifyEvent FOnExit;

private:
  static win32::LRESULT StdWndProc(win32::HWND Window, win32::UINT Msg, win32::WPARAM WParam,
                                   win32::LPARAM LParam);
  void InsertControl(TControl* Control);
  void RemoveControl(TControl* Control);
  // Takes the focus and the form's active control away from this control
  // and the controls inside it.
  void RemoveFocus();
  bool KeyMessage(TMessage& Message);
  void PaintMessage(TMessage& Message);
  void EraseMessage(TMessage& Message);
  bool CursorMessage(TMessage& Message);

  win32::HWND FHandle = nullptr;
  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;
  bool FShowing = false;
  bool FUpdatingShowing = false;
  bool FTabStop = false;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  bool FDockSite = false;
  TDockOverEvent FOnDockOver;
  TDockDropEvent FOnDockDrop;
  bool FDoubleBuffered = false;
  int FAlignDisabled = 0;
  bool FAligning = false;
  TPoint FAlignedClientSize;
  friend class TControl;
};

class TCustomControl : public TWinControl {
public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  const char* ClassName() const override { return "TCustomControl"; }

  // Valid during Paint, drawing into the area to redraw.
  TCanvas* GetCanvas() const { return FCanvas.get(); }

protected:
  virtual void Paint() {}
  // Gives the canvas the device context of a paint and calls Paint.
  void PaintWindow(win32::HDC DC) override;

private:
  std::unique_ptr<TCanvas> FCanvas;
};

} // namespace vcl
