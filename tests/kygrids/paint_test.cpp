/*
 * Checks what a grid paints by reading pixels back from the window and by recording the draw
 * events it raises. A test usually sets options, colours or unions, shows the window, invalidates
 * all of it or one rectangle, lets the pending messages run, and then compares pixels or event
 * lines. The expected coordinates follow from one layout: column n starts at x 65 * n and row n at
 * y 25 * n, each cell being 64 x 24 with a 1-pixel line after it. Event lines accumulate in a
 * recorder, so tests empty it before the paint they mean to examine.
 */
#include <gtest/gtest.h>

#include <climits>

#include "grid_fixture.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/vcl/imglist.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"
#include "paint_fixture.h"

using namespace KyGrids;
using KyTest::PixelOf;
using Lines = std::vector<std::string>;

namespace {

class PaintTest : public KyTest::PaintGridTest {
protected:
  // Changes the options relative to those already set and assigns them in one call. Removal comes
  // second, so an option named in both lists ends up off.
  void SetOptions(std::initializer_list<TKyGridOption> Add,
                  std::initializer_list<TKyGridOption> Remove = {}) {
    TKyGridOptions O = Grid->GetOptions();
    for (TKyGridOption A : Add)
      O.Include(A);
    for (TKyGridOption R : Remove)
      O.Exclude(R);
    Grid->SetOptions(O);
  }
  // Reads the colour from the grid under test, so expectations follow a palette that a test has
  // changed.
  vcl::TColor Color(int Index) { return Grid->GetColors()->GetColor(Index); }
  TKyCellsHolder& Holder() { return *Grid->GetHolder(); }
  TKyCellsUnions& Unions() { return *Grid->GetHolder()->GetCellsUnions(); }
  // Records nothing until attached to the grid. Take hands over the lines gathered so far and
  // empties the list; Of picks the lines of one event.
  KyTest::TDrawRecorder Rec;
};

} // namespace

// The 5 x 5 grid: column 0 and row 0 fixed, current cell (1, 1); cells of
// 64 x 24 with 1-pixel lines.
TEST_F(PaintTest, CellColoursFollowTheStateTable) {
  struct Case {
    const char* Name;
    std::initializer_list<TKyGridOption> Add;
    bool Focused;
    TKyGridCoord Cell;
    int ColorIndex; // -1: the other zebra colour
  };
  // Each case starts from the same base options and names only what it adds. With both zebra
  // options a cell takes the second colour when just one of its indices is odd: (1, 2) does, while
  // (3, 3), odd in both, keeps the first.
  const Case Cases[] = {
      {"plain", {}, true, {3, 3}, kycDefaultCellColor1NotMark},
      {"fixed", {}, true, {0, 2}, kycFixedButtonsColor},
      {"focused", {}, true, {1, 1}, kycFocusCellColorNotMark},
      {"focused inactive", {}, false, {1, 1}, kycFocusCellColorNotMarkUnActive},
      {"hidden on exit",
       {kygoHideFocusCellOnExit, kygoHideCurColRowOnExit},
       false,
       {1, 1},
       kycDefaultCellColor1NotMark},
      {"current colour on exit",
       {kygoHideFocusCellOnExit, kygoShowCurRow},
       false,
       {1, 1},
       kycActualCurColRowColorNotMarkUnActive},
      {"current row", {kygoShowCurRow}, true, {3, 1}, kycActualCurColRowColorNotMark},
      {"current col not shown", {kygoShowCurRow}, true, {1, 3}, kycDefaultCellColor1NotMark},
      {"current col", {kygoShowCurCol}, true, {1, 3}, kycActualCurColRowColorNotMark},
      {"current row inactive",
       {kygoShowCurRow},
       false,
       {3, 1},
       kycActualCurColRowColorNotMarkUnActive},
      {"zebra cols odd", {kygoZebraCols}, true, {3, 2}, kycDefaultCellColor2NotMark},
      {"zebra cols even", {kygoZebraCols}, true, {2, 3}, kycDefaultCellColor1NotMark},
      {"zebra rows odd", {kygoZebraRows}, true, {2, 3}, kycDefaultCellColor2NotMark},
      {"chequer", {kygoZebraCols, kygoZebraRows}, true, {1, 2}, kycDefaultCellColor2NotMark},
      {"chequer same", {kygoZebraCols, kygoZebraRows}, true, {3, 3}, kycDefaultCellColor1NotMark},
  };
  Show(330, 130);
  for (const Case& C : Cases) {
    // Resets to the base set, since all cases share one grid and the options of the previous case
    // would otherwise still apply.
    Grid->SetOptions(
        {kygoFixedVertLine, kygoFixedHorzLine, kygoVertLine, kygoHorzLine, kygoShowFocusCell});
    SetOptions(C.Add);
    if (C.Focused)
      Grid->SetFocus();
    else
      FocusOther();
    Repaint();
    EXPECT_EQ(CellPixel(C.Cell.X, C.Cell.Y), PixelOf(Color(C.ColorIndex))) << C.Name;
  }
}

