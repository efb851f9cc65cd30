// The window while a file loads: input is handled between the load's ticks,
// a heading click sorts once every record is in, and the widths refitted at
// the end show everywhere at once.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

using namespace KyGrids;

// More records than the reader hands over before the window takes some,
// so the load is still on when the window shows. The names of the records
// the reader can hand over at once are short (however slow the machine);
// the long ones after them widen the column at the end.
constexpr int KRecords = 150000, KShortNames = 100000;

class ViewerLoading : public ViewerTest {
protected:
  void OpenLoading() {
    {
      std::ofstream Out(ScratchPath("big.csv"), std::ios::binary);
      Out << "id,name\n";
      for (int I = 1; I <= KRecords; ++I)
        Out << (KRecords + 1 - I) << ','
            << (I <= KShortNames ? "ab" : "a rather longer name than the first ones") << '\n';
    }
    Form->SetBounds(0, 0, 600, 400);
    Form->Open(ScratchPath("big.csv"));
    Form->Show();
    Desktop.ProcessMessages();
    View = Form->View();
  }
  // Load ticks until every record is in; false when it never ends.
  bool LoadToTheEnd() {
    for (int I = 0; I < 100000 && Form->Loading(); ++I) {
      Desktop.AdvanceTime(10);
      Desktop.ProcessMessages();
    }
    return !Form->Loading();
  }
  const TStatus& Status() const { return Form->StatusBar()->GetStatus(); }
  win32::TSurface Picture() const {
    win32::TSurface S;
    win32::ComposeWindow(Form->GetHandle(), &S);
    return S;
  }
};

TEST_F(ViewerLoading, InputIsHandledWhileLoadingAndAHeadingClickSortsAtTheEnd) {
  OpenLoading();
  ASSERT_TRUE(Form->Loading()) << "the file must still be loading for this test";
  const int Fixed = View->FixedRows();
  Key(win32::VK_DOWN);
  Key(win32::VK_DOWN);
  EXPECT_EQ(Grid->GetCurrent().Y, Fixed + 2) << "keys move the current cell while loading";
  Click(View->GridColumnOf(0), 0);
  ASSERT_TRUE(Form->Loading());
  EXPECT_EQ(Status().Message, "sorting when loaded");
  EXPECT_EQ(View->CellText(View->GridColumnOf(0), Fixed), std::to_string(KRecords))
      << "nothing sorted before the last record is in";
  ASSERT_TRUE(LoadToTheEnd());
  EXPECT_EQ(View->Records(), KRecords);
  EXPECT_EQ(View->CellText(View->GridColumnOf(0), Fixed), "1");
  EXPECT_EQ(Status().Sort, "id");
  EXPECT_EQ(Status().Message, "");
  // The record that was current stays current, and in view.
  const int Current = Grid->GetCurrent().Y;
  EXPECT_EQ(View->CellText(View->GridColumnOf(0), Current), std::to_string(KRecords - 2));
  EXPECT_GE(Current, Grid->GetTopRow());
  EXPECT_LT(Current, Grid->GetTopRow() + Grid->GetVisibleRowCount());
}

TEST_F(ViewerLoading, TheRefitAtTheEndEqualsAFullRepaint) {
  OpenLoading();
  ASSERT_TRUE(Form->Loading());
  const int NameCol = View->GridColumnOf(1);
  const int Before = Grid->GetColWidths(NameCol);
  ASSERT_TRUE(LoadToTheEnd());
  ASSERT_GT(Grid->GetColWidths(NameCol), Before) << "the long names widen the column";
  Desktop.ProcessMessages();
  const win32::TSurface Shown = Picture();
  Grid->Invalidate();
  Form->StatusBar()->Invalidate();
  Desktop.ProcessMessages();
  const win32::TSurface Repainted = Picture();
  ASSERT_EQ(Shown.Width, Repainted.Width);
  ASSERT_EQ(Shown.Height, Repainted.Height);
  int Differing = 0;
  for (int Y = 0; Y < Shown.Height; ++Y)
    for (int X = 0; X < Shown.Width; ++X)
      Differing += Shown.Pixel(X, Y) != Repainted.Pixel(X, Y);
  EXPECT_EQ(Differing, 0) << "pixels the refit left stale";
}

} // namespace
} // namespace kydemo
