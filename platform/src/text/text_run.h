#pragma once
// Shaped text: the glyphs of a run placed from its pen start on the
// baseline, and the images they are drawn from.
//
// Vocabulary: a "run" is one line of text shaped as a whole; its "mask" is
// the alpha image of all its glyphs together, made on first draw, so that a
// repeated text is blended a row at a time with no glyph work at all.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kyplatform::text {

// An alpha image placed relative to a pen position on the baseline.
struct TGlyphImage {
  int Left = 0; // image offset from the pen position
  int Top = 0;  // image offset from the baseline (negative: above)
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Alpha;
};

// A box of pixels in some coordinate space, Right and Bottom exclusive.
struct TPixelBox {
  int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Left >= Right || Top >= Bottom; }
};

struct TPlacedGlyph {
  uint32_t Glyph = 0;
  uint32_t Font = 0;    // index into the face's fonts
  uint32_t Cluster = 0; // byte offset of the text it stands for
  int64_t X = 0;        // pen position from the run's start, pixels
  int Y = 0;            // from the baseline, pixels (down is positive)
  int Advance = 0;      // what the glyph adds to the run's width
};

struct TShapedRun {
  std::vector<TPlacedGlyph> Glyphs; // in visual order, left to right
  int64_t Width = 0;
  enum class TMask : uint8_t { NotMade, Made, TooLarge } MaskState = TMask::NotMade;
  TGlyphImage Mask;

  // The length in bytes of the longest start of the text (ending between
  // clusters) whose glyphs are at most Limit pixels wide.
  size_t FittingPrefix(int64_t Limit) const;
};

// Shaped runs by text, bounded: when the young generation is full it
// becomes the old one, and a hit in the old generation moves back.
class TRunCache {
public:
  // Null when Text is not cached.
  TShapedRun* Find(std::string_view Text);
  // Stores Run under Text; the reference lives until the next Add.
  TShapedRun& Add(std::string_view Text, TShapedRun Run);
  // Counts storage a run found last took on since (its mask).
  void Grew(size_t Bytes) { FYoungBytes += Bytes; }

  static constexpr size_t KGenerationRuns = 4096;
  static constexpr size_t KGenerationBytes = size_t(4) << 20;
  // Longer texts are shaped at every use rather than held.
  static constexpr size_t KMaxCachedText = size_t(64) << 10;

private:
  struct THash {
    using is_transparent = void;
    size_t operator()(std::string_view S) const { return std::hash<std::string_view>{}(S); }
  };
  using TMap = std::unordered_map<std::string, TShapedRun, THash, std::equal_to<>>;
  static size_t Bytes(std::string_view Text, const TShapedRun& Run);
  TMap FYoung, FOld;
  size_t FYoungBytes = 0;
  TShapedRun FUncached;
};

} // namespace kyplatform::text
