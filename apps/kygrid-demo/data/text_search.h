#pragma once
// Finding text with the letter case of ASCII letters ignored, as find and the
// filter's plain text do; other characters compare byte for byte.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kydemo {

std::string FoldAscii(std::string_view Text);
// Whether Text holds Needle, ignoring the case of ASCII letters. Needle is
// already folded to lower case.
bool ContainsFolded(std::string_view Text, std::string_view Needle);

// One needle searched for in many long texts (Horspool's skips over folded
// bytes), for a pass over a whole file.
class TFoldedSearch {
public:
  // Needle is folded here; it must not be empty.
  explicit TFoldedSearch(std::string_view Needle);
  // The first place in [Begin, End) where the needle starts, or null.
  const char* Find(const char* Begin, const char* End) const;

private:
  std::string FNeedle;
  std::array<size_t, 256> FSkip{};
};

} // namespace kydemo
