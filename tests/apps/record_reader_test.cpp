// Records read again from their starts, alone and within their own bytes,
// give the fields the reading of the whole file gave.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv_document.h"
#include "csv_scan.h"
#include "csv_text.h"

namespace kydemo {
namespace {

using TRows = std::vector<std::vector<std::string>>;

struct TRereadCase {
  const char* Name; // the file's, which may choose tabs
  std::string Bytes;
  TRows Rows; // every record, none taken for a heading
};

std::vector<std::string> Texts(const char* Data, const std::vector<TFieldRef>& Fields) {
  std::vector<std::string> Out;
  for (TFieldRef F : Fields)
    Out.push_back(FieldText(Data, F));
  return Out;
}

std::vector<TRereadCase> RereadCases() {
  const std::string Long(TFieldRef::MaxLength + 100, 'x');
  return {
      {"plain.csv", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
      {"quoted.csv", "\"x\ny\",\"say \"\"hi\"\"\"\r\nz,w", {{"x\ny", "say \"hi\""}, {"z", "w"}}},
      {"blank.csv", "a\n\n\r\n\nb\n\n", {{"a"}, {"b"}}},
      {"cr.csv", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
      {"unbalanced.csv", "a,\"b\nc,d\n", {{"a", "\"b"}, {"c", "d"}}},
      {"after.csv", "\"ab\"c,d\n", {{"\"ab\"c", "d"}}},
      {"trailing.csv", "a,b\nc,", {{"a", "b"}, {"c", ""}}},
      {"quotes.tsv", "\"a\tb\"\tc\n\"d\te\n", {{"a\tb", "c"}, {"\"d", "e"}}},
      {"bom.csv",
       "\xEF\xBB\xBF"
       "a,b\n1,2\n",
       {{"a", "b"}, {"1", "2"}}},
      {"many.csv",
       "x\n" + std::string(150000, ',') + "\ny\n",
       {{"x"}, std::vector<std::string>(size_t(TCsvDocument::MaxColumns)), {"y"}}},
      {"long.csv", "a\n" + Long + ",b\n", {{"a"}, {Long.substr(0, TFieldRef::MaxLength), "b"}}},
  };
}

TEST(RecordReader, EveryRecordReadAgainGivesTheFieldsOfTheWholeRead) {
  for (const TRereadCase& C : RereadCases()) {
    SCOPED_TRACE(C.Name);
    TCsvDocument Doc;
    Doc.SetHeadingMode(THeadingMode::NoHeading);
    std::string Error;
    ASSERT_TRUE(Doc.OpenBytes(C.Name, C.Bytes, Error)) << Error;
    Doc.LoadAll();
    std::vector<uint64_t> Starts;
    uint64_t End = 0;
    TRows Whole;
    TRecordChunk Chunk;
    while (Doc.TakeChunk(Chunk)) {
      ASSERT_EQ(Chunk.Starts.size(), Chunk.Records());
      Starts.insert(Starts.end(), Chunk.Starts.begin(), Chunk.Starts.end());
      End = Chunk.End;
      uint32_t From = 0;
      for (uint32_t To : Chunk.Ends) {
        Whole.push_back(Texts(Doc.Data(), std::vector<TFieldRef>(Chunk.Fields.begin() + From,
                                                                 Chunk.Fields.begin() + To)));
        From = To;
      }
    }
    EXPECT_EQ(Whole, C.Rows);
    ASSERT_EQ(Starts.size(), C.Rows.size());
    // The same bytes with quotes and text after the last record: a read
    // that looked past a record's end would find them.
    const std::string Tail = C.Bytes + "\"\nq\"" + std::string(64, 'z');
    TRecordReader Alone(Tail.data(), Doc.Delimiter(), size_t(TCsvDocument::MaxColumns));
    TRecordReader Own = Doc.RecordReader();
    std::vector<TFieldRef> Fields;
    for (size_t R = 0; R < Starts.size(); ++R) {
      SCOPED_TRACE(R);
      const uint64_t To = R + 1 < Starts.size() ? Starts[R + 1] : End;
      ASSERT_TRUE(Doc.ReadRecord(Own, Starts[R], To, Fields));
      EXPECT_EQ(Texts(Doc.Data(), Fields), C.Rows[R]);
      Alone.Read(size_t(Starts[R]), size_t(To), Fields);
      EXPECT_EQ(Texts(Tail.data(), Fields), C.Rows[R]);
    }
  }
}

struct TCutCase {
  const char* Bytes;
  size_t Cut; // the bytes kept
  std::vector<std::string> Sure;
};

TEST(RecordReader, ARecordCutShortGivesOnlyTheFieldsWholeBeforeTheCut) {
  const TCutCase Cases[] = {
      {"a,bb,c\n", 7, {"a", "bb", "c"}},
      {"a,bb,c\n", 6, {"a", "bb"}}, // "c" may go on
      {"a,bb,c\n", 5, {"a", "bb"}}, // the field after the comma may hold text
      {"a,bb,c\n", 4, {"a"}},       // "bb" ends at the cut: it may go on
      {"a,bb,c\n", 1, {}},
      {"a,b\r\n", 4, {"a", "b"}},  // a carriage return ends it either way
      {"\"x,y\",z\n", 4, {}},      // no closing quote before the cut
      {"\"x,y\",z\n", 5, {}},      // the quote may be doubled
      {"\"x,y\",z\n", 6, {"x,y"}}, // closed, then a comma
      {"\"x\"\"y\",z\n", 3, {}},   // the first of a doubled quote
      {"p,\"ab\"c,d\n", 7, {"p"}}, // text after a quote runs to the cut
      {"p,\"ab\"c,d\n", 8, {"p", "\"ab\"c"}},
  };
  std::vector<TFieldRef> Fields;
  for (const TCutCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Bytes) + " cut at " + std::to_string(C.Cut));
    TRecordReader Reader(C.Bytes, ',', 100);
    const size_t Sure = Reader.Read(0, C.Cut, Fields);
    ASSERT_LE(Sure, Fields.size());
    Fields.resize(Sure);
    EXPECT_EQ(Texts(C.Bytes, Fields), C.Sure);
  }
  // Tab-separated: whether the quote closes depends on where the line ends.
  const char* Tsv = "\"a\tb\"\tc\n";
  TRecordReader Reader(Tsv, '\t', 100);
  EXPECT_EQ(Reader.Read(0, 3, Fields), 0u);
  EXPECT_EQ(Reader.Read(0, 6, Fields), 1u);
  EXPECT_EQ(FieldText(Tsv, Fields[0]), "a\tb");
}

} // namespace
} // namespace kydemo
