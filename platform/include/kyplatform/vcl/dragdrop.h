#pragma once
// Dragging one control's content onto another: the kinds and modes of a
// drag, what a handler may hand out as the dragged thing, and the events.

#include <functional>

#include "kyplatform/vcl/classes.h"

namespace vcl {

enum TDragKind : uint8_t { dkDrag, dkDock };
// dmAutomatic: a left press begins a drag once the mouse moves beyond the
// threshold; dmManual: only BeginDrag does.
enum TDragMode : uint8_t { dmManual, dmAutomatic };
enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

// What OnStartDrag may hand out to stand for the dragged thing; the drag
// owns it and destroys it when it ends. Without one, the source control
// itself is the Source the targets see.
class TDragObject : public TObject {
public:
  const char* ClassName() const override { return "TDragObject"; }
};

class TControl;

// What a docking drag carries: the control that is to be docked.
class TDragDockObject : public TDragObject {
public:
  explicit TDragDockObject(TControl* AControl) : FControl(AControl) {}
  const char* ClassName() const override { return "TDragDockObject"; }
  TControl* GetControl() const { return FControl; }

private:
  TControl* FControl;
};

using TStartDockEvent = std::function<void(TObject* Sender, TDragDockObject*& DragObject)>;
// Asked of a dock site under the mouse; Accept starts true.
using TDockOverEvent = std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y,
                                          TDragState State, bool& Accept)>;
using TDockDropEvent = std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
// X, Y in the target's client coordinates; Accept starts true when a handler
// is set, and without a handler the target refuses.
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y,
                                          TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
// Target is null when the drag was cancelled or dropped where no one accepted.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

// Pixels the mouse moves from the press before an automatic drag begins.
constexpr int DragThreshold = 5;

} // namespace vcl
