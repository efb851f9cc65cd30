// The update region, the paint cycle, window device contexts and scrolling
// of window contents.

#include <algorithm>

#include "kyplatform/win32/inspect.h"
#include "win32/scroll_pixels.h"
#include "win32/surface_dc.h"
#include "win32/window_state.h"

namespace win32 {
namespace detail {

namespace {

TRect ClientBox(const TWindow& W) {
  TRect C = ClientRectInWindow(W);
  return kycore::Rect(0, 0, C.Width(), C.Height());
}

// Moves the client pixels of Dest from where they stood before moving by
// DX, DY; every source pixel lies inside the client area.
void MovePixels(TWindow& W, const TRectRegion& Dest, int DX, int DY) {
  KY_CHECK(Dest.Rects().size() <= 1);
  TRect C = ClientRectInWindow(W);
  for (TRect R : Dest.Rects()) {
    OffsetRect(R, C.Left, C.Top);
    MoveSurfacePixels(W.Surface, R, DX, DY);
  }
}

int RegionKind(const TRectRegion& R) {
  if (R.Empty()) return NULLREGION;
  return R.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Draws the visible children of W into Out, whose pixel (0, 0) is W's
// top-left corner; each child is clipped to its parent's client area.
void ComposeChildren(const TWindow& W, TSurface& Out, TPoint At, TRect Clip) {
  TRect Client = ClientRectInWindow(W);
  OffsetRect(Client, At.X, At.Y);
  if (!kycore::IntersectRect(Clip, Clip, Client)) return;
  for (HWND H : W.Children) {
    TWindow* C = Lookup(H);
    if (!C || !(C->Style & WS_VISIBLE)) continue;
    TPoint CA{Client.Left + C->Rect.Left, Client.Top + C->Rect.Top};
    TRect Box = kycore::Rect(CA.X, CA.Y, CA.X + C->Surface.Width, CA.Y + C->Surface.Height);
    if (!kycore::IntersectRect(Box, Box, Clip)) continue;
    for (int Y = Box.Top; Y < Box.Bottom; ++Y) {
      const uint32_t* Src = C->Surface.Row(Y - CA.Y) + (Box.Left - CA.X);
      std::copy(Src, Src + Box.Width(), Out.Row(Y) + Box.Left);
    }
    ComposeChildren(*C, Out, CA, Clip);
  }
}

} // namespace

void InvalidateClient(TWindow& W, const TRect* Rect) {
  TRect Box = ClientBox(W);
  TRect R = Box;
  if (Rect && !kycore::IntersectRect(R, *Rect, Box)) return;
  W.Update.Add(R);
}

void PresentWindow(HWND Window) {
  TWindow* W = Lookup(Window);
  if (W && !W->Parent && (W->Style & WS_VISIBLE)) Desktop()->Host().Present(Window);
}

} // namespace detail

using namespace detail;

BOOL InvalidateRect(HWND Window, const TRect* Rect, BOOL Erase) {
  TWindow* W = Lookup(Window);
  if (!W) return 0;
  InvalidateClient(*W, Rect);
  if (Erase) W->ErasePending = true;
  return 1;
}

BOOL RedrawWindow(HWND Window, const TRect* Rect, HRGN Region, UINT Flags) {
  TWindow* W = Lookup(Window);
  if (!W || Region) return 0;
  if (Flags & RDW_FRAME) DrawFrame(*W);
  if (Flags & RDW_INVALIDATE) InvalidateRect(Window, Rect, (Flags & RDW_ERASE) != 0);
  if (Flags & RDW_ALLCHILDREN) {
    std::vector<HWND> Children = W->Children;
    for (HWND C : Children)
      RedrawWindow(C, nullptr, nullptr, Flags & ~RDW_UPDATENOW);
  }
  if (Flags & RDW_UPDATENOW) UpdateWindow(Window);
  if (Flags & RDW_FRAME) PresentWindow(TopLevelOf(Window));
  return 1;
}

BOOL ValidateRect(HWND Window, const TRect* Rect) {
  TWindow* W = Lookup(Window);
  if (!W) return 0;
  if (Rect)
    W->Update.Subtract(*Rect);
  else
    W->Update.Clear();
  if (W->Update.Empty()) W->ErasePending = false;
  return 1;
}

BOOL GetUpdateRect(HWND Window, TRect* Rect, BOOL) {
  TWindow* W = Lookup(Window);
  if (!W) return 0;
  if (Rect) *Rect = W->Update.Bounds();
  return W->Update.Empty() ? 0 : 1;
}

std::vector<TRect> GetUpdateRects(HWND Window) {
  TWindow* W = Lookup(Window);
  return W ? W->Update.Rects() : std::vector<TRect>{};
}

HDC BeginPaint(HWND Window, PAINTSTRUCT* Paint) {
  TWindow* W = Lookup(Window);
  if (!W || !Paint) return nullptr;
  TRectRegion Clip = W->Update;
  bool Erase = W->ErasePending;
  W->Update.Clear();
  W->ErasePending = false;
  HDC DC = CreateSurfaceDC(Window, &W->Surface, GetClientOrigin(Window), Clip.Rects());
  Paint->hdc = DC;
  Paint->rcPaint = Clip.Bounds();
  Paint->fErase = Erase ? 1 : 0;
  if (Erase && DC) Paint->fErase = SendMessageA(Window, WM_ERASEBKGND, WPARAM(DC), 0) ? 0 : 1;
  return DC;
}

BOOL EndPaint(HWND Window, const PAINTSTRUCT* Paint) {
  if (!Paint) return 0;
  if (Paint->hdc) ReleaseSurfaceDC(Paint->hdc);
  PresentWindow(TopLevelOf(Window));
  return 1;
}

HDC GetDC(HWND Window) {
  TWindow* W = Lookup(Window);
  if (!W) return nullptr;
  return CreateSurfaceDC(Window, &W->Surface, GetClientOrigin(Window), {ClientBox(*W)});
}

int ReleaseDC(HWND Window, HDC DC) {
  if (!DC) return 0;
  ReleaseSurfaceDC(DC);
  PresentWindow(TopLevelOf(Window));
  return 1;
}

BOOL UpdateWindow(HWND Window) {
  TWindow* W = Lookup(Window);
  if (!W) return 0;
  if (!W->Update.Empty() && IsWindowVisible(Window)) SendMessageA(Window, WM_PAINT, 0, 0);
  return 1;
}

int ScrollWindowEx(HWND Window, int DX, int DY, const TRect* Scroll, const TRect* Clip, HRGN,
                   TRect* Update, UINT Flags) {
  TWindow* W = Lookup(Window);
  if (!W) return ERROR;
  TRect Box = ClientBox(*W);
  // A move by more than the client area uncovers all of it, as a move by
  // exactly that much does; the limit keeps the offsets in range.
  DX = Max(-Box.Width(), Min(DX, Box.Width()));
  DY = Max(-Box.Height(), Min(DY, Box.Height()));
  TRect Source = Box, Area = Box;
  if (Scroll && !kycore::IntersectRect(Source, *Scroll, Box)) Source = TRect{};
  // Pixels may change only inside the clip rectangle (the scroll rectangle
  // when there is none) and the client area.
  TRect ClipBox = Clip ? *Clip : Source;
  if (!kycore::IntersectRect(Area, ClipBox, Box)) Area = TRect{};
  TRect Moved = Source;
  OffsetRect(Moved, DX, DY);
  TRectRegion Dest;
  Dest.Add(Moved);
  Dest.IntersectWith(Area);
  TRectRegion Uncovered;
  Uncovered.Add(Area);
  Uncovered.Subtract(Dest);

  MovePixels(*W, Dest, DX, DY);
  // What was invalid travels with its pixels.
  TRectRegion Travelling = W->Update;
  Travelling.IntersectWith(Source);
  Travelling.Offset(DX, DY);
  TRectRegion Arrived;
  for (const TRect& R : Dest.Rects()) {
    TRectRegion Part = Travelling;
    Part.IntersectWith(R);
    Arrived.Add(Part);
  }
  W->Update.Subtract(Dest);
  W->Update.Add(Arrived);
  if (Flags & SW_INVALIDATE) {
    W->Update.Add(Uncovered);
    if (Flags & SW_ERASE) W->ErasePending = true;
  }
  if (Update) *Update = Uncovered.Bounds();
  PresentWindow(TopLevelOf(Window));
  return RegionKind(Uncovered);
}

BOOL ComposeWindow(HWND Window, TSurface* Out) {
  TWindow* W = Lookup(Window);
  if (!W || !Out) return 0;
  // The host hands the picture on as one block of rows, so it is made in
  // order whatever order the window's rows stand in.
  const TSurface& S = W->Surface;
  Out->Width = S.Width;
  Out->Height = S.Height;
  Out->Order.clear();
  Out->Pixels.resize(S.Pixels.size());
  for (int Y = 0; Y < S.Height; ++Y)
    std::copy(S.Row(Y), S.Row(Y) + S.Width, Out->Row(Y));
  ComposeChildren(*W, *Out, TPoint{}, kycore::Rect(0, 0, Out->Width, Out->Height));
  return 1;
}

BOOL ComposeWindowOnScreen(HWND Window, TSurface* Out) {
  TWindow* W = Lookup(Window);
  if (!W || W->Parent || !ComposeWindow(Window, Out)) return 0;
  const TRect Area = W->Rect;
  const std::vector<HWND>& Tops = State()->TopLevels;
  auto It = std::find(Tops.begin(), Tops.end(), Window);
  for (++It; It < Tops.end(); ++It) {
    TSurface Front;
    TWindow* F = Lookup(*It);
    if (!F || !(F->Style & WS_VISIBLE) || !ComposeWindow(*It, &Front)) continue;
    const int DX = F->Rect.Left - Area.Left, DY = F->Rect.Top - Area.Top;
    for (int Y = std::max(0, -DY); Y < Front.Height && Y + DY < Out->Height; ++Y) {
      const int From = std::max(0, -DX), To = std::min(Front.Width, Out->Width - DX);
      if (From < To)
        std::copy(Front.Row(Y) + From, Front.Row(Y) + To, Out->Row(Y + DY) + From + DX);
    }
  }
  return 1;
}

} // namespace win32
