// Packed files (gzip, xz, zstd) opened through the viewer: whole, cut short,
// corrupt, not packed at all, or packed binary data. A broken stream shows
// the records before the break and says where it broke.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "compressed_file.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

std::string Fixture(const std::string& Name) {
  return std::string(KY_PACKED_FIXTURES) + "/" + Name;
}

class PackedFiles : public ViewerTest {
protected:
  void OpenFixture(const std::string& Name) {
    Form->Open(Fixture(Name));
    Form->FinishLoading();
    Form->Show();
    Desktop.ProcessMessages();
    View = Form->View();
  }
};

TEST(Compression, ComesFromTheNamesEnding) {
  const struct {
    const char* Name;
    TCompression Kind;
    const char* Plain;
  } Cases[] = {{"a.csv.gz", TCompression::Gzip, "a.csv"},
               {"a.tsv.xz", TCompression::Xz, "a.tsv"},
               {"dir.gz/a.csv.zst", TCompression::Zstd, "dir.gz/a.csv"},
               {"a.csv", TCompression::None, "a.csv"},
               {".gz", TCompression::None, ".gz"},
               {"a.gzip", TCompression::None, "a.gzip"}};
  for (const auto& C : Cases) {
    EXPECT_EQ(CompressionOf(C.Name), C.Kind) << C.Name;
    EXPECT_EQ(WithoutCompression(C.Name), C.Plain) << C.Name;
  }
}

TEST_F(PackedFiles, OpenWholeOrSayWhereTheStreamBroke) {
  // The fixtures were made with gzip (a full flush every 4,096 bytes), xz
  // (--block-size=4096) and zstd (--target-compressed-block-size=1340).
  // good.csv.* hold "id,city,amount" and the records i, city(i % 7), 3i.5
  // for i from 1 to 3,000.
  const struct {
    const char* Name;
    std::string Problem;
    int64_t Records;
  } Cases[] = {
      {"good.csv.gz", "", 3000},
      {"good.csv.xz", "", 3000},
      {"good.csv.zst", "", 3000},
      {"twice.csv.gz", "", 6001}, // two gzip members: the second heading is a record
      {"truncated.csv.gz",
       "truncated.csv.gz: cut short: the stream ends unfinished at byte 7,391 of 7,391; showing "
       "the 25,326 bytes before it; line 1490: 1 fields of 3, padded",
       1489},
      {"truncated.csv.xz",
       "truncated.csv.xz: cut short: the stream ends unfinished at byte 4,268 of 4,268; showing "
       "the 24,623 bytes before it; line 1451: 1 fields of 3, padded",
       1450},
      {"truncated.csv.zst",
       "truncated.csv.zst: cut short: the stream ends unfinished at byte 5,288 of 5,288; showing "
       "the 15,621 bytes before it; line 948: 1 fields of 3, padded",
       947},
      // A reserved block type in the block that starts at byte 9,390: the
      // eight 4,096-byte blocks before it are whole.
      {"corrupt.csv.gz",
       "corrupt.csv.gz: corrupt data (invalid block type) at byte 9,391 of 14,782; showing the "
       "32,768 bytes before it",
       1902},
      // xz blocks of 4,096 text bytes; the header of the eighth, at byte 4,840,
      // is spoilt: its check fails at its end.
      {"corrupt.csv.xz",
       "corrupt.csv.xz: corrupt data (the LZMA data does not decode) at byte 4,852 of 8,536; "
       "showing the 28,672 bytes before it; line 1676: 1 fields of 3, padded",
       1675},
      // A reserved block type at byte 5,378, found in the 1,024 bytes from 5,120.
      {"corrupt.csv.zst",
       "corrupt.csv.zst: corrupt data (Data corruption detected) at byte 5,120 of 10,576; showing "
       "the 15,621 bytes before it; line 948: 1 fields of 3, padded",
       947},
      {"notpacked.csv.gz", "notpacked.csv.gz: not a gzip file", 0},
      {"binary.csv.gz", "binary.csv.gz: binary data (NUL byte at line 2, column 3)", 0},
      {"missing.csv.xz", "missing.csv.xz: no such file", 0},
  };
  for (const auto& C : Cases) {
    OpenFixture(C.Name);
    EXPECT_EQ(Form->StatusBar()->GetStatus().Problem, C.Problem) << C.Name;
    ASSERT_EQ(View->Records(), C.Records) << C.Name;
    // What came before a break is the file's own text, record for record;
    // only the last record may be cut, and is told as short.
    const int F = View->FixedRows();
    const int64_t Whole = std::min<int64_t>(C.Records, 3000) - (C.Records < 3000 ? 1 : 0);
    for (int64_t R = 0; R < Whole; ++R) {
      const int64_t I = R + 1;
      const std::vector<std::string> Expected{std::to_string(I), std::to_string(I),
                                              "city" + std::to_string(I % 7),
                                              std::to_string(3 * I) + ".5"};
      ASSERT_EQ(RowTexts(F + int(R)), Expected) << C.Name << " record " << R;
    }
  }
}

