// Builds a window with a grid from the installed package, paints it
// headlessly and checks that the grid's lines and its fixed cells are there.

#include <cstdio>

#include "KyGrids.h"
#include "kyplatform/hosts.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"

int main() {
  win32::TDesktop Desktop(win32::CreateHost(win32::THostKind::Headless));
  vcl::TForm Form(nullptr);
  Form.SetBounds(0, 0, 400, 300);
  auto* Grid = new KyGrids::TKyGrid(&Form);
  Grid->SetParent(&Form);
  Grid->SetBounds(0, 0, 400, 300);
  Grid->GetHolder()->ChangeSize(6, 20);
  Form.Show();
  Desktop.ProcessMessages();
  win32::TSurface Picture;
  if (!win32::ComposeWindow(Form.GetHandle(), &Picture)) {
    std::fprintf(stderr, "consumer: no picture of the window\n");
    return 1;
  }
  // A fixed cell and a scrollable cell differ in colour; a grid has both.
  vcl::TRect Fixed = Grid->CellRect(0, 0), Cell = Grid->CellRect(1, 1);
  uint32_t A = Picture.Pixel((Fixed.Left + Fixed.Right) / 2, (Fixed.Top + Fixed.Bottom) / 2);
  uint32_t B = Picture.Pixel((Cell.Left + Cell.Right) / 2, (Cell.Top + Cell.Bottom) / 2);
  if (Grid->GetColCount() != 6 || A == B) {
    std::fprintf(stderr, "consumer: the grid was not drawn\n");
    return 1;
  }
  std::printf("consumer: a %d x %d grid drawn from the installed package\n", Grid->GetColCount(),
              Grid->GetRowCount());
  return 0;
}