// Marking has its own colour for each state, and the usual precedence stays: current cell first,
// then current row, then plain cell.
TEST_F(PaintTest, MarkedCellsTakeTheMarkedColours) {
  Show(330, 130);
  SetOptions({kygoShowCurRow, kygoCellsMarking});
  // One cell for each state: (1, 1) is current, (2, 1) shares its row, and (3, 3) is in neither
  // the current row nor the current column.
  for (TKyGridCoord C : {GridCoord(1, 1), GridCoord(2, 1), GridCoord(3, 3)})
    Grid->GetCells(C.X, C.Y)->SetMarked(true);
  Repaint();
  EXPECT_EQ(CellPixel(1, 1), PixelOf(Color(kycFocusCellColorMark)));
  EXPECT_EQ(CellPixel(2, 1), PixelOf(Color(kycActualCurColRowColorMark)));
  EXPECT_EQ(CellPixel(3, 3), PixelOf(Color(kycDefaultCellColorMark)));
  FocusOther();
  Repaint();
  EXPECT_EQ(CellPixel(1, 1), PixelOf(Color(kycFocusCellColorMarkUnActive)));
  EXPECT_EQ(CellPixel(3, 3), PixelOf(Color(kycDefaultCellColorMarkUnActive)));
}

TEST_F(PaintTest, LinesBackgroundAndFocusFrames) {
  Show(400, 160);
  // Red sets the scrollable cells' lines apart from those of the fixed cells, which keep the
  // window frame colour.
  Grid->GetColors()->SetGridLineColor(vcl::clRed);
  Repaint();
  // Line after column 0 (fixed) at x 64, after column 1 at x 129.
  EXPECT_EQ(Pixel(64, 40), PixelOf(vcl::clWindowFrame));
  EXPECT_EQ(Pixel(129, 60), PixelOf(vcl::clRed));
  // Row 1 covers y 25 to 48, so y 49 is the line below it; x 150 lies in column 2.
  EXPECT_EQ(Pixel(150, 49), PixelOf(vcl::clRed));
  // Beyond the last column and row: the background field.
  EXPECT_EQ(Pixel(390, 10), PixelOf(Color(kycBakgroundFieldColor)));
  // The last row ends at y 124 and the last column at x 324, so both points lie outside the cells.
  EXPECT_EQ(Pixel(10, 150), PixelOf(Color(kycBakgroundFieldColor)));

  SetOptions({kygoShowFocusFrame});
  Grid->SetFocusFrameStyle(kyffRect);
  Repaint();
  // The frame takes the cell's outermost pixels, so the left edge shows the frame colour and a
  // point five pixels in shows the fill.
  const vcl::TRect R = Grid->CellRect(1, 1);
  EXPECT_EQ(Pixel(R.Left, R.Top + 5), PixelOf(Color(kycActualFocusFrameColorNotMark)));
  EXPECT_EQ(Pixel(R.Left + 5, R.Top + 5), PixelOf(Color(kycFocusCellColorNotMark)));
  FocusOther();
  Repaint();
  // Without the focus no frame is drawn, and the same edge pixel shows the inactive fill.
  EXPECT_EQ(Pixel(R.Left, R.Top + 5), PixelOf(Color(kycFocusCellColorNotMarkUnActive)));
}

