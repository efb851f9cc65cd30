// The one-line edit: its text, caret and selection, the keys and the mouse
// that move them, the clipboard, undo, the blinking caret and the picture.

#include <algorithm>
#include <cstdlib>

#include "kyplatform/vcl/stdctrls.h"
#include "kyplatform/win32/windows.h"

namespace vcl {

namespace {

// Word moves and double clicks treat neighbouring characters of one class as a single run.
enum class TCharClass { Space, Word, Punct };

TCharClass ClassOf(std::string_view Text, int Offset) {
  // Offset must lie below the text's size. The lead byte is enough to classify a character, since
  // in UTF-8 all bytes beyond ASCII are 0x80 or more.
  const uint8_t C = uint8_t(Text[size_t(Offset)]);
  if (C == ' ' || C == '\t' || C == '\r' || C == '\n') return TCharClass::Space;
  // Letters of other scripts count as word characters, whatever they are.
  if (C >= 0x80 || std::isalnum(C) || C == '_') return TCharClass::Word;
  return TCharClass::Punct;
}

// Valid UTF-8, up to the first line break when FirstLine.
std::string CleanText(const std::string& Value, bool FirstLine) {
  std::string Out;
  Out.reserve(Value.size());
  for (size_t I = 0; I < Value.size();) {
    if (FirstLine && (Value[I] == '\r' || Value[I] == '\n')) break;
    win32::AppendUtf8(Out, win32::NextUtf8(Value, I));
  }
  return Out;
}

} // namespace

// The bitmap's canvas lets the text be measured without using the control's own window.
TEdit::TEdit(TComponent* AOwner) : TCustomControl(AOwner), FMeasure(std::make_unique<TBitmap>()) {
  FCursor = crIBeam;
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  SetBounds(0, 0, 121, 21);
}

TEdit::~TEdit() {
  // Whoever took over its messages lets go while the text is still there.
  BeforeDestruction();
}

void TEdit::SetText(const std::string& Value) {
  // Line breaks are kept here, unlike in pasted or inserted text. The undo steps go because they
  // hold copies of the text being replaced.
  FText = CleanText(Value, false);
  FAnchor = FCaret = int(FText.size());
  FUndo.clear();
  FTyping = false;
  TextChanged();
}

void TEdit::SetSelStart(int Value) {
  Select(Value, Value);
}

void TEdit::SetSelLength(int Value) {
  const int Start = GetSelStart();
  // A negative length counts as zero and leaves only the caret.
  Select(Start, Start + std::max(Value, 0));
}

void TEdit::Select(int Anchor, int Caret) {
  // The anchor is the end that stays and the caret the end that moves, so either may be the
  // larger. Both land on stops, so no character is split.
  FAnchor = SnapToStop(Anchor);
  FCaret = SnapToStop(Caret);
  // Ends the typing run, so the next character typed begins an undo step of its own.
  FTyping = false;
  ScrollToCaret();
  Invalidate();
}

void TEdit::SelectAll() {
  Select(0, int(FText.size()));
}

std::string TEdit::GetSelText() const {
  return FText.substr(size_t(GetSelStart()), size_t(GetSelLength()));
}

void TEdit::SetSelText(const std::string& Value) {
  // Only the first line goes in: "ab", a line break and "cd" insert "ab".
  Replace(CleanText(Value, true), false);
}

void TEdit::ClearSelection() {
  if (GetSelLength()) Replace(std::string(), false);
}

void TEdit::CutToClipboard() {
  if (!GetSelLength()) return;
  CopyToClipboard();
  ClearSelection();
}

void TEdit::CopyToClipboard() {
  if (GetSelLength()) win32::SetClipboardText(GetSelText());
}

void TEdit::PasteFromClipboard() {
  const std::string Pasted = CleanText(win32::GetClipboardText(), true);
  // An empty clipboard still deletes a selection. With neither text nor selection nothing happens,
  // and no undo step is stored.
  if (!Pasted.empty() || GetSelLength()) Replace(Pasted, false);
}

void TEdit::Undo() {
  if (FUndo.empty()) return;
  // A step holds the whole earlier text with its selection. Both ends are restored before
  // TextChanged, which scrolls to the caret and tells the listener.
  TUndoStep Step = std::move(FUndo.back());
  FUndo.pop_back();
  FText = std::move(Step.Text);
  FAnchor = Step.Anchor;
  FCaret = Step.Caret;
  FTyping = false;
  TextChanged();
}

void TEdit::Change() {
  if (FOnChange) FOnChange(this);
}

// ---------------------------------------------------------------------------
// Stops and positions

std::string TEdit::ShownText() const {
  if (FComposition.empty()) return FText;
  std::string S = FText;
  // The composition is only shown at the caret and FText stays as it is: "abcd" with the caret at
  // 2 and "XY" being composed shows "abXYcd".
  S.insert(size_t(FCaret), FComposition);
  return S;
}

const std::vector<win32::TCaretStop>& TEdit::ShownStops() {
  // Whatever changes the text, the font or the composition must clear FStopsValid, or positions
  // are read from old measurements. The list returned has at least one stop, which ShownX relies
  // on.
  if (FStopsValid) return FStops;
  TCanvas* C = FMeasure->GetCanvas();
  C->SetFont(GetFont());
  const std::string S = ShownText();
  if (!win32::GetCaretStopsA(C->GetPreparedHandle(), S.data(), int(S.size()), &FStops) ||
      FStops.empty()) {
    // No font to measure with: every code point a stop, nothing wide.
    FStops.clear();
    // Text of a one-byte and a two-byte character gives stops 0 and 1 here, and the end stop 3
    // below.
    for (size_t I = 0; I < S.size(); win32::NextUtf8(S, I))
      FStops.push_back({int(I), 0});
    FStops.push_back({int(S.size()), 0});
  }
  FStopsValid = true;
  return FStops;
}

std::vector<int> TEdit::GetCaretStops() {
  std::vector<int> Out;
  for (const win32::TCaretStop& S : ShownStops())
    Out.push_back(S.Offset);
  return Out;
}

int TEdit::SnapToStop(int Offset) {
  Offset = std::clamp(Offset, 0, int(FText.size()));
  // During a composition the stops count bytes of the shown text, not of FText, so the offset is
  // only kept in range.
  if (!FComposition.empty()) return Offset;
  int Best = 0;
  for (const win32::TCaretStop& S : ShownStops())
    if (S.Offset <= Offset) Best = S.Offset;
  return Best;
}

int TEdit::StopBefore(int Offset) {
  int Best = 0;
  // The last match wins, which relies on the stops being in ascending order of offset. At the
  // start of the text the result is 0.
  for (const win32::TCaretStop& S : ShownStops())
    if (S.Offset < Offset) Best = S.Offset;
  return Best;
}

int TEdit::StopAfter(int Offset) {
  for (const win32::TCaretStop& S : ShownStops())
    if (S.Offset > Offset) return S.Offset;
  return int(FText.size());
}

// A word start before Offset: over spaces back, then over one run of the
// class found there.
int TEdit::WordBefore(int Offset) {
  // In "foo  bar" from offset 5, the two spaces take P to 3 and the run "foo" takes it to 0.
  int P = Offset;
  while (P > 0 && ClassOf(FText, StopBefore(P)) == TCharClass::Space)
    P = StopBefore(P);
  if (P == 0) return 0;
  const TCharClass Run = ClassOf(FText, StopBefore(P));
  // P is tested first, because at 0 there is no character before it to classify.
  while (P > 0 && ClassOf(FText, StopBefore(P)) == Run)
    P = StopBefore(P);
  return P;
}

// The next word start after Offset: over the run at Offset, then over spaces.
int TEdit::WordAfter(int Offset) {
  const int End = int(FText.size());
  int P = Offset;
  // In "foo  bar" from offset 0, the word takes P to 3 and the spaces take it to 5. Starting on a
  // space, only the second loop runs.
  if (P < End && ClassOf(FText, P) != TCharClass::Space) {
    const TCharClass Run = ClassOf(FText, P);
    while (P < End && ClassOf(FText, P) == Run)
      P = StopAfter(P);
  }
  while (P < End && ClassOf(FText, P) == TCharClass::Space)
    P = StopAfter(P);
  return P;
}

int TEdit::ShownX(int ShownOffset) {
  // An offset between two stops takes the position of the later one; an offset past the end takes
  // that of the last.
  for (const win32::TCaretStop& S : ShownStops())
    if (S.Offset >= ShownOffset) return S.X;
  return ShownStops().back().X;
}

int TEdit::TextWidth() {
  // The widest stop counts, not the last: in right-to-left text the final stop may lie at the
  // left.
  int W = 0;
  for (const win32::TCaretStop& S : ShownStops())
    W = std::max(W, S.X);
  return W;
}

int TEdit::TextOrigin() {
  const int Room = GetClientWidth() - 2 * KMargin;
  // Right-to-left controls keep a short text at their right edge.
  if (UseRightToLeftAlignment() && TextWidth() < Room) return KMargin + Room - TextWidth();
  return KMargin;
}

int TEdit::GetCaretX() {
  return TextOrigin() - FScrollX + ShownX(FCaret + FCompositionCursor);
}

int TEdit::OffsetAt(int X) {
  // Turns a client position into one measured from the start of the text, the reverse of
  // GetCaretX.
  const int At = X - TextOrigin() + FScrollX;
  int Best = 0, BestDistance = INT32_MAX;
  for (const win32::TCaretStop& S : ShownStops()) {
    const int D = std::abs(S.X - At);
    // The nearest stop wins, and the earlier one in a tie. With stops at 0, 8 and 16, position 11
    // is 3 from the second and 5 from the third, so the second is taken.
    if (D < BestDistance) {
      Best = S.Offset;
      BestDistance = D;
    }
  }
  return SnapToStop(Best);
}

void TEdit::ScrollToCaret() {
  const int Room = std::max(GetClientWidth() - 2 * KMargin, 1);
  const int CaretX = ShownX(FCaret + FCompositionCursor);
  int Scroll = FScrollX;
  // Scrolls just far enough: with room for 100, a caret at 130 moves the scroll from 0 to 30. If
  // the text then shrinks to 80, the clamp below brings it back to 0.
  if (CaretX - Scroll > Room) Scroll = CaretX - Room;
  if (CaretX < Scroll) Scroll = CaretX;
  // No empty room at the end while the text could fill it.
  Scroll = std::clamp(Scroll, 0, std::max(TextWidth() - Room, 0));
  if (Scroll != FScrollX) {
    FScrollX = Scroll;
    Invalidate();
  }
}

// ---------------------------------------------------------------------------
// Changes

void TEdit::PushUndo(bool Typing) {
  // Characters typed in a row share the snapshot taken before the first, so one Undo removes them
  // together.
  if (Typing && FTyping) return;
  FUndo.push_back({FText, FAnchor, FCaret});
}

void TEdit::Replace(const std::string& Value, bool Typing, int From, int To) {
  // The snapshot comes before From and To move the selection, so Undo brings back the selection
  // the user had.
  PushUndo(Typing);
  // A From of zero or more replaces that range; a negative one means the current selection.
  if (From >= 0) {
    FAnchor = From;
    FCaret = To;
  }
  const int Start = GetSelStart();
  FText.replace(size_t(Start), size_t(GetSelLength()), Value);
  FAnchor = FCaret = Start + int(Value.size());
  TextChanged();
  // Set after TextChanged, which clears it. Set earlier it would be lost, and each character would
  // become its own undo step.
  FTyping = Typing;
}

void TEdit::TextChanged() {
  // The stops must be dropped before ScrollToCaret measures. Change comes last, so its listener
  // finds text, caret and scroll in agreement.
  FStopsValid = false;
  FTyping = false;
  ScrollToCaret();
  RestartBlink();
  Invalidate();
  Change();
}

void TEdit::MoveCaret(int Offset, bool Extend) {
  // The offset is not snapped here, so callers must pass a stop. Keeping the anchor is what
  // extends the selection.
  FCaret = Offset;
  if (!Extend) FAnchor = Offset;
  FTyping = false;
  ScrollToCaret();
  RestartBlink();
  Invalidate();
}

void TEdit::TypeCodepoint(uint32_t Codepoint) {
  // Control characters and DEL are not text; the editing keys among them are handled in KeyDown.
  if (Codepoint < 0x20 || Codepoint == 0x7F) return;
  std::string Bytes;
  win32::AppendUtf8(Bytes, Codepoint);
  Replace(Bytes, true);
}

// ---------------------------------------------------------------------------
// Keys

void TEdit::KeyDown(Word& Key, TShiftState Shift) {
  using namespace win32;
  TCustomControl::KeyDown(Key, Shift);
  // The inherited call may have used up the key by setting it to zero. While a composition is open
  // the keys are not for the text.
  if (!Key || !FComposition.empty()) return;
  const bool Ctrl = Shift.Contains(ssCtrl), Extend = Shift.Contains(ssShift);
  const int End = int(FText.size());
  switch (Key) {
  case VK_LEFT:
    // A plain arrow first collapses the selection to its edge: with 2 to 5 selected, Left goes to
    // 2 and Right to 5. With Ctrl or Shift the move starts from the caret.
    if (GetSelLength() && !Extend && !Ctrl)
      MoveCaret(GetSelStart(), false);
    else
      MoveCaret(Ctrl ? WordBefore(FCaret) : StopBefore(FCaret), Extend);
    break;
  case VK_RIGHT:
    if (GetSelLength() && !Extend && !Ctrl)
      MoveCaret(GetSelStart() + GetSelLength(), false);
    else
      MoveCaret(Ctrl ? WordAfter(FCaret) : StopAfter(FCaret), Extend);
    break;
  case VK_HOME:
    MoveCaret(0, Extend);
    break;
  case VK_END:
    MoveCaret(End, Extend);
    break;
  case VK_BACK:
    if (GetSelLength())
      ClearSelection();
    else if (FCaret > 0)
      Replace(std::string(), false, Ctrl ? WordBefore(FCaret) : StopBefore(FCaret), FCaret);
    break;
  case VK_DELETE:
    // Shift+Delete cuts, and below Ctrl+Insert copies and Shift+Insert pastes: the older clipboard
    // keys beside Ctrl with X, C and V.
    if (Extend)
      CutToClipboard();
    else if (GetSelLength())
      ClearSelection();
    else if (FCaret < End)
      Replace(std::string(), false, FCaret, Ctrl ? WordAfter(FCaret) : StopAfter(FCaret));
    break;
  case VK_INSERT:
    if (Ctrl)
      CopyToClipboard();
    else if (Extend)
      PasteFromClipboard();
    else
      return;
    break;
  case 'A':
  case 'C':
  case 'V':
  case 'X':
  case 'Z':
    // AltGr arrives as Ctrl and Alt together and types characters on many keyboards, so that pair
    // is not a shortcut.
    if (!Ctrl || Shift.Contains(ssAlt)) return;
    if (Key == 'A') SelectAll();
    if (Key == 'C') CopyToClipboard();
    if (Key == 'V') PasteFromClipboard();
    if (Key == 'X') CutToClipboard();
    if (Key == 'Z') Undo();
    break;
  default:
    return;
  }
  // Zero marks the key as used. The branches that return early leave it for others.
  Key = 0;
}

void TEdit::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  const uint8_t B = uint8_t(Key);
  if (B < 0x20 || B == 0x7F) return;
  // Bytes of one character that come one message each are put together.
  if (B < 0x80 || B >= 0xC0) FPendingBytes.clear();
  FPendingBytes += Key;
  const uint8_t Lead = uint8_t(FPendingBytes[0]);
  // The first byte tells the length. For C3 A9, C3 asks for two bytes and waits; A9 completes
  // them, and U+00E9 is typed.
  const size_t Need = Lead < 0x80 ? 1 : Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : 2;
  if (FPendingBytes.size() < Need) return;
  size_t I = 0;
  const std::string Bytes = std::move(FPendingBytes);
  // A string that was moved from has no guaranteed content, so it is emptied explicitly.
  FPendingBytes.clear();
  TypeCodepoint(win32::NextUtf8(Bytes, I));
}

