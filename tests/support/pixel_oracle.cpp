#include "pixel_oracle.h"

#include <sstream>
#include <vector>

#include "kyplatform/win32/windows.h"

namespace KyTest {

using namespace KyGrids;

namespace {

constexpr uint32_t KFresh = 0x00FE01FD;

bool MarksOutsidePaint(TKyGridState State) {
  return State == kygsColSizing || State == kygsRowSizing || State == kygsColMoving ||
         State == kygsRowMoving;
}

} // namespace

std::string StalePixels(TKyCustomGrid& Grid) {
  if (!Grid.HandleAllocated() || MarksOutsidePaint(Grid.GetGridState())) return "";
  const win32::HWND H = Grid.GetHandle();
  if (!win32::IsWindowVisible(H)) return "";
  win32::UpdateWindow(H);
  win32::TSurface* Surface = win32::GetWindowSurface(H);
  if (!Surface) return "";
  const vcl::TPoint Origin = win32::GetClientOrigin(H);
  vcl::TRect Client;
  win32::GetClientRect(H, &Client);
  const int W = vcl::Min(Client.Width(), Surface->Width - Origin.X);
  const int Ht = vcl::Min(Client.Height(), Surface->Height - Origin.Y);
  if (W <= 0 || Ht <= 0) return "";
  std::vector<uint32_t> Shown(size_t(W) * size_t(Ht));
  for (int Y = 0; Y < Ht; ++Y) {
    uint32_t* Row = Surface->Row(Origin.Y + Y) + Origin.X;
    std::copy(Row, Row + W, Shown.begin() + ptrdiff_t(Y) * W);
    std::fill(Row, Row + W, KFresh);
  }
  Grid.Invalidate();
  win32::UpdateWindow(H);
  int Count = 0, FirstX = 0, FirstY = 0;
  vcl::TRect Box{W, Ht, -1, -1};
  for (int Y = 0; Y < Ht; ++Y) {
    const uint32_t* Row = Surface->Row(Origin.Y + Y) + Origin.X;
    for (int X = 0; X < W; ++X) {
      if (Row[X] == Shown[size_t(Y) * size_t(W) + size_t(X)]) continue;
      if (Count++ == 0) FirstX = X, FirstY = Y;
      Box = vcl::TRect{vcl::Min(Box.Left, X), vcl::Min(Box.Top, Y), vcl::Max(Box.Right, X),
                       vcl::Max(Box.Bottom, Y)};
    }
  }
  if (Count == 0) return "";
  const TKyGridCoord Cell = Grid.MouseCoord(FirstX, FirstY);
  std::ostringstream Out;
  Out << Count << " stale pixels in (" << Box.Left << "," << Box.Top << ")-(" << Box.Right << ","
      << Box.Bottom << "); at " << FirstX << "," << FirstY << " (cell " << Cell.X << "," << Cell.Y
      << ") shown 0x" << std::hex << Shown[size_t(FirstY) * size_t(W) + size_t(FirstX)]
      << ", repainted 0x" << Surface->Row(Origin.Y + FirstY)[Origin.X + FirstX];
  return Out.str();
}

} // namespace KyTest
