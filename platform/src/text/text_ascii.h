#pragma once
// Printable ASCII laid out from tables instead of the shaper, for one font
// in one script.
//
// Vocabulary: a character is "plain" when no substitution of the font and
// no positioning other than pair kerning can start at its glyph, so its
// glyph is the character map's and its advance depends on the next glyph
// alone. The advance of each plain character alone, and of the first of
// each pair, is learnt from the shaper the first time it is needed; a text
// of plain characters then comes out as the shaper would set it, and any
// other text goes to the shaper.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/text_run.h"

typedef struct _PangoFont PangoFont;
typedef struct _PangoLanguage PangoLanguage;

namespace kyplatform::text {

// Shapes one line with the shaper for the table's font and script; false
// when the font lacks a glyph.
class TPairShaper {
public:
  virtual bool ShapePiece(std::string_view Text, TShapedRun& Run) = 0;

protected:
  ~TPairShaper() = default;
};

class TAsciiLayout {
public:
  TAsciiLayout(PangoFont* Font, PangoLanguage* Language, bool Latin);

  // True when every byte of Text is printable ASCII.
  static bool Printable(std::string_view Text);
  // Lays out Text (printable, not empty) into Run; false, leaving Run
  // empty, when some character or pair needs the shaper.
  bool Lay(std::string_view Text, TShapedRun& Run, TPairShaper& Shaper);

private:
  static constexpr int KChars = 0x7F - 0x20;
  static constexpr int32_t KUnknown = INT32_MIN, KShaped = INT32_MIN + 1;
  int32_t Alone(int C, TPairShaper& Shaper);
  int32_t First(int C, int Next, TPairShaper& Shaper);

  std::array<bool, KChars> FPlain{};
  std::array<uint32_t, KChars> FGlyph{};
  // Pixel advances; KUnknown until learnt, KShaped where the shaper must set
  // the text.
  std::array<int32_t, KChars> FAlone{};
  std::vector<int32_t> FFirst; // [C * KChars + Next], made on first use
};

} // namespace kyplatform::text
