/*
 * Loads a whole CSV text through TCsvDocument and regroups its chunks into one vector of field
 * places per record. The places refer to bytes held by Doc.
 */
#include "loaded_records.h"

#include "csv_text.h"

namespace kydemo {

TLoadedRecords::TLoadedRecords(const std::string& Bytes, THeadingMode Heading) {
  std::string Error;
  Doc.SetHeadingMode(Heading);
  Opened = Doc.OpenBytes("records.csv", Bytes, Error);
  if (!Opened) return;
  Doc.LoadAll();
  for (TFieldRef F : Doc.Heading())
    Names.push_back(FieldText(Doc.Data(), F));
  TRecordChunk Chunk;
  while (Doc.TakeChunk(Chunk)) {
    uint32_t From = 0;
    // Ends holds where each record's fields stop within this chunk: 3, 5 gives the fields [0, 3)
    // and [3, 5).
    for (uint32_t End : Chunk.Ends) {
      Rows.emplace_back(Chunk.Fields.begin() + From, Chunk.Fields.begin() + End);
      From = End;
    }
  }
}

TFieldRef TLoadedRecords::Field(int64_t Record, int FileCol) const {
  const std::vector<TFieldRef>& Row = Rows[size_t(Record)];
  // A record shorter than the heading gives an empty reference for its absent columns.
  return size_t(FileCol) < Row.size() ? Row[size_t(FileCol)] : TFieldRef();
}

} // namespace kydemo
