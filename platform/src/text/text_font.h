#pragma once
// A font resolved through Pango, with the images of the glyphs it has drawn.
//
// Text in scripts that read left to right without joining is drawn glyph by
// glyph from cached images, which is what keeps a grid's cell text cheap.
// Other text (right-to-left, combining, joining scripts) goes through Pango
// whole, and the image of each such run is cached instead.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kyplatform/win32/gdi.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

namespace win32::detail {

// An alpha image placed relative to the pen position on the baseline.
struct TGlyphImage {
  int Advance = 0; // pixels
  int Left = 0;    // image offset from the pen position
  int Top = 0;     // image offset from the baseline (negative: above)
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Alpha;
};

class TFontFace {
public:
  TFontFace(PangoContext* Context, const LOGFONTA& Font);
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
  const LOGFONTA& Font() const { return FFont; }
  std::string FamilyName() const;

  // The width of a run of UTF-8 text in pixels.
  int Measure(std::string_view Text);
  // Calls Draw(image, x) for each image of the run, x from the run's start.
  template <class F> void ForEachImage(std::string_view Text, F&& Draw) {
    if (!Simple(Text)) {
      Draw(RunImage(Text), 0);
      return;
    }
    int X = 0;
    for (size_t I = 0; I < Text.size();) {
      const TGlyphImage& G = Glyph(NextCodepoint(Text, I));
      Draw(G, X);
      X += G.Advance;
    }
  }

  static uint32_t NextCodepoint(std::string_view Text, size_t& Index);

private:
  static bool Simple(std::string_view Text);
  const TGlyphImage& Glyph(uint32_t Codepoint);
  const TGlyphImage& RunImage(std::string_view Text);
  TGlyphImage Render(std::string_view Text);

  LOGFONTA FFont;
  PangoLayout* FLayout = nullptr;
  PangoFontDescription* FDescription = nullptr;
  int FAscent = 0, FDescent = 0, FAverageWidth = 1;
  int FUnderlinePos = 1, FStrikePos = 3, FLineThickness = 1;
  TGlyphImage FAscii[128];
  bool FAsciiReady[128] = {};
  std::unordered_map<uint32_t, TGlyphImage> FGlyphs;
  std::unordered_map<std::string, TGlyphImage> FRuns;
};

} // namespace win32::detail
