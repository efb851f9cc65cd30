// The canvas: drawing through a device context with the framework's pen,
// brush and font.

#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/gdi.h"

namespace vcl {

namespace {

// Prepare indexes this table with the pen's mode, so the sixteen entries must stay in the order of
// that enumeration. A moved or missing entry would make lines draw with another raster operation.
constexpr int KRop2Of[] = {
    win32::R2_BLACK,       win32::R2_WHITE,      win32::R2_NOP,         win32::R2_NOT,
    win32::R2_COPYPEN,     win32::R2_NOTCOPYPEN, win32::R2_MERGEPENNOT, win32::R2_MASKPENNOT,
    win32::R2_MERGENOTPEN, win32::R2_MASKNOTPEN, win32::R2_MERGEPEN,    win32::R2_NOTMERGEPEN,
    win32::R2_MASKPEN,     win32::R2_NOTMASKPEN, win32::R2_XORPEN,      win32::R2_NOTXORPEN};

} // namespace

// Each hook also clears its selected flag. That makes the next Prepare select the object's new
// handle instead of trusting the one it selected before.
TCanvas::TCanvas()
    : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()),
      FFont(std::make_unique<TFont>()) {
  // An object about to get a new handle must first leave the context.
  FPen->SetOnChanging([this](TObject*) {
    if (FPenSelected) win32::SelectObject(FHandle, FOldPen);
    FPenSelected = false;
  });
  FBrush->SetOnChanging([this](TObject*) {
    if (FBrushSelected) win32::SelectObject(FHandle, FOldBrush);
    FBrushSelected = false;
  });
  FFont->SetOnChanging([this](TObject*) {
    if (FFontSelected) win32::SelectObject(FHandle, FOldFont);
    FFontSelected = false;
  });
}

// The body runs before the pen, brush and font members are destroyed, so they are out of the
// context by the time they go.
TCanvas::~TCanvas() {
  DeselectObjects();
}

// Puts the saved original objects back and leaves FHandle as it is. Without a context or a current
// desktop it returns early and leaves the flags unchanged.
void TCanvas::DeselectObjects() {
  if (!FHandle || !win32::TDesktop::Current()) return;
  if (FPenSelected) win32::SelectObject(FHandle, FOldPen);
  if (FBrushSelected) win32::SelectObject(FHandle, FOldBrush);
  if (FFontSelected) win32::SelectObject(FHandle, FOldFont);
  FPenSelected = FBrushSelected = FFontSelected = false;
}

// The context is made on first use. CreateHandle may leave it null, which drawing methods catch
// through DrawingHandle.
win32::HDC TCanvas::GetHandle() {
  if (!FHandle) CreateHandle();
  return FHandle;
}

void TCanvas::SetHandle(win32::HDC Value) {
  if (FHandle == Value) return;
  // The saved objects belong to the old context, so they go back before FHandle changes. The
  // cleared flags then make Prepare select everything anew in the new context.
  DeselectObjects();
  FHandle = Value;
}

win32::HDC TCanvas::DrawingHandle() {
  win32::HDC DC = GetHandle();
  if (!DC) throw EInvalidOperation("Canvas does not allow drawing");
  return DC;
}

win32::HDC TCanvas::Prepare() {
  win32::HDC DC = DrawingHandle();
  // The previous pen is saved only while ours is not selected. Saving it on each call would
  // overwrite FOldPen with our own pen, and the original could not be put back. Brush and font
  // follow the same rule.
  if (!FPenSelected) {
    FOldPen = win32::SelectObject(DC, FPen->GetHandle());
    FPenSelected = true;
  }
  if (!FBrushSelected) {
    FOldBrush = win32::SelectObject(DC, FBrush->GetHandle());
    FBrushSelected = true;
  }
  if (!FFontSelected) {
    FOldFont = win32::SelectObject(DC, FFont->GetHandle());
    FFontSelected = true;
  }
  // The attributes follow the objects on every call: they live in the
  // context, which others may change between calls.
  win32::SetROP2(DC, KRop2Of[FPen->GetMode()]);
  win32::SetTextColor(DC, ColorToRGB(FFont->GetColor()));
  // A solid brush also paints the background behind text and in the gaps of styled lines; with
  // another style what lies there shows through.
  if (FBrush->GetStyle() == bsSolid) {
    win32::SetBkColor(DC, ColorToRGB(FBrush->GetColor()));
    win32::SetBkMode(DC, win32::OPAQUE);
  } else {
    win32::SetBkMode(DC, win32::TRANSPARENT);
  }
  return DC;
}