TEST_F(PaintTest, DottedFocusFrameOnlyWhileTheGridHasTheFocus) {
  Show(400, 160);
  // With the focus cell colour off, the current cell has the plain fill, which is what the dots
  // are counted against.
  SetOptions({kygoShowFocusFrame}, {kygoShowFocusCell}); // the default style draws dots
  Repaint();
  const vcl::TRect R = Grid->CellRect(1, 1);
  const uint32_t Fill = PixelOf(Color(kycDefaultCellColor1NotMark));
  // Counts the pixels of the cell's top row that differ from the fill: about 32 of 64 when dotted,
  // and 0 when there is no frame.
  auto DotsOnTopEdge = [&] {
    int Dots = 0;
    for (int X = R.Left; X < R.Right; ++X)
      Dots += Pixel(X, R.Top) != Fill;
    return Dots;
  };
  // Every other pixel of the edge is inverted; the inside keeps its fill.
  EXPECT_NEAR(DotsOnTopEdge(), R.Width() / 2, 1);
  EXPECT_NE(Pixel(R.Left, R.Top), Pixel(R.Left + 1, R.Top));
  EXPECT_EQ(Pixel(R.Left + 5, R.Top + 5), Fill);
  FocusOther();
  Repaint();
  EXPECT_EQ(DotsOnTopEdge(), 0);
}

TEST_F(PaintTest, EventsComeInOrderWithTheirCellsStatesAndRectangles) {
  Show(330, 130);
  Grid->SetFocusFrameStyle(kyffRect);
  Rec.Attach(Grid);
  // The Image event comes only when the grid has an image list; the tests without one expect no
  // such line. The form owns the list and frees it.
  Grid->SetImages(new vcl::TImageList(Form.get()));
  Desktop.ProcessMessages();
  // Drops the events of the paints so far, so the next Take holds only those of the one cell
  // invalidated below.
  Rec.Take();
  const vcl::TRect Plain = Grid->CellRect(3, 2);
  win32::InvalidateRect(Grid->GetHandle(), &Plain, false);
  Desktop.ProcessMessages();
  EXPECT_EQ(Rec.Take(),
            (Lines{"Before(3,2) cell(3,2) - 195,50,259,74", "Field(3,2) cell(3,2) - 195,50,259,74",
                   "Image(3,2) cell(3,2) - 195,50,259,74", "Text(3,2) cell(3,2) - 195,50,259,74",
                   "After(3,2) cell(3,2) - 195,50,259,74"}));
  // A fixed column heading: its content rectangle is inset, the current
  // column's heading is current.
  const vcl::TRect Heading = Grid->CellRect(1, 0);
  win32::InvalidateRect(Grid->GetHandle(), &Heading, false);
  Desktop.ProcessMessages();
  EXPECT_EQ(Rec.Take(),
            (Lines{"Before(1,0) cell(1,0) CX 65,0,129,24", "Field(1,0) cell(1,0) CX 65,0,129,24",
                   "Image(1,0) cell(1,0) CX 66,1,127,22", "Text(1,0) cell(1,0) CX 66,1,127,22",
                   "After(1,0) cell(1,0) CX 65,0,129,24"}));
  // Pressed as a button: held down with the mouse on it.
  SetOptions({kygoSupportFixedButtons});
  const vcl::TPoint Mid = vcl::Point((Heading.Left + Heading.Right) / 2, Heading.Top + 10);
  // The button is sent down and not released, so the heading is still pressed when it is painted
  // again.
  win32::SendMessageA(Grid->GetHandle(), win32::WM_LBUTTONDOWN, win32::MK_LBUTTON,
                      win32::MAKELPARAM(Mid.X, Mid.Y));
  Desktop.ProcessMessages();
  Rec.Take();
  win32::InvalidateRect(Grid->GetHandle(), &Heading, false);
  Desktop.ProcessMessages();
  // Pressing moves the content one pixel right and down without resizing it: 66,1,127,22 becomes
  // 67,2,128,23. The D joins the states C and X seen before the press.
  EXPECT_EQ(Rec.Of("Text"), (Lines{"Text(1,0) cell(1,0) CXD 67,2,128,23"}));
}

