#pragma once
// A grid shown on a form of a fresh headless desktop, with readings of the
// grid window's update region and scroll bars.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"

namespace KyTest {

// A scroll bar's range and position.
struct TBar {
  int Min = 0, Max = 0, Pos = 0;
  bool operator==(const TBar&) const = default;
};
std::ostream& operator<<(std::ostream& Out, const TBar& B);

class FormGridTest : public ::testing::Test {
protected:
  FormGridTest();
  ~FormGridTest() override;

  // Shows the form with the grid, sized so that its client area is W x H
  // (scroll bars outside), and lets every pending message run.
  void Show(int W, int H);
  // Resizes the grid so that its client area is W x H once the bars settled.
  void SetClientSize(int W, int H);
  // Runs the loop: paints what is pending, which empties the update region.
  void Settle() { Desktop.ProcessMessages(); }
  win32::HWND Handle() { return Grid->GetHandle(); }
  KyGrids::TKyCellsHolder& Holder() { return *Grid->GetHolder(); }
  KyGrids::TKyCellsUnions& Unions() { return *Grid->GetHolder()->GetCellsUnions(); }

  std::vector<vcl::TRect> UpdateRects();
  // Whether client pixel (X, Y) is waiting to be painted.
  bool Pending(int X, int Y);
  bool NothingPending() { return UpdateRects().empty(); }
  // The whole client area waits for paint.
  bool AllPending();
  // Every pixel of the client rectangle R waits, or none of it does.
  bool AllPendingIn(const vcl::TRect& R);
  bool NonePendingIn(const vcl::TRect& R);
  // The same for a cell's rectangle without its lines.
  bool CellPending(int ACol, int ARow) {
    return AllPendingIn(Grid->BoxRect(ACol, ARow, ACol, ARow));
  }
  bool CellClean(int ACol, int ARow) {
    return NonePendingIn(Grid->BoxRect(ACol, ARow, ACol, ARow));
  }

  TBar Bar(int Which);

  // A client pixel of the grid window's surface.
  uint32_t& Pixel(int X, int Y);

  // A request as the scroll bar sends it.
  void Scroll(int Which, int Code, int Pos = 0);

  win32::TDesktop Desktop;
  std::unique_ptr<vcl::TForm> Form;
  std::unique_ptr<KyGrids::TKyGrid> Grid;
};

} // namespace KyTest
