/*
 * Compares text by folding A to Z on the fly, either with a plain scan or, for repeated searches,
 * with a skip table built once from the folded needle.
 */
#include "text_search.h"

#include <cstdint>

namespace kydemo {

namespace {

inline char Fold(char C) {
  return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C;
}

} // namespace

std::string FoldAscii(std::string_view Text) {
  std::string Out(Text);
  for (char& C : Out)
    C = Fold(C);
  return Out;
}

bool ContainsFolded(std::string_view Text, std::string_view Needle) {
  if (Needle.empty()) return true;
  if (Text.size() < Needle.size()) return false;
  for (size_t I = 0; I + Needle.size() <= Text.size(); ++I) {
    size_t K = 0;
    while (K < Needle.size() && Fold(Text[I + K]) == Needle[K])
      ++K;
    if (K == Needle.size()) return true;
  }
  return false;
}

TFoldedSearch::TFoldedSearch(std::string_view Needle) : FNeedle(FoldAscii(Needle)) {
  const size_t M = FNeedle.size();
  FSkip.fill(M);
  // The last byte is left out, as its skip of 0 would stall Find. For "abcab", a skips 1, c 2, b 3
  // and other bytes the full 5.
  for (size_t I = 0; I + 1 < M; ++I)
    FSkip[uint8_t(FNeedle[I])] = M - 1 - I;
}

const char* TFoldedSearch::Find(const char* Begin, const char* End) const {
  const size_t M = FNeedle.size();
  if (M == 0 || End - Begin < std::ptrdiff_t(M)) return nullptr;
  const char Tail = FNeedle[M - 1];
  for (const char* P = Begin; P + M <= End;) {
    const char C = Fold(P[M - 1]);
    if (C == Tail) {
      size_t K = 0;
      while (K + 1 < M && Fold(P[K]) == FNeedle[K])
        ++K;
      if (K + 1 == M) return P;
    }
    // Runs after a failed match too, moving the window by its last byte's skip.
    P += FSkip[uint8_t(C)];
  }
  return nullptr;
}

} // namespace kydemo
