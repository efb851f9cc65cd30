/*
 * Paints a grid on a form and checks the outcome, either by reading pixels back or by recording
 * what reaches DrawText. The tests steer the grid through its drawing events: a handler fills in
 * text, image index or alignment, and a repaint makes the grid ask for them. Handlers and options
 * therefore have to be in place before the Repaint whose output is read. The bitmap helpers are
 * tested apart, on bitmaps in memory with no grid. The last test writes two pictures to disk.
 */
#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "kyplatform/inspect.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/vcl/imglist.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"
#include "paint_fixture.h"

using namespace KyGrids;
using KyTest::PixelOf;

namespace {

class DrawingTest : public KyTest::PaintGridTest {
protected:
  // A red 8 x 8 image whose left half is the transparent blue.
  vcl::TImageList* RedImages() {
    // The form is passed as the owner, so a test that does not delete the list itself leaves it to
    // the form.
    auto* List = new vcl::TImageList(Form.get());
    List->SetWidth(8);
    List->SetHeight(8);
    vcl::TBitmap Image;
    Image.SetSize(8, 8);
    for (int Y = 0; Y < 8; ++Y)
      for (int X = 0; X < 8; ++X)
        Image.GetCanvas()->SetPixels(X, Y, X < 4 ? vcl::clBlue : vcl::clRed);
    // No mask is given here. The blue half stays a plain colour in the list and is drawn as blue
    // unless kygoDrawMaskedImages is on.
    List->Add(&Image, nullptr);
    return List;
  }
};

} // namespace

TEST_F(DrawingTest, CellTextGoesToDrawTextWithTheFlagsOfItsAlignment) {
  struct Case {
    TAlignment Hor;
    TKyVertAlignment Vert;
    bool Multiline;
    win32::UINT Format;
  };
  // Each row shares 0x8840. Right alignment adds 0x2 and centre 0x1, while left adds nothing;
  // vertically, centre adds 0x4, bottom 0x8 and top nothing. Single-line rows carry 0x20 and the
  // multi-line one 0x10 in its place, with its bottom alignment dropped. The out-of-range rows
  // show the defaults to be left and vertical centre.
  const Case Cases[] = {
      {taLeftJustify, kyvaCenter, false, 0x8840 | 0x4 | 0x20},
      {taRightJustify, kyvaTopJustify, false, 0x8840 | 0x2 | 0x20},
      {taCenter, kyvaBottomJustify, false, 0x8840 | 0x1 | 0x8 | 0x20},
      // Multi-line text always starts at the top.
      {taLeftJustify, kyvaBottomJustify, true, 0x8840 | 0x10},
      // Values outside the enumerations are the defaults.
      {TAlignment(3), TKyVertAlignment(200), false, 0x8840 | 0x4 | 0x20},
      {TAlignment(255), kyvaTopJustify, false, 0x8840 | 0x20},
  };
  Show(330, 130);
  win32::StartDrawTextRecord();
  for (const Case& C : Cases) {
    Grid->SetOnDrawCellText([&](vcl::TObject*, TKyCell*, int ACol, int ARow, TKyGridDrawStates,
                                vcl::TRect&, std::string& Text, bool& Multiline, TAlignment& Hor,
                                TKyVertAlignment& Vert) {
      // The other cells keep their empty text and must not reach DrawText, or the count of one
      // record below would fail.
      if (ACol != 2 || ARow != 2) return;
      Text = "A&B";
      Multiline = C.Multiline;
      Hor = C.Hor;
      Vert = C.Vert;
    });
    // Recording runs on through the loop, so the calls of Show and of the previous case are
    // dropped before this case paints.
    win32::ClearDrawTextRecords();
    Repaint();
    ASSERT_EQ(win32::DrawTextRecords().size(), 1u);
    const win32::TDrawTextRecord& R = win32::DrawTextRecords()[0];
    EXPECT_EQ(R.Format, C.Format);
    EXPECT_EQ(R.Text, "A&B");
    EXPECT_EQ(R.Rect, Grid->CellRect(2, 2));
    EXPECT_EQ(R.FontName, "Tahoma");
  }
  win32::StopDrawTextRecord();
}