TEST_F(PaintTest, AUnionBlockIsDrawnOnceAtItsTopLeftWithTheMainCell) {
  // The main cell is the block's bottom-right one, (3, 3), so its content has to appear at a
  // position other than its own.
  Unions().Add(GridCoord(3, 3), GridCoord(2, 2), GridCoord(3, 3), true);
  Show(330, 130);
  Rec.Attach(Grid);
  Repaint();
  Lines Block;
  // Keeps lines that carry the main cell or stand at the block's top-left position. A second
  // drawing of the main cell from another position of the block would show up here as an extra
  // line.
  for (const std::string& E : Rec.Take())
    if (E.find("cell(3,3)") != std::string::npos || E.find("(2,2)") != std::string::npos)
      Block.push_back(E);
  // The block spans two cells and the line between them each way: 64 + 1 + 64 = 129 wide and 24 +
  // 1 + 24 = 49 high. Before still gets the cell at the position itself; the later events get the
  // main cell.
  EXPECT_EQ(Block,
            (Lines{"Before(2,2) cell(2,2) - 130,50,259,99", "Field(2,2) cell(3,3) - 130,50,259,99",
                   "Text(2,2) cell(3,3) - 130,50,259,99", "After(2,2) cell(3,3) - 130,50,259,99"}));
  // The inner grid line is painted over by the block's fill.
  EXPECT_EQ(Pixel(194, 60), PixelOf(Color(kycDefaultCellColor1NotMark)));
  Repaint();
  // 25 positions, less the 4 of the block, plus 1 for the block as a whole, make 22 fields.
  EXPECT_EQ(Rec.Of("Field").size(), 22u) << "each paint draws the block again";
}

TEST_F(PaintTest, AUnionBlockReachingIntoTheClipIsDrawnWhole) {
  Unions().Add(GridCoord(3, 3), GridCoord(2, 2), GridCoord(3, 3), true);
  Show(330, 130);
  Rec.Attach(Grid);
  // Only the block's last cell is invalid: the block is drawn, once, with
  // its whole rectangle, and nothing else is.
  const vcl::TRect R = vcl::Rect(200, 80, 250, 95);
  win32::InvalidateRect(Grid->GetHandle(), &R, false);
  Desktop.ProcessMessages();
  EXPECT_EQ(Rec.Take(),
            (Lines{"Before(2,2) cell(2,2) - 130,50,259,99", "Field(2,2) cell(3,3) - 130,50,259,99",
                   "Text(2,2) cell(3,3) - 130,50,259,99", "After(2,2) cell(3,3) - 130,50,259,99"}));
}

TEST_F(PaintTest, ALoneVisibleUnionCellDrawsAloneForTheHiddenMainCell) {
  Unions().Add(GridCoord(2, 2), GridCoord(2, 2), GridCoord(3, 2), true);
  // Grid positions count visible columns only, while cell(...) gives the index in the holder. With
  // column 2 hidden, holder column 3 stands at position 2, hence cell(3,2) at (2,2) in the Before
  // line.
  Holder().GetCols(2)->SetVisible(false);
  Show(330, 130);
  Rec.Attach(Grid);
  const vcl::TRect R = Grid->CellRect(2, 2);
  win32::InvalidateRect(Grid->GetHandle(), &R, false);
  Desktop.ProcessMessages();
  // The rectangle is that of a single cell, 64 wide, because only one column of the block is
  // visible. Its field and text still come from the hidden main cell.
  EXPECT_EQ(Rec.Take(),
            (Lines{"Before(2,2) cell(3,2) - 130,50,194,74", "Field(2,2) cell(2,2) - 130,50,194,74",
                   "Text(2,2) cell(2,2) - 130,50,194,74", "After(2,2) cell(2,2) - 130,50,194,74"}));
}

