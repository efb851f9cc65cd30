// Reading good and malformed files: what records, fields and problems come out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv_document.h"
#include "csv_text.h"

namespace kydemo {
namespace {

using namespace std::string_literals;

using TRows = std::vector<std::vector<std::string>>;

// Plain copies of what a load produced, so a test can compare them after the document, which is
// local to Load, is gone. When opening is refused Opened stays false, Error says why and the rest
// keep these defaults.
struct TLoaded {
  bool Opened = false;
  std::string Error;
  char Delimiter = 0;
  std::vector<std::string> Heading;
  TRows Rows;
  std::vector<std::string> Issues;
  int Columns = 0;
};

// Opens the bytes, loads them to the end on the calling thread, then drains the chunks into plain
// rows. The name matters: it appears in refusal messages, and its ending bears on how tabs and
// quotes are read.
TLoaded Load(const std::string& Name, const std::string& Bytes) {
  TLoaded L;
  TCsvDocument Doc;
  L.Opened = Doc.OpenBytes(Name, Bytes, L.Error);
  if (!L.Opened) return L;
  Doc.LoadAll();
  L.Delimiter = Doc.Delimiter();
  for (TFieldRef F : Doc.Heading())
    L.Heading.push_back(FieldText(Doc.Data(), F));
  TRecordChunk Chunk;
  // TakeChunk hands over one batch of records at a time and returns false when none is left. As
  // LoadAll has finished by now, that means the end of the file, not a pause.
  while (Doc.TakeChunk(Chunk)) {
    uint32_t From = 0;
    // A chunk keeps the fields of its records in one flat list, and Ends holds the index just past
    // each record's last field. Records of 2 and 3 fields give Ends 2 and 5, so the second takes
    // fields 2 to 4. From starts again at 0 for the next chunk because the indexes are local to
    // it.
    for (uint32_t End : Chunk.Ends) {
      std::vector<std::string> Row;
      for (uint32_t I = From; I < End; ++I)
        Row.push_back(FieldText(Doc.Data(), Chunk.Fields[I]));
      L.Rows.push_back(Row);
      From = End;
    }
  }
  // Held in a named variable so that it outlives the loop; a temporary inside the range expression
  // could be gone before the first pass.
  TCsvIssues Issues = Doc.Issues();
  for (const TCsvIssue& I : Issues.First())
    L.Issues.push_back(DescribeIssue(I));
  L.Columns = Doc.ColumnCount();
  return L;
}

// Name is both the file's name without its ending and the suffix of the test's name, so it must be
// unique and made of letters, digits and underscores.
struct TLoadCase {
  const char* Name;
  std::string Bytes;
  char Delimiter;
  std::vector<std::string> Heading;
  TRows Rows;
  std::vector<std::string> Issues;
};

class LoadCases : public ::testing::TestWithParam<TLoadCase> {};

// The file's ending follows from the expected delimiter: tab cases load as .tsv, the rest as .csv,
// where semicolons and pipes must be found from the content. Rows are compared as read, so a short
// record keeps its own field count even though its issue says "padded".
TEST_P(LoadCases, RecordsFieldsAndProblems) {
  const TLoadCase& C = GetParam();
  TLoaded L = Load(std::string(C.Name) + (C.Delimiter == '\t' ? ".tsv" : ".csv"), C.Bytes);
  ASSERT_TRUE(L.Opened) << L.Error;
  EXPECT_EQ(L.Delimiter, C.Delimiter);
  EXPECT_EQ(L.Heading, C.Heading);
  EXPECT_EQ(L.Rows, C.Rows);
  EXPECT_EQ(L.Issues, C.Issues);
}

const TLoadCase LoadTable[] = {
    {"comma", "a,b\n1,2\n3,4\n", ',', {"a", "b"}, {{"1", "2"}, {"3", "4"}}, {}},
    {"crlf_no_final_break", "a,b\r\n1,2\r\n3,4", ',', {"a", "b"}, {{"1", "2"}, {"3", "4"}}, {}},
    {"semicolon", "a;b;c\n1,5;2;3\n", ';', {"a", "b", "c"}, {{"1,5", "2", "3"}}, {}},
    {"tab", "a\tb\n1\t2\n", '\t', {"a", "b"}, {{"1", "2"}}, {}},
    {"pipe", "a|b|c\nx|y|z\n", '|', {"a", "b", "c"}, {{"x", "y", "z"}}, {}},
    {"bom_skipped", "\xEF\xBB\xBFid,name\n1,x\n", ',', {"id", "name"}, {{"1", "x"}}, {}},
    {"quotes_commas_doubled",
     "n,note\n1,\"a, b\"\n2,\"say \"\"hi\"\"\"\n3,\"\"\n",
     ',',
     {"n", "note"},
     {{"1", "a, b"}, {"2", "say \"hi\""}, {"3", ""}},
     {}},
    {"line_break_in_quotes",
     "n,note\n1,\"two\nlines\"\n2,x,extra\n",
     ',',
     {"n", "note"},
     {{"1", "two\nlines"}, {"2", "x", "extra"}},
     {"line 4: 3 fields of 2, extra columns added"}},
    {"blank_lines_skipped",
     "a,b\n\n1,2\n\r\n3,4\n\n",
     ',',
     {"a", "b"},
     {{"1", "2"}, {"3", "4"}},
     {}},
    {"trailing_delimiter", "a,b\n1,\n", ',', {"a", "b"}, {{"1", ""}}, {}},
    {"ragged_short_and_long",
     "a,b,c\n1\n1,2,3,4\n1,2,3\n",
     ',',
     {"a", "b", "c"},
     {{"1"}, {"1", "2", "3", "4"}, {"1", "2", "3"}},
     {"line 2: 1 fields of 3, padded", "line 3: 4 fields of 3, extra columns added"}},
    {"unbalanced_quote_reads_on",
     "a,b\n1,\"open\n2,3\n",
     ',',
     {"a", "b"},
     {{"1", "\"open"}, {"2", "3"}},
     {"line 2, column 3: unbalanced quote"}},
    {"text_after_quote_kept",
     "a,b\n\"x\"y,2\n",
     ',',
     {"a", "b"},
     {{"\"x\"y", "2"}},
     {"line 2, column 4: text after a closing quote"}},
    {"invalid_utf8_reported",
     "a,b\n1,ok\n2,b\xFFz\n",
     ',',
     {"a", "b"},
     {{"1", "ok"}, {"2", "b\xFFz"}},
     {"line 3, column 4: invalid UTF-8"}},
    // Long runs are looked at sixteen bytes at a time: a bad byte in a whole
    // run, or in the part of one before the field ends, is still seen.
    {"invalid_utf8_in_long_fields",
     "a,b\n1,abcdefghijklmn\xFFpqrstuvwxyz,x\n2,abcdefghijklmnopqrstuvw\xFF\n3,"
     "abcdefghijklmnopqr\xFF,x\n",
     ',',
     {"a", "b"},
     {{"1", "abcdefghijklmn\xFFpqrstuvwxyz", "x"},
      {"2", "abcdefghijklmnopqrstuvw\xFF"},
      {"3", "abcdefghijklmnopqr\xFF", "x"}},
     {"line 2, column 17: invalid UTF-8", "line 2: 3 fields of 2, extra columns added",
      "line 3, column 26: invalid UTF-8", "line 4, column 21: invalid UTF-8",
      "line 4: 3 fields of 2, extra columns added"}},
    {"heading_only", "a,b,c\n", ',', {"a", "b", "c"}, {}, {}},
    // A quote in tab-separated text is text unless the whole field is quoted
    // and closes on its own line; every line stays a record.
    {"tsv_quote_left_open_is_text",
     "name\tsummary\nx\t\"opens here\ny\tplain\n",
     '\t',
     {"name", "summary"},
     {{"x", "\"opens here"}, {"y", "plain"}},
     {}},
    {"tsv_quoted_field_holds_tabs",
     "name\tsummary\nz\t\"a\tb\"\nw\t\"say \"\"hi\"\"\"\n",
     '\t',
     {"name", "summary"},
     {{"z", "a\tb"}, {"w", "say \"hi\""}},
     {}},
    {"tsv_text_after_quote_is_text",
     "name\tsummary\nv\t\"ab\"c\tx\nu\t5\" tall\n",
     '\t',
     {"name", "summary"},
     {{"v", "\"ab\"c", "x"}, {"u", "5\" tall"}},
     {"line 2: 3 fields of 2, extra columns added"}},
    {"tsv_quote_closing_on_a_later_line_is_text",
     "name\tsummary\na\t\"one\nb\ttwo\"\n",
     '\t',
     {"name", "summary"},
     {{"a", "\"one"}, {"b", "two\""}},
     {}},
    {"csv_quote_still_spans_lines",
     "name,summary\na,\"one\nb,two\"\n",
     ',',
     {"name", "summary"},
     {{"a", "one\nb,two"}},
     {}},
    {"one_column", "name\nx\ny\n", ',', {"name"}, {{"x"}, {"y"}}, {}},
};

// The last argument names each test after its case instead of its index, as in
// Csv/LoadCases.RecordsFieldsAndProblems/tab.
INSTANTIATE_TEST_SUITE_P(Csv, LoadCases, ::testing::ValuesIn(LoadTable),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TRefusal {
  const char* Name;
  std::string Bytes;
  std::string Error;
};

TEST(CsvRefusals, SayWhatAndWhere) {
  // The s suffix keeps the bytes after a NUL. Built from a bare literal, the string would end at
  // the NUL and the byte under test would be lost.
  const TRefusal Table[] = {
      {"nul", "a,b\n1,\0x\n"s, "nul.csv: binary data (NUL byte at line 2, column 3)"},
      {"utf16",
       "\xFF\xFE"
       "a\0,\0"s,
       "utf16.csv: UTF-16 text; save the file as UTF-8"},
  };
  for (const TRefusal& R : Table) {
    TLoaded L = Load(std::string(R.Name) + ".csv", R.Bytes);
    EXPECT_FALSE(L.Opened) << R.Name;
    EXPECT_EQ(L.Error, R.Error) << R.Name;
  }
}

// An empty file is not refused: it opens with no heading, no records and zero columns.
TEST(CsvRefusals, EmptyFileOpensWithNothing) {
  TLoaded L = Load("empty.csv", "");
  ASSERT_TRUE(L.Opened);
  EXPECT_TRUE(L.Heading.empty());
  EXPECT_TRUE(L.Rows.empty());
  EXPECT_EQ(L.Columns, 0);
}

// Messages carry only the last part of the path. The second half relies on /tmp being a directory
// on the machine that runs the test.
TEST(CsvRefusals, FilesThatCannotBeRead) {
  std::string Error;
  TCsvDocument Missing;
  EXPECT_FALSE(Missing.Open("/nonexistent/dir/x.csv", Error));
  EXPECT_EQ(Error, "x.csv: no such file");
  TCsvDocument Directory;
  EXPECT_FALSE(Directory.Open("/tmp", Error));
  EXPECT_EQ(Error, "tmp: is a directory");
}

TEST(CsvText, DisplayKeepsOneLineAndMarksBadBytes) {
  EXPECT_EQ(DisplayText("plain"), "plain");
  // The literal is split because a hex escape takes in all the hex digits after it: joined, the
  // "b" would become part of the last escape. The same goes for the "c" below.
  EXPECT_EQ(DisplayText("a\nb"), "a\xE2\x8F\x8E"
                                 "b");
  // A CR LF pair gives one line break mark, not two.
  EXPECT_EQ(DisplayText("a\r\nb\tc"), "a\xE2\x8F\x8E"
                                      "b\xE2\x86\x92"
                                      "c");
  EXPECT_EQ(DisplayText("x\xFFy"), "x\xEF\xBF\xBDy");
  // A two-byte character cut off at the end of the text is marked like any other bad byte.
  EXPECT_EQ(DisplayText("\xC3\xA9t\xC3"), "\xC3\xA9t\xEF\xBF\xBD");
}

TEST(CsvLoad, ManyRecordsArriveInChunksOnAThread) {
  std::string Bytes = "n,v\n";
  for (int I = 0; I < 100000; ++I)
    Bytes += std::to_string(I) + ",x\n";
  TCsvDocument Doc;
  std::string Error;
  ASSERT_TRUE(Doc.OpenBytes("big.csv", Bytes, Error));
  Doc.StartLoad();
  size_t Records = 0, Chunks = 0;
  int64_t LastLine = 1;
  TRecordChunk Chunk;
  // While loading runs, the condition takes nothing and the body polls for a chunk. Once Done is
  // true, the condition itself takes the next chunk, and the body sees records in it and does not
  // take another. The loop ends when loading is over and nothing is left.
  while (!Doc.Done() || Doc.TakeChunk(Chunk)) {
    if (Chunk.Records() == 0 && !Doc.TakeChunk(Chunk)) continue;
    ++Chunks;
    for (size_t I = 0; I < Chunk.Records(); ++I) {
      // Every record in order, none lost or repeated between chunks.
      ASSERT_EQ(Chunk.Lines[I], LastLine + 1);
      LastLine = Chunk.Lines[I];
    }
    Records += Chunk.Records();
    // Emptied so that the next pass does not take the old records for a new chunk and count them
    // twice.
    Chunk = TRecordChunk();
  }
  EXPECT_EQ(Records, 100000u);
  EXPECT_EQ(Doc.RecordCount(), 100000);
  // With a single chunk the order check above would never cross a boundary between chunks.
  EXPECT_GT(Chunks, 1u);
  EXPECT_DOUBLE_EQ(Doc.Progress(), 1.0);
}

} // namespace
} // namespace kydemo
