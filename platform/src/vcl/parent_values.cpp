// Values a control takes from its parent: colour, font, reading order, 3D
// look and hints. A change of one of them on a parent reaches, as a
// CM_PARENT*CHANGED message, every child whose Parent* flag is set, and from
// there the children's children.

#include "kyplatform/core/scope.h"
#include "kyplatform/vcl/controls.h"

namespace vcl {

// Setting a Parent* flag performs the matching CM_PARENT* message on the control itself, so it
// takes the parent's value at once; clearing the flag leaves the current value in place.
// InheritanceMessage does both halves of the passing on: it turns a change into a message for each
// child, and answers such a message by copying the value from FParent. During the copy FFromParent
// is true, which lets setters tell an inherited value from one set directly.
void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  if (Value) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetFont(TFont* Value) {
  // A font set directly ends the following of the parent; one that arrives through inheritance
  // must leave the flag alone.
  if (!FFromParent) FParentFont = false;
  FFont->Assign(Value);
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (Value) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
  if (FParentBiDiMode == Value) return;
  FParentBiDiMode = Value;
  if (Value) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

void TControl::SetShowHint(bool Value) {
  // The flag is cleared before the comparison, so setting the value the control already has still
  // detaches it from the parent.
  if (!FFromParent) FParentShowHint = false;
  if (FShowHint == Value) return;
  FShowHint = Value;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
  if (FParentShowHint == Value) return;
  FParentShowHint = Value;
  if (Value) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool Value) {
  if (FParentCtl3D == Value) return;
  FParentCtl3D = Value;
  if (Value) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TControl::TakeParentValues() {
  // The messages go out whatever the flags say, because InheritanceMessage checks each flag before
  // it copies.
  for (Cardinal Msg : {CM_PARENTCOLORCHANGED, CM_PARENTFONTCHANGED, CM_PARENTBIDIMODECHANGED,
                       CM_PARENTSHOWHINTCHANGED})
    Perform(Msg, 0, 0);
}

void TWinControl::TakeParentValues() {
  TControl::TakeParentValues();
  Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TControl::Loaded() {
  TComponent::Loaded();
  // The flag setters send nothing when the flag already has the given value, so all values are
  // asked for here.
  TakeParentValues();
  if (auto* W = dynamic_cast<TWinControl*>(this)) W->Realign();
  if (FParent) {
    BoundsSet();
    FParent->Realign();
  }
}

namespace {

// The message a parent's change sends to its children.
Cardinal ParentMessageOf(Cardinal Msg) {
  switch (Msg) {
  case CM_COLORCHANGED:
    return CM_PARENTCOLORCHANGED;
  case CM_FONTCHANGED:
    return CM_PARENTFONTCHANGED;
  case CM_BIDIMODECHANGED:
    return CM_PARENTBIDIMODECHANGED;
  case CM_CTL3DCHANGED:
    return CM_PARENTCTL3DCHANGED;
  case CM_SHOWHINTCHANGED:
    return CM_PARENTSHOWHINTCHANGED;
  default:
    // Zero means the message is not a change to pass on, and InheritanceMessage tests it as false.
    return 0;
  }
}

} // namespace

bool TControl::InheritanceMessage(TMessage& Message) {
  if (Cardinal ToChildren = ParentMessageOf(Message.Msg)) {
    // The loop walks a copy of the child list, so a child that is added or removed in response
    // does not upset it.
    if (auto* W = dynamic_cast<TWinControl*>(this))
      for (TControl* C : std::vector<TControl*>(W->FControls))
        C->Perform(ToChildren, 0, 0);
    return true;
  }
  TWinControl* P = FParent;
  // Put back on every return, so setters called later count as direct again.
  kycore::TRestoreOnExit FromParent(FFromParent, true);
  switch (Message.Msg) {
  case CM_PARENTCOLORCHANGED:
    if (P && FParentColor) SetColor(P->GetColor());
    return true;
  case CM_PARENTFONTCHANGED:
    if (P && FParentFont) FFont->Assign(P->GetFont());
    return true;
  case CM_PARENTBIDIMODECHANGED:
    if (P && FParentBiDiMode) SetBiDiMode(P->GetBiDiMode());
    return true;
  case CM_PARENTSHOWHINTCHANGED:
    if (P && FParentShowHint) SetShowHint(P->GetShowHint());
    return true;
  case CM_PARENTCTL3DCHANGED:
    // Only a TWinControl has this value; for other controls the message counts as handled and
    // changes nothing.
    if (auto* W = dynamic_cast<TWinControl*>(this); W && P && W->FParentCtl3D)
      W->SetCtl3D(P->GetCtl3D());
    return true;
  default:
    return false;
  }
}

} // namespace vcl
