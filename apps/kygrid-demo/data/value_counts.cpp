#include "value_counts.h"

#include <algorithm>
#include <functional>

namespace kydemo {

TValueIndex::TValueIndex(std::span<const TValueFn> Columns) : FColumns(Columns) {
  Grow(1024);
}

uint64_t TValueIndex::HashOf(uint32_t Record) {
  uint64_t Hash = 0;
  for (const TValueFn& Value : FColumns) {
    FOwned.clear();
    // Each column's hash is mixed in by position, so ("a","bc") and
    // ("ab","c") differ.
    Hash = (Hash ^ std::hash<std::string_view>()(Value(Record, FOwned))) * 0x9E3779B97F4A7C15ull;
  }
  return Hash ^ (Hash >> 29);
}

size_t TValueIndex::Probe(uint32_t Record, uint64_t Hash) {
  size_t Slot = Hash & FMask;
  for (; FSlots[Slot] != 0; Slot = (Slot + 1) & FMask) {
    const uint32_t V = FSlots[Slot] - 1;
    if (FHashes[V] == Hash && SameValues(FColumns, FCounts[V].Record, Record)) break;
  }
  return Slot;
}

uint32_t TValueIndex::Add(uint32_t Record) {
  const uint64_t Hash = HashOf(Record);
  const size_t Slot = Probe(Record, Hash);
  if (FSlots[Slot] != 0) {
    ++FCounts[FSlots[Slot] - 1].Count;
    return FSlots[Slot] - 1;
  }
  const uint32_t V = uint32_t(FCounts.size());
  FSlots[Slot] = V + 1;
  FHashes.push_back(Hash);
  FCounts.push_back({Record, 1});
  // At most half full, so a probe ends soon.
  if (FCounts.size() * 2 > FSlots.size()) Grow(FSlots.size() * 2);
  return V;
}

int64_t TValueIndex::Find(uint32_t Record) {
  const size_t Slot = Probe(Record, HashOf(Record));
  return int64_t(FSlots[Slot]) - 1;
}

void TValueIndex::Grow(size_t Size) {
  FSlots.assign(Size, 0);
  FMask = Size - 1;
  for (size_t V = 0; V < FHashes.size(); ++V) {
    size_t Slot = FHashes[V] & FMask;
    while (FSlots[Slot] != 0)
      Slot = (Slot + 1) & FMask;
    FSlots[Slot] = uint32_t(V + 1);
  }
}

bool SameValues(std::span<const TValueFn> Columns, uint32_t A, uint32_t B) {
  std::string OwnedA, OwnedB;
  for (const TValueFn& Value : Columns)
    if (Value(A, OwnedA) != Value(B, OwnedB)) return false;
  return true;
}

std::vector<TValueCount> CountValues(std::span<const uint32_t> Records,
                                     std::span<const TValueFn> Columns) {
  TValueIndex Index(Columns);
  for (uint32_t Record : Records)
    Index.Add(Record);
  std::vector<TValueCount> Counts = Index.Counts();
  // Stable: values of equal count stay in the order they first came.
  std::stable_sort(Counts.begin(), Counts.end(),
                   [](const TValueCount& A, const TValueCount& B) { return A.Count > B.Count; });
  return Counts;
}

} // namespace kydemo
