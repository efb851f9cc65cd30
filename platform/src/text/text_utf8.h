#pragma once
// UTF-8 as the text engine needs it: valid, without NUL, decoded one code
// point at a time.

#include <cstdint>
#include <string>
#include <string_view>

namespace kyplatform::text {

// The code point at Index, moving Index past it; a malformed sequence is one
// byte that decodes to U+FFFD.
uint32_t NextCodepoint(std::string_view Text, size_t& Index);

// True when no character of Text can read right to left (all lie before
// U+0590, where the right-to-left scripts begin).
bool LeftToRightOnly(std::string_view Text);

// True when Text is valid UTF-8 without NUL bytes.
bool IsCleanUtf8(std::string_view Text);
// Text with every malformed sequence and every NUL replaced by U+FFFD.
std::string CleanUtf8(std::string_view Text);

} // namespace kyplatform::text
