/*
 * Measures how much of a shaped run fits a width and keeps runs in two generations, so that
 * recently used texts survive. A hit in the old generation goes through Add again, so both paths
 * share one size count and one eviction rule.
 */
#include "text/text_run.h"

#include <algorithm>
#include <map>

namespace kyplatform::text {

size_t TShapedRun::FittingPrefix(int64_t Limit) const {
  // Clusters in logical order with what their glyphs add.
  std::map<uint32_t, int64_t> Clusters;
  for (const TPlacedGlyph& G : Glyphs)
    Clusters[G.Cluster] += G.Advance;
  int64_t Width = 0;
  size_t Fits = 0;
  for (auto It = Clusters.begin(); It != Clusters.end(); ++It) {
    Width += It->second;
    if (Width > Limit) return Fits;
    auto Next = std::next(It);
    // A run that fits whole gives size_t(-1), as it does not hold its text's length. Clusters at
    // 0, 1 and 3, each 5 wide, give 3 for a Limit of 10.
    Fits = Next == Clusters.end() ? size_t(-1) : Next->first;
  }
  return Fits;
}

size_t TRunCache::Bytes(std::string_view Text, const TShapedRun& Run) {
  return Text.size() + Run.Glyphs.size() * sizeof(TPlacedGlyph) + Run.Mask.Alpha.size() + 128;
}

TShapedRun* TRunCache::Find(std::string_view Text) {
  auto It = FYoung.find(Text);
  if (It != FYoung.end()) return &It->second;
  auto Old = FOld.find(Text);
  if (Old == FOld.end()) return nullptr;
  // Extracting first keeps the key and the run alive in Node even if Add replaces FOld.
  auto Node = FOld.extract(Old);
  return &Add(Node.key(), std::move(Node.mapped()));
}

TShapedRun& TRunCache::Add(std::string_view Text, TShapedRun Run) {
  if (Text.size() > KMaxCachedText) return FUncached = std::move(Run);
  const size_t Size = Bytes(Text, Run);
  if (FYoung.size() >= KGenerationRuns || FYoungBytes + Size > KGenerationBytes) {
    FOld = std::move(FYoung);
    FYoung.clear();
    FYoungBytes = 0;
  }
  FYoungBytes += Size;
  return FYoung.insert_or_assign(std::string(Text), std::move(Run)).first->second;
}

} // namespace kyplatform::text
