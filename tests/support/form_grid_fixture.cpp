/*
 * Puts a grid on a form, brings its client area to an exact size and reads back what its window is
 * still waiting to paint. Show must come before the readings, because it sizes the grid and then
 * runs the loop, leaving the test to start from a settled window. The update region is fetched
 * anew for each question, so the answers follow whatever the grid invalidated since the last
 * Settle.
 */
#include "form_grid_fixture.h"
#include "kyplatform/inspect.h"

#include <algorithm>
#include <ostream>

#include "grid_fixture.h"

namespace KyTest {

using vcl::TRect;

FormGridTest::FormGridTest()
    : Form(std::make_unique<vcl::TForm>(nullptr)),
      Grid(std::make_unique<KyGrids::TKyGrid>(nullptr)) {
  Form->SetBounds(0, 0, 1400, 1000);
  Grid->SetParent(Form.get());
}

FormGridTest::~FormGridTest() {
  // The grid was created without an owner and has the form only as its parent, so it is released
  // through its own pointer while that parent still exists.
  Grid.reset();
  Form.reset();
}

void FormGridTest::Show(int W, int H) {
  Grid->SetBounds(0, 0, W, H);
  Form->Show();
  SetClientSize(W, H);
  Settle();
}

void FormGridTest::SetClientSize(int W, int H) {
  // Each resize may show or hide a bar, which changes the client area again.
  for (int I = 0; I < 4; ++I) {
    // The bounds grow by what the client area lacks. If 300 is wanted and a bar leaves 284, DW is
    // 16 and the grid becomes 16 wider. After four passes the loop ends with the size it has
    // reached.
    const int DW = W - Grid->GetClientWidth(), DH = H - Grid->GetClientHeight();
    if (DW == 0 && DH == 0) return;
    Grid->SetBounds(0, 0, Grid->GetWidth() + DW, Grid->GetHeight() + DH);
  }
}

std::vector<TRect> FormGridTest::UpdateRects() {
  return win32::GetUpdateRects(Handle());
}

bool FormGridTest::Pending(int X, int Y) {
  // Right and bottom edges are exclusive: a rectangle from 0 to 10 holds pixel 9 but not pixel 10.
  for (const TRect& R : UpdateRects())
    if (R.Left <= X && X < R.Right && R.Top <= Y && Y < R.Bottom) return true;
  return false;
}

bool FormGridTest::AllPendingIn(const TRect& R) {
  // Rectangles of the region are disjoint: their overlaps with R add up.
  long long Covered = 0;
  for (const TRect& U : UpdateRects()) {
    const int L = std::max(U.Left, R.Left), T = std::max(U.Top, R.Top);
    const int Rt = std::min(U.Right, R.Right), B = std::min(U.Bottom, R.Bottom);
    // For a 10 x 10 R, overlaps of 10 x 4 and 10 x 6 add up to 40 + 60 = 100, which means full
    // cover. The product is taken in long long so that large areas don't overflow int.
    if (L < Rt && T < B) Covered += (long long)(Rt - L) * (B - T);
  }
  return Covered == (long long)R.Width() * R.Height();
}

bool FormGridTest::NonePendingIn(const TRect& R) {
  // The strict comparisons need an overlap of at least one pixel both ways, so a pending rectangle
  // that merely touches an edge of R doesn't count.
  for (const TRect& U : UpdateRects())
    if (std::max(U.Left, R.Left) < std::min(U.Right, R.Right) &&
        std::max(U.Top, R.Top) < std::min(U.Bottom, R.Bottom))
      return false;
  return true;
}

bool FormGridTest::AllPending() {
  return AllPendingIn(vcl::Rect(0, 0, Grid->GetClientWidth(), Grid->GetClientHeight()));
}

TBar FormGridTest::Bar(int Which) {
  TBar B;
  win32::GetScrollRange(Handle(), Which, &B.Min, &B.Max);
  B.Pos = win32::GetScrollPos(Handle(), Which);
  return B;
}

uint32_t& FormGridTest::Pixel(int X, int Y) {
  win32::TSurface* S = win32::GetWindowSurface(Handle());
  const vcl::TPoint O = win32::GetClientOrigin(Handle());
  // The surface is addressed from the window's corner, so the client origin is added to both
  // coordinates. The result is a reference, which lets a test write the pixel as well as read it.
  return S->Row(O.Y + Y)[O.X + X];
}

void FormGridTest::Scroll(int Which, int Code, int Pos) {
  // Any value of Which other than SB_HORZ goes out as a vertical scroll. The loop isn't run here,
  // so a test can look at the update region before it calls Settle.
  win32::SendMessageA(Handle(), Which == win32::SB_HORZ ? win32::WM_HSCROLL : win32::WM_VSCROLL,
                      win32::MAKEWPARAM(Code, Pos), 0);
}

std::ostream& operator<<(std::ostream& Out, const TBar& B) {
  return Out << B.Min << ".." << B.Max << " @" << B.Pos;
}

} // namespace KyTest
