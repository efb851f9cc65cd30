#pragma once
// How a parent places its children: alignment to its sides, anchoring to
// them, and the size limits of each control.

#include "kyplatform/vcl/classes.h"

namespace vcl {

// alTop and alBottom bands take the full width left, alLeft and alRight the
// height left between them, alClient what remains.
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind, 4>;
constexpr TAnchorKind akLeft = TAnchorKind::akLeft;
constexpr TAnchorKind akTop = TAnchorKind::akTop;
constexpr TAnchorKind akRight = TAnchorKind::akRight;
constexpr TAnchorKind akBottom = TAnchorKind::akBottom;

// Limits on a control's size; 0 means no limit. A maximum below the minimum
// brings the minimum down to it, and a minimum above the maximum the maximum
// up, so the two never cross.
class TSizeConstraints : public TPersistent {
public:
  const char* ClassName() const override { return "TSizeConstraints"; }
  void Assign(TPersistent* Source) override;

  int GetMinWidth() const { return FMinWidth; }
  int GetMinHeight() const { return FMinHeight; }
  int GetMaxWidth() const { return FMaxWidth; }
  int GetMaxHeight() const { return FMaxHeight; }
  // Raise EInvalidOperation for a negative value.
  void SetMinWidth(int Value);
  void SetMinHeight(int Value);
  void SetMaxWidth(int Value);
  void SetMaxHeight(int Value);

  // Brings a width and a height within the limits.
  void Apply(int& Width, int& Height) const;

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
  void Set(int Value, int& Field, int& Other, bool IsMax);
  int FMinWidth = 0;
  int FMinHeight = 0;
  int FMaxWidth = 0;
  int FMaxHeight = 0;
  TNotifyEvent FOnChange;
};

} // namespace vcl