// ---------------------------------------------------------------------------
// Mouse

void TEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    if (CanFocus() && !Focused()) SetFocus();
    const int At = OffsetAt(X);
    if (Shift.Contains(ssDouble)) {
      // In "foo bar" a double click at offset 1 sets the anchor to 0 and the caret to 4, taking
      // the space after the word too. StopAfter keeps a click on a word's first letter from
      // reaching back to the word before.
      FAnchor = At < int(FText.size()) && ClassOf(FText, At) != TCharClass::Space
                    ? WordBefore(StopAfter(At))
                    : At;
      MoveCaret(WordAfter(At), true);
    } else {
      MoveCaret(At, Shift.Contains(ssShift));
      FSelecting = true;
    }
  }
  // The inherited call comes last, so a handler it runs finds the caret already moved.
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TEdit::MouseMove(TShiftState Shift, int X, int Y) {
  if (FSelecting) MoveCaret(OffsetAt(X), true);
  TCustomControl::MouseMove(Shift, X, Y);
}

void TEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) FSelecting = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---------------------------------------------------------------------------
// Messages, the caret's blink, composition

void TEdit::RestartBlink() {
  // The caret shows at once after each move or edit. Setting a timer whose id is already running
  // restarts its interval, so the caret does not vanish while the user types.
  FCaretShown = Focused();
  if (FCaretShown && HandleAllocated())
    win32::SetTimer(GetWindowHandle(), KCaretTimerId, KCaretBlinkTime, nullptr);
}

