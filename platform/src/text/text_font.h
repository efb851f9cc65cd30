#pragma once
// A font resolved through Pango: its metrics, its shaped runs and the
// images of its glyphs. Every text is shaped with HarfBuzz (through Pango),
// so kerning and ligatures come out as a text engine sets them; shaped runs
// and glyph images are cached, so a repeated text costs no shaping.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/text_ascii.h"
#include "text/text_run.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFont PangoFont;
typedef struct _PangoFontDescription PangoFontDescription;

namespace kyplatform::text {

struct TFontRequest {
  std::string Family; // the caller fills in its default face
  // Negative: the em height in pixels; positive: the cell height (ascent
  // plus descent); zero: the default size.
  int Height = 0;
  int Weight = 400; // 1 to 1000; zero or less: normal
  bool Italic = false;
};

// Sizes beyond this many pixels are drawn at this size (the font engine
// takes at most 65535).
constexpr int KMaxFontPixels = 60000;

// Receives an image and where its top-left pixel goes.
class TImageSink {
public:
  template <class F>
  TImageSink(F& Fn)
      : FObject(&Fn), FCall([](void* O, const TGlyphImage& I, int64_t X, int64_t Y) {
          (*static_cast<F*>(O))(I, X, Y);
        }) {}
  void operator()(const TGlyphImage& I, int64_t X, int64_t Y) const { FCall(FObject, I, X, Y); }

private:
  void* FObject;
  void (*FCall)(void*, const TGlyphImage&, int64_t, int64_t);
};

class TFontFace {
public:
  TFontFace(PangoContext* Context, const TFontRequest& Request);
  ~TFontFace();
  TFontFace(const TFontFace&) = delete;
  TFontFace& operator=(const TFontFace&) = delete;

  int Ascent() const { return FAscent; }
  int Descent() const { return FDescent; }
  int Height() const { return FAscent + FDescent; }
  int AverageWidth() const { return FAverageWidth; }
  int UnderlinePos() const { return FUnderlinePos; } // below the baseline
  int StrikePos() const { return FStrikePos; }       // above the baseline
  int LineThickness() const { return FLineThickness; }

  // The shaped run of one line of text (any bytes: malformed UTF-8 shows as
  // U+FFFD); valid until the next call.
  const TShapedRun& Shape(std::string_view Text);
  // The width of a line of text in pixels, at most INT32_MAX.
  int Measure(std::string_view Text);
  // The places a caret may stand in a line of clean UTF-8 text, in logical
  // order: byte offsets between clusters (a base with its marks, a
  // ligature) from 0 to the text's size, each with the caret's x from the
  // line's start. Right-to-left runs put a character's caret on its right.
  struct TCaretStop {
    int Offset = 0;
    int X = 0;
  };
  void CaretStops(std::string_view Text, std::vector<TCaretStop>& Out);
  // Hands Sink the ink of Run with its pen start at (X, Baseline), only
  // what falls inside Window; pixel coordinates.
  void Draw(const TShapedRun& Run, int64_t X, int64_t Baseline, const TPixelBox& Window,
            TImageSink Sink);

private:
  TShapedRun ShapeClean(std::string_view Text);
  bool ShapeSimple(std::string_view Text, TShapedRun& Run);
  struct TItemShaper;
  // One item in the face's own font; false when a glyph is missing.
  bool ShapeItem(std::string_view Text, bool Latin, TShapedRun& Run);
  void ShapeWithLayout(std::string_view Text, TShapedRun& Run);
  uint32_t FontIndex(PangoFont* Font);
  // Null when the glyph is too large to keep as an image.
  const TGlyphImage* Image(const TPlacedGlyph& G);
  void MakeMask(TShapedRun& Run);
  void DrawLarge(const TPlacedGlyph& G, int64_t PenX, int64_t PenY, const TPixelBox& Window,
                 TImageSink Sink);

  PangoContext* FContext = nullptr;
  PangoLayout* FLayout = nullptr;
  PangoFontDescription* FDescription = nullptr;
  std::vector<PangoFont*> FFonts; // held; index 0 is the face's own
  // Printable ASCII in the face's own font, for common and for Latin text.
  std::unique_ptr<TAsciiLayout> FAscii[2];
  int FAscent = 0, FDescent = 0, FAverageWidth = 1;
  int FUnderlinePos = 1, FStrikePos = 3, FLineThickness = 1;
  TRunCache FRuns;
  // The run Shape handed out last, for its text: measuring a line and then
  // drawing it asks for the same text twice in a row.
  static constexpr size_t KLastTextLimit = 256;
  std::string FLastText;
  TShapedRun* FLastRun = nullptr;
  std::unordered_map<uint64_t, TGlyphImage> FImages;
  std::unordered_map<uint64_t, bool> FLarge;
};

} // namespace kyplatform::text
