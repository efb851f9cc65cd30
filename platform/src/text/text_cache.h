#pragma once
// Fonts and glyph images for text drawing, kept per desktop.

namespace win32::detail {

class TTextCache {
public:
  TTextCache();
  ~TTextCache();
};

} // namespace win32::detail
