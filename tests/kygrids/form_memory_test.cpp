// Form files at the limits of memory: a read that runs out of memory is a
// read error naming its line, and the property it was setting changes
// nothing; a list longer than its vectors is refused before it is used.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "KyGrids.h"
#include "failing_new.h"
#include "grid_fixture.h"
#include "kyplatform/vcl/streaming.h"

using namespace KyGrids;

namespace {

std::string Counts(TKyGrid& G) {
  TKyCellsHolder& H = *G.GetHolder();
  return std::to_string(H.GetColCount()) + "x" + std::to_string(H.GetRowCount()) + " fixed " +
         std::to_string(H.GetFixedCols()) + "," + std::to_string(H.GetFixedRows());
}

// Every allocation of the read is made to fail in turn: each failure is a
// read error on a line of the form, the grid keeps its invariants, and a
// sizing that failed left the counts of the lines before it.
TEST(FormAllocation, ARunOutOfMemoryIsAReadErrorWithItsLine) {
  const std::string Text = "object Grid1: TKyGrid\n"
                           "  Holder.ColCount = 12\n"
                           "  Holder.RowCount = 30\n"
                           "  Holder.FixedCols = 2\n"
                           "  Holder.ColWidths = (1 2 3 4 5 6 7 8 9 10 11 12)\n"
                           "end\n";
  // The counts each line leaves, by the line that failed.
  const std::string Before[] = {
      "", "", "5x5 fixed 1,1", "12x5 fixed 1,1", "12x30 fixed 1,1", "12x30 fixed 2,1"};
  int Failures = 0;
  for (long N = 1;; ++N) {
    TKyGrid Grid(nullptr);
    KyTest::FailAllocation(N);
    int Line = -1;
    std::string Other;
    try {
      vcl::ReadComponentText(Text, &Grid);
    } catch (const vcl::EReadError& E) {
      Line = E.Line();
      EXPECT_EQ(E.Reason(), "not enough memory") << N;
    } catch (const std::exception& E) {
      Other = E.what();
    }
    const bool Failed = KyTest::AllocationFailed();
    KyTest::FailAllocation(0);
    if (!Failed) {
      EXPECT_EQ(Line, -1);
      EXPECT_EQ(Counts(Grid), "12x30 fixed 2,1");
      break;
    }
    ++Failures;
    ASSERT_EQ(Other, "") << "allocation " << N;
    // Line 0: the text could not even be taken in.
    ASSERT_GE(Line, 0) << "allocation " << N;
    ASSERT_LE(Line, 6) << "allocation " << N;
    if (Line >= 2 && Line <= 5) {
      EXPECT_EQ(Counts(Grid), Before[Line]) << "allocation " << N;
    }
    EXPECT_EQ(KyTest::StoreViolations(Grid), "") << "allocation " << N;
    EXPECT_FALSE(Grid.GetComponentState().Contains(vcl::csLoading)) << "allocation " << N;
  }
  EXPECT_GT(Failures, 0);
}

TEST(FormAllocation, AListLongerThanItsVectorsSetsNothing) {
  TKyGrid Grid(nullptr);
  try {
    vcl::ReadComponentText("object Grid1: TKyGrid\n"
                           "  Holder.ColCount = 3\n"
                           "  Holder.ColWidths = (10 20 30 40)\n"
                           "end\n",
                           &Grid);
    ADD_FAILURE() << "no error";
  } catch (const vcl::EReadError& E) {
    EXPECT_EQ(E.Line(), 3);
    EXPECT_EQ(E.Reason(), "the list holds more values than expected");
  }
  for (int I = 0; I < 3; ++I)
    EXPECT_EQ(Grid.GetHolder()->GetColWidths(I), 64) << I;
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

// Run in a child process limited to Megabytes of address space: 0 when the
// read failed with a read error on Line, the counts as they were.
[[noreturn]] void ReadInLimitedMemory(const std::string& Text, rlim_t Megabytes, int Line) {
  TKyGrid Grid(nullptr);
  const std::string Before = Counts(Grid);
  const rlimit Limit{Megabytes << 20, Megabytes << 20};
  if (setrlimit(RLIMIT_AS, &Limit) != 0) std::_Exit(3);
  try {
    vcl::ReadComponentText(Text, &Grid);
  } catch (const vcl::EReadError& E) {
    std::_Exit(E.Line() == Line && Counts(Grid) == Before ? 0 : 1);
  } catch (...) {
    std::_Exit(2);
  }
  std::_Exit(4);
}

// 100,000,000 columns of 20 rows in 4 GB cannot be had.
TEST(FormAllocationDeathTest, AHundredMillionColumnsInFourGigabytesAreAReadError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string Text = "object Grid1: TKyGrid\n"
                           "  Holder.ColCount = 100000000\n"
                           "  Holder.RowCount = 20\n"
                           "end\n";
  EXPECT_EXIT(ReadInLimitedMemory(Text, 4096, 2), ::testing::ExitedWithCode(0), "");
}

// Ten million widths (30 MB of text) for a grid of five columns, read in
// 768 MB: the list is refused, not built at 130 bytes a value.
TEST(FormAllocationDeathTest, TenMillionWidthsForFiveColumnsAreRefusedInLittleMemory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string Text = "object Grid1: TKyGrid\n  Holder.ColWidths = (";
  Text.reserve(32u << 20);
  for (int I = 0; I < 10000000; ++I)
    Text += "64 ";
  Text += ")\nend\n";
  EXPECT_EXIT(ReadInLimitedMemory(Text, 768, 2), ::testing::ExitedWithCode(0), "");
}

#endif

} // namespace