TEST_F(DrawingTest, ImagesArePlacedByAlignmentAndMaskedOnRequest) {
  struct Case {
    TAlignment Hor;
    TKyVertAlignment Vert;
    int DX, DY; // image's top-left from the cell's top-left (64 x 24 cell)
  };
  // The offsets are the cell size less the 8 x 8 image: right is 64 - 8 = 56 and bottom 24 - 8 =
  // 16, and centring halves these to 28 and 8. The last row's unknown values fall back to left and
  // vertical centre, giving 0 and 8.
  const Case Cases[] = {{taLeftJustify, kyvaTopJustify, 0, 0},
                        {taRightJustify, kyvaBottomJustify, 56, 16},
                        {taCenter, kyvaCenter, 28, 8},
                        {TAlignment(7), TKyVertAlignment(3), 0, 8}};
  Show(330, 130);
  Grid->SetImages(RedImages());
  const vcl::TRect Cell = Grid->CellRect(3, 3);
  for (const Case& C : Cases) {
    for (bool Masked : {false, true}) {
      TKyGridOptions O = Grid->GetOptions();
      // Set or cleared explicitly in each round, because the option would otherwise carry over
      // from the round before.
      Masked ? O.Include(kygoDrawMaskedImages) : O.Exclude(kygoDrawMaskedImages);
      Grid->SetOptions(O);
      Grid->SetOnDrawImage([&](vcl::TObject*, TKyCell*, int ACol, int ARow, TKyGridDrawStates,
                               vcl::TRect&, int& Index, TAlignment& Hor, TKyVertAlignment& Vert) {
        if (ACol != 3 || ARow != 3) return;
        Index = 0;
        Hor = C.Hor;
        Vert = C.Vert;
      });
      Repaint();
      const int X = Cell.Left + C.DX, Y = Cell.Top + C.DY;
      // Column 6 of the image is in the red half and column 1 in the blue half, so only the second
      // probe depends on masking.
      EXPECT_EQ(Pixel(X + 6, Y + 6), PixelOf(vcl::clRed)) << C.DX << "," << C.DY;
      EXPECT_EQ(Pixel(X + 1, Y + 1), Masked ? PixelOf(vcl::clWindow) : PixelOf(vcl::clBlue))
          << C.DX << "," << C.DY << " masked " << Masked;
    }
  }
  // An index outside the list draws nothing.
  Grid->SetOnDrawImage([](vcl::TObject*, TKyCell*, int, int, TKyGridDrawStates, vcl::TRect&,
                          int& Index, TAlignment&, TKyVertAlignment&) { Index = 1; });
  Repaint();
  EXPECT_EQ(Pixel(Cell.Left + 30, Cell.Top + 12), PixelOf(vcl::clWindow));
}

TEST_F(DrawingTest, TextBoxCoversAnImageItOverlaps) {
  Show(330, 130);
  Grid->SetImages(RedImages());
  const vcl::TRect Cell = Grid->CellRect(3, 3);
  Grid->SetOnDrawImage([](vcl::TObject*, TKyCell*, int ACol, int ARow, TKyGridDrawStates,
                          vcl::TRect&, int& Index, TAlignment& Hor, TKyVertAlignment&) {
    if (ACol == 3 && ARow == 3) Index = 0, Hor = taCenter;
  });
  // Spaces: a line box with no ink, over the image's red half.
  std::string Text;
  Grid->SetOnDrawCellText([&](vcl::TObject*, TKyCell*, int ACol, int ARow, TKyGridDrawStates,
                              vcl::TRect&, std::string& Out, bool&, TAlignment&,
                              TKyVertAlignment&) {
    if (ACol == 3 && ARow == 3) Out = Text;
  });
  // 28 and 8 are the offsets of a centred image; 6 and 4 then step into its red half.
  const int X = Cell.Left + 28 + 6, Y = Cell.Top + 8 + 4;
  Repaint();
  EXPECT_EQ(Pixel(X, Y), PixelOf(vcl::clRed));
  // The handler holds Text by reference, so this changes what the next repaint draws. The run of
  // spaces must be wide enough to reach the probe, 34 pixels into the cell.
  Text = std::string(40, ' ');
  Repaint();
  EXPECT_EQ(Pixel(X, Y), PixelOf(vcl::clWindow)) << "the text's box is the brush colour";
}

TEST_F(DrawingTest, TheImageListsRemovalIsNoticed) {
  Show(330, 130);
  vcl::TImageList* List = RedImages();
  Grid->SetImages(List);
  // Pending paint is worked off first, so that an update region found afterwards can only come
  // from the list's change.
  Desktop.ProcessMessages();
  List->Change();
  EXPECT_FALSE(win32::GetUpdateRects(Grid->GetHandle()).empty());
  Desktop.ProcessMessages();
  // The grid has to drop its pointer when the list goes, or its next paint would use a destroyed
  // object.
  delete List;
  EXPECT_EQ(Grid->GetImages(), nullptr);
  EXPECT_FALSE(win32::GetUpdateRects(Grid->GetHandle()).empty());
}