// Drawing methods call Prepare before this, so a canvas without a context throws before a listener
// hears of a change that never comes.
void TCanvas::Changing() {
  if (FOnChanging) FOnChanging(this);
}

void TCanvas::Changed() {
  if (FOnChange) FOnChange(this);
}

TPoint TCanvas::GetPenPos() {
  TPoint P;
  win32::GetCurrentPositionEx(GetHandle(), &P);
  return P;
}

TCanvasOrientation TCanvas::GetCanvasOrientation() {
  win32::HDC DC = GetHandle();
  if (!DC || win32::GetMapMode(DC) == win32::MM_TEXT) return coLeftToRight;
  win32::SIZE W, V;
  win32::GetWindowExtEx(DC, &W);
  win32::GetViewportExtEx(DC, &V);
  // A negative extent mirrors the axis, and two of them cancel out. A window width of 100 with a
  // viewport width of -100 gives right to left; -100 with -100 gives left to right.
  return (W.X < 0) != (V.X < 0) ? coRightToLeft : coLeftToRight;
}

TRect TCanvas::GetClipRect() {
  TRect R;
  win32::GetClipBox(GetHandle(), &R);
  return R;
}

void TCanvas::MoveTo(int X, int Y) {
  // Moving the pen draws nothing: no object or attribute is needed yet.
  win32::MoveToEx(DrawingHandle(), X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
  win32::HDC DC = Prepare();
  Changing();
  win32::LineTo(DC, X, Y);
  Changed();
}

void TCanvas::FillRect(const TRect& R) {
  win32::HDC DC = Prepare();
  Changing();
  win32::FillRect(DC, &R, FBrush->GetHandle());
  Changed();
}

void TCanvas::FrameRect(const TRect& R) {
  win32::HDC DC = Prepare();
  Changing();
  win32::FrameRect(DC, &R, FBrush->GetHandle());
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  win32::HDC DC = Prepare();
  Changing();
  win32::Rectangle(DC, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Draw(int X, int Y, TBitmap* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  // The rectangle has the bitmap's own size, so nothing is scaled: a 32 by 16 bitmap at (10, 20)
  // fills (10, 20) to (42, 36).
  StretchDraw(Rect(X, Y, X + Graphic->GetWidth(), Y + Graphic->GetHeight()), Graphic);
}

void TCanvas::StretchDraw(const TRect& R, TBitmap* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  win32::HDC DC = Prepare();
  Changing();
  win32::StretchBlt(DC, R.Left, R.Top, R.Width(), R.Height(), Graphic->GetCanvas()->GetHandle(), 0,
                    0, Graphic->GetWidth(), Graphic->GetHeight(), FCopyMode);
  Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  win32::HDC DC = Prepare();
  Changing();
  win32::TextOutA(DC, X, Y, Text.data(), int(Text.size()));
  // Leaves the current position at the right end of the text: with X 10 and a width of 30 it
  // becomes 40.
  win32::MoveToEx(DC, X + TextWidth(Text), Y, nullptr);
  Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text) {
  win32::HDC DC = Prepare();
  Changing();
  if (FBrush->GetStyle() == bsSolid) win32::FillRect(DC, &R, FBrush->GetHandle());
  // Saving the context keeps the narrowed clip and the transparent mode to this one call;
  // RestoreDC undoes both.
  int Saved = win32::SaveDC(DC);
  win32::SetBkMode(DC, win32::TRANSPARENT);
  win32::IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
  // The box only gives the starting point. It reaches 1048576 units right and down, so the clip
  // region alone decides what is cut off.
  TRect Box = Rect(X, Y, X + (1 << 20), Y + (1 << 20));
  win32::DrawTextA(DC, Text.data(), int(Text.size()), &Box,
                   win32::DT_SINGLELINE | win32::DT_NOPREFIX | win32::DT_NOCLIP);
  win32::RestoreDC(DC, Saved);
  Changed();
}

TPoint TCanvas::TextExtent(const std::string& Text) {
  win32::SIZE S;
  // Measuring goes through Prepare because the result depends on the font selected in the context.
  win32::GetTextExtentPoint32A(Prepare(), Text.data(), int(Text.size()), &S);
  return S;
}

TColor TCanvas::GetPixels(int X, int Y) {
  win32::COLORREF C = win32::GetPixel(Prepare(), X, Y);
  // CLR_INVALID means the point has no readable pixel, for instance outside the clip region.
  return C == win32::CLR_INVALID ? clNone : TColor(C);
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
  win32::HDC DC = Prepare();
  Changing();
  win32::SetPixel(DC, X, Y, ColorToRGB(Value));
  Changed();
}

} // namespace vcl
