/*
 * Decodes, checks and repairs UTF-8 around one test, SequenceLength, so that its callers agree on
 * what is malformed. A length of 0 makes the decoder and the repair step over one byte, and makes
 * the check fail.
 */
#include "text/text_utf8.h"

namespace kyplatform::text {

namespace {

constexpr uint32_t KReplacement = 0xFFFD;

// The length of the well-formed sequence at Text[I], or 0 (RFC 3629: no
// overlong forms, no surrogates, nothing above U+10FFFF).
size_t SequenceLength(std::string_view Text, size_t I) {
  // Reading past the end gives 0, which no tail range accepts, so a sequence cut off by the end is
  // malformed.
  auto B = [&](size_t K) { return I + K < Text.size() ? uint8_t(Text[I + K]) : uint8_t(0); };
  auto Tail = [&](size_t K) { return (B(K) & 0xC0) == 0x80; };
  const uint8_t C = B(0);
  if (C >= 0x01 && C < 0x80) return 1;
  if (C >= 0xC2 && C <= 0xDF) return Tail(1) ? 2 : 0;
  if (C >= 0xE0 && C <= 0xEF) {
    // The lead byte narrows the second one: after 0xE0 a 0x9F would be overlong, and after 0xED a
    // 0xA0 would begin a surrogate.
    const uint8_t Lo = C == 0xE0 ? 0xA0 : 0x80, Hi = C == 0xED ? 0x9F : 0xBF;
    return B(1) >= Lo && B(1) <= Hi && Tail(2) ? 3 : 0;
  }
  if (C >= 0xF0 && C <= 0xF4) {
    const uint8_t Lo = C == 0xF0 ? 0x90 : 0x80, Hi = C == 0xF4 ? 0x8F : 0xBF;
    return B(1) >= Lo && B(1) <= Hi && Tail(2) && Tail(3) ? 4 : 0;
  }
  return 0;
}

} // namespace

uint32_t NextCodepoint(std::string_view Text, size_t& I) {
  const size_t N = SequenceLength(Text, I);
  // Only one byte is passed, so E2 82 41 gives U+FFFD twice and then the letter A.
  if (N == 0) return ++I, KReplacement;
  const uint8_t C = uint8_t(Text[I]);
  uint32_t Cp = N == 1 ? C : N == 2 ? (C & 0x1F) : N == 3 ? (C & 0x0F) : (C & 0x07);
  for (size_t K = 1; K < N; ++K)
    Cp = (Cp << 6) | (uint8_t(Text[I + K]) & 0x3F);
  I += N;
  return Cp;
}

bool LeftToRightOnly(std::string_view Text) {
  for (size_t I = 0; I < Text.size();) {
    if (uint8_t(Text[I]) < 0x80) {
      ++I;
      continue;
    }
    if (NextCodepoint(Text, I) >= 0x0590) return false;
  }
  return true;
}

bool IsCleanUtf8(std::string_view Text) {
  for (size_t I = 0; I < Text.size();) {
    // NUL wraps to the largest unsigned value and fails here, then gets length 0 below; 0x01 to
    // 0x7F pass with one comparison.
    if (uint8_t(Text[I]) - 1u < 0x7Fu) {
      ++I;
      continue;
    }
    const size_t N = SequenceLength(Text, I);
    if (N == 0) return false;
    I += N;
  }
  return true;
}

std::string CleanUtf8(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (size_t I = 0; I < Text.size();) {
    const size_t N = SequenceLength(Text, I);
    if (N == 0) {
      Out += "\xEF\xBF\xBD";
      ++I;
      continue;
    }
    Out.append(Text.substr(I, N));
    I += N;
  }
  return Out;
}

} // namespace kyplatform::text