TEST(DrawingBitmapTest, StretchedTransparentCopyKeepsTheDestinationUnderTheKeyColour) {
  // This test has no fixture to supply a desktop. Declared first, it is destroyed last, after the
  // bitmaps.
  win32::TDesktop Desktop;
  vcl::TBitmap Dest, Source, Mono;
  Dest.SetSize(20, 20);
  Dest.GetCanvas()->GetBrush()->SetColor(vcl::clGreen);
  Dest.GetCanvas()->FillRect(vcl::Rect(0, 0, 20, 20));
  Source.SetSize(2, 1);
  Source.GetCanvas()->SetPixels(0, 0, vcl::clRed);
  Source.GetCanvas()->SetPixels(1, 0, vcl::clYellow);
  // Two source pixels stretched to ten columns give five each: column 2 falls on red and is
  // copied, column 7 falls on the yellow key and keeps the green.
  TKyCustomGrid::StretchBitmapTransparent(Dest.GetCanvas(), &Source, vcl::clYellow, 0, 0, 10, 10);
  EXPECT_EQ(Dest.GetCanvas()->GetPixels(2, 5), vcl::clRed);
  EXPECT_EQ(Dest.GetCanvas()->GetPixels(7, 5), vcl::clGreen);
  // clNone copies without masking; a zero source width means the whole bitmap.
  TKyCustomGrid::StretchBitmapTransparent(Dest.GetCanvas(), &Source, vcl::clNone, 10, 10, 10, 10, 0,
                                          0, 0, 1);
  // The copy starts at column 10, so column 17 is offset 7, again on the second source pixel; this
  // time its yellow is copied.
  EXPECT_EQ(Dest.GetCanvas()->GetPixels(17, 15), vcl::clYellow);
  // A monochrome bitmap is transparent where white, whatever colour is given.
  Mono.SetMonochrome(true);
  Mono.SetSize(2, 1);
  Mono.GetCanvas()->SetPixels(0, 0, vcl::clBlack);
  Mono.GetCanvas()->SetPixels(1, 0, vcl::clWhite);
  // Row 19 left of column 10 was touched by neither copy above, so it is still green. Black is
  // drawn even though it is the colour passed.
  TKyCustomGrid::DrawBitmapTransparent(Dest.GetCanvas(), 0, 19, &Mono, vcl::clBlack);
  EXPECT_EQ(Dest.GetCanvas()->GetPixels(0, 19), vcl::clBlack);
  EXPECT_EQ(Dest.GetCanvas()->GetPixels(1, 19), vcl::clGreen);
  EXPECT_EQ(TKyCustomGrid::PaletteColor(vcl::clWhite), vcl::TColor(0x02FFFFFF));
}

// Pictures to look at: the default grid and a styled one.
TEST_F(DrawingTest, WritesPicturesOfTheDefaultAndAStyledGrid) {
  Show(330, 130);
  EXPECT_NE(KyTest::WriteClientPng(Grid->GetHandle(), "paint-default.png"), "");
  Grid->GetHolder()->ChangeSize(8, 12);
  Grid->GetHolder()->SetFixedCols(1);
  Grid->GetHolder()->SetFixedRows(2);
  Grid->GetHolder()->GetCellsUnions()->Add(GridCoord(1, 0), GridCoord(1, 0), GridCoord(3, 0), true);
  Grid->GetHolder()->GetCellsUnions()->Add(GridCoord(4, 0), GridCoord(4, 0), GridCoord(7, 0), true);
  Grid->SetOptions({kygoFixedVertLine, kygoFixedHorzLine, kygoVertLine, kygoHorzLine,
                    kygoShowFocusCell, kygoShowFocusFrame, kygoZebraRows, kygoShowCurRow,
                    kygoRowsMarking});
  Grid->SetFocusFrameStyle(kyffRect);
  // Rows are marked after kygoRowsMarking has been switched on by the options above.
  Grid->GetRows(5)->SetMarked(true);
  Grid->GetRows(6)->SetMarked(true);
  // One fixed column and two fixed rows make (1,2) the first cell that can scroll.
  Grid->SetLeftCol(1);
  Grid->SetTopRow(2);
  Grid->SetCol(2);
  Grid->SetRow(3);
  Grid->SetBounds(0, 0, 560, 330);
  Grid->SetOnDrawCellText([](vcl::TObject*, TKyCell*, int ACol, int ARow, TKyGridDrawStates,
                             vcl::TRect&, std::string& Text, bool&, TAlignment& Hor,
                             TKyVertAlignment&) {
    // The heading texts follow the two unions: columns 1 to 3 and 4 to 7. A body cell such as
    // column 3, row 4 reads 304.
    if (ARow == 0)
      Text = ACol == 0 ? "" : ACol < 4 ? "Heading A" : "Heading B";
    else if (ARow == 1 || ACol == 0)
      Text = "R" + std::to_string(ARow) + "C" + std::to_string(ACol);
    else
      Text = std::to_string(ACol * 100 + ARow);
    if (ARow == 0) Hor = taCenter;
  });
  Form->SetBounds(0, 0, 640, 380);
  Repaint();
  // Row 5 is marked and is not the current row 3, so the mark colour is expected in spite of the
  // zebra and current-row options.
  EXPECT_EQ(CellPixel(2, 5), PixelOf(Grid->GetColors()->GetDefaultCellColorMark()));
  EXPECT_NE(KyTest::WriteClientPng(Grid->GetHandle(), "paint-styled.png"), "");
}
