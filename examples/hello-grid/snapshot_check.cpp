/*
 * Checks hello-grid in two ways: by probing pixels of a saved picture, and by driving the live
 * form and looking at the texts it draws. CheckSnapshot loads the picture and asks the live grid
 * where its cells lie, so it has to run while the form still has the size and scroll position it
 * was pictured in. CheckScrolledHeading shrinks and scrolls the form and CheckEditing stores a
 * note in it, so both belong after CheckSnapshot. Faults are gathered as texts, and a check
 * returns early only where its later steps would mean nothing.
 */
#include "snapshot_check.h"

#include "kyplatform/inspect.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"

namespace hello {

using namespace KyGrids;

namespace {

// Keeps references to the grid and the pixels, so both must outlive it. Cell rectangles are read
// from the grid at each call, not stored.
class TPicture {
public:
  TPicture(THelloForm& Form, const win32::TSurface& Pixels)
      : FGrid(*Form.GetGrid()), FPixels(Pixels) {
    // Grid client coordinates to picture coordinates.
    win32::TRect Outer, Inner;
    win32::GetWindowRect(Form.GetHandle(), &Outer);
    win32::GetWindowRect(FGrid.GetHandle(), &Inner);
    win32::TPoint Client = win32::GetClientOrigin(FGrid.GetHandle());
    // The picture starts at the form's outer corner. With the form at (100, 50), the grid window
    // at (104, 73) and a client origin of (1, 1), the offset is (5, 24).
    FOffset = win32::TPoint{Inner.Left - Outer.Left + Client.X, Inner.Top - Outer.Top + Client.Y};
  }
  uint32_t At(int X, int Y) const {
    X += FOffset.X;
    Y += FOffset.Y;
    // A point off the picture reads as one fixed value, so probing a cell that is partly out of
    // view never indexes past the pixels.
    if (X < 0 || Y < 0 || X >= FPixels.Width || Y >= FPixels.Height) return 0xFF000000;
    return FPixels.Pixel(X, Y);
  }
  vcl::TRect Cell(int ACol, int ARow) const { return FGrid.CellRect(ACol, ARow); }
  // A pixel of the cell's background, away from its text and edges.
  uint32_t Background(int ACol, int ARow) const {
    vcl::TRect R = Cell(ACol, ARow);
    return At(R.Right - 3, R.Bottom - 3);
  }
  // Pixels of the rectangle that differ from Ground: text, lines.
  int Ink(const vcl::TRect& R, uint32_t Ground) const {
    int N = 0;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
      for (int X = R.Left; X < R.Right; ++X)
        N += At(X, Y) != Ground;
    return N;
  }

private:
  TKyGrid& FGrid;
  const win32::TSurface& FPixels;
  win32::TPoint FOffset;
};

// Brings a grid colour into the surface's pixel format, so that it can be compared with At for
// equality.
uint32_t Pixel(vcl::TColor Color) {
  return win32::ColorRefToPixel(vcl::ColorToRGB(Color));
}

void CheckCells(const TPicture& P, const TKyGrid& Grid, std::vector<std::string>& Faults) {
  // Rows 2 and 3 are away from the current cell.
  uint32_t Even = P.Background(5, 2), Odd = P.Background(5, 3);
  uint32_t First = Pixel(Grid.GetColors()->GetColor(kycDefaultCellColor1NotMark));
  uint32_t Second = Pixel(Grid.GetColors()->GetColor(kycDefaultCellColor2NotMark));
  // Either order passes, because the stripes may come from the grid or from the form's own
  // painting.
  if (!((Even == First && Odd == Second) || (Even == Second && Odd == First)))
    Faults.push_back("rows 2 and 3 do not show the two zebra colours");
  vcl::TRect C = P.Cell(5, 2);
  // Right is exclusive, so this is the first pixel past the cell, where the line runs.
  if (P.At(C.Right, (C.Top + C.Bottom) / 2) == Even)
    Faults.push_back("no grid line right of cell (5, 2)");
  vcl::TRect Left = vcl::Rect(C.Left, C.Top, (C.Left + C.Right) / 2, C.Bottom);
  if (P.Ink(Left, Even) < 10) Faults.push_back("no text in cell (5, 2)");
}

void CheckHeading(const TPicture& P, std::vector<std::string>& Faults) {
  vcl::TRect Heading = P.Cell(5, 0);
  int Y = Heading.Top + 3;
  // Where columns meet, a heading of its own shows an edge; inside the
  // merged heading the button goes on.
  int Plain = P.Cell(5, 2).Right, Merged = P.Cell(HeadingFirstCol, 2).Right;
  if (P.At(Plain, Y) == P.At(Plain - 10, Y)) Faults.push_back("no edge between headings 5 and 6");
  if (P.At(Merged, Y) != P.At(Merged - 10, Y))
    Faults.push_back("the merged heading is split where its columns meet");
  // The inset of 4 pixels keeps the button's edges from counting as text.
  vcl::TRect Span = vcl::Rect(P.Cell(HeadingFirstCol, 2).Left + 4, Heading.Top + 4,
                              P.Cell(HeadingLastCol, 2).Right - 4, Heading.Bottom - 4);
  if (P.Ink(Span, P.At(Merged - 10, Y)) < 20) Faults.push_back("no text in the merged heading");
}

} // namespace

std::vector<std::string> CheckScrolledHeading(THelloForm& Form, win32::TDesktop& Desktop) {
  TKyGrid& Grid = *Form.GetGrid();
  // Narrow enough that the grid scrolls sideways.
  Form.SetBounds(0, 0, 400, 300);
  Desktop.ProcessMessages();
  win32::StartDrawTextRecord();
  std::vector<std::string> Faults;
  for (int Left = HeadingFirstCol + 1; Left <= HeadingLastCol; ++Left) {
    // Without this, the heading text recorded at the previous column would satisfy the search.
    win32::ClearDrawTextRecords();
    Grid.SetLeftCol(Left);
    if (Grid.GetLeftCol() != Left) Faults.push_back("the view does not scroll sideways");
    // Repaints the whole grid, so the heading is drawn again even if scrolling alone would not
    // redraw it.
    Grid.Invalidate();
    Desktop.ProcessMessages();
    // The heading is drawn from its first shown column, with its own text.
    bool Seen = false;
    for (const win32::TDrawTextRecord& R : win32::DrawTextRecords())
      Seen = Seen || R.Text == HeadingText;
    if (!Seen)
      Faults.push_back("the merged heading loses its text scrolled to column " +
                       std::to_string(Left));
  }
  win32::StopDrawTextRecord();
  return Faults;
}

std::vector<std::string> CheckEditing(THelloForm& Form, win32::TDesktop& Desktop) {
  TKyGrid& Grid = *Form.GetGrid();
  std::vector<std::string> Faults;
  auto Key = [&](int VirtualKey) {
    Desktop.InjectKey(VirtualKey, true);
    Desktop.InjectKey(VirtualKey, false);
    Desktop.ProcessMessages();
  };
  Grid.SetFocus();
  Grid.MoveCurrent(1, 1, true);
  Key(win32::VK_F2);
  if (Grid.GetEditing()) Faults.push_back("a column without notes edits");
  Grid.MoveCurrent(NotesCol, 1, true);
  Desktop.ProcessMessages();
  Desktop.InjectText("caf\xC3\xA9");
  Desktop.ProcessMessages();
  // The remaining steps need an open edit. Recording has not started yet, so nothing has to be
  // stopped here.
  if (!Grid.GetEditing()) return {"typing into the notes starts no edit"};
  Key(win32::VK_RETURN);
  if (Grid.GetEditing() || Grid.GetRow() != 2)
    Faults.push_back("Enter does not commit and move down");
  // Recording starts only after Enter, so that a match comes from the repainted cell and not from
  // the typing.
  win32::StartDrawTextRecord();
  Grid.Invalidate();
  Desktop.ProcessMessages();
  bool Seen = false;
  for (const win32::TDrawTextRecord& R : win32::DrawTextRecords())
    Seen = Seen || R.Text == "caf\xC3\xA9";
  win32::StopDrawTextRecord();
  if (!Seen) Faults.push_back("the note typed is not drawn");
  return Faults;
}

std::vector<std::string> CheckSnapshot(THelloForm& Form, const std::string& File) {
  std::vector<std::string> Faults;
  win32::TSurface Pixels;
  if (!win32::ReadSurfacePng(Pixels, File)) return {"cannot be read"};
  win32::TRect Outer;
  win32::GetWindowRect(Form.GetHandle(), &Outer);
  // TPicture's offset assumes that picture and form window coincide, so with another size the
  // probes would hit the wrong places.
  if (Pixels.Width != Outer.Width() || Pixels.Height != Outer.Height())
    return {"is not the size of the form"};
  TPicture P(Form, Pixels);
  CheckCells(P, *Form.GetGrid(), Faults);
  CheckHeading(P, Faults);
  return Faults;
}

} // namespace hello
