#pragma once
// Standard controls: the one-line edit.
//
// Vocabulary of the edit: offsets are byte offsets into the UTF-8 text; a
// "stop" is an offset where the caret may stand (between characters the
// text layer keeps whole, never inside one); the "anchor" is the end of the
// selection that stays while Shift or the mouse moves the other end, the
// caret. The selection is the text between the two.

#include <memory>
#include <string>
#include <vector>

#include "kyplatform/vcl/controls.h"
#include "kyplatform/win32/gdi.h"

namespace vcl {

class TEdit : public TCustomControl {
public:
  explicit TEdit(TComponent* AOwner);
  ~TEdit() override;
  const char* ClassName() const override { return "TEdit"; }

  const std::string& GetText() const { return FText; }
  // Malformed UTF-8 reads as U+FFFD; line breaks stay, shown on the one
  // line (what is typed or pasted brings none). The caret goes to the end,
  // nothing is selected, undo forgets.
  void SetText(const std::string& Value);

  // The selection from its first offset; offsets fall back to a stop.
  int GetSelStart() const { return std::min(FAnchor, FCaret); }
  int GetSelLength() const { return std::abs(FCaret - FAnchor); }
  void SetSelStart(int Value);
  void SetSelLength(int Value);
  int GetCaretOffset() const { return FCaret; }
  // Anchor and caret at once; the caret is made visible.
  void Select(int Anchor, int Caret);
  void SelectAll();
  std::string GetSelText() const;
  // Replaces the selection, as typing does.
  void SetSelText(const std::string& Value);
  void ClearSelection();
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  bool CanUndo() const { return !FUndo.empty(); }
  void Undo();

  // The stops of the text, from 0 to its size.
  std::vector<int> GetCaretStops();
  // The caret's x in client coordinates.
  int GetCaretX();
  // How far the text is scrolled to the left, in pixels.
  int GetScrollX() const { return FScrollX; }
  // Whether the blinking caret shows at this moment.
  bool GetCaretShown() const { return FCaretShown; }
  // What an input method composes at the caret; no part of the text.
  const std::string& GetComposition() const { return FComposition; }

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

  static constexpr uintptr_t KCaretTimerId = 1;
  // Half a blink: the caret shows this long, then hides this long.
  static constexpr unsigned KCaretBlinkTime = 500;
  // Between the client's edges and the text.
  static constexpr int KMargin = 2;

protected:
  void Dispatch(TMessage& Message) override;
  void Paint() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  virtual void Change();

private:
  struct TUndoStep {
    std::string Text;
    int Anchor = 0;
    int Caret = 0;
  };
  // What is shown: the text with the composition at the caret.
  std::string ShownText() const;
  const std::vector<win32::TCaretStop>& ShownStops();
  int StopBefore(int Offset);
  int StopAfter(int Offset);
  int WordBefore(int Offset);
  int WordAfter(int Offset);
  int SnapToStop(int Offset);
  // The stop nearest to client x.
  int OffsetAt(int X);
  // The x of an offset of the shown text, in text coordinates.
  int ShownX(int ShownOffset);
  int TextWidth();
  // The client x where the text starts when not scrolled.
  int TextOrigin();
  void MoveCaret(int Offset, bool Extend);
  // Puts Value in place of the selection (or of From .. To); Typing joins
  // one undo step with the typing before it.
  void Replace(const std::string& Value, bool Typing, int From = -1, int To = -1);
  void PushUndo(bool Typing);
  void TextChanged();
  void ScrollToCaret();
  // The caret shows again and its blink starts over.
  void RestartBlink();
  void BlinkTick();
  void FocusChanged(bool Focused);
  void CompositionChanged();
  void TypeCodepoint(uint32_t Codepoint);

  std::string FText;
  int FAnchor = 0;
  int FCaret = 0;
  int FScrollX = 0;
  bool FCaretShown = false;
  bool FSelecting = false;
  // The last change was typing at the caret, which a further key joins.
  bool FTyping = false;
  std::vector<TUndoStep> FUndo;
  std::string FComposition;
  int FCompositionCursor = 0;
  // The bytes of a character that arrives as WM_CHAR a byte at a time.
  std::string FPendingBytes;
  // Worked out when first needed after a change of the shown text or font.
  std::vector<win32::TCaretStop> FStops;
  bool FStopsValid = false;
  std::unique_ptr<class TBitmap> FMeasure;
  TNotifyEvent FOnChange;
};

} // namespace vcl