void TEdit::BlinkTick() {
  FCaretShown = !FCaretShown && Focused();
  const int X = GetCaretX();
  // Only a strip three pixels wide is redrawn. It needs no erasing, as Paint fills the background
  // itself.
  const TRect R = Rect(X - 1, 0, X + 2, GetClientHeight());
  if (HandleAllocated()) win32::InvalidateRect(GetWindowHandle(), &R, 0);
}

void TEdit::FocusChanged(bool Focused) {
  FSelecting = false;
  if (!Focused && HandleAllocated()) win32::KillTimer(GetWindowHandle(), KCaretTimerId);
  FCaretShown = false;
  if (Focused) RestartBlink();
  // The whole control is redrawn because the selection's colours depend on the focus.
  Invalidate();
}

void TEdit::CompositionChanged() {
  std::string Text;
  int Cursor = 0;
  win32::GetCompositionText(&Text, &Cursor);
  FComposition = CleanText(Text, true);
  // Cleaning may have shortened the text, so the cursor is brought back inside it. Without a
  // composition it becomes 0, as GetCaretX expects.
  FCompositionCursor = std::clamp(Cursor, 0, int(FComposition.size()));
  FStopsValid = false;
  ScrollToCaret();
  RestartBlink();
  Invalidate();
}

void TEdit::Dispatch(TMessage& Message) {
  using namespace win32;
  switch (Message.Msg) {
  case WM_GETDLGCODE:
    // Asks for arrows and characters, which a dialog would otherwise take for moving between
    // controls.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    return;
  case WM_UNICHAR:
    // The result 1 says that this message is understood. UNICODE_NOCHAR only asks that question
    // and carries no character.
    Message.Result = 1;
    if (Message.WParam != UNICODE_NOCHAR) TypeCodepoint(uint32_t(Message.WParam));
    return;
  case WM_IME_COMPOSITION:
    return CompositionChanged();
  case WM_TIMER:
    if (Message.WParam == KCaretTimerId) return BlinkTick();
    break;
  case WM_SETFOCUS:
  case WM_KILLFOCUS:
    // The inherited handling comes first, so the focus change is dealt with before FocusChanged
    // starts or stops the blink.
    TCustomControl::Dispatch(Message);
    return FocusChanged(Message.Msg == WM_SETFOCUS);
  case WM_SIZE:
    TCustomControl::Dispatch(Message);
    // A new width may put the caret out of view or leave empty room at the end.
    return ScrollToCaret();
  case CM_FONTCHANGED:
    // The widths belong to the old font. The message then goes on to the inherited handling.
    FStopsValid = false;
    break;
  default:
    break;
  }
  TCustomControl::Dispatch(Message);
}

