/*
 * Turns a font request into pixel metrics, and lines of text into glyphs placed at whole pixels.
 * Shape answers from the last run or the cache; on a miss, ShapeClean tries the face's own font
 * first and falls back on a Pango layout for wider scripts or missing glyphs. Each placed glyph
 * names its font by index into one shared list, which therefore may only grow. FLayout is scratch
 * shared by the fallback and by CaretStops, so whatever is read from it must be used before
 * anything else shapes.
 */
#include "text/text_font.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <pango/pangocairo.h>

#include "text/text_utf8.h"

namespace kyplatform::text {

namespace {

constexpr int KDefaultPixelHeight = 11;

// Rounds to the nearest pixel at 1024 units each: 1535 gives 1, 1536 gives 2.
int Pixels(int PangoUnits) {
  return PANGO_PIXELS(PangoUnits);
}

void ReadMetrics(PangoContext* Context, PangoFontDescription* Desc, int& Ascent, int& Descent,
                 int& Average, int& Underline, int& Strike, int& Thickness) {
  PangoFontMetrics* M = pango_context_get_metrics(Context, Desc, nullptr);
  Ascent = Pixels(pango_font_metrics_get_ascent(M));
  Descent = Pixels(pango_font_metrics_get_descent(M));
  Average = std::max(1, Pixels(pango_font_metrics_get_approximate_char_width(M)));
  // Pango counts this position upwards from the baseline, the face downwards, hence the sign:
  // -1638 units round to -2 and become 2. The floor of 1 keeps the line off the baseline.
  Underline = std::max(1, -Pixels(pango_font_metrics_get_underline_position(M)));
  Strike = std::max(1, Pixels(pango_font_metrics_get_strikethrough_position(M)));
  Thickness = std::max(1, Pixels(pango_font_metrics_get_underline_thickness(M)));
  pango_font_metrics_unref(M);
}

// The em size in pixels the request asks for, within what can be drawn.
double EmPixels(int Height) {
  if (Height == 0) return KDefaultPixelHeight;
  // Widened before taking the magnitude, since the lowest int has no positive counterpart in int.
  const int64_t Magnitude = std::abs(int64_t(Height));
  return double(std::min<int64_t>(Magnitude, KMaxFontPixels));
}

// Text the first font shapes on its own, in one item: nothing but Latin,
// common and combining characters, left to right.
bool IsSimple(std::string_view Text, bool& HasLatin) {
  HasLatin = false;
  for (size_t I = 0; I < Text.size();) {
    const uint8_t C = uint8_t(Text[I]);
    if (C < 0x80) {
      // Setting bit 0x20 folds capitals onto small letters, so one range test serves both: 'A'
      // (0x41) becomes 0x61.
      HasLatin |= (C | 0x20) >= 'a' && (C | 0x20) <= 'z';
      ++I;
      continue;
    }
    const uint32_t Cp = NextCodepoint(Text, I);
    // The combining marks at U+0300 to U+036F still pass; Greek, starting here, is left to the
    // layout.
    if (Cp >= 0x0370) return false;
    HasLatin |= g_unichar_get_script(Cp) == G_UNICODE_SCRIPT_LATIN;
  }
  return true;
}

void ClearRun(TShapedRun& Run) {
  Run.Glyphs.clear();
  Run.Width = 0;
}

} // namespace

TFontFace::TFontFace(PangoContext* Context, const TFontRequest& Request) : FContext(Context) {
  FDescription = pango_font_description_new();
  pango_font_description_set_family(FDescription, Request.Family.c_str());
  pango_font_description_set_weight(
      FDescription, PangoWeight(std::clamp(Request.Weight <= 0 ? 400 : Request.Weight, 100, 1000)));
  pango_font_description_set_style(FDescription,
                                   Request.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  const double Em = EmPixels(Request.Height);
  // An absolute size is in device units, so the context's resolution does not scale it.
  pango_font_description_set_absolute_size(FDescription, Em * PANGO_SCALE);
  ReadMetrics(Context, FDescription, FAscent, FDescent, FAverageWidth, FUnderlinePos, FStrikePos,
              FLineThickness);
  // The first metrics were taken with the em equal to Height and serve to find the ratio. For
  // Height 20 with ascent 19 and descent 5, the em becomes 20 * 20 / 24, about 16.7 pixels. The
  // metrics must then be read again, as the old ones belong to the larger size.
  if (Request.Height > 0 && FAscent + FDescent > 0) {
    // A positive height is the cell height: scale the em to fit it.
    const double Scaled = std::min<double>(Em * Em / double(FAscent + FDescent), KMaxFontPixels);
    pango_font_description_set_absolute_size(FDescription, Scaled * PANGO_SCALE);
    ReadMetrics(Context, FDescription, FAscent, FDescent, FAverageWidth, FUnderlinePos, FStrikePos,
                FLineThickness);
  }
  FLayout = pango_layout_new(Context);
  pango_layout_set_font_description(FLayout, FDescription);
  pango_layout_set_single_paragraph_mode(FLayout, TRUE);
  // Loading returns a reference the face now owns. It goes in before any shaping so that it gets
  // index 0, the font index ShapeItem's glyphs keep by default.
  PangoFont* Own = pango_context_load_font(Context, FDescription);
  if (Own) FFonts.push_back(Own);
}

TFontFace::~TFontFace() {
  for (PangoFont* F : FFonts)
    g_object_unref(F);
  if (FLayout) g_object_unref(FLayout);
  if (FDescription) pango_font_description_free(FDescription);
}

int TFontFace::Measure(std::string_view Text) {
  return int(std::min<int64_t>(Shape(Text).Width, INT_MAX));
}

const TShapedRun& TFontFace::Shape(std::string_view Text) {
  // The pointer test must come first: FLastText starts out empty and would match an empty Text
  // while there is no run yet.
  if (FLastRun && Text == FLastText) return *FLastRun;
  TShapedRun* Run = FRuns.Find(Text);
  if (!Run) {
    // The cache key stays the text as given, but clusters count bytes of the cleaned text, where
    // each U+FFFD takes three.
    TShapedRun Made = IsCleanUtf8(Text) ? ShapeClean(Text) : ShapeClean(CleanUtf8(Text));
    Run = &FRuns.Add(Text, std::move(Made));
  }
  // Runs move only when the cache adds one, which happens only here.
  FLastRun = Text.size() <= KLastTextLimit ? Run : nullptr;
  // A copy, because the caller's bytes may be gone by the next call.
  if (FLastRun) FLastText.assign(Text);
  return *Run;
}

TShapedRun TFontFace::ShapeClean(std::string_view Text) {
  TShapedRun Run;
  if (Text.empty()) return Run;
  bool HasLatin = false;
  if (IsSimple(Text, HasLatin) && ShapeSimple(Text, Run)) return Run;
  ShapeWithLayout(Text, Run);
  return Run;
}

// Lets the ASCII table have pieces shaped by this face, with the script already chosen.
struct TFontFace::TItemShaper final : TPairShaper {
  TItemShaper(TFontFace& AFace, bool ALatin) : Face(AFace), Latin(ALatin) {}
  bool ShapePiece(std::string_view Text, TShapedRun& Run) override {
    return Face.ShapeItem(Text, Latin, Run);
  }
  TFontFace& Face;
  bool Latin;
};

bool TFontFace::ShapeSimple(std::string_view Text, TShapedRun& Run) {
  if (FFonts.empty() || Text.size() > size_t(INT_MAX / 2)) return false;
  bool HasLatin = false;
  IsSimple(Text, HasLatin);
  if (TAsciiLayout::Printable(Text)) {
    // One table for each script, made on first use: index 0 for common text, 1 for Latin.
    std::unique_ptr<TAsciiLayout>& Table = FAscii[HasLatin];
    if (!Table)
      Table =
          std::make_unique<TAsciiLayout>(FFonts[0], pango_context_get_language(FContext), HasLatin);
    TItemShaper Shaper(*this, HasLatin);
    if (Table->Lay(Text, Run, Shaper)) return true;
  }
  return ShapeItem(Text, HasLatin, Run);
}

// One item in the face's own font, as a layout would itemize such text.
bool TFontFace::ShapeItem(std::string_view Text, bool Latin, TShapedRun& Run) {
  // Itemizing is skipped, so the fields it would fill are set by hand; level 0 means left to
  // right.
  PangoAnalysis A{};
  A.font = FFonts[0];
  A.level = 0;
  A.gravity = PANGO_GRAVITY_SOUTH;
  A.script = Latin ? PANGO_SCRIPT_LATIN : PANGO_SCRIPT_COMMON;
  A.language = pango_context_get_language(FContext);
  PangoGlyphString* GS = pango_glyph_string_new();
  // Positions come back rounded to whole pixels, so converting each one below does not let the pen
  // drift from the shaped widths.
  pango_shape_with_flags(Text.data(), int(Text.size()), Text.data(), int(Text.size()), &A, GS,
                         PANGO_SHAPE_ROUND_POSITIONS);
  bool Complete = true;
  int64_t X = 0;
  Run.Glyphs.reserve(size_t(GS->num_glyphs));
  for (int I = 0; I < GS->num_glyphs && Complete; ++I) {
    const PangoGlyphInfo& G = GS->glyphs[I];
    Complete = !(G.glyph & PANGO_GLYPH_UNKNOWN_FLAG);
    TPlacedGlyph P;
    P.Glyph = G.glyph;
    P.Cluster = uint32_t(GS->log_clusters[I]);
    // The offset shifts only where this glyph is drawn; the pen moves by the width alone. Widths 7
    // and 6 with an offset of -1 on the second place the glyphs at 0 and 6 and leave the pen at
    // 13.
    P.X = X + Pixels(G.geometry.x_offset);
    P.Y = Pixels(G.geometry.y_offset);
    P.Advance = Pixels(G.geometry.width);
    X += P.Advance;
    Run.Glyphs.push_back(P);
  }
  pango_glyph_string_free(GS);
  if (!Complete) {
    // A character the font lacks: the layout picks a font that has it.
    ClearRun(Run);
    return false;
  }
  Run.Width = X;
  return true;
}

void TFontFace::ShapeWithLayout(std::string_view Text, TShapedRun& Run) {
  pango_layout_set_text(FLayout, Text.data(), int(std::min<size_t>(Text.size(), INT_MAX)));
  PangoLayoutIter* It = pango_layout_get_iter(FLayout);
  int64_t End = 0;
  do {
    PangoLayoutRun* R = pango_layout_iter_get_run_readonly(It);
    // A null run marks the end of a line; continue still evaluates the loop's condition, so the
    // iterator moves on.
    if (!R) continue;
    PangoRectangle Logical;
    pango_layout_iter_get_run_extents(It, nullptr, &Logical);
    const uint32_t Font = FontIndex(R->item->analysis.font);
    int64_t X = Pixels(Logical.x);
    for (int I = 0; I < R->glyphs->num_glyphs; ++I) {
      const PangoGlyphInfo& G = R->glyphs->glyphs[I];
      TPlacedGlyph P;
      P.Glyph = G.glyph;
      P.Font = Font;
      // Pango counts clusters from the item's start: cluster 2 of an item at byte 6 is byte 8 of
      // the text.
      P.Cluster = uint32_t(R->item->offset + R->glyphs->log_clusters[I]);
      P.X = X + Pixels(G.geometry.x_offset);
      P.Y = Pixels(G.geometry.y_offset);
      P.Advance = Pixels(G.geometry.width);
      X += P.Advance;
      Run.Glyphs.push_back(P);
    }
    End = std::max(End, X);
  } while (pango_layout_iter_next_run(It));
  pango_layout_iter_free(It);
  Run.Width = End;
  pango_layout_set_text(FLayout, "", 0);
}

void TFontFace::CaretStops(std::string_view Text, std::vector<TCaretStop>& Out) {
  Out.clear();
  const int Size = int(std::min<size_t>(Text.size(), INT_MAX));
  if (Size == 0) {
    Out.push_back({0, 0});
    return;
  }
  if (LeftToRightOnly(Text)) {
    // The clusters of the run as drawn, so the caret meets the glyphs.
    const TShapedRun& Run = Shape(Text);
    // Glyphs sharing a cluster give one stop, at the first of them: clusters 0, 1, 1, 3 give stops
    // 0, 1, 3. The text's end is added after the loop.
    for (const TPlacedGlyph& G : Run.Glyphs)
      if (Out.empty() || int(G.Cluster) > Out.back().Offset)
        Out.push_back({int(G.Cluster), int(std::min<int64_t>(G.X, INT_MAX))});
    if (Out.empty() || Out.front().Offset != 0) Out.insert(Out.begin(), {0, 0});
    Out.push_back({Size, int(std::min<int64_t>(Run.Width, INT_MAX))});
    return;
  }
  // Mixed directions: the layout knows each boundary's strong caret.
  pango_layout_set_text(FLayout, Text.data(), Size);
  int Count = 0;
  const PangoLogAttr* Attrs = pango_layout_get_log_attrs_readonly(FLayout, &Count);
  const char* Start = pango_layout_get_text(FLayout);
  const char* P = Start;
  for (int I = 0; I < Count; ++I) {
    const int Offset = int(P - Start);
    if (Attrs[I].is_cursor_position || Offset == Size) {
      PangoRectangle Strong;
      pango_layout_get_cursor_pos(FLayout, Offset, &Strong, nullptr);
      Out.push_back({Offset, Pixels(Strong.x)});
    }
    if (Offset >= Size) break;
    P = g_utf8_next_char(P);
  }
  // Measure may shape through FLayout and replace its text, so it can run only once Attrs and
  // Start are no longer needed.
  if (Out.empty() || Out.back().Offset != Size) Out.push_back({Size, Measure(Text)});
  pango_layout_set_text(FLayout, "", 0);
}

// Fonts are compared by pointer, and entries stay in place until the face is destroyed, so an
// index stored in a cached run remains valid.
uint32_t TFontFace::FontIndex(PangoFont* Font) {
  for (size_t I = 0; I < FFonts.size(); ++I)
    if (FFonts[I] == Font) return uint32_t(I);
  // Held for the face's life, so that a cached glyph never outlives its font.
  FFonts.push_back(PANGO_FONT(g_object_ref(Font)));
  return uint32_t(FFonts.size() - 1);
}

} // namespace kyplatform::text
