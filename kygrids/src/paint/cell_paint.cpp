// One painted position: where it lies, its draw state, its lines, its brush
// and font by state, and the drawing sequence with its events.

#include "kygrids/grid.h"
#include "kyplatform/core/scope.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/vcl/imglist.h"
#include "kyplatform/win32/gdi.h"
#include "paint/painter.h"

namespace KyGrids {

using vcl::TRect;

namespace {

// Equality covers just these five properties; fonts that differ in anything else count as the
// same, and Use then keeps the one on the canvas.
bool SameFont(const vcl::TFont& A, const vcl::TFont& B) {
  return A.GetHeight() == B.GetHeight() && A.GetColor() == B.GetColor() &&
         A.GetStyle() == B.GetStyle() && A.GetCharset() == B.GetCharset() &&
         A.GetName() == B.GetName();
}

// Both ends belong to the ranges: 2..4 and 4..6 overlap, while 2..4 and 5..6 do not, as 5 <= 4
// fails.
bool RangesOverlap(int A1, int A2, int B1, int B2) {
  return A1 <= B2 && B1 <= A2;
}

} // namespace

// The steps build on each other through P: Locate fills in the cell, block and rectangle,
// WorkOutState needs the block, and the lines, colours and drawing need both. kygdFixed has to
// come in with InitialState, since no step here adds it.
void TKyGridPainter::PaintPosition(int Col, int Row, const TRect& Box,
                                   TKyGridDrawStates InitialState) {
  TPosition P;
  P.Col = Col;
  P.Row = Row;
  P.State = InitialState;
  if (!Locate(P, Box)) return;
  WorkOutState(P);
  DrawLines(P);
  // Event handlers draw on this same canvas and may leave another pen or brush style behind, so
  // each position sets them again.
  Canvas->GetPen()->SetStyle(vcl::psSolid);
  Canvas->GetPen()->SetMode(vcl::pmCopy);
  Canvas->GetBrush()->SetStyle(vcl::bsSolid);
  ChooseBrushAndFont(P);
  DrawSequence(P);
}

// False when the position is not drawn: a block already drawn, an empty
// rectangle, or nothing of it inside the clip.
bool TKyGridPainter::Locate(TPosition& P, const TRect& Box) {
  P.Cell = G.GetCells(P.Col, P.Row);
  if (P.Cell->GetUnioned()) {
    TKyGridUnion* Block = P.Cell->GetGridUnion();
    // The first position of a merged block to arrive draws all of it, and the others stop here.
    // The counter is set before the clip test, so a block found outside the clip is not tested
    // again either. It is not cleared here: a new paint needs it back at zero.
    if (Block->GetPaintCounter() > 0) return false;
    Block->SetPaintCounter(1);
    P.Block = Block->GridRect();
    // The part of a scrollable block that is scrolled away is cut off. With one fixed column and
    // FTopLeft.X at 4, a block over columns 2..6 becomes 4..6. Blocks that begin in the fixed
    // columns or rows keep their start.
    if (P.Block.Left >= G.GetFixedCols() && P.Block.Left < G.FTopLeft.X)
      P.Block.Left = G.FTopLeft.X;
    if (P.Block.Top >= G.GetFixedRows() && P.Block.Top < G.FTopLeft.Y) P.Block.Top = G.FTopLeft.Y;
    P.CellRect = G.BlockScreenRect(P.Block, Info);
  } else {
    P.Block = TKyGridRect{P.Col, P.Row, P.Col, P.Row};
    P.CellRect = Box;
  }
  // The test includes the gaps after the cell, so a position is still drawn when only its grid
  // lines need repainting. The comparisons with the clip's bounds come first and spare most calls
  // of RectVisible, which asks the device context about the actual clip region.
  TRect Lines = P.CellRect;
  Lines.Right += ColLine;
  Lines.Bottom += RowLine;
  if (Lines.Right <= Lines.Left || Lines.Left >= ClipBounds.Right ||
      Lines.Right <= ClipBounds.Left || Lines.Top >= ClipBounds.Bottom ||
      Lines.Bottom <= ClipBounds.Top || !win32::RectVisible(DC, &Lines))
    return false;
  // Drawing events other than the first get the main cell of a union, whichever of its cells was
  // reached first. P.Cell stays the cell at the position, and the marks are read from it.
  P.DrawCell = P.Cell->GetBelongsToUnion() ? P.Cell->GetUnion()->MainCell() : P.Cell;
  return true;
}

// Adds to the state that came in and removes nothing. Fixed positions leave early and so are never
// marked or focused.
void TKyGridPainter::WorkOutState(TPosition& P) {
  const TKyGridRect& Current = G.FCurrentRect;
  const bool InCol = RangesOverlap(P.Block.Left, P.Block.Right, Current.Left, Current.Right);
  const bool InRow = RangesOverlap(P.Block.Top, P.Block.Bottom, Current.Top, Current.Bottom);
  if (P.State.Contains(kygdFixed)) {
    // The tracked cell is looked for in the whole block, so a merged fixed button goes down as
    // one.
    if (Options.Contains(kygoSupportFixedButtons) && !Loading && G.FTrackDown &&
        PtInGridRect(G.FTrackCol, G.FTrackRow, P.Block))
      P.State.Include(kygdDown);
    // Headings light up with the current cell: those in the fixed columns by row, those above the
    // scrollable columns by column. The corner, fixed both ways, meets neither condition.
    if ((P.Col < G.GetFixedCols() && P.Row >= G.GetFixedRows() && InRow) ||
        (P.Col >= G.GetFixedCols() && InCol))
      P.State.Include(kygdCurrent);
    return;
  }
  const TKyCell* Cell = P.Cell;
  // A mark on the column, on the row or on the cell itself is enough.
  if (Cell->GetColVector()->GetMarked() || Cell->GetRowVector()->GetMarked() || Cell->GetMarked())
    P.State.Include(kygdMarked);
  // Overlap in both directions means the current cell or block itself; overlap in one means only
  // its column or row, which is current but not focused.
  if (InCol && InRow) {
    P.State.Include(kygdFocused);
    P.State.Include(kygdCurrent);
  } else if (InCol || InRow) {
    P.State.Include(kygdCurrent);
  }
}

// The gap after the column, down through the gap below the row, and the gap
// below the row are filled as rectangles: a pen wider than one pixel ends
// flat and centres an even width off the gap, which would leave pixels of
// the crossings unpainted and showing what was there before.
void TKyGridPainter::DrawLines(const TPosition& P) {
  if (ColLine <= 0 && RowLine <= 0) return;
  LineBrush.SetColor(P.State.Contains(kygdFixed) ? vcl::clWindowFrame
                                                 : G.FColors->GetColor(kycGridLineColor));
  const win32::HBRUSH Brush = win32::HBRUSH(LineBrush.GetHandle());
  const TRect& R = P.CellRect;
  if (ColLine > 0) {
    // The column line takes the crossing and the row line stops short of it, so no pixel is filled
    // twice. With a cell ending at 100, 40 and gaps of 1, the first covers x 100 down to y 40
    // inclusive, the second y 40 up to x 99.
    const TRect Line =
        vcl::Rect(R.Right, R.Top, R.Right + ColLine, R.Bottom + vcl::Max(RowLine, 0));
    win32::FillRect(DC, &Line, Brush);
  }
  if (RowLine > 0) {
    const TRect Line = vcl::Rect(R.Left, R.Bottom, R.Right, R.Bottom + RowLine);
    win32::FillRect(DC, &Line, Brush);
  }
}

// ---------------------------------------------------------------------------
// Brush colour and font by state

void TKyGridPainter::Use(int ColorIndex, int FontIndex) {
  Canvas->GetBrush()->SetColor(G.FColors->GetColor(ColorIndex));
  vcl::TFont* Font = G.FFonts->GetFont(FontIndex);
  // Assigning an equal font would only throw its handle away.
  if (!SameFont(*Canvas->GetFont(), *Font)) Canvas->GetFont()->Assign(Font);
}

// ZebraColor yields a colour, not an index, so it is compared with the first zebra colour to find
// the font that goes with it. If both zebra colours are equal, the first font is used everywhere.
void TKyGridPainter::UseZebra(const TPosition& P) {
  const vcl::TColor Color = G.ZebraColor(P.Col, P.Row);
  const bool First = Color == G.FColors->GetColor(kycDefaultCellColor1NotMark);
  Use(First ? kycDefaultCellColor1NotMark : kycDefaultCellColor2NotMark,
      First ? kyfDefaultCellFont1NotMark : kyfDefaultCellFont2NotMark);
}

// The first match wins: fixed, focused cell, current column or row, marked, zebra. Within each
// look the mark and the grid's activity pick the variant, so a new look has to be placed with this
// order in mind.
void TKyGridPainter::ChooseBrushAndFont(const TPosition& P) {
  if (P.State.Contains(kygdFixed)) return Use(kycFixedButtonsColor, kyfFixedButtonsFont);
  const bool Marked = P.State.Contains(kygdMarked);
  const bool HideFocus = Options.Contains(kygoHideFocusCellOnExit);
  const bool HideCurrent = Options.Contains(kygoHideCurColRowOnExit);
  // Without kygoShowFocusCell the focused cell is not special and falls through to the column and
  // row test below.
  if (P.State.Contains(kygdFocused) && Options.Contains(kygoShowFocusCell)) {
    if (Active)
      return Marked ? Use(kycFocusCellColorMark, kyfFocusCellFontMark)
                    : Use(kycFocusCellColorNotMark, kyfFocusCellFontNotMark);
    // An inactive grid steps down in stages: the inactive focus look, then the look of the current
    // column and row if the focus is hidden, then the plain look if that is hidden too.
    if (!HideFocus)
      return Marked ? Use(kycFocusCellColorMarkUnActive, kyfFocusCellFontMarkUnActive)
                    : Use(kycFocusCellColorNotMarkUnActive, kyfFocusCellFontNotMarkUnActive);
    if (!HideCurrent)
      return Marked ? Use(kycActualCurColRowColorMarkUnActive, kyfCurColRowFontMarkUnActive)
                    : Use(kycActualCurColRowColorNotMarkUnActive, kyfCurColRowFontNotMarkUnActive);
    return Marked ? Use(kycDefaultCellColorMarkUnActive, kyfDefaultCellFontMarkUnActive)
                  : UseZebra(P);
  }
  // kygdCurrent does not tell column from row, and each has its own option, so the overlaps are
  // worked out again.
  const TKyGridRect& Current = G.FCurrentRect;
  const bool InCol = RangesOverlap(P.Block.Left, P.Block.Right, Current.Left, Current.Right);
  const bool InRow = RangesOverlap(P.Block.Top, P.Block.Bottom, Current.Top, Current.Bottom);
  if ((InCol && Options.Contains(kygoShowCurCol)) || (InRow && Options.Contains(kygoShowCurRow))) {
    if (Active)
      return Marked ? Use(kycActualCurColRowColorMark, kyfCurColRowFontMark)
                    : Use(kycActualCurColRowColorNotMark, kyfCurColRowFontNotMark);
    if (!HideCurrent)
      return Marked ? Use(kycActualCurColRowColorMarkUnActive, kyfCurColRowFontMarkUnActive)
                    : Use(kycActualCurColRowColorNotMarkUnActive, kyfCurColRowFontNotMarkUnActive);
    return Marked ? Use(kycDefaultCellColorMarkUnActive, kyfDefaultCellFontMarkUnActive)
                  : UseZebra(P);
  }
  if (Marked)
    return Active ? Use(kycDefaultCellColorMark, kyfDefaultCellFontMark)
                  : Use(kycDefaultCellColorMarkUnActive, kyfDefaultCellFontMarkUnActive);
  UseZebra(P);
}

// ---------------------------------------------------------------------------
// The drawing sequence

void TKyGridPainter::DrawSequence(TPosition& P) {
  // A handler that reports the drawing as done replaces everything below, the closing event
  // included. At design time the event is still raised, but its answer is ignored.
  if (G.DoBeforeDrawCell(P.Cell, P.Col, P.Row, P.State, P.CellRect) && !Designing) return;
  // A field drawn by the handler replaces the fill and the button edges; image, text, focus frame
  // and closing event still follow on top.
  P.FieldDrawn = G.DoDrawCellField(P.DrawCell, P.Col, P.Row, P.State, P.CellRect);
  if (!P.FieldDrawn) {
    Canvas->FillRect(P.CellRect);
    // Remembered for DrawText, which may leave out the text background as long as nothing but this
    // fill lies beneath.
    P.OnlyFilled = true;
    P.FillColor = Canvas->GetBrush()->GetColor();
  }
  // Later steps cover earlier ones: text lies over the image, edges and frame over both. Without
  // an image list the image event is not raised at all.
  if (G.FImages) DrawImage(P);
  DrawText(P);
  DrawEdges(P);
  DrawFocusFrame(P);
  G.DoAfterDrawCell(P.DrawCell, P.Col, P.Row, P.State, P.CellRect);
}

// Fixed cells keep their content off the button's edges; a pressed button's
// content moves one pixel right and down.
TRect TKyGridPainter::InnerRect(const TPosition& P) const {
  // Both insets leave the same size, so the content shifts without being squeezed: 0, 0, 50, 20
  // becomes 1, 1, 48, 18 when up and 2, 2, 49, 19 when down, each 47 by 17.
  TRect R = P.CellRect;
  if (!P.State.Contains(kygdFixed) || P.FieldDrawn) return R;
  if (P.State.Contains(kygdDown))
    return vcl::Rect(R.Left + 2, R.Top + 2, R.Right - 1, R.Bottom - 1);
  return vcl::Rect(R.Left + 1, R.Top + 1, R.Right - 2, R.Bottom - 2);
}

void TKyGridPainter::DrawImage(TPosition& P) {
  // The image, or what the event draws, lies over the fill.
  P.OnlyFilled = false;
  // Stays -1 unless the handler picks an image, and then nothing is drawn. The handler may also
  // change R, which the alignment below uses.
  int ImageIndex = -1;
  TAlignment Hor = taLeftJustify;
  TKyVertAlignment Vert = kyvaCenter;
  TRect R = InnerRect(P);
  G.DoDrawImage(P.DrawCell, P.Col, P.Row, P.State, R, ImageIndex, Hor, Vert);
  // The handler may have dropped the list.
  vcl::TCustomImageList* Images = G.FImages;
  if (!Images || ImageIndex < 0 || ImageIndex >= Images->GetCount()) return;
  vcl::TBitmap* Bitmap = G.FImageBitmap;
  // One bitmap serves all cells; zero width drops the previous image before the next is fetched.
  Bitmap->SetWidth(0);
  Images->GetBitmap(ImageIndex, Bitmap);
  const int W = Bitmap->GetWidth(), H = Bitmap->GetHeight();
  // Values outside the enumerations mean the defaults.
  if (Hor > taCenter) Hor = taLeftJustify;
  if (Vert > kyvaBottomJustify) Vert = kyvaCenter;
  // With R from 10 to 50 and an image 16 wide, X is 10 for left, 34 for right and 22 for centre.
  // An image larger than R is not clipped to it here.
  const int X = Hor == taLeftJustify    ? R.Left
                : Hor == taRightJustify ? R.Right - W
                                        : (R.Left + R.Right - W) / 2;
  const int Y = Vert == kyvaTopJustify ? R.Top
                : Vert == kyvaCenter   ? (R.Top + R.Bottom - H) / 2
                                       : R.Bottom - H;
  if (Options.Contains(kygoDrawMaskedImages))
    TKyCustomGrid::DrawBitmapTransparent(
        Canvas, X, Y, Bitmap,
        vcl::TColor(Bitmap->GetTransparentColor() & ~vcl::KPaletteRelativeBit));
  else
    Canvas->Draw(X, Y, Bitmap);
}

void TKyGridPainter::DrawText(TPosition& P) {
  std::string Text;
  bool Multiline = false;
  TAlignment Hor = taLeftJustify;
  TKyVertAlignment Vert = kyvaCenter;
  TRect R = InnerRect(P);
  G.DoDrawCellText(P.DrawCell, P.Col, P.Row, P.State, R, Text, Multiline, Hor, Vert);
  // The text comes from the event alone, so without a handler the cell stays without text.
  if (Text.empty()) return;
  // Over a fill of the brush's own colour, a text background would paint
  // the same pixels again.
  const vcl::TBrush* Brush = Canvas->GetBrush();
  // The brush is checked again because the text event has run since the fill and may have changed
  // it; a new colour is then meant to show behind the text.
  const bool OnFill =
      P.OnlyFilled && Brush->GetStyle() == vcl::bsSolid && Brush->GetColor() == P.FillColor;
  // DrawCellTextEx reads this flag from the grid. The former value comes back on leaving, also by
  // an exception.
  kycore::TRestoreOnExit<bool> Transparent(G.FTextOnFill, OnFill);
  G.DrawCellTextEx(Text, R, Hor, Vert, Multiline);
}

void TKyGridPainter::DrawEdges(const TPosition& P) {
  if (P.FieldDrawn || !P.State.Contains(kygdFixed) || !G.GetCtl3D()) return;
  const bool FixedVert = Options.Contains(kygoFixedVertLine);
  const bool FixedHorz = Options.Contains(kygoFixedHorzLine);
  if (!FixedVert && !FixedHorz) return;
  TRect R = P.CellRect;
  if (P.State.Contains(kygdDown)) {
    // BF_ADJUST shrinks R by the edge just drawn, so the second call draws inside the first. The
    // order of the two calls therefore shapes the result.
    win32::DrawEdge(DC, &R, win32::BDR_SUNKENINNER,
                    win32::BF_BOTTOMRIGHT | win32::BF_ADJUST | win32::BF_MONO);
    win32::DrawEdge(DC, &R, win32::BDR_SUNKENINNER,
                    win32::BF_TOPLEFT | win32::BF_ADJUST | win32::BF_SOFT);
    return;
  }
  // With only one kind of fixed line shown, the edge is stretched over the gap of the other kind,
  // so the raised border reaches the next cell.
  if (!FixedVert)
    R.Right += ColLine;
  else if (!FixedHorz)
    R.Bottom += RowLine;
  win32::DrawEdge(DC, &R, win32::BDR_RAISEDINNER, EdgesRightBottom | win32::BF_ADJUST);
  win32::DrawEdge(DC, &R, win32::BDR_RAISEDINNER, EdgesLeftTop | win32::BF_ADJUST);
}

void TKyGridPainter::DrawFocusFrame(const TPosition& P) {
  if (!P.State.Contains(kygdFocused) || !Options.Contains(kygoShowFocusFrame) || !Focused) return;
  TRect R = P.CellRect;
  // In a mirrored context a larger logical X lies further left on the screen. Swapping the sides
  // makes the rectangle run from left to right in device terms.
  if (Mirrored) std::swap(R.Left, R.Right);
  if (G.FFocusFrameStyle == kyffDotRect) {
    win32::DrawFocusRect(DC, &R);
    return;
  }
  // The brush keeps the frame colour into the closing event; the next position chooses its own
  // again.
  Canvas->GetBrush()->SetColor(G.FColors->GetColor(P.State.Contains(kygdMarked)
                                                       ? kycActualFocusFrameColorMark
                                                       : kycActualFocusFrameColorNotMark));
  Canvas->FrameRect(R);
}

} // namespace KyGrids