TEST_F(PaintTest, CustomDrawSuppressesWhatItSays) {
  Show(330, 130);
  Rec.Attach(Grid);
  const vcl::TRect R = Grid->CellRect(3, 3);
  // Repaints cell (3, 3) alone, so every event that follows belongs to it.
  auto PaintCell = [&] {
    win32::InvalidateRect(Grid->GetHandle(), &R, false);
    Desktop.ProcessMessages();
  };
  // This replaces the recorder's own Before handler, so no Before line is noted from here on. An
  // empty list then means that field, text and after were all skipped.
  Grid->SetOnBeforeDrawCell([&](vcl::TObject*, TKyCell*, int, int, TKyGridDrawStates,
                                const vcl::TRect&, bool& Custom) { Custom = true; });
  Grid->SetOnDrawCellText([&](vcl::TObject*, TKyCell*, int, int, TKyGridDrawStates, vcl::TRect&,
                              std::string&, bool&, TAlignment&, TKyVertAlignment&) {
    ADD_FAILURE() << "no text after a custom-drawn cell";
  });
  PaintCell();
  EXPECT_EQ(Rec.Take(), Lines{});
  // In design mode the answer is ignored.
  Rec.Attach(Grid);
  // Attaching the recorder again put back its handlers, including the text one that would have
  // failed the test; only Before is replaced this time.
  Grid->SetOnBeforeDrawCell([&](vcl::TObject*, TKyCell*, int, int, TKyGridDrawStates,
                                const vcl::TRect&, bool& Custom) { Custom = true; });
  Grid->SetDesigning(true);
  PaintCell();
  EXPECT_EQ(Rec.Take().size(), 3u); // field, text, after
  Grid->SetDesigning(false);
  // A drawn field keeps the canvas as it is and still gets text and after.
  Rec.Attach(Grid);
  // The cell is first painted yellow by the grid. The colour then changes to aqua while the field
  // handler claims the drawing, so a pixel that is still yellow proves that the grid did not fill
  // the cell.
  Grid->GetColors()->SetDefaultCellColor1NotMark(vcl::clYellow);
  Desktop.ProcessMessages();
  Grid->SetOnDrawCellField([&](vcl::TObject*, TKyCell*, int, int, TKyGridDrawStates,
                               const vcl::TRect&, bool& Custom) { Custom = true; });
  Grid->GetColors()->SetDefaultCellColor1NotMark(vcl::clAqua);
  Desktop.ProcessMessages();
  // The colour change has repainted the grid as well; its lines must go, or more than one After
  // would be counted.
  Rec.Take();
  PaintCell();
  EXPECT_EQ(CellPixel(3, 3), PixelOf(vcl::clYellow));
  EXPECT_EQ(Rec.Of("After").size(), 1u);
}

TEST_F(PaintTest, ASmallUpdateRegionReachesNoOtherPosition) {
  Show(330, 130);
  Rec.Attach(Grid);
  const vcl::TRect R = vcl::Rect(200, 80, 210, 90); // inside cell (3, 3)
  win32::InvalidateRect(Grid->GetHandle(), &R, false);
  Desktop.ProcessMessages();
  const Lines Events = Rec.Take();
  // Before, field, text and after for one cell; without an image list there is no fifth event.
  ASSERT_EQ(Events.size(), 4u);
  for (const std::string& E : Events)
    EXPECT_NE(E.find("(3,3) cell(3,3)"), std::string::npos) << E;
}

TEST_F(PaintTest, RightToLeftPaintsMirroredAndGivesTheOuterEventsWindowCoordinates) {
  Grid->SetBiDiMode(vcl::bdRightToLeft);
  Show(400, 160);
  const int W = Grid->GetClientWidth();
  // The fixed column stands at the right edge, the background field at the left.
  EXPECT_EQ(Pixel(W - 10, 40), PixelOf(Color(kycFixedButtonsColor)));
  // Past the fixed column's 64 pixels and its line, ten pixels into column 1, which holds the
  // current cell.
  EXPECT_EQ(Pixel(W - 64 - 1 - 10, 40), PixelOf(Color(kycFocusCellColorNotMark)));
  EXPECT_EQ(Pixel(5, 40), PixelOf(Color(kycBakgroundFieldColor)));

  Rec.Attach(Grid);
  Repaint();
  // Returns the rectangle, the last word of the first line with this prefix, or "missing" so that
  // an absent event fails the comparison.
  auto Find = [](const std::vector<std::string>& Lines, const std::string& Prefix) {
    for (const std::string& L : Lines)
      if (L.rfind(Prefix, 0) == 0) return L.substr(L.rfind(' ') + 1);
    return std::string("missing");
  };
  // Before and After draw on the plain canvas in window coordinates; the
  // others on the mirrored canvas with the grid's own rectangle.
  const std::string Window = std::to_string(W - 129) + ",25," + std::to_string(W - 65) + ",49";
  // Column 1 spans x 65 to 129 unmirrored, which becomes W - 129 to W - 65: with W at 400, 271 to
  // 335.
  EXPECT_EQ(Find(Rec.Of("Before"), "Before(1,1)"), Window);
  EXPECT_EQ(Find(Rec.Of("After"), "After(1,1)"), Window);
  EXPECT_EQ(Find(Rec.Of("Field"), "Field(1,1)"), "65,25,129,49");
  EXPECT_EQ(Find(Rec.Of("Text"), "Text(1,1)"), "65,25,129,49");
}

