/*
 * Finds stale pixels by copying a window's client area, painting over it, forcing a full repaint
 * and comparing the new pixels with the copy. Pending messages must run before the first copy, or
 * a change still waiting for its paint would count as stale.
 */
#include "repaint_check.h"

#include <algorithm>
#include <sstream>

#include "kyplatform/win32/gdi.h"
#include "paint_fixture.h"

namespace KyTest {

namespace {

win32::TSurface ClientPixels(win32::HWND Window, const vcl::TRect& Client) {
  const win32::TSurface* Surface = win32::GetWindowSurface(Window);
  const vcl::TPoint Origin = win32::GetClientOrigin(Window);
  win32::TSurface Out;
  Out.Resize(Client.Width(), Client.Height());
  // Whole rows at a time: property tests compare after every step.
  for (int Y = 0; Y < Out.Height; ++Y) {
    const uint32_t* Row = Surface->Row(Origin.Y + Y) + Origin.X;
    std::copy(Row, Row + Out.Width, Out.Row(Y));
  }
  return Out;
}

} // namespace

std::string StalePixels(win32::TDesktop& Desktop, win32::HWND Window, const std::string& Name) {
  Desktop.ProcessMessages();
  vcl::TRect Client;
  win32::GetClientRect(Window, &Client);
  const win32::TSurface Shown = ClientPixels(Window, Client);

  win32::HDC DC = win32::GetDC(Window);
  // A pixel the repaint misses keeps this colour in the second copy, and so differs from the first
  // unless it already had it.
  win32::HBRUSH Filler = win32::CreateSolidBrush(win32::RGB(0x13, 0xE7, 0x5A));
  win32::FillRect(DC, &Client, Filler);
  win32::DeleteObject(Filler);
  win32::ReleaseDC(Window, DC);
  win32::InvalidateRect(Window, nullptr, false);
  Desktop.ProcessMessages();
  const win32::TSurface Fresh = ClientPixels(Window, Client);

  int Count = 0;
  // Starts inside out, so the first differing pixel sets all four edges. Right and bottom are
  // exclusive: a lone pixel at (3,5) gives (3,5)-(4,6).
  vcl::TRect Box{Shown.Width, Shown.Height, -1, -1};
  for (int Y = 0; Y < Shown.Height; ++Y) {
    const uint32_t *A = Shown.Row(Y), *B = Fresh.Row(Y);
    if (std::equal(A, A + Shown.Width, B)) continue;
    for (int X = 0; X < Shown.Width; ++X) {
      if (A[X] == B[X]) continue;
      ++Count;
      Box.Left = vcl::Min(Box.Left, X);
      Box.Top = vcl::Min(Box.Top, Y);
      Box.Right = vcl::Max(Box.Right, X + 1);
      Box.Bottom = vcl::Max(Box.Bottom, Y + 1);
    }
  }
  if (Count == 0) return "";
  std::ostringstream S;
  S << Count << " stale pixels in (" << Box.Left << "," << Box.Top << ")-(" << Box.Right << ","
    << Box.Bottom << "); shown: " << WritePng(Shown, Name + "-shown.png")
    << ", fresh: " << WritePng(Fresh, Name + "-fresh.png");
  return S.str();
}

} // namespace KyTest
