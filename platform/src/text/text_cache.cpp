#include "text/text_cache.h"

#include <pango/pangocairo.h>

namespace kyplatform::text {

TTextCache::TTextCache() = default;

TTextCache::~TTextCache() {
  FById.clear();
  FFaces.clear();
  if (FContext) g_object_unref(FContext);
  if (FFontMap) g_object_unref(FFontMap);
}

TFontFace& TTextCache::Face(uintptr_t Id, const TFontRequest& Request) {
  auto Known = FById.find(Id);
  if (Known != FById.end()) return *Known->second;
  if (!FContext) {
    FFontMap = pango_cairo_font_map_new();
    FContext = pango_font_map_create_context(FFontMap);
    cairo_font_options_t* Options = cairo_font_options_create();
    cairo_font_options_set_antialias(Options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(Options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(Options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(FContext, Options);
    cairo_font_options_destroy(Options);
    pango_cairo_context_set_resolution(FContext, 96);
  }
  std::string Key = Request.Family;
  Key += '\0';
  Key += std::to_string(Request.Height) + ',' + std::to_string(Request.Weight) + ',' +
         char('0' + Request.Italic);
  std::unique_ptr<TFontFace>& Face = FFaces[Key];
  if (!Face) Face = std::make_unique<TFontFace>(FContext, Request);
  FById[Id] = Face.get();
  return *Face;
}

} // namespace kyplatform::text

// Fontconfig keeps a small allocation of its one-time set-up for the life of
// the process; the leak checker is told so that it reports our own leaks only.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
