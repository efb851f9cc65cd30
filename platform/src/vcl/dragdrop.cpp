// Drag and drop between controls. The source holds the mouse while it drags;
// each move asks the control under the mouse whether it accepts, the release
// drops there, Escape, a right press or a lost capture cancel.

#include <cstdlib>

#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/windows.h"

namespace vcl {

// False while a press still waits to pass the threshold: FDrag exists then, but Started is not yet
// set.
bool TControl::Dragging() const {
  return FDrag && FDrag->Started;
}

// Does nothing while a drag is under way or when there is no window to capture with. A negative
// Threshold keeps the default of TDragTrack. The capture brings in moves made outside the control
// too.
void TControl::BeginDrag(bool Immediate, int Threshold) {
  win32::HWND Window = OwnWindow();
  if (FDrag || !Window) return;
  FDrag = std::make_unique<TDragTrack>();
  win32::GetCursorPos(&FDrag->Start);
  if (Threshold >= 0) FDrag->Threshold = Threshold;
  win32::SetCapture(Window);
  if (Immediate) StartDragging();
}

void TControl::StartDragging() {
  // Set before the start handlers run, so that Dragging is already true inside them.
  FDrag->Started = true;
  TDragObject* Object = nullptr;
  if (FDragKind == dkDock) {
    TDragDockObject* Dock = nullptr;
    if (FOnStartDock) FOnStartDock(this, Dock);
    Object = Dock ? Dock : new TDragDockObject(this);
  } else {
    DoStartDrag(Object);
  }
  // The start handler may have ended the drag, which destroys FDrag. Otherwise FDrag takes
  // ownership of the object; without FDrag it must be deleted here. A null object is allowed and
  // makes the control itself the source.
  if (FDrag)
    FDrag->Object.reset(Object);
  else
    delete Object;
  TPoint At;
  win32::GetCursorPos(&At);
  if (FDrag) DragTo(At);
}

// Keeps the free notification in step with the target: the old one is withdrawn before the new one
// is requested. The control needs none for itself.
void TControl::SetDragTarget(TControl* Target) {
  if (FDrag->Target == Target) return;
  if (FDrag->Target && FDrag->Target != this) FDrag->Target->RemoveFreeNotification(this);
  FDrag->Target = Target;
  // A target destroyed during the drag must not be called again.
  if (Target && Target != this) Target->FreeNotification(this);
}

namespace {

// Asks Target whether it takes the drag: a dock site for a docking drag.
void AskTarget(TControl* Target, TObject* Source, TPoint P, TDragState State, bool& Accept) {
  // The cast to TWinControl relies on DragTargetAt, which returns only windowed controls.
  if (auto* Dock = dynamic_cast<TDragDockObject*>(Source))
    static_cast<TWinControl*>(Target)->DockOver(Dock, P.X, P.Y, State, Accept);
  else
    Target->DragOver(Source, P.X, P.Y, State, Accept);
}

} // namespace

// An ordinary drag takes the control directly under the mouse. A docking drag climbs to the
// nearest dock site, passing over the dragged control and those inside it, since it cannot be
// docked into itself.
TControl* TControl::DragTargetAt(TPoint At) const {
  TWinControl* Under = TWinControl::FindControl(win32::WindowFromPoint(At));
  if (FDragKind != dkDock) return Under;
  auto* Self = dynamic_cast<const TWinControl*>(this);
  for (TWinControl* W = Under; W; W = W->GetParent())
    if (W->GetDockSite() && !(Self && Self->ContainsControl(W))) return W;
  return nullptr;
}

void TControl::DropOn(TControl* Target, TObject* Source, TPoint P) {
  if (auto* Dock = dynamic_cast<TDragDockObject*>(Source))
    static_cast<TWinControl*>(Target)->DockDrop(Dock, P.X, P.Y);
  else
    Target->DragDrop(Source, P.X, P.Y);
}

void TWinControl::DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
  // A dock site accepts unless its handler objects, whereas DragOver refuses when there is no
  // handler.
  Accept = true;
  if (FOnDockOver) FOnDockOver(this, Source, X, Y, State, Accept);
}

void TWinControl::DockDrop(TDragDockObject* Source, int X, int Y) {
  if (TControl* C = Source->GetControl()) {
    // The parent changes first because X and Y are client coordinates of the new one. The control
    // keeps its size.
    C->SetParent(this);
    C->SetBounds(X, Y, C->GetWidth(), C->GetHeight());
  }
  if (FOnDockDrop) FOnDockDrop(this, Source, X, Y);
}

