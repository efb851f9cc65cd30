// The scripted snapshot: the picture shows the merged heading as one block and
// the sorted column in order with its arrow.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "kyplatform/inspect.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"
#include "script.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

using namespace KyGrids;

TEST_F(ViewerTest, ScriptedSnapshotShowsSortedColumnAndMergedHeading) {
  Form->SetBounds(0, 0, 900, 400);
  Form->Open(""); // the embedded sample
  Form->FinishLoading();
  Form->Show();
  Desktop.ProcessMessages();
  View = Form->View();
  win32::StartDrawTextRecord();
  EXPECT_EQ(RunScript(*Form, "sort amount desc; scroll 1"), std::vector<std::string>{});
  Desktop.ProcessMessages();
  win32::StopDrawTextRecord();
  win32::TSurface Picture;
  ASSERT_TRUE(win32::ComposeWindow(Form->GetHandle(), &Picture));
  win32::TPoint Origin{0, 0};
  win32::ClientToScreen(Grid->GetHandle(), &Origin);
  win32::TPoint FormOrigin{0, 0};
  win32::ClientToScreen(Form->GetHandle(), &FormOrigin);
  auto Pixel = [&](int X, int Y) {
    return Picture.Pixel(X + Origin.X - FormOrigin.X, Y + Origin.Y - FormOrigin.Y);
  };

  // customer.name | customer.city: a line between them under the block, none
  // inside it (a row above the text).
  int Name = View->GridColumnOf(4), City = View->GridColumnOf(5);
  vcl::TRect Top = Grid->CellRect(Name, 0), Low = Grid->CellRect(City, 1);
  ASSERT_EQ(Grid->GetCells(Name, 0)->GetGridUnion()->GridRect().Right, View->GridColumnOf(6));
  auto Differs = [&](int Y, int FromX, int ToX, uint32_t Inside) {
    int N = 0;
    for (int X = FromX; X <= ToX; ++X)
      N += Pixel(X, Y) != Inside;
    return N;
  };
  int LowY = Low.Top + 2, BlockY = Top.Top + 2;
  int Boundary = Low.Left;
  EXPECT_GT(Differs(LowY, Boundary - 3, Boundary + 1, Pixel(Low.Left + 6, LowY)), 0);
  EXPECT_EQ(Differs(BlockY, Boundary - 3, Boundary + 1, Pixel(Boundary + 6, BlockY)), 0);

  // The amounts on screen come down in value, under a heading with an arrow.
  // By the top of the cell: a cell painted twice counts once.
  std::map<int, double> ByTop;
  bool Arrow = false;
  vcl::TRect AmountCol = Grid->CellRect(View->GridColumnOf(2), View->FixedRows());
  for (const auto& R : win32::DrawTextRecords()) {
    if (R.Text == "amount \xE2\x96\xBC") Arrow = true;
    if (R.Window == Grid->GetHandle() && R.Rect.Left >= AmountCol.Left &&
        R.Rect.Right <= AmountCol.Right && R.Rect.Top >= AmountCol.Top)
      ByTop[R.Rect.Top] = std::strtod(R.Text.c_str(), nullptr);
  }
  std::vector<double> Amounts;
  for (const auto& [Top, Amount] : ByTop)
    Amounts.push_back(Amount);
  win32::ClearDrawTextRecords();
  EXPECT_TRUE(Arrow);
  ASSERT_GE(Amounts.size(), 5u);
  EXPECT_TRUE(std::is_sorted(Amounts.rbegin(), Amounts.rend()));
  EXPECT_GT(Amounts.front(), Amounts.back());
}

} // namespace
} // namespace kydemo
