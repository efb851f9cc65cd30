#pragma once
// Where the records of a document lie in its bytes, for writing it back.

#include <cstdint>
#include <vector>

#include "csv_scan.h"

namespace kydemo {

class TCsvDocument;

class TRecordSource {
public:
  virtual ~TRecordSource() = default;
  virtual int64_t Records() const = 0;
  // The fields of a file record as the file has them, none padded on; -1
  // gives the heading (nothing when the file has none).
  virtual void Fields(int64_t Record, std::vector<TFieldRef>& Out) const = 0;
};

// Every record of a document read to the end, taken from its chunks (for
// tools without a grid: tests, benchmarks, the fuzz target).
class TRecordIndex : public TRecordSource {
public:
  explicit TRecordIndex(TCsvDocument& Doc);
  int64_t Records() const override { return int64_t(FEnds.size()); }
  void Fields(int64_t Record, std::vector<TFieldRef>& Out) const override;

private:
  std::vector<TFieldRef> FHeading, FFields;
  std::vector<uint64_t> FEnds; // record I has FFields[FEnds[I - 1], FEnds[I])
};

} // namespace kydemo
