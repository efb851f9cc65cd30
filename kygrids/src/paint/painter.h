#pragma once
// The working values of one paint; lives for one call of Paint.

#include "kygrids/grid.h"

namespace KyGrids {

class TKyGridPainter {
public:
  explicit TKyGridPainter(TKyCustomGrid& Grid);
  void Run();

private:
  // What one position shows and how it is drawn.
  struct TPosition {
    int Col = 0;
    int Row = 0;
    TKyCell* Cell = nullptr;     // the cell at the position
    TKyCell* DrawCell = nullptr; // what the later drawing events get
    TKyGridRect Block;           // the cells the position covers, clipped
    vcl::TRect CellRect;
    TKyGridDrawStates State;
    bool FieldDrawn = false;
    // Nothing but the brush fill of FillColor is in the cell yet.
    bool OnlyFilled = false;
    vcl::TColor FillColor = vcl::TColor(0);
  };

  void PaintRegions();
  void Finish();
  void PaintCells(int FirstCol, int FirstRow, int StartX, int StartY, int XLimit, int YLimit,
                  TKyGridDrawStates InitialState);
  void PaintPosition(int Col, int Row, const vcl::TRect& Box, TKyGridDrawStates InitialState);
  bool Locate(TPosition& P, const vcl::TRect& Box);
  void WorkOutState(TPosition& P);
  void DrawLines(const TPosition& P);
  void ChooseBrushAndFont(const TPosition& P);
  void UseZebra(const TPosition& P);
  void Use(int ColorIndex, int FontIndex);
  void DrawSequence(TPosition& P);
  vcl::TRect InnerRect(const TPosition& P) const;
  void DrawImage(TPosition& P);
  void DrawText(TPosition& P);
  void DrawEdges(const TPosition& P);
  void DrawFocusFrame(const TPosition& P);

  TKyCustomGrid& G;
  vcl::TCanvas* Canvas;
  win32::HDC DC = nullptr;
  // Bounds of the area to redraw, logical coordinates: a cheap first test
  // before RectVisible looks at the clip itself.
  vcl::TRect ClipBounds;
  TKyGridDrawInfo Info;
  TKyGridOptions Options;
  int ColLine = 0;
  int RowLine = 0;
  // The lines are filled with a brush of their own, so that the canvas's
  // brush keeps the cells' colour instead of changing twice a cell.
  vcl::TBrush LineBrush;
  unsigned EdgesRightBottom = 0;
  unsigned EdgesLeftTop = 0;
  bool Designing = false;
  bool Loading = false;
  // The grid is the active control of the active form.
  bool Focused = false;
  // Focused, or in design mode.
  bool Active = false;
  bool Mirrored = false;
};

} // namespace KyGrids
