/*
 * Checks the colours and fonts of the grid, first on grids without a window and then on a shown
 * one. Colours are read by index, and the six from index 17 on are computed from the others:
 * copies while the automatic option is off, blends with the plain cell colour at index 5 while it
 * is on. The painting tests read the window's update rectangles to tell a repaint request from a
 * value that was just stored.
 */
#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "kyplatform/inspect.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"
#include "paint_fixture.h"

using namespace KyGrids;
using KyTest::PaintGridTest;
using KyTest::PixelOf;

namespace {

// Red is the low byte, so RGBColor(100, 0, 7) is 0x070064.
constexpr vcl::TColor RGBColor(int R, int G, int B) {
  return vcl::TColor(R | (G << 8) | (B << 16));
}

// Changes one flag in a copy of the set and writes it back, so the other options stay. Setting the
// options also recomputes the six derived colours.
void SetAutoColor(TKyCustomGrid* Grid, bool On) {
  TKyGridOptions O = Grid->GetOptions();
  if (On)
    O.Include(kygoAutoColorCurColRow);
  else
    O.Exclude(kygoAutoColorCurColRow);
  Grid->SetOptions(O);
}

} // namespace

TEST(ColorsTest, AutoColorMovesTheLargerByteAQuarterTowardsTheSmaller) {
  struct Case {
    vcl::TColor A, B, Expected;
  };
  // Byte by byte, the larger loses a quarter of the difference, rounded down: 255 and 0 give 255 -
  // 63 = 192, 255 and 128 give 255 - 31 = 224, 7 and 0 give 6. The order of the two colours does
  // not matter.
  const Case Cases[] = {
      {vcl::clWhite, vcl::clGreen, RGBColor(192, 224, 192)},
      {vcl::clBlack, vcl::clWhite, RGBColor(192, 192, 192)},
      {vcl::clWhite, vcl::clBlack, RGBColor(192, 192, 192)},
      {RGBColor(10, 20, 30), RGBColor(10, 20, 30), RGBColor(10, 20, 30)},
      {RGBColor(100, 0, 7), RGBColor(0, 100, 0), RGBColor(75, 75, 6)},
      // A system colour blends with its current RGB value.
      {vcl::clWindow, vcl::clWindow, vcl::TColor(vcl::ColorToRGB(vcl::clWindow))},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(TKyGridColors::AutoColor(C.A, C.B), C.Expected) << std::hex << C.A << " " << C.B;
}

TEST(ColorsTest, NewSetHasThePublishedDefaultsAndCopiesThemIntoTheDerived) {
  TKyGrid Grid(nullptr);
  TKyGridColors* C = Grid.GetColors();
  // Literal values pin these defaults, as the loop below compares with the class's own table. The
  // high bit marks a system colour; 0x00F0CAA6 is a plain one with blue F0, green CA and red A6.
  EXPECT_EQ(C->GetBakgroundFieldColor(), vcl::TColor(0x8000000F));
  EXPECT_EQ(C->GetCurColRowColorNotMark(), vcl::TColor(0x00F0CAA6));
  EXPECT_EQ(C->GetDefaultCellColor1NotMark(), vcl::TColor(0x80000005));
  EXPECT_EQ(C->GetFocusCellColorNotMark(), vcl::TColor(0x8000000D));
  EXPECT_EQ(C->GetGridLineColor(), vcl::TColor(0x80000010));
  for (int I = 0; I < TKyGridColors::KPublishedCount; ++I)
    EXPECT_EQ(C->GetColor(I), TKyGridColors::DefaultColor(I)) << I;
  const int Sources[] = {1, 2, 3, 4, 13, 14};
  for (int I = 0; I < 6; ++I)
    EXPECT_EQ(C->GetColor(17 + I), C->GetColor(Sources[I])) << I;
}

TEST(ColorsTest, WithTheAutoOptionTheDerivedBlendThePlainCellColour) {
  TKyGrid Grid(nullptr);
  TKyGridColors* C = Grid.GetColors();
  SetAutoColor(&Grid, true);
  // The partners of colour 5 in the blends. 9 and 7 serve twice, so indices 17 and 21 come out
  // equal, as do 18 and 22.
  const int Blends[] = {9, 7, 11, 8, 9, 7};
  for (int I = 0; I < 6; ++I)
    EXPECT_EQ(C->GetColor(17 + I), TKyGridColors::AutoColor(C->GetColor(5), C->GetColor(Blends[I])))
        << I;
  // The published current colours are ignored but stored.
  const vcl::TColor Before = C->GetColor(kycActualCurColRowColorMark);
  C->SetCurColRowColorMark(vcl::clRed);
  EXPECT_EQ(C->GetCurColRowColorMark(), vcl::clRed);
  EXPECT_EQ(C->GetColor(kycActualCurColRowColorMark), Before);
  // The plain colour feeds all six.
  C->SetDefaultCellColor1NotMark(vcl::clBlack);
  for (int I = 0; I < 6; ++I)
    EXPECT_EQ(C->GetColor(17 + I), TKyGridColors::AutoColor(vcl::clBlack, C->GetColor(Blends[I])));
  // Switching the option off copies the published colours again, and the red stored meanwhile
  // shows up.
  SetAutoColor(&Grid, false);
  EXPECT_EQ(C->GetColor(kycActualCurColRowColorMark), vcl::clRed);
}

TEST(ColorsTest, AssignCopiesTheDerivedColoursAsTheyStand) {
  TKyGrid Source(nullptr), Target(nullptr);
  SetAutoColor(&Source, true);
  Source.GetColors()->SetFocusCellColorNotMark(vcl::clNavy);
  // The target's own option is off, so it would not compute these blends itself; the copy takes
  // them over unchanged.
  Target.SetColors(Source.GetColors());
  for (int I = 0; I < TKyGridColors::KCount; ++I)
    EXPECT_EQ(Target.GetColors()->GetColor(I), Source.GetColors()->GetColor(I)) << I;
  // Until the target's own options recompute them.
  Target.GetColors()->RefreshColors();
  EXPECT_EQ(Target.GetColors()->GetColor(kycActualCurColRowColorNotMark),
            Target.GetColors()->GetCurColRowColorNotMark());
  vcl::TFont Foreign;
  EXPECT_THROW(Target.GetColors()->Assign(&Foreign), vcl::Exception);
}

TEST(FontsTest, ThirteenTahomaEightFontsTheFocusAndMarkedOnesBold) {
  TKyGrid Grid(nullptr);
  for (int I = 0; I < TKyGridFonts::KCount; ++I) {
    vcl::TFont* F = Grid.GetFonts()->GetFont(I);
    EXPECT_EQ(F->GetName(), "Tahoma") << I;
    EXPECT_EQ(F->GetSize(), 8) << I;
    const bool Strong = I >= 6 && I <= 11;
    EXPECT_EQ(F->GetStyle().Contains(vcl::fsBold), Strong) << I;
    EXPECT_EQ(F->GetColor(), Strong ? vcl::clHighlightText : vcl::clWindowText) << I;
  }
}

TEST(FontsTest, SetFontAndAssignCopySettingsIntoTheOwnFonts) {
  TKyGrid Grid(nullptr), Other(nullptr);
  vcl::TFont* Own = Grid.GetFonts()->GetFixedButtonsFont();
  vcl::TFont Big;
  Big.SetName("DejaVu Sans");
  Big.SetSize(14);
  // The settings go into the grid's own font object, whose address stays the same, so the grid
  // does not depend on the lifetime of Big.
  Grid.GetFonts()->SetFixedButtonsFont(&Big);
  EXPECT_EQ(Grid.GetFonts()->GetFixedButtonsFont(), Own);
  EXPECT_EQ(Own->GetSize(), 14);
  Grid.GetFonts()->SetFixedButtonsFont(Own); // itself: nothing happens
  EXPECT_EQ(Own->GetName(), "DejaVu Sans");
  Other.SetFonts(Grid.GetFonts());
  EXPECT_EQ(Other.GetFonts()->GetFixedButtonsFont()->GetSize(), 14);
  EXPECT_NE(Other.GetFonts()->GetFixedButtonsFont(), Own);
}

using ColorsPaintTest = PaintGridTest;

TEST_F(ColorsPaintTest, SetColorRepaintsOnlyWhenTheValueChanges) {
  Show(300, 150);
  ASSERT_TRUE(win32::GetUpdateRects(Grid->GetHandle()).empty());
  Grid->GetColors()->SetGridLineColor(Grid->GetColors()->GetGridLineColor());
  EXPECT_TRUE(win32::GetUpdateRects(Grid->GetHandle()).empty());
  // The change marks the window for repainting; the new colour is in the picture once the messages
  // have run.
  Grid->GetColors()->SetDefaultCellColor1NotMark(vcl::clYellow);
  EXPECT_FALSE(win32::GetUpdateRects(Grid->GetHandle()).empty());
  Desktop.ProcessMessages();
  EXPECT_EQ(CellPixel(3, 3), PixelOf(vcl::clYellow));
  // A font change repaints nothing; it shows at the next paint.
  Grid->GetFonts()->GetDefaultCellFont1NotMark()->SetSize(12);
  EXPECT_TRUE(win32::GetUpdateRects(Grid->GetHandle()).empty());
}

TEST_F(ColorsPaintTest, ColoursSetWhileLoadingAreStoredWithoutRepaint) {
  Show(300, 150);
  // From here until EndLoading a setter stores its value but asks for no repaint, even when the
  // colour really changes.
  Grid->BeginLoading();
  Grid->GetColors()->SetFixedButtonsColor(vcl::clRed);
  EXPECT_TRUE(win32::GetUpdateRects(Grid->GetHandle()).empty());
  EXPECT_EQ(Grid->GetColors()->GetFixedButtonsColor(), vcl::clRed);
  Grid->EndLoading();
}
