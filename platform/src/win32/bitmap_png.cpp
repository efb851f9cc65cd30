// Surfaces to and from PNG files, through Cairo.

#include <cstring>

#include <cairo.h>

#include "kyplatform/win32/gdi.h"

namespace win32 {

// Copies a surface into a Cairo image to save it as PNG, and loads a PNG through Cairo back into a
// surface. Both ways go row by row, since Cairo's stride may be wider than the picture. The RGB24
// format ignores the top byte of a pixel on saving, and loading lays transparent pixels over
// white. Both report failure as false.
bool WriteSurfacePng(const TSurface& Surface, const std::string& Path) {
  if (Surface.Width <= 0 || Surface.Height <= 0) return false;
  cairo_surface_t* S =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, Surface.Width, Surface.Height);
  cairo_surface_flush(S);
  unsigned char* Data = cairo_image_surface_get_data(S);
  int Stride = cairo_image_surface_get_stride(S);
  for (int Y = 0; Y < Surface.Height; ++Y)
    std::memcpy(Data + size_t(Y) * size_t(Stride), Surface.Row(Y), size_t(Surface.Width) * 4);
  cairo_surface_mark_dirty(S);
  bool Ok = cairo_surface_write_to_png(S, Path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(S);
  return Ok;
}

// Surface is replaced only once the whole picture is converted, so a failed load leaves it as it
// was.
bool ReadSurfacePng(TSurface& Surface, const std::string& Path) {
  cairo_surface_t* S = cairo_image_surface_create_from_png(Path.c_str());
  if (cairo_surface_status(S) != CAIRO_STATUS_SUCCESS) {
    // Cairo reports a failed load with an error surface, not null, and that is released like any
    // other.
    cairo_surface_destroy(S);
    return false;
  }
  cairo_format_t Format = cairo_image_surface_get_format(S);
  int W = cairo_image_surface_get_width(S), H = cairo_image_surface_get_height(S);
  if (Format != CAIRO_FORMAT_RGB24 && Format != CAIRO_FORMAT_ARGB32) {
    // Other layouts (grey, alpha only) are drawn onto an RGB surface first.
    cairo_surface_t* Rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* Cr = cairo_create(Rgb);
    cairo_set_source_surface(Cr, S, 0, 0);
    cairo_paint(Cr);
    cairo_destroy(Cr);
    cairo_surface_destroy(S);
    S = Rgb;
    Format = CAIRO_FORMAT_RGB24;
  }
  cairo_surface_flush(S);
  const unsigned char* Data = cairo_image_surface_get_data(S);
  int Stride = cairo_image_surface_get_stride(S);
  TSurface Out;
  Out.Resize(W, H, 0);
  for (int Y = 0; Y < H; ++Y) {
    const auto* Row = reinterpret_cast<const uint32_t*>(Data + size_t(Y) * size_t(Stride));
    uint32_t* Dst = Out.Row(Y);
    for (int X = 0; X < W; ++X) {
      uint32_t P = Row[X];
      // RGB24 leaves the top byte undefined, so alpha counts as 255. With A = 128, a premultiplied
      // 64 becomes 64 + 127 = 191.
      unsigned A = Format == CAIRO_FORMAT_ARGB32 ? P >> 24 : 255;
      // Premultiplied pixels are put back on a white ground.
      auto Ch = [&](int Shift) { return ((P >> Shift) & 0xFF) + (255 - A); };
      Dst[X] = (Ch(16) << 16) | (Ch(8) << 8) | Ch(0);
    }
  }
  cairo_surface_destroy(S);
  Surface = std::move(Out);
  return true;
}

} // namespace win32
