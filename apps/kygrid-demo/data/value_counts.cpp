#include "value_counts.h"

#include <algorithm>
#include <functional>

namespace kydemo {

TValueIndex::TValueIndex(std::span<const TValueFn> Columns) : FColumns(Columns) {
  Grow(1024);
}

uint64_t TValueIndex::MakeKey(uint32_t Record) {
  FKey.clear();
  for (const TValueFn& Value : FColumns) {
    FOwned.clear();
    const std::string_view Text = Value(Record, FOwned);
    // With its length first, a value cannot run into the next column's:
    // ("a", "bc") is not ("ab", "c").
    if (FColumns.size() > 1) {
      const uint32_t Length = uint32_t(Text.size());
      FKey.append(reinterpret_cast<const char*>(&Length), sizeof Length);
    }
    FKey.append(Text);
  }
  return std::hash<std::string_view>()(FKey);
}

size_t TValueIndex::Probe(uint64_t Hash) const {
  size_t Slot = Hash & FMask;
  for (; FSlots[Slot] != 0; Slot = (Slot + 1) & FMask) {
    const uint32_t V = FSlots[Slot] - 1;
    if (FHashes[V] != Hash) continue;
    const uint64_t From = V == 0 ? 0 : FKeyEnd[V - 1];
    if (std::string_view(FBytes).substr(From, FKeyEnd[V] - From) == FKey) break;
  }
  return Slot;
}

uint32_t TValueIndex::Add(uint32_t Record) {
  const uint64_t Hash = MakeKey(Record);
  const size_t Slot = Probe(Hash);
  if (FSlots[Slot] != 0) {
    ++FCounts[FSlots[Slot] - 1].Count;
    return FSlots[Slot] - 1;
  }
  const uint32_t V = uint32_t(FCounts.size());
  FSlots[Slot] = V + 1;
  FHashes.push_back(Hash);
  FCounts.push_back({Record, 1});
  FBytes += FKey;
  FKeyEnd.push_back(FBytes.size());
  // At most half full, so a probe ends soon.
  if (FCounts.size() * 2 > FSlots.size()) Grow(FSlots.size() * 2);
  return V;
}

int64_t TValueIndex::Find(uint32_t Record) {
  const size_t Slot = Probe(MakeKey(Record));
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

std::vector<TDistinctValue> CountValues(std::span<const uint32_t> Records,
                                        std::span<const TValueFn> Columns) {
  TValueIndex Index(Columns);
  for (uint32_t Record : Records)
    Index.Add(Record);
  const std::vector<TDistinctValue>& Counts = Index.Counts();
  // Placed by count, most common first; values of equal count stay in the
  // order they first came. Counts are at most the records' number, so this
  // takes one pass where a sort would compare.
  uint32_t Most = 0;
  for (const TDistinctValue& C : Counts)
    Most = std::max(Most, C.Count);
  std::vector<size_t> Place(size_t(Most) + 2, 0);
  for (const TDistinctValue& C : Counts)
    ++Place[size_t(Most - C.Count) + 1];
  for (size_t I = 1; I < Place.size(); ++I)
    Place[I] += Place[I - 1];
  std::vector<TDistinctValue> Out(Counts.size());
  for (const TDistinctValue& C : Counts)
    Out[Place[size_t(Most - C.Count)]++] = C;
  return Out;
}

} // namespace kydemo
