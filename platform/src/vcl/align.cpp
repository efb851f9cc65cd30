// Layout of children: size limits, alignment to the parent's sides and
// anchoring to them.
//
// Vocabulary. A control's bounds are "set from outside" by a caller or the
// form reader; its parent then records them with its own client size (the
// anchor base). A layout is the parent placing its children: aligned ones in
// bands, anchored ones from their base, never recording a new base.

#include <algorithm>

#include "kyplatform/core/scope.h"
#include "kyplatform/vcl/controls.h"

namespace vcl {

void TSizeConstraints::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TSizeConstraints*>(Source);
  if (!S) return TPersistent::Assign(Source);
  FMinWidth = S->FMinWidth;
  FMinHeight = S->FMinHeight;
  FMaxWidth = S->FMaxWidth;
  FMaxHeight = S->FMaxHeight;
  if (FOnChange) FOnChange(this);
}

void TSizeConstraints::Set(int Value, int& Field, int& Other, bool IsMax) {
  if (Value < 0) throw EInvalidOperation("A size limit cannot be negative");
  if (Field == Value) return;
  Field = Value;
  if (Value > 0 && Other > 0 && (IsMax ? Other > Value : Other < Value)) Other = Value;
  if (FOnChange) FOnChange(this);
}

void TSizeConstraints::SetMinWidth(int Value) {
  Set(Value, FMinWidth, FMaxWidth, false);
}
void TSizeConstraints::SetMinHeight(int Value) {
  Set(Value, FMinHeight, FMaxHeight, false);
}
void TSizeConstraints::SetMaxWidth(int Value) {
  Set(Value, FMaxWidth, FMinWidth, true);
}
void TSizeConstraints::SetMaxHeight(int Value) {
  Set(Value, FMaxHeight, FMinHeight, true);
}

void TSizeConstraints::Apply(int& Width, int& Height) const {
  if (FMinWidth > 0) Width = std::max(Width, FMinWidth);
  if (FMaxWidth > 0) Width = std::min(Width, FMaxWidth);
  if (FMinHeight > 0) Height = std::max(Height, FMinHeight);
  if (FMaxHeight > 0) Height = std::min(Height, FMaxHeight);
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  // Leaving the bands, the control stays where the last layout put it.
  if (Value == alNone) BoundsSet();
  if (FParent) FParent->Realign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (FAnchors == Value) return;
  FAnchors = Value;
  BoundsSet();
}

void TControl::BoundsSet() {
  if (!FParent || FParent->FAligning) return;
  FAnchorBounds = GetBoundsRect();
  FAnchorParentSize = Point(FParent->GetClientWidth(), FParent->GetClientHeight());
  if (FAlign != alNone) FParent->Realign();
}

void TWinControl::EnableAlign() {
  if (FAlignDisabled > 0 && --FAlignDisabled == 0) Realign();
}

void TWinControl::Realign() {
  if (FAligning || FAlignDisabled > 0) return;
  TComponentState State = GetComponentState();
  if (State.Contains(csLoading) || State.Contains(csDestroying)) return;
  kycore::TRestoreOnExit Aligning(FAligning, true);
  FAlignedClientSize = Point(GetClientWidth(), GetClientHeight());
  AlignControls();
}

void TWinControl::ClientSizeChanged() {
  if (Point(GetClientWidth(), GetClientHeight()) != FAlignedClientSize) Realign();
}

namespace {

// Order within a band: from the side the band grows away from.
int AlignKey(const TControl* C, TAlign A) {
  switch (A) {
  case alTop:
    return C->GetTop();
  case alBottom:
    return -(C->GetTop() + C->GetHeight());
  case alLeft:
    return C->GetLeft();
  case alRight:
    return -(C->GetLeft() + C->GetWidth());
  default:
    return 0;
  }
}

// One side of an anchored control: its start and extent for a parent that
// grew by Delta since the base was taken.
void AnchorSide(bool Start, bool End, int Delta, int& Pos, int& Extent) {
  if (Start && End)
    Extent += Delta;
  else if (End)
    Pos += Delta;
  else if (!Start)
    Pos += Delta / 2;
}

} // namespace

void TWinControl::AlignControls() {
  TRect R = GetClientRect();
  for (TAlign A : {alTop, alBottom, alLeft, alRight, alClient}) {
    // Equal positions keep the order the children were inserted in.
    std::vector<std::pair<int, size_t>> Band;
    for (size_t I = 0; I < FControls.size(); ++I)
      if (FControls[I]->FAlign == A && FControls[I]->FVisible)
        Band.emplace_back(AlignKey(FControls[I], A), I);
    std::sort(Band.begin(), Band.end());
    std::vector<TControl*> Placed;
    for (auto [Key, Index] : Band)
      Placed.push_back(FControls[Index]);
    for (TControl* C : Placed) {
      const int W = std::max(0, R.Width()), H = std::max(0, R.Height());
      switch (A) {
      case alTop:
        C->SetBounds(R.Left, R.Top, W, C->FHeight);
        R.Top = std::min(R.Bottom, R.Top + C->FHeight);
        break;
      case alBottom:
        C->SetBounds(R.Left, R.Bottom - C->FHeight, W, C->FHeight);
        R.Bottom = std::max(R.Top, R.Bottom - C->FHeight);
        break;
      case alLeft:
        C->SetBounds(R.Left, R.Top, C->FWidth, H);
        R.Left = std::min(R.Right, R.Left + C->FWidth);
        break;
      case alRight:
        C->SetBounds(R.Right - C->FWidth, R.Top, C->FWidth, H);
        R.Right = std::max(R.Left, R.Right - C->FWidth);
        break;
      default:
        C->SetBounds(R.Left, R.Top, W, H);
      }
    }
  }
  for (TControl* C : std::vector<TControl*>(FControls)) {
    if (C->FAlign != alNone) continue;
    TRect B = C->FAnchorBounds;
    int L = B.Left, T = B.Top, W = B.Width(), H = B.Height();
    AnchorSide(C->FAnchors.Contains(akLeft), C->FAnchors.Contains(akRight),
               FAlignedClientSize.X - C->FAnchorParentSize.X, L, W);
    AnchorSide(C->FAnchors.Contains(akTop), C->FAnchors.Contains(akBottom),
               FAlignedClientSize.Y - C->FAnchorParentSize.Y, T, H);
    C->SetBounds(L, T, std::max(0, W), std::max(0, H));
  }
}

} // namespace vcl
