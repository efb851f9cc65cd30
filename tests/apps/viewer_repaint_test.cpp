// What the window shows after the user's steps equals a full repaint: sorts,
// resized and moved columns, scrolling and Home in any order, with merged
// headings in the picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

using namespace KyGrids;

class ViewerRepaint : public ViewerTest {
protected:
  win32::TSurface Picture() const {
    win32::TSurface S;
    win32::ComposeWindow(Form->GetHandle(), &S);
    return S;
  }
  // Pixels of the grid that differ from a full repaint; the grid is
  // repainted whole after.
  int StalePixels() {
    Desktop.ProcessMessages();
    const win32::TSurface Shown = Picture();
    Grid->Invalidate();
    Desktop.ProcessMessages();
    const win32::TSurface Repainted = Picture();
    win32::TPoint Origin{0, 0}, FormOrigin{0, 0};
    win32::ClientToScreen(Grid->GetHandle(), &Origin);
    win32::ClientToScreen(Form->GetHandle(), &FormOrigin);
    const int Left = Origin.X - FormOrigin.X, Top = Origin.Y - FormOrigin.Y;
    int N = 0;
    for (int Y = Top; Y < Top + Grid->GetHeight(); ++Y)
      for (int X = Left; X < Left + Grid->GetWidth(); ++X)
        N += Shown.Pixel(X, Y) != Repainted.Pixel(X, Y);
    if (N && std::getenv("KY_STALE_PNG")) {
      win32::WriteSurfacePng(Shown, std::string(std::getenv("KY_STALE_PNG")) + "-shown.png");
      win32::WriteSurfacePng(Repainted, std::string(std::getenv("KY_STALE_PNG")) + "-full.png");
    }
    return N;
  }
};

TEST_F(ViewerRepaint, EveryStepLeavesWhatAFullRepaintShows) {
  Form->SetBounds(0, 0, 640, 360);
  Form->Open(""); // the sample, with a merged customer heading
  Form->FinishLoading();
  Form->Show();
  Desktop.ProcessMessages();
  View = Form->View();
  const std::vector<std::string> Steps = {"sort", "width", "move", "left", "home", "end", "down"};
  for (unsigned Seed : {1u, 2u, 3u, 7u}) {
    std::mt19937 Random(Seed);
    std::string Done;
    for (int I = 0; I < 200; ++I) {
      const std::string& Step = Steps[Random() % Steps.size()];
      const int Col = 1 + int(Random() % unsigned(Grid->GetColCount() - 1));
      if (Step == "sort") {
        Click(Col, View->FixedRows() - 1);
      } else if (Step == "width") {
        Grid->SetColWidths(Col, 40 + int(Random() % 160));
      } else if (Step == "move") {
        Grid->MoveColumn(Col, 1 + int(Random() % unsigned(Grid->GetColCount() - 1)));
      } else if (Step == "left") {
        Grid->SetLeftCol(Col);
      } else if (Step == "home") {
        Key(win32::VK_HOME);
      } else if (Step == "end") {
        Key(win32::VK_END);
      } else {
        Key(win32::VK_DOWN);
      }
      Done += Step + "(" + std::to_string(Col) + ") ";
      ASSERT_EQ(StalePixels(), 0) << "seed " << Seed << ", after " << Done;
    }
  }
}

} // namespace
} // namespace kydemo