// Mirrored, a pixel column x of the grid lands at W - 1 - x, lines as well as
// fills: every line fills its own gap and no cell's first pixel.
TEST_F(PaintTest, RightToLeftLinesLandInTheMirroredGaps) {
  Grid->SetBiDiMode(vcl::bdRightToLeft);
  Show(400, 160);
  Grid->GetColors()->SetGridLineColor(vcl::clRed);
  Repaint();
  const int W = Grid->GetClientWidth();
  struct Case {
    const char* Name;
    int X, Y; // unmirrored
    vcl::TColor Color;
  };
  const Case Cases[] = {
      {"line after the fixed column", 64, 40, vcl::clWindowFrame},
      {"line after column 1", 129, 40, vcl::clRed},
      {"first pixel of column 2", 130, 40, Color(kycDefaultCellColor1NotMark)},
      {"last pixel of column 1", 128, 40, Color(kycFocusCellColorNotMark)},
      {"line below row 1", 100, 49, vcl::clRed},
      {"fixed cell's own line below row 1", 63, 49, vcl::clWindowFrame},
  };
  // With W at 400, column 0 fills x 336 to 399, its line falls on 335 and column 1 fills 271 to
  // 334. A line one pixel off would cover the edge of a cell and leave its gap unpainted.
  for (const Case& C : Cases)
    EXPECT_EQ(Pixel(W - 1 - C.X, C.Y), PixelOf(C.Color)) << C.Name;
}

// With no column or no row there is no cell to make current; the grid
// still paints its background, and when the counts come back its top-left
// cell is the first scrollable one.
TEST_F(PaintTest, AGridWithoutColumnsOrRowsPaintsItsBackground) {
  struct Case {
    int Cols, Rows;
    TKyGridCoord TopLeft; // after 5 x 5 again; the sizing to 0 took the fixed vector
  };
  // The order matters, as the cases share one grid. Sizing to no columns removes the fixed column
  // for good, so the second case expects column 0 at the top left although it only removes the
  // rows.
  const Case Cases[] = {{0, 5, {0, 1}}, {5, 0, {0, 0}}, {0, 0, {0, 0}}};
  Show(400, 160);
  for (const Case& C : Cases) {
    const std::string Name = std::to_string(C.Cols) + "x" + std::to_string(C.Rows);
    EXPECT_EQ(KyTest::ErrorOf([&] { Holder().ChangeSize(C.Cols, C.Rows); }), "no error") << Name;
    EXPECT_EQ(Grid->GetCurrent(), GridCoord(-1, -1)) << Name;
    EXPECT_NO_THROW(Repaint()) << Name;
    // In the 5 x 5 grid this point lies inside cell (3, 4), so the background colour here shows
    // that the cells are gone.
    EXPECT_EQ(Pixel(200, 100), PixelOf(Color(kycBakgroundFieldColor))) << Name;
    Holder().ChangeSize(5, 5);
    EXPECT_EQ(Grid->GetTopLeft(), C.TopLeft) << Name;
    EXPECT_NO_THROW(Repaint()) << Name;
    EXPECT_EQ(CellPixel(2, 2), PixelOf(Color(kycDefaultCellColor1NotMark))) << Name;
  }
}

TEST_F(PaintTest, BlockRectanglesEndAtTheLastCellWhateverTheirLastIndex) {
  struct Case {
    TKyGridRect Block;
    vcl::TRect Expected;
  };
  // Right and Bottom name the last cell included, and the result ends just after that cell's
  // pixels, without its line: column 4 ends at 4 * 65 + 64 = 324, row 4 at 4 * 25 + 24 = 124.
  // INT_MAX must end there too, though one more than it no longer fits an int.
  const Case Cases[] = {
      {{1, 1, INT_MAX, INT_MAX}, vcl::Rect(65, 25, 324, 124)},
      {{0, 0, INT_MAX, 0}, vcl::Rect(0, 0, 324, 24)},
      {{2, 3, 3, 3}, vcl::Rect(130, 75, 259, 99)},
  };
  Show(400, 160);
  const TKyGridDrawInfo Info = Grid->CalcDrawInfo();
  for (const Case& C : Cases)
    EXPECT_EQ(Grid->BlockScreenRect(C.Block, Info), C.Expected) << C.Block.Right;
}
