#pragma once
// What tests may observe of the window system beyond its public calls:
// update regions and the text DrawTextA drew.

#include <string>
#include <vector>

#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"

namespace win32 {

// The update region as disjoint rectangles, client coordinates.
std::vector<TRect> GetUpdateRects(HWND Window);

// What DrawTextA drew, kept while recording is on so tests can check text
// without looking at glyphs.
struct TDrawTextLine {
  std::string Text; // after prefix removal, tab expansion and ellipsis
  TPoint Origin;    // top-left of the line, logical coordinates
  int Width = 0;
};
struct TDrawTextRecord {
  HDC DC = nullptr;
  HWND Window = nullptr;
  std::string Text; // as passed
  RECT Rect;        // as passed
  UINT Format = 0;
  std::string FontName;
  int FontHeight = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  COLORREF TextColor = 0;
  std::vector<TDrawTextLine> Lines;
};
void StartDrawTextRecord();
void StopDrawTextRecord();
const std::vector<TDrawTextRecord>& DrawTextRecords();
void ClearDrawTextRecords();

} // namespace win32
