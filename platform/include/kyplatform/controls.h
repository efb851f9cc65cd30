/*
 * Declares the visible components in three layers: a control with bounds, colours and click
 * handlers, a windowed control that can be a parent, and a custom control that draws itself. The
 * single-side setters all lead to the virtual SetBounds, so a derived class can follow moves and
 * resizes in one place. Painting enters through PaintWindow, which ties the canvas to a device
 * context and calls Paint, where derived classes draw. The canvas is therefore of use only during
 * that call.
 */
#pragma once
// Controls: the framework's visual components.

#include <memory>

#include "kyplatform/classes.h"
#include "kyplatform/win32types.h"

namespace vcl {

// The size given to TControlStyle below must match the number of items here, 17 now; adding one
// means raising it too.
enum class TControlStyleItem {
  csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
  csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible,
  csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents
};
using TControlStyle = TSet<TControlStyleItem, 17>;
// The enum is scoped; these constants let code write the bare names.
constexpr TControlStyleItem csCaptureMouse = TControlStyleItem::csCaptureMouse;
constexpr TControlStyleItem csClickEvents = TControlStyleItem::csClickEvents;
constexpr TControlStyleItem csFramed = TControlStyleItem::csFramed;
constexpr TControlStyleItem csOpaque = TControlStyleItem::csOpaque;
constexpr TControlStyleItem csDoubleClicks = TControlStyleItem::csDoubleClicks;
constexpr TControlStyleItem csNoStdEvents = TControlStyleItem::csNoStdEvents;

// Whether the controls have the look of the newer window system (no frame of
// their own); true on every host we run on.
bool NewStyleControls();

// Forward declarations are enough, since this header holds both classes only by pointer.
class TWinControl;
class TCanvas;

class TControl : public TComponent {
public:
  explicit TControl(TComponent* AOwner);
  const char* ClassName() const override { return "TControl"; }

  TWinControl* GetParent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int GetLeft() const { return FLeft; }
  int GetTop() const { return FTop; }
  int GetWidth() const { return FWidth; }
  int GetHeight() const { return FHeight; }
  // Passes the other three values unchanged, so an override of SetBounds sees these changes as
  // well.
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  // Right and Bottom are exclusive: Left 10 and Width 50 give Right 60.
  TRect GetBoundsRect() const { return Rect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }

  // Virtual so that a class whose frame or bars take up space can report less; GetClientRect
  // follows the override.
  virtual int GetClientWidth() const { return FWidth; }
  virtual int GetClientHeight() const { return FHeight; }
  TRect GetClientRect() const { return Rect(0, 0, GetClientWidth(), GetClientHeight()); }

  TControlStyle GetControlStyle() const { return FControlStyle; }
  // Replaces the whole set: to change one item, read the set, alter it and write it back.
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }

  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  bool GetParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);

  bool GetVisible() const { return FVisible; }
  // Only stores the flag; no repaint is started here.
  void SetVisible(bool Value) { FVisible = Value; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }

  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
  const TNotifyEvent& GetOnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent Value) { FOnDblClick = std::move(Value); }

  virtual void Click();
  virtual void DblClick();

protected:
  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TControlStyle FControlStyle;
  // The high bit marks a system colour index instead of an RGB value, so the shade follows the
  // user's settings.
  TColor FColor = TColor(0x80000000 | 5); // clWindow
  bool FParentColor = true;
  bool FVisible = true;
  bool FEnabled = true;
  TNotifyEvent FOnClick;
  TNotifyEvent FOnDblClick;
};

class TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* AOwner);
  const char* ClassName() const override { return "TWinControl"; }

  bool GetTabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  // No window exists until the window system creates one.
  bool HandleAllocated() const { return false; }

private:
  bool FTabStop = false;
};

class TCustomControl : public TWinControl {
public:
  explicit TCustomControl(TComponent* AOwner);
  // Declared here but defined elsewhere because unique_ptr needs the complete TCanvas to delete
  // it, and here the class is only forward declared.
  ~TCustomControl() override;
  const char* ClassName() const override { return "TCustomControl"; }

  // Valid during Paint, drawing into the area to redraw.
  TCanvas* GetCanvas() const { return FCanvas.get(); }

protected:
  // Does nothing by default, so a class without drawing of its own need not override it.
  virtual void Paint() {}
  // Gives the canvas the device context of a paint and calls Paint.
  virtual void PaintWindow(win32::HDC DC);

private:
  std::unique_ptr<TCanvas> FCanvas;
};

} // namespace vcl
