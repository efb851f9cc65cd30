#pragma once
// Where each record of a document begins in its file: 8 bytes a record, in
// blocks of one size, so that millions of records coming in neither copy
// the starts before them nor keep room for twice as many.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kydemo {

class TRecordStarts {
public:
  size_t Size() const { return FSize; }
  uint64_t operator[](size_t Record) const { return FBlocks[Record >> Shift][Record & Mask]; }
  void Push(uint64_t Start) {
    if ((FSize & Mask) == 0) FBlocks.push_back(std::make_unique_for_overwrite<uint64_t[]>(Block));
    FBlocks.back()[FSize & Mask] = Start;
    ++FSize;
  }

private:
  static constexpr int Shift = 12;
  static constexpr size_t Block = size_t(1) << Shift, Mask = Block - 1;
  std::vector<std::unique_ptr<uint64_t[]>> FBlocks;
  size_t FSize = 0;
};

} // namespace kydemo
