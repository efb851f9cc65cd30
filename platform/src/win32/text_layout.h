#pragma once
// Where the lines of a DrawTextA call go: prefixes, tabs, line and word
// breaks, end ellipsis and alignment. Positions are logical.

#include <string>
#include <string_view>
#include <vector>

#include "kyplatform/win32/gdi.h"
#include "text/text_font.h"

namespace win32::detail {

struct TTextLine {
  std::string Text;
  int X = 0;
  int Y = 0;
  int Width = 0;
  // The character an accelerator prefix marks: its offset and width.
  int PrefixX = -1;
  int PrefixWidth = 0;
};

struct TTextLayout {
  std::vector<TTextLine> Lines;
  int LineHeight = 0;
  int Top = 0;      // of the first line
  int MaxWidth = 0; // of the widest line
  int Height = 0;   // of the whole text, lines that were not laid out included
};

// The logical rows that can show: lines wholly outside them are counted, not
// laid out.
struct TVisibleRows {
  int Top = INT32_MIN;
  int Bottom = INT32_MAX;
};

void LayoutText(std::string_view Text, UINT Format, const TRect& R, const TVisibleRows& Visible,
                kyplatform::text::TFontFace& Face, TTextLayout& Out);

} // namespace win32::detail