std::string Slurp(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// Unpacks Bytes written to Path; the text and what went wrong.
std::pair<std::string, std::string> UnpackBytes(const std::string& Path, const std::string& Bytes,
                                                TCompression Kind) {
  std::ofstream(Path, std::ios::binary) << Bytes;
  TCompressedFile File;
  std::string Error, Text;
  if (!File.Open(Path, Kind, Error)) return {"", Error};
  std::atomic<size_t> Read{0};
  std::atomic<bool> Stop{false};
  std::string Problem = File.Unpack(Text, Read, Stop);
  return {Text, Problem};
}

// Whatever the cut or the spoilt byte, unpacking ends with a message, and
// a cut file gives a true start of the text: a property over every 37th
// cut and a few hundred random bytes changed.
TEST_F(PackedFiles, EveryCutGivesAStartOfTheTextAndEverySpoiltByteEnds) {
  std::string Whole;
  {
    TCompressedFile File;
    std::string Error;
    ASSERT_TRUE(File.Open(Fixture("good.csv.gz"), TCompression::Gzip, Error)) << Error;
    std::atomic<size_t> Read{0};
    std::atomic<bool> Stop{false};
    ASSERT_EQ(File.Unpack(Whole, Read, Stop), "");
    ASSERT_EQ(Read.load(), size_t(14782));
  }
  ASSERT_EQ(Whole.size(), size_t(52539));
  const struct {
    const char* Name;
    TCompression Kind;
  } Kinds[] = {{"good.csv.gz", TCompression::Gzip},
               {"good.csv.xz", TCompression::Xz},
               {"good.csv.zst", TCompression::Zstd}};
  std::mt19937 Random(26);
  for (const auto& K : Kinds) {
    const std::string Packed = Slurp(Fixture(K.Name));
    const std::string Scratch = ScratchPath(K.Name);
    for (size_t Cut = 6; Cut < Packed.size(); Cut += 37) {
      const auto [Text, Problem] = UnpackBytes(Scratch, Packed.substr(0, Cut), K.Kind);
      ASSERT_EQ(Whole.compare(0, Text.size(), Text), 0) << K.Name << " cut at " << Cut;
      ASSERT_NE(Problem, "") << K.Name << " cut at " << Cut;
    }
    for (int Trial = 0; Trial < 150; ++Trial) {
      std::string Spoilt = Packed;
      // Past the first 16 bytes: headers hold fields no check covers (a
      // gzip file's time, a zstd frame's window).
      const size_t At = 16 + Random() % (Spoilt.size() - 16);
      Spoilt[At] = char(Spoilt[At] ^ (1 + Random() % 255));
      const auto [Text, Problem] = UnpackBytes(Scratch, Spoilt, K.Kind);
      // Checks in every format find a changed byte; the text stays bounded.
      EXPECT_NE(Problem, "") << K.Name << " byte " << At;
      EXPECT_LE(Text.size(), Whole.size() + 65536) << K.Name << " byte " << At;
    }
  }
}

TEST_F(PackedFiles, ATabSeparatedFileKeepsItsDelimiterThroughThePackedName) {
  OpenFixture("two.tsv.gz");
  EXPECT_EQ(View->Document()->Delimiter(), '\t');
  EXPECT_EQ(RowTexts(View->FixedRows() + 1), (std::vector<std::string>{"2", "2", "Bob"}));
  EXPECT_EQ(Form->StatusBar()->GetStatus().File, "two.tsv.gz");
}

} // namespace
} // namespace kydemo
