#include "text/text_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <pango/pangocairo.h>

namespace win32::detail {

namespace {

constexpr int DefaultPixelHeight = 11;

int Pixels(int PangoUnits) {
  return (PangoUnits + PANGO_SCALE / 2) / PANGO_SCALE;
}

void ReadMetrics(PangoContext* Context, PangoFontDescription* Desc, int& Ascent, int& Descent,
                 int& Average, int& Underline, int& Strike, int& Thickness) {
  PangoFontMetrics* M = pango_context_get_metrics(Context, Desc, nullptr);
  Ascent = Pixels(pango_font_metrics_get_ascent(M));
  Descent = Pixels(pango_font_metrics_get_descent(M));
  Average = std::max(1, Pixels(pango_font_metrics_get_approximate_char_width(M)));
  Underline = std::max(1, -Pixels(pango_font_metrics_get_underline_position(M)));
  Strike = std::max(1, Pixels(pango_font_metrics_get_strikethrough_position(M)));
  Thickness = std::max(1, Pixels(pango_font_metrics_get_underline_thickness(M)));
  pango_font_metrics_unref(M);
}

} // namespace

TFontFace::TFontFace(PangoContext* Context, const LOGFONTA& Font) : FFont(Font) {
  FDescription = pango_font_description_new();
  std::string Family(Font.lfFaceName, strnlen(Font.lfFaceName, LF_FACESIZE));
  // Fontconfig stands in a similar face when this one is not installed.
  pango_font_description_set_family(FDescription, Family.empty() ? "Tahoma" : Family.c_str());
  pango_font_description_set_weight(FDescription,
                                    PangoWeight(Font.lfWeight <= 0 ? FW_NORMAL : Font.lfWeight));
  pango_font_description_set_style(FDescription,
                                   Font.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  int Em =
      Font.lfHeight < 0 ? -Font.lfHeight : (Font.lfHeight ? Font.lfHeight : DefaultPixelHeight);
  pango_font_description_set_absolute_size(FDescription, double(Em) * PANGO_SCALE);
  ReadMetrics(Context, FDescription, FAscent, FDescent, FAverageWidth, FUnderlinePos, FStrikePos,
              FLineThickness);
  if (Font.lfHeight > 0 && FAscent + FDescent > 0) {
    // A positive height is the cell height: scale the em to fit it.
    double Scaled = double(Em) * Font.lfHeight / double(FAscent + FDescent);
    pango_font_description_set_absolute_size(FDescription, Scaled * PANGO_SCALE);
    ReadMetrics(Context, FDescription, FAscent, FDescent, FAverageWidth, FUnderlinePos, FStrikePos,
                FLineThickness);
  }
  FLayout = pango_layout_new(Context);
  pango_layout_set_font_description(FLayout, FDescription);
}

TFontFace::~TFontFace() {
  if (FLayout) g_object_unref(FLayout);
  if (FDescription) pango_font_description_free(FDescription);
}

std::string TFontFace::FamilyName() const {
  return std::string(FFont.lfFaceName, strnlen(FFont.lfFaceName, LF_FACESIZE));
}

uint32_t TFontFace::NextCodepoint(std::string_view Text, size_t& I) {
  auto B = [&](size_t K) { return K < Text.size() ? uint8_t(Text[K]) : uint8_t(0); };
  uint8_t C = B(I);
  if (C < 0x80) return ++I, C;
  int Extra = C >= 0xF0 ? 3 : C >= 0xE0 ? 2 : C >= 0xC0 ? 1 : 0;
  uint32_t Cp = Extra == 3 ? (C & 0x07) : Extra == 2 ? (C & 0x0F) : (C & 0x1F);
  ++I;
  for (int K = 0; K < Extra; ++K, ++I) {
    if ((B(I) & 0xC0) != 0x80) return 0xFFFD;
    Cp = (Cp << 6) | (B(I) & 0x3F);
  }
  return Extra ? Cp : 0xFFFD;
}

bool TFontFace::Simple(std::string_view Text) {
  for (size_t I = 0; I < Text.size();) {
    if (uint8_t(Text[I]) < 0x80) {
      ++I;
      continue;
    }
    uint32_t Cp = NextCodepoint(Text, I);
    // Combining marks and the scripts from Hebrew on need shaping.
    if ((Cp >= 0x0300 && Cp < 0x0370) || Cp >= 0x0590) return false;
  }
  return true;
}

int TFontFace::Measure(std::string_view Text) {
  int Width = 0;
  ForEachImage(Text, [&](const TGlyphImage& G, int) { Width += G.Advance; });
  return Width;
}

const TGlyphImage& TFontFace::Glyph(uint32_t Codepoint) {
  if (Codepoint < 128) {
    if (!FAsciiReady[Codepoint]) {
      char C = char(Codepoint);
      FAscii[Codepoint] = Render(std::string_view(&C, 1));
      FAsciiReady[Codepoint] = true;
    }
    return FAscii[Codepoint];
  }
  auto It = FGlyphs.find(Codepoint);
  if (It != FGlyphs.end()) return It->second;
  char Utf8[8] = {};
  int N = g_unichar_to_utf8(gunichar(Codepoint), Utf8);
  return FGlyphs.emplace(Codepoint, Render(std::string_view(Utf8, size_t(N)))).first->second;
}

const TGlyphImage& TFontFace::RunImage(std::string_view Text) {
  std::string Key(Text);
  auto It = FRuns.find(Key);
  if (It != FRuns.end()) return It->second;
  // Runs are seldom; a full cache starts over rather than grow without end.
  if (FRuns.size() >= 4096) FRuns.clear();
  return FRuns.emplace(std::move(Key), Render(Text)).first->second;
}

TGlyphImage TFontFace::Render(std::string_view Text) {
  TGlyphImage G;
  pango_layout_set_text(FLayout, Text.data(), int(Text.size()));
  PangoRectangle Ink, Logical;
  pango_layout_get_pixel_extents(FLayout, &Ink, &Logical);
  int Baseline = Pixels(pango_layout_get_baseline(FLayout));
  G.Advance = Logical.width;
  G.Left = Ink.x - Logical.x;
  G.Top = Ink.y - Baseline;
  G.Width = Ink.width;
  G.Height = Ink.height;
  if (G.Width <= 0 || G.Height <= 0) {
    G.Width = G.Height = 0;
    return G;
  }
  cairo_surface_t* S = cairo_image_surface_create(CAIRO_FORMAT_A8, G.Width, G.Height);
  cairo_t* Cr = cairo_create(S);
  cairo_move_to(Cr, -Ink.x, -Ink.y);
  pango_cairo_show_layout(Cr, FLayout);
  cairo_destroy(Cr);
  cairo_surface_flush(S);
  const unsigned char* Data = cairo_image_surface_get_data(S);
  int Stride = cairo_image_surface_get_stride(S);
  G.Alpha.resize(size_t(G.Width) * size_t(G.Height));
  for (int Y = 0; Y < G.Height; ++Y)
    std::memcpy(G.Alpha.data() + size_t(Y) * size_t(G.Width), Data + size_t(Y) * size_t(Stride),
                size_t(G.Width));
  cairo_surface_destroy(S);
  return G;
}

} // namespace win32::detail
