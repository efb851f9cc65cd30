#pragma once
// Distinct values of a set of records and how often each comes, for one
// column or several together (a value is then the tuple of the columns'
// texts). A distinct value is named by the first record that holds it, so
// no text is kept: whoever shows a value reads it from that record.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sort_keys.h"

namespace kydemo {

struct TDistinctValue {
  uint32_t Record; // the first of the counted records that holds the value
  uint32_t Count;  // how many of them hold it
};

// The distinct values of records as they are added, each numbered from 0 in
// the order it first came. Each value's bytes are kept once, so a record is
// read once however often its value came before.
class TValueIndex {
public:
  explicit TValueIndex(std::span<const TValueFn> Columns);
  // The number of the record's value, new or known.
  uint32_t Add(uint32_t Record);
  // The number of the record's value, or -1 when it was never added.
  int64_t Find(uint32_t Record);
  // Per value number: its first record and how often it was added.
  const std::vector<TDistinctValue>& Counts() const { return FCounts; }

private:
  // The record's value as bytes into FKey (several columns each with its
  // length first), and their hash.
  uint64_t MakeKey(uint32_t Record);
  // The slot of FKey's value: its number + 1, or 0 where it would go.
  size_t Probe(uint64_t Hash) const;
  void Grow(size_t Size);

  std::span<const TValueFn> FColumns;
  std::vector<uint32_t> FSlots; // a value's number + 1, 0 when free
  size_t FMask = 0;
  std::vector<uint64_t> FHashes;
  std::vector<TDistinctValue> FCounts;
  std::string FBytes;            // every value's key, one after another
  std::vector<uint64_t> FKeyEnd; // per value, where its key ends in FBytes
  std::string FKey;
  std::string FOwned;
};

// Most common first; equal counts in the order the values first came.
// Values are compared exactly (case and spaces count); an empty field is a
// value of its own.
std::vector<TDistinctValue> CountValues(std::span<const uint32_t> Records,
                                        std::span<const TValueFn> Columns);

} // namespace kydemo
