#pragma once
// A grid painted on a form of a fresh headless desktop: its client pixels,
// a record of the drawing events, and PNG pictures of what it shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/desktop.h"

namespace KyTest {

// The pixel value a colour is painted with.
uint32_t PixelOf(vcl::TColor Color);

// "kygdFixed+kygdDown" style names of a draw state: "F", "M", "C", "X", "D".
std::string StateText(KyGrids::TKyGridDrawStates State);

// Writes the client area of Window as a PNG file; the path written, empty
// when it could not be written. Relative names land in KY_PNG_DIR when that
// is set, else in the working directory.
std::string WriteClientPng(win32::HWND Window, const std::string& Name);
// The same for a surface of its own.
std::string WritePng(const win32::TSurface& Surface, const std::string& Name);

// Records the five drawing events as "Before(2,1) cell(2,1) C 65,25,129,49".
// Cells are named by their holder column and row.
class TDrawRecorder {
public:
  void Attach(KyGrids::TKyCustomGrid* Grid);
  std::vector<std::string> Take();
  // Lines of one event kind ("Before", "Field", "Image", "Text", "After").
  std::vector<std::string> Of(const std::string& Kind) const;

private:
  void Note(const char* Kind, KyGrids::TKyCell* Cell, int ACol, int ARow,
            KyGrids::TKyGridDrawStates State, const vcl::TRect& Rect);
  std::vector<std::string> FEvents;
};

class PaintGridTest : public ::testing::Test {
protected:
  PaintGridTest();
  ~PaintGridTest() override;

  // Shows the form with the grid at its top-left, W x H pixels, focused,
  // and lets every pending message run.
  void Show(int W, int H);
  // Paints the whole grid again now.
  void Repaint();
  // Gives the focus to another control of the form.
  void FocusOther();
  // A client pixel of the grid's window.
  uint32_t Pixel(int X, int Y);
  // The pixel in the middle of a cell's rectangle.
  uint32_t CellPixel(int ACol, int ARow);

  win32::TDesktop Desktop;
  std::unique_ptr<vcl::TForm> Form;
  KyGrids::TKyGrid* Grid = nullptr;     // owned by the form
  vcl::TCustomControl* Other = nullptr; // owned by the form
};

} // namespace KyTest
