/*
 * Drains a document chunk by chunk into one flat field array with a running end per record, so a
 * record is later copied out by two offsets.
 */
#include "record_source.h"

#include "csv_document.h"

namespace kydemo {

TRecordIndex::TRecordIndex(TCsvDocument& Doc) {
  FHeading = Doc.HasHeading() ? Doc.Heading() : std::vector<TFieldRef>();
  TRecordChunk Chunk;
  while (Doc.TakeChunk(Chunk)) {
    // Ends count within their chunk: after 10 stored fields, an end of 3 becomes 13.
    const uint64_t Base = FFields.size();
    FFields.insert(FFields.end(), Chunk.Fields.begin(), Chunk.Fields.end());
    for (uint32_t E : Chunk.Ends)
      FEnds.push_back(Base + E);
  }
}

void TRecordIndex::Fields(int64_t Record, std::vector<TFieldRef>& Out) const {
  if (Record < 0) {
    Out = FHeading;
    return;
  }
  const size_t R = size_t(Record);
  const uint64_t From = R == 0 ? 0 : FEnds[R - 1];
  Out.assign(FFields.begin() + std::ptrdiff_t(From), FFields.begin() + std::ptrdiff_t(FEnds[R]));
}

} // namespace kydemo