void TEdit::Paint() {
  TCanvas* C = GetCanvas();
  const TRect Client = GetClientRect();
  C->GetBrush()->SetColor(GetColor());
  C->GetBrush()->SetStyle(bsSolid);
  C->FillRect(Client);
  C->SetFont(GetFont());
  const std::string Shown = ShownText();
  const int X0 = TextOrigin() - FScrollX;
  const int Y0 = (Client.Height() - C->TextHeight("Ag")) / 2;
  // With a clear brush the text is drawn without a background of its own, over the fill already
  // made.
  C->GetBrush()->SetStyle(bsClear);
  C->TextOut(X0, Y0, Shown);
  // The selection: the span of each character in it, drawn again in the
  // highlight colours (a right-to-left stretch may lie apart from the rest).
  const std::vector<win32::TCaretStop>& Stops = ShownStops();
  const int SelFrom = GetSelStart(), SelTo = GetSelStart() + GetSelLength();
  C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(Focused() ? clHighlight : clBtnFace);
  C->GetFont()->SetColor(Focused() ? clHighlightText : clWindowText);
  // Nothing is highlighted during a composition, because the selection counts bytes of FText while
  // the stops count those of the shown text.
  for (size_t I = 0; FComposition.empty() && I + 1 < Stops.size(); ++I) {
    if (Stops[I].Offset < SelFrom || Stops[I].Offset >= SelTo) continue;
    // In right-to-left text the next stop lies to the left, so the two are put in order.
    const int L = std::min(Stops[I].X, Stops[I + 1].X), R = std::max(Stops[I].X, Stops[I + 1].X);
    // The whole text is drawn from the same origin and clipped to one character's span, so the
    // highlighted glyphs fall exactly on those beneath.
    C->TextRect(Rect(X0 + L, 0, X0 + R, Client.Height()), X0, Y0, Shown);
  }
  // The canvas font still has the highlight colour, so the control's own is put back.
  C->GetFont()->SetColor(GetFont()->GetColor());
  if (!FComposition.empty()) {
    // The composition is underlined where it stands.
    const int L = ShownX(FCaret), R = ShownX(FCaret + int(FComposition.size()));
    C->GetPen()->SetColor(GetFont()->GetColor());
    C->GetPen()->SetStyle(psSolid);
    C->MoveTo(X0 + std::min(L, R), Y0 + C->TextHeight("Ag"));
    C->LineTo(X0 + std::max(L, R), Y0 + C->TextHeight("Ag"));
  }
  if (FCaretShown) {
    const int X = GetCaretX();
    C->GetPen()->SetColor(GetFont()->GetColor());
    C->GetPen()->SetStyle(psSolid);
    // The line is kept at least a pixel from the top and bottom edges, even when the text is
    // taller than the control.
    C->MoveTo(X, std::max(Y0, 1));
    C->LineTo(X, std::min(Y0 + C->TextHeight("Ag"), Client.Height() - 1));
  }
}

} // namespace vcl
