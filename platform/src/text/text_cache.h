#pragma once
// Fonts and glyph images for text drawing, kept per desktop.

#include <memory>
#include <string>
#include <unordered_map>

#include "kyplatform/win32/gdi.h"
#include "text/text_font.h"
#include "text/text_layout.h"

typedef struct _PangoFontMap PangoFontMap;

namespace win32::detail {

class TTextCache {
public:
  TTextCache();
  ~TTextCache();
  TTextCache(const TTextCache&) = delete;
  TTextCache& operator=(const TTextCache&) = delete;

  // The face for a font object; the same LOGFONTA always gives the same face.
  TFontFace& Face(HGDIOBJ Handle, const LOGFONTA& Font);

  // Reused by each DrawTextA call so that its lines keep their storage.
  TTextLayout Scratch;

private:
  PangoFontMap* FFontMap = nullptr;
  PangoContext* FContext = nullptr;
  std::unordered_map<std::string, std::unique_ptr<TFontFace>> FFaces;
  // Font handles are never reused, so a handle keeps naming its face.
  std::unordered_map<uintptr_t, TFontFace*> FByHandle;
};

} // namespace win32::detail
