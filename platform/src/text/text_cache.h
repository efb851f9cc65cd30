#pragma once
// The text engine's state for one desktop: Pango's font map and context, and
// the faces made so far.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "text/text_font.h"

typedef struct _PangoFontMap PangoFontMap;

namespace kyplatform::text {

class TTextCache {
public:
  TTextCache();
  ~TTextCache();
  TTextCache(const TTextCache&) = delete;
  TTextCache& operator=(const TTextCache&) = delete;

  // The face for Request; equal requests share a face. Id names the caller's font
  // object so that the next look-up skips building the key; an id must never
  // be reused for another request.
  TFontFace& Face(uintptr_t Id, const TFontRequest& Request);
  // The face Id was given last, or null.
  TFontFace* Known(uintptr_t Id) const {
    auto It = FById.find(Id);
    return It == FById.end() ? nullptr : It->second;
  }

private:
  PangoFontMap* FFontMap = nullptr;
  PangoContext* FContext = nullptr;
  std::unordered_map<std::string, std::unique_ptr<TFontFace>> FFaces;
  std::unordered_map<uintptr_t, TFontFace*> FById;
};

} // namespace kyplatform::text
