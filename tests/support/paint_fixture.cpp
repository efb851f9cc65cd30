/*
 * Puts a grid on a form of a headless desktop and lets tests read the outcome as pixels, PNG
 * pictures or a text log of drawing events. Painting waits for messages, so Show, Repaint and
 * FocusOther each end by processing them before a test looks at anything. Pixels are read from the
 * window's surface, shifted by its client origin, while the recorder hangs on the grid's events
 * and turns each into one line.
 */
#include "paint_fixture.h"

#include <cstdlib>
#include <sstream>

#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"

namespace KyTest {

using namespace KyGrids;

uint32_t PixelOf(vcl::TColor Color) {
  return win32::ColorRefToPixel(vcl::ColorToRGB(Color));
}

std::string StateText(TKyGridDrawStates State) {
  static const char Letters[] = {'F', 'M', 'C', 'X', 'D'};
  // The letter is picked by the enumerator's ordinal, so this order must follow that of
  // TKyGridDrawState: a state holding elements 0 and 2 reads "FC".
  std::string S;
  for (int I = 0; I < 5; ++I)
    if (State.Contains(TKyGridDrawState(I))) S += Letters[I];
  return S.empty() ? "-" : S;
}

std::string WriteClientPng(win32::HWND Window, const std::string& Name) {
  const win32::TSurface* Surface = win32::GetWindowSurface(Window);
  if (!Surface) return "";
  const vcl::TPoint Origin = win32::GetClientOrigin(Window);
  vcl::TRect Client;
  win32::GetClientRect(Window, &Client);
  win32::TSurface Out;
  Out.Resize(Client.Width(), Client.Height());
  for (int Y = 0; Y < Out.Height; ++Y)
    for (int X = 0; X < Out.Width; ++X)
      Out.Row(Y)[X] = Surface->Pixel(Origin.X + X, Origin.Y + Y);
  return WritePng(Out, Name);
}

std::string WritePng(const win32::TSurface& Surface, const std::string& Name) {
  const char* Dir = std::getenv("KY_PNG_DIR");
  // An absolute name, or an unset or empty variable, leaves Name as it is; "a.png" with KY_PNG_DIR
  // set to "/out" becomes "/out/a.png".
  const std::string Path = (Dir && *Dir && Name[0] != '/') ? std::string(Dir) + "/" + Name : Name;
  return win32::WriteSurfacePng(Surface, Path) ? Path : "";
}

// ---------------------------------------------------------------------------

void TDrawRecorder::Attach(TKyCustomGrid* Grid) {
  // The handlers capture this, so the recorder must live as long as the grid may draw. They leave
  // the by-reference arguments alone, so recording does not alter the drawing.
  Grid->SetOnBeforeDrawCell([this](vcl::TObject*, TKyCell* Cell, int C, int R, TKyGridDrawStates S,
                                   const vcl::TRect& Rect,
                                   bool&) { Note("Before", Cell, C, R, S, Rect); });
  Grid->SetOnDrawCellField([this](vcl::TObject*, TKyCell* Cell, int C, int R, TKyGridDrawStates S,
                                  const vcl::TRect& Rect,
                                  bool&) { Note("Field", Cell, C, R, S, Rect); });
  Grid->SetOnDrawImage([this](vcl::TObject*, TKyCell* Cell, int C, int R, TKyGridDrawStates S,
                              vcl::TRect& Rect, int&, TAlignment&,
                              TKyVertAlignment&) { Note("Image", Cell, C, R, S, Rect); });
  Grid->SetOnDrawCellText([this](vcl::TObject*, TKyCell* Cell, int C, int R, TKyGridDrawStates S,
                                 vcl::TRect& Rect, std::string&, bool&, TAlignment&,
                                 TKyVertAlignment&) { Note("Text", Cell, C, R, S, Rect); });
  Grid->SetOnAfterDrawCell([this](vcl::TObject*, TKyCell* Cell, int C, int R, TKyGridDrawStates S,
                                  const vcl::TRect& Rect) { Note("After", Cell, C, R, S, Rect); });
}

void TDrawRecorder::Note(const char* Kind, TKyCell* Cell, int ACol, int ARow,
                         TKyGridDrawStates State, const vcl::TRect& Rect) {
  std::ostringstream S;
  S << Kind << "(" << ACol << "," << ARow << ") cell(" << Cell->GetHolderCol() << ","
    << Cell->GetHolderRow() << ") " << StateText(State) << " " << Rect.Left << "," << Rect.Top
    << "," << Rect.Right << "," << Rect.Bottom;
  FEvents.push_back(S.str());
}

std::vector<std::string> TDrawRecorder::Take() {
  std::vector<std::string> Out;
  // Swapping empties the log, so the next call returns only events noted since.
  Out.swap(FEvents);
  return Out;
}

std::vector<std::string> TDrawRecorder::Of(const std::string& Kind) const {
  // The parenthesis is part of the match, so a kind does not pick up a longer one that begins with
  // it.
  std::vector<std::string> Out;
  for (const std::string& E : FEvents)
    if (E.compare(0, Kind.size() + 1, Kind + "(") == 0) Out.push_back(E);
  return Out;
}

// ---------------------------------------------------------------------------

PaintGridTest::PaintGridTest() : Form(std::make_unique<vcl::TForm>(nullptr)) {
  Grid = new TKyGrid(Form.get());
  Other = new vcl::TCustomControl(Form.get());
}

PaintGridTest::~PaintGridTest() = default;

void PaintGridTest::Show(int W, int H) {
  // Leaves room for the second control, 10 pixels right of the grid: with W = 200 it spans 210 to
  // 250 in a form 280 wide.
  Form->SetBounds(0, 0, W + 80, H + 40);
  Grid->SetParent(Form.get());
  Grid->SetBounds(0, 0, W, H);
  Other->SetParent(Form.get());
  Other->SetBounds(W + 10, 0, 40, 20);
  Other->SetTabStop(true);
  Form->Show();
  Grid->SetFocus();
  Desktop.ProcessMessages();
}

void PaintGridTest::Repaint() {
  Grid->Invalidate();
  Desktop.ProcessMessages();
}

void PaintGridTest::FocusOther() {
  Other->SetFocus();
  Desktop.ProcessMessages();
}

uint32_t PaintGridTest::Pixel(int X, int Y) {
  win32::HWND H = Grid->GetHandle();
  const vcl::TPoint Origin = win32::GetClientOrigin(H);
  return win32::GetWindowSurface(H)->Pixel(Origin.X + X, Origin.Y + Y);
}

uint32_t PaintGridTest::CellPixel(int ACol, int ARow) {
  const vcl::TRect R = Grid->CellRect(ACol, ARow);
  // Halfway across, but only two pixels below the top edge: for 65,25,129,49 this reads (97, 27).
  return Pixel((R.Left + R.Right) / 2, R.Top + 2);
}

} // namespace KyTest
