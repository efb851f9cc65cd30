// Extents, line widths and window sizes at the ends of the int range: the
// setters keep what a window can show, the layout never overflows, and a
// form file asking for more is refused while it is read.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "KyGrids.h"
#include "grid_fixture.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/vcl/streaming.h"
#include "kyplatform/win32/desktop.h"

using namespace KyGrids;

namespace {

// Each case calls one setter on a fresh grid and reads the value back, sometimes by another path:
// a default width of INT_MAX is read from column 4, so the limited default must reach the columns
// as well. INT_MIN becomes -32767, not -32768, because the kept range is symmetric.
TEST(GridExtremes, SettersKeepExtentsWithinTheLargestWindow) {
  struct Case {
    const char* Name;
    // Lambdas without captures convert to plain function pointers, so each row of the table can
    // carry its own setter and getter.
    void (*Set)(TKyGrid&, int);
    int (*Get)(TKyGrid&);
    int Value, Kept;
  };
  const Case Cases[] = {
      {"GridLineWidth", [](TKyGrid& G, int V) { G.SetGridLineWidth(V); },
       [](TKyGrid& G) { return G.GetGridLineWidth(); }, INT_MAX, 32767},
      {"DefaultColWidth", [](TKyGrid& G, int V) { G.SetDefaultColWidth(V); },
       [](TKyGrid& G) { return G.GetHolder()->GetColWidths(4); }, INT_MAX, 32767},
      {"DefaultColWidth", [](TKyGrid& G, int V) { G.SetDefaultColWidth(V); },
       [](TKyGrid& G) { return G.GetDefaultColWidth(); }, INT_MIN, -32767},
      {"DefaultRowHeight", [](TKyGrid& G, int V) { G.SetDefaultRowHeight(V); },
       [](TKyGrid& G) { return G.GetHolder()->GetRowHeights(0); }, INT_MAX, 32767},
      {"DefaultRowHeight", [](TKyGrid& G, int V) { G.SetDefaultRowHeight(V); },
       [](TKyGrid& G) { return G.GetDefaultRowHeight(); }, INT_MIN, -32767},
      {"holder ColWidths", [](TKyGrid& G, int V) { G.GetHolder()->SetColWidths(2, V); },
       [](TKyGrid& G) { return G.GetHolder()->GetColWidths(2); }, INT_MAX, 32767},
      {"grid RowHeights", [](TKyGrid& G, int V) { G.SetRowHeights(2, V); },
       [](TKyGrid& G) { return G.GetRowHeights(2); }, INT_MIN, -32767},
      {"vector Size", [](TKyGrid& G, int V) { G.GetHolder()->GetCols(1)->SetSize(V); },
       [](TKyGrid& G) { return G.GetHolder()->GetCols(1)->GetSize(); }, INT_MAX, 32767},
      {"an ordinary width", [](TKyGrid& G, int V) { G.SetDefaultColWidth(V); },
       [](TKyGrid& G) { return G.GetDefaultColWidth(); }, 32767, 32767},
  };
  for (const Case& C : Cases) {
    TKyGrid Grid(nullptr);
    C.Set(Grid, C.Value);
    EXPECT_EQ(C.Get(Grid), C.Kept) << C.Name << " " << C.Value;
  }
}

// The sums of a layout stay where the cells are: past the window, never
// wrapped round to before it.
TEST(GridExtremes, TheLayoutOfTheWidestExtentsDoesNotWrapRound) {
  // Declared before the form so that it is destroyed after it.
  win32::TDesktop Desktop;
  vcl::TForm Form(nullptr);
  auto* Grid = new TKyGrid(&Form);
  Grid->SetParent(&Form);
  Grid->SetBounds(0, 0, 300, 200);
  Form.Show();
  Desktop.ProcessMessages();
  Grid->SetGridLineWidth(INT_MAX);
  Grid->SetDefaultColWidth(INT_MAX);
  // Each fixed column now takes 32767 of width plus 32767 of line, so three of them end at 196602:
  // far past the 300 pixel window, yet well inside an int. Two unlimited INT_MAX values would
  // already overflow in the first column.
  Grid->GetHolder()->SetFixedCols(3);
  const TKyGridDrawInfo Info = Grid->CalcDrawInfo();
  EXPECT_EQ(Info.Horz.FixedBoundary, 3 * (32767 + 32767));
  EXPECT_GE(Info.Horz.FullVisBoundary, Info.Horz.FixedBoundary);
  // Column 0 alone is 32767 wide, so x = 100 still falls in it.
  EXPECT_EQ(Grid->CalcCoordFromPoint(100, 10, Info).X, 0);
  // The line width stays at 32767, so a column of -32767 plus its line comes to 0 at most, and the
  // boundary may not end up right of the origin.
  Grid->SetDefaultColWidth(INT_MIN);
  EXPECT_NO_THROW(Desktop.ProcessMessages());
  EXPECT_LE(Grid->CalcDrawInfo().Horz.FixedBoundary, 0);
}

TEST(GridExtremes, AFormAskingForMoreIsRefusedWhileItIsRead) {
  struct Case {
    std::string Line, Property, Reason;
  };
  // Width and Height have no lower limit of their own. 9000 by 9000 passes both single limits but
  // makes 81000000 pixels, so the error names Height, the line that completes the product. List
  // positions count from 0: the 32768 at 1 is the second value.
  const Case Cases[] = {
      {"GridLineWidth = 2147483647", "GridLineWidth", "2147483647 is outside -32767..32767"},
      {"DefaultColWidth = -2147483648", "DefaultColWidth", "-2147483648 is outside -32767..32767"},
      {"DefaultRowHeight = 2147483647", "DefaultRowHeight", "2147483647 is outside -32767..32767"},
      {"Width = 2147483647", "Width", "2147483647 is outside -2147483648..32767"},
      {"Height = 32768", "Height", "32768 is outside -2147483648..32767"},
      {"Width = 9000\n  Height = 9000", "Height", "a window of more than 67108864 pixels"},
      {"Holder.ColWidths = (64 32768 64 64 64)", "Holder.ColWidths", "an extent of 32768 at 1"},
  };
  for (const Case& C : Cases) {
    TKyGrid Grid(nullptr);
    const std::string Text = "object Grid1: TKyGrid\n  " + C.Line + "\nend\n";
    try {
      vcl::ReadComponentText(Text, &Grid);
      ADD_FAILURE() << C.Line << ": no error";
    } catch (const vcl::EReadError& E) {
      EXPECT_EQ(E.Property(), C.Property) << C.Line;
      EXPECT_EQ(E.Reason(), C.Reason) << C.Line;
    }
    // The refused line must leave the defaults in place. In the 9000 by 9000 case the width was
    // accepted before the error, so only the height is checked.
    EXPECT_EQ(Grid.GetGridLineWidth(), 1) << C.Line;
    EXPECT_EQ(Grid.GetDefaultColWidth(), 64) << C.Line;
    EXPECT_LE(Grid.GetHeight(), 120) << C.Line;
  }
}

// The largest window a form may ask for is still shown.
TEST(GridExtremes, TheLargestWindowAFormMayHoldIsShown) {
  win32::TDesktop Desktop;
  vcl::TForm Form(nullptr);
  auto* Grid = new TKyGrid(&Form);
  Grid->SetName("Grid1");
  Grid->SetParent(&Form);
  // 32767 * 2000 is 65534000 pixels, just under the limit of 67108864; the form's own 32767 * 2048
  // = 67106816 fits as well.
  vcl::ReadComponentText("object Grid1: TKyGrid\n  Width = 32767\n  Height = 2000\nend\n", Grid);
  Form.SetBounds(0, 0, 32767, 2048);
  Form.Show();
  Desktop.ProcessMessages();
  EXPECT_TRUE(Grid->HandleAllocated());
  EXPECT_EQ(Grid->GetWidth(), 32767);
}

} // namespace