// Moving from control A to B sends dsDragLeave to A and dsDragEnter to B; further moves over B
// send dsDragMove. Each handler may end the drag, so FDrag is tested again after the calls.
void TControl::DragTo(TPoint At) {
  TControl* Under = DragTargetAt(At);
  TObject* Source = FDrag->Object ? static_cast<TObject*>(FDrag->Object.get()) : this;
  TDragState State = dsDragMove;
  if (Under != FDrag->Target) {
    if (TControl* Old = FDrag->Target) {
      bool Ignored = false;
      AskTarget(Old, Source, Old->ScreenToClient(At), dsDragLeave, Ignored);
    }
    if (!FDrag) return;
    SetDragTarget(Under);
    State = dsDragEnter;
  }
  bool Accept = false;
  if (Under) AskTarget(Under, Source, Under->ScreenToClient(At), State, Accept);
  if (!FDrag) return;
  // The target is tested as well because its handler may have destroyed it.
  FDrag->Accepted = FDrag->Target && Accept;
  win32::SetCursor(Screen->GetCursors(FDrag->Accepted ? FDragCursor : crNoDrop));
}

void TControl::EndDrag(bool Drop) {
  if (!FDrag || FDrag->Ending) return;
  // Releasing the capture sends WM_CAPTURECHANGED, which would end the drag a second time. With
  // Ending set, both DragMessage and this method ignore it.
  FDrag->Ending = true;
  TPoint At;
  win32::GetCursorPos(&At);
  if (GetMouseCapture()) win32::ReleaseCapture();
  TObject* Source = FDrag->Object ? static_cast<TObject*>(FDrag->Object.get()) : this;
  TControl* Dropped = nullptr;
  TPoint P{};
  if (FDrag->Started && FDrag->Target) {
    TControl* Target = FDrag->Target;
    // Converted before the drop, which may destroy the target. A started drag with a target ends
    // in either a drop or a dsDragLeave.
    P = Target->ScreenToClient(At);
    if (Drop && FDrag->Accepted) {
      DropOn(Target, Source, P);
      Dropped = FDrag->Target; // null when the drop destroyed it
    } else {
      bool Ignored = false;
      AskTarget(Target, Source, P, dsDragLeave, Ignored);
    }
  }
  const bool Started = FDrag->Started;
  if (FDrag->Target) SetDragTarget(nullptr);
  const int X = Dropped ? P.X : 0, Y = Dropped ? P.Y : 0;
  if (Started && FDragKind == dkDock) {
    // The end handlers receive a null target and (0, 0) when nothing was dropped. A drag that
    // never passed the threshold fires neither of them.
    if (FOnEndDock) FOnEndDock(this, Dropped, X, Y);
  } else if (Started) {
    DoEndDrag(Dropped, X, Y);
  }
  // Released last, because the drag object it owns is passed to the drop and leave handlers.
  FDrag.reset();
}

// True means the message is consumed and the control does not see it.
bool TControl::DragMessage(TMessage& Message) {
  using namespace win32;
  if (FDrag->Ending) return false;
  switch (Message.Msg) {
  case WM_MOUSEMOVE: {
    TPoint At;
    GetCursorPos(&At);
    // With a threshold of 5 and a start at (100, 100), a move to (105, 97) is swallowed and one to
    // (106, 97) starts the drag. Passing it on either axis is enough.
    if (!FDrag->Started && std::abs(At.X - FDrag->Start.X) <= FDrag->Threshold &&
        std::abs(At.Y - FDrag->Start.Y) <= FDrag->Threshold)
      return true;
    if (FDrag->Started)
      DragTo(At);
    else
      StartDragging();
    return true;
  }
  case WM_LBUTTONUP:
    EndDrag(true);
    return true;
  case WM_RBUTTONDOWN:
    EndDrag(false);
    return true;
  case WM_KEYDOWN:
    // Other keys are swallowed while the mouse is held for the drag.
    if (Message.WParam != WPARAM(VK_ESCAPE)) return true;
    EndDrag(false);
    return true;
  case WM_CAPTURECHANGED:
  case WM_CANCELMODE:
  case CM_CANCELMODE:
    EndDrag(false);
    // The drag is cancelled, but the control still gets the message for its own handling.
    return false;
  default:
    return false;
  }
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (FOnStartDrag) FOnStartDrag(this, DragObject);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = false;
  if (!FOnDragOver) return;
  // The handler starts from acceptance and has to clear Accept to refuse.
  Accept = true;
  FOnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (FOnDragDrop) FOnDragDrop(this, Source, X, Y);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (FOnEndDrag) FOnEndDrag(this, Target, X, Y);
}

} // namespace vcl
