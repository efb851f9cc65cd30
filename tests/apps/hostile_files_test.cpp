// Files that change or misbehave under the viewer: cut shorter or grown
// while mapped (by another process), pipes and devices, standard input,
// tab-separated quotes, missing headings, tiny and huge records, hostile
// layouts.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "column_types.h"
#include "csv_document.h"
#include "csv_text.h"
#include "kyplatform/win32/inspect.h"
#include "kyplatform/win32/windows.h"
#include "layout_store.h"
#include "viewer_actions.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

using namespace KyGrids;

// Runs Work in a child process and waits for it: the change comes from
// another program, as it would on a user's machine.
void InChild(const std::function<void()>& Work) {
  pid_t Pid = fork();
  ASSERT_GE(Pid, 0);
  if (Pid == 0) {
    Work();
    _exit(0);
  }
  int Status = 0;
  waitpid(Pid, &Status, 0);
  ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
}

void CutInChild(const std::string& Path, off_t Size) {
  InChild([&] {
    if (::truncate(Path.c_str(), Size) != 0) _exit(1);
  });
}

// "id,text\n" and then Count records of exactly 32 bytes each:
// "00001,aaaaaaaaaaaaaaaaaaaaaaaaa\n".
std::string FixedRecords(int Count) {
  std::string Out = "id,text\n";
  char Buf[40];
  for (int I = 1; I <= Count; ++I) {
    std::snprintf(Buf, sizeof Buf, "%05d,%s\n", I, std::string(25, char('a' + I % 26)).c_str());
    Out += Buf;
  }
  return Out;
}

std::string TempPath(const std::string& Name) {
  const auto Dir =
      std::filesystem::temp_directory_path() / ("kygrid-hostile-" + std::to_string(::getpid()));
  std::filesystem::create_directories(Dir);
  return (Dir / Name).string();
}

std::vector<TFieldRef> AllFields(TCsvDocument& Doc) {
  std::vector<TFieldRef> Out;
  TRecordChunk Chunk;
  while (Doc.TakeChunk(Chunk))
    Out.insert(Out.end(), Chunk.Fields.begin(), Chunk.Fields.end());
  return Out;
}

TEST(MappedFileChanges, CutWhileShownReadsZerosAndSaysWhichCellsWent) {
  const std::string Path = TempPath("cut.csv");
  std::ofstream(Path, std::ios::binary) << FixedRecords(20000); // 640,008 bytes
  TCsvDocument Doc;
  std::string Error;
  ASSERT_TRUE(Doc.Open(Path, Error)) << Error;
  Doc.LoadAll();
  std::vector<TFieldRef> Fields = AllFields(Doc);
  ASSERT_EQ(Fields.size(), 40000u);
  EXPECT_EQ(Doc.CheckFile(), TFileChange::None);

  CutInChild(Path, 4096);
  // The last field's page is gone from the file: reading it is no bus
  // error, its bytes read as zeros and it counts as gone from then on.
  const TFieldRef Last = Fields.back();
  EXPECT_EQ(FieldText(Doc.Data(), Last), std::string(25, '\0'));
  EXPECT_FALSE(Doc.Intact(Last));
  EXPECT_EQ(Doc.CheckFile(), TFileChange::Shrunk);
  // Before the cut everything stays; past it everything is gone.
  EXPECT_TRUE(Doc.Intact(Fields[0]));
  EXPECT_EQ(FieldText(Doc.Data(), Fields[1]), std::string(25, 'b'));
  const TFieldRef Across = Fields[2 * 127 + 1]; // record 128: bytes 4072..4103
  EXPECT_FALSE(Doc.Intact(Across));
  EXPECT_TRUE(Doc.Intact(Fields[2 * 126 + 1]));
  std::filesystem::remove(Path);
}

TEST(MappedFileChanges, CutBeforeReadingStopsAtTheCut) {
  const std::string Path = TempPath("cut-early.csv");
  std::ofstream(Path, std::ios::binary) << FixedRecords(20000);
  TCsvDocument Doc;
  std::string Error;
  ASSERT_TRUE(Doc.Open(Path, Error)) << Error;
  CutInChild(Path, 4096);
  Doc.LoadAll();
  // (4096 - 8) / 32: 127 whole records before the cut.
  EXPECT_EQ(Doc.RecordCount(), 127);
  EXPECT_EQ(Doc.Stopped(), "the file was cut shorter while it was read; F5 reads it again");
  std::filesystem::remove(Path);
}

TEST(MappedFileChanges, GrownRewrittenAndReplacedAreTold) {
  const std::string Path = TempPath("grow.csv");
  std::ofstream(Path, std::ios::binary) << FixedRecords(10);
  TCsvDocument Doc;
  std::string Error;
  ASSERT_TRUE(Doc.Open(Path, Error)) << Error;
  Doc.LoadAll();
  InChild([&] { std::ofstream(Path, std::ios::app) << "00011,x\n"; });
  EXPECT_EQ(Doc.CheckFile(), TFileChange::Grown);

  TCsvDocument Same;
  ASSERT_TRUE(Same.Open(Path, Error)) << Error;
  Same.LoadAll();
  InChild([&] {
    std::fstream F(Path, std::ios::in | std::ios::out | std::ios::binary);
    F.seekp(8);
    F << "9";
  });
  struct timespec Later[2] = {{0, UTIME_OMIT}, {1, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), Later, 0), 0);
  EXPECT_EQ(Same.CheckFile(), TFileChange::Modified);

  TCsvDocument Old;
  ASSERT_TRUE(Old.Open(Path, Error)) << Error;
  Old.LoadAll();
  std::ofstream(Path + ".new") << "other\n1\n";
  std::filesystem::rename(Path + ".new", Path);
  EXPECT_EQ(Old.CheckFile(), TFileChange::Replaced);
  // The replaced file's bytes are still ours.
  EXPECT_EQ(std::string(Old.Data(), 8), "id,text\n");
  std::filesystem::remove(Path);
}

TEST(NotRegularFiles, AreRefusedWithoutOpening) {
  const std::string Fifo = TempPath("fifo.csv");
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  const struct {
    std::string Path;
    std::string Error;
  } Table[] = {
      {Fifo, "fifo.csv: not a regular file (a pipe); read it with: kygrid-demo - < NAME"},
      {"/dev/null", "null: not a regular file (a device)"},
      {"/dev/zero", "zero: not a regular file (a device)"},
      {"/tmp", "tmp: is a directory"},
      {"/nonexistent/x.csv", "x.csv: no such file"},
  };
  for (const auto& T : Table) {
    TCsvDocument Doc;
    std::string Error;
    EXPECT_FALSE(Doc.Open(T.Path, Error)) << T.Path;
    EXPECT_EQ(Error, T.Error) << T.Path;
  }
  std::filesystem::remove(Fifo);
}

using TRows = std::vector<std::vector<std::string>>;

TRows Rows(TCsvDocument& Doc) {
  TRows Out;
  TRecordChunk Chunk;
  while (Doc.TakeChunk(Chunk)) {
    uint32_t From = 0;
    for (uint32_t End : Chunk.Ends) {
      Out.emplace_back();
      for (uint32_t I = From; I < End; ++I)
        Out.back().push_back(FieldText(Doc.Data(), Chunk.Fields[I]));
      From = End;
    }
  }
  return Out;
}

// Standard input replaced by a pipe while it lives; Send writes into the
// pipe from a child process, a piece at a time, as a slow program would.
class TPipedInput {
public:
  TPipedInput() {
    EXPECT_EQ(pipe(FPipe), 0);
    FSaved = dup(0);
    dup2(FPipe[0], 0);
    close(FPipe[0]);
  }
  ~TPipedInput() {
    Restore();
    CloseWriteEnd();
    if (FWriter > 0) waitpid(FWriter, nullptr, 0);
  }
  void Send(const std::string& Bytes, size_t Piece, useconds_t Before, useconds_t Between) {
    FWriter = fork();
    if (FWriter != 0) return CloseWriteEnd();
    close(0);
    usleep(Before);
    for (size_t At = 0; At < Bytes.size(); At += Piece) {
      const size_t N = std::min(Piece, Bytes.size() - At);
      if (write(FPipe[1], Bytes.data() + At, N) != ssize_t(N)) _exit(1);
      usleep(Between);
    }
    _exit(0);
  }
  int WriteEnd() const { return FPipe[1]; }
  void CloseWriteEnd() {
    if (FPipe[1] >= 0) close(FPipe[1]);
    FPipe[1] = -1;
  }
  // Standard input as it was, before anything is checked.
  void Restore() {
    if (FSaved < 0) return;
    dup2(FSaved, 0);
    close(FSaved);
    FSaved = -1;
  }

private:
  int FPipe[2] = {-1, -1};
  int FSaved = -1;
  pid_t FWriter = -1;
};

TEST(StandardInput, APipeReadsAsTheSameBytesInAFile) {
  // A quoted field over several lines and a CRLF fall across the pieces.
  std::string Bytes = "n,note\r\n";
  for (int I = 0; I < 300; ++I)
    Bytes += std::to_string(I) + ",\"line one\nline, two\"\r\n";
  TPipedInput Input;
  Input.Send(Bytes, 7, 0, 50);
  TCsvDocument Stream;
  std::string Error;
  const bool Opened = Stream.Open("-", Error);
  if (Opened) Stream.LoadAll();
  Input.Restore();
  ASSERT_TRUE(Opened) << Error;
  EXPECT_TRUE(Stream.Streaming());
  EXPECT_EQ(Stream.Name(), "standard input");
  EXPECT_EQ(Stream.BytesRead(), Bytes.size());

  TCsvDocument File;
  ASSERT_TRUE(File.OpenBytes("same.csv", Bytes, Error));
  File.LoadAll();
  TRows FromStream = Rows(Stream);
  ASSERT_EQ(FromStream.size(), 300u);
  EXPECT_EQ(FromStream, Rows(File));
  EXPECT_EQ(FromStream[299], (std::vector<std::string>{"299", "line one\nline, two"}));
}

TEST(StandardInput, AQuietWriterDoesNotHoldTheViewerOpen) {
  TPipedInput Input;
  ASSERT_EQ(write(Input.WriteEnd(), "a,b\n1,2\n", 8), 8);
  const auto Began = std::chrono::steady_clock::now();
  {
    TCsvDocument Doc;
    std::string Error;
    ASSERT_TRUE(Doc.Open("-", Error)) << Error;
    Doc.StartLoad();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The writer is still there and sends nothing more: closing goes on.
  }
  const auto Took = std::chrono::steady_clock::now() - Began;
  Input.Restore();
  EXPECT_LT(Took, std::chrono::seconds(2));
}

TEST(Headings, ToldFromTheFirstLineAgainstTheRest) {
  const struct {
    const char* Name;
    std::vector<std::string_view> First;
    std::vector<TColumnType> Rest;
    bool Heading;
  } Table[] = {
      {"names over numbers", {"id", "amount"}, {TColumnType::Integer, TColumnType::Decimal}, true},
      {"numbers over numbers", {"1", "2.5"}, {TColumnType::Integer, TColumnType::Decimal}, false},
      {"all text: a heading", {"name", "city"}, {TColumnType::Text, TColumnType::Text}, true},
      {"empty fields are data", {"x", "", ""}, {TColumnType::Text, TColumnType::Text}, false},
      {"a repeated value is data", {"a", "a"}, {TColumnType::Text, TColumnType::Text}, false},
      {"a date over dates", {"2020-01-02", "x"}, {TColumnType::Date, TColumnType::Text}, false},
      {"a name over dates", {"when", "x"}, {TColumnType::Date, TColumnType::Text}, true},
  };
  for (const auto& T : Table)
    EXPECT_EQ(LooksLikeHeading(T.First, T.Rest), T.Heading) << T.Name;
}

struct TOpened {
  std::vector<std::string> Heading;
  TRows Rows;
  bool HasHeading = false;
  std::string Error;
  std::vector<std::string> Issues;
  int Columns = 0;
};

TOpened OpenBytes(const std::string& Name, const std::string& Bytes,
                  THeadingMode Mode = THeadingMode::Detect) {
  TOpened O;
  TCsvDocument Doc;
  Doc.SetHeadingMode(Mode);
  if (!Doc.OpenBytes(Name, Bytes, O.Error)) return O;
  Doc.LoadAll();
  for (TFieldRef F : Doc.Heading())
    O.Heading.push_back(FieldText(Doc.Data(), F));
  O.Rows = Rows(Doc);
  O.HasHeading = Doc.HasHeading();
  const TCsvIssues Issues = Doc.Issues();
  for (const TCsvIssue& I : Issues.First())
    O.Issues.push_back(DescribeIssue(I));
  O.Columns = Doc.ColumnCount();
  return O;
}

TEST(Headings, AFileWithoutOneKeepsItsFirstRecord) {
  // The shape of a character database: ';'-separated, codes, no heading.
  const std::string Data = "0000;<control>;Cc;0;BN;;;;;N;NULL;;;;\n"
                           "0041;LATIN CAPITAL LETTER A;Lu;0;L;;;;;N;;;;0061;\n"
                           "0030;DIGIT ZERO;Nd;0;EN;;0;0;0;N;;;;;\n";
  TOpened O = OpenBytes("UnicodeData.txt", Data);
  EXPECT_FALSE(O.HasHeading);
  EXPECT_TRUE(O.Heading.empty());
  ASSERT_EQ(O.Rows.size(), 3u);
  EXPECT_EQ(O.Rows[0][1], "<control>");
  EXPECT_EQ(O.Columns, 15);
  EXPECT_TRUE(O.Issues.empty());

  // Chosen by hand, either way.
  TOpened Forced = OpenBytes("UnicodeData.txt", Data, THeadingMode::Heading);
  EXPECT_TRUE(Forced.HasHeading);
  EXPECT_EQ(Forced.Rows.size(), 2u);
  TOpened Data2 = OpenBytes("people.csv", "id,name\n1,ann\n", THeadingMode::NoHeading);
  EXPECT_FALSE(Data2.HasHeading);
  EXPECT_EQ(Data2.Rows, (TRows{{"id", "name"}, {"1", "ann"}}));
}

TEST(HugeInputs, ColumnsBeyondTheLimitAreRefusedOrLeftOut) {
  TOpened Wide = OpenBytes("wide.csv", std::string(200000, ',') + "\n1\n");
  EXPECT_EQ(Wide.Error, "wide.csv: line 1 has 200001 fields; at most 100000 columns can be shown");

  TOpened Later = OpenBytes("later.csv", "a,b\n1,2\n" + std::string(150000, ',') + "\n");
  EXPECT_TRUE(Later.Error.empty()) << Later.Error;
  EXPECT_EQ(Later.Columns, 100000);
  ASSERT_EQ(Later.Rows.size(), 2u);
  EXPECT_EQ(Later.Rows[1].size(), 100000u);
  EXPECT_EQ(Later.Issues,
            (std::vector<std::string>{"line 3: 150001 fields, only the first 100000 kept",
                                      "line 3: 100000 fields of 2, extra columns added"}));
}

TEST(HugeInputs, TinyRecordsAndAHugeFieldRead) {
  std::string Tiny = "c\n";
  for (int I = 0; I < 200000; ++I)
    Tiny += "x\n";
  TOpened T = OpenBytes("tiny.csv", Tiny);
  EXPECT_EQ(T.Rows.size(), 200000u);

  TOpened Huge = OpenBytes("huge.csv", "a\n" + std::string(20 << 20, 'x') + "\n");
  ASSERT_EQ(Huge.Rows.size(), 1u);
  EXPECT_EQ(Huge.Rows[0][0].size(), size_t(TFieldRef::MaxLength));
  ASSERT_EQ(Huge.Issues.size(), 1u);
  EXPECT_EQ(Huge.Issues[0], "line 2, column 1: field longer than 8 MiB, cut");
  // The screen gets a bounded text of it, ending in an ellipsis.
  EXPECT_EQ(DisplayText(Huge.Rows[0][0], 5), "xxxxx\xE2\x80\xA6");
  EXPECT_EQ(DisplayText("\xC3\xA9\xC3\xA9", 3), "\xC3\xA9\xE2\x80\xA6");
}

class HostileViewer : public ViewerTest {
protected:
  // A key, and the file it opens again read whole.
  void Press(int VirtualKey, bool Ctrl = false) {
    Key(VirtualKey, Ctrl);
    Form->FinishLoading();
    Desktop.ProcessMessages();
    View = Form->View();
  }
  const TStatus& Status() const { return Form->StatusBar()->GetStatus(); }
  void LayoutAt(const std::string& Path) {
    Form->SetLayoutPlace([Path](const std::string&) { return Path; });
  }
};

TEST_F(HostileViewer, CutFileShowsGoneCellsAndF5ReadsItAgain) {
  OpenText("cut.csv", FixedRecords(20000));
  ASSERT_EQ(View->Records(), 20000);
  CutInChild(ScratchPath("cut.csv"), 4096);
  Form->CheckFile();
  EXPECT_EQ(Status().Change, "the file was cut shorter on disk; F5 reads it again");
  const int Last = View->FixedRows() + 19999;
  EXPECT_TRUE(View->Gone(19999, 1));
  EXPECT_FALSE(View->Gone(0, 1));
  EXPECT_EQ(View->CellText(2, Last), "");
  EXPECT_EQ(View->CellText(2, View->FixedRows()), std::string(25, 'b'));
  // Drawn as gone, not as zeros.
  Grid->FocusCell(2, Last, true);
  win32::StartDrawTextRecord();
  Grid->Invalidate();
  Desktop.ProcessMessages();
  win32::StopDrawTextRecord();
  int Marks = 0;
  for (const win32::TDrawTextRecord& R : win32::DrawTextRecords())
    Marks += R.Text == "\xE2\x9A\xA0";
  win32::ClearDrawTextRecords();
  EXPECT_GT(Marks, 10);

  // 127 whole records and the cut start of the 128th, as the file is now.
  Press(win32::VK_F5);
  EXPECT_EQ(View->Records(), 128) << StatusText(Status());
  EXPECT_EQ(Status().Change, "");
  EXPECT_FALSE(View->Gone(127, 1));
  EXPECT_EQ(View->CellText(2, View->FixedRows() + 127), "yyyyyyyyyyyyyyyyyy");
}

// "id,a,b\n", filler records, then a record that begins with Prefix at
// exactly byte At - Prefix.size() and goes on with Rest, then one more.
std::string RecordAcross(size_t At, const std::string& Prefix, const std::string& Rest) {
  std::string Out = "id,a,b\n";
  int Id = 1;
  while (Out.size() + 40 < At - Prefix.size())
    Out += std::to_string(Id++) + ",filler,f\n";
  const std::string Head = std::to_string(Id) + ",x,";
  Out += Head + std::string(At - Prefix.size() - Out.size() - Head.size() - 1, 'p') + "\n";
  return Out + Prefix + Rest + "9999,after,z\n";
}

TEST_F(HostileViewer, ARecordTheCutGoesThroughKeepsOnlyTheFieldsWholeBeforeIt) {
  struct TCase {
    std::string Prefix, Rest;
    std::string A; // what field a reads as after the cut
    bool AGone;
  };
  const TCase Cases[] = {
      {"77,\"p,", "q\",tail\n", "", true}, // inside a quoted field: no stray "p
      {"78,xyz", ",w\n", "", true},        // ends at the cut: it may have gone on
      {"79,xyz,", "w\n", "xyz", false},    // its comma is still there
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Prefix);
    NewForm();
    const std::string Text = RecordAcross(4096, C.Prefix, C.Rest);
    OpenText("across.csv", Text);
    const int64_t Across = View->Records() - 2;
    const int Row = View->FixedRows() + int(Across);
    ASSERT_EQ(View->CellText(1, Row), C.Prefix.substr(0, 2));
    CutInChild(ScratchPath("across.csv"), 4096);
    Form->CheckFile();
    EXPECT_FALSE(View->Gone(Across, 0));
    EXPECT_EQ(View->CellText(1, Row), C.Prefix.substr(0, 2));
    EXPECT_EQ(View->Gone(Across, 1), C.AGone);
    EXPECT_EQ(View->CellText(2, Row), C.A);
    EXPECT_TRUE(View->Gone(Across, 2));
    EXPECT_EQ(View->CellText(3, Row), "");
    // The record before is whole, the one after is gone in every column.
    EXPECT_FALSE(View->Gone(Across - 1, 2));
    EXPECT_EQ(View->CellText(2, Row - 1), "x");
    for (int F = 0; F < 3; ++F)
      EXPECT_TRUE(View->Gone(Across + 1, F));
  }

  // Cut inside a page, then written to again: the new bytes show through
  // the mapping, and are still not the record's.
  NewForm();
  OpenText("again.csv", RecordAcross(4000, "80,a", "b,w\n"));
  const int64_t Across = View->Records() - 2;
  const std::string Path = ScratchPath("again.csv");
  CutInChild(Path, 4000);
  Form->CheckFile();
  InChild([&] { std::ofstream(Path, std::ios::app) << ",zz\n"; });
  EXPECT_EQ(View->CellText(1, View->FixedRows() + int(Across)), "80");
  EXPECT_TRUE(View->Gone(Across, 1));
  EXPECT_EQ(View->CellText(2, View->FixedRows() + int(Across)), "");
}

TEST_F(HostileViewer, RecordsInZeroedBytesAfterACutReadAsGoneAtOnce) {
  // 40,000 records of 100 bytes; after the cut at 4096 nearly all of
  // their bytes are zeros, the whole rest of the file if nothing bounded
  // a record's read.
  std::string Text = "id,text\n";
  char Buf[16];
  for (int I = 0; I < 40000; ++I) {
    std::snprintf(Buf, sizeof Buf, "%06d,", I);
    Text += Buf + std::string(92, 'q') + "\n";
  }
  OpenText("zeroed.csv", Text);
  ASSERT_EQ(View->Records(), 40000);
  CutInChild(ScratchPath("zeroed.csv"), 4096);
  Form->CheckFile();
  const auto Began = std::chrono::steady_clock::now();
  int64_t Gone = 0;
  for (int64_t R = 0; R < View->Records(); ++R)
    for (int F = 0; F < 2; ++F)
      Gone += View->Gone(R, F) && View->CellText(1 + F, View->FixedRows() + int(R)).empty();
  const double Seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - Began).count();
  // (4096 - 8) / 100: 40 whole records, the 41st cut after its id.
  EXPECT_EQ(Gone, 2 * 40000 - 2 * 40 - 1);
  EXPECT_LT(Seconds, 2.0);
}

TEST_F(HostileViewer, ARecordReadAgainStaysInItsBytesWhenTheFileChangesUnderIt) {
  OpenText("rewritten.csv", "id,v\n1,x\n2,y\n3,4\"\n");
  ASSERT_EQ(View->Records(), 3);
  const int Top = View->FixedRows();
  EXPECT_EQ(View->CellText(2, Top + 1), "y");
  // The y becomes a quote that nothing in its record closes; the quote
  // after "4" in the next record would.
  const std::string Path = ScratchPath("rewritten.csv");
  InChild([&] {
    const int Fd = ::open(Path.c_str(), O_WRONLY);
    if (Fd < 0 || ::pwrite(Fd, "\"", 1, 11) != 1) _exit(1);
    ::close(Fd);
  });
  EXPECT_EQ(View->CellText(2, Top), "x");
  EXPECT_EQ(View->CellText(2, Top + 1), "\"");
  EXPECT_EQ(View->CellText(2, Top + 2), "4\"");
}

TEST_F(HostileViewer, GrowthIsToldAndF5ShowsItKeepingTheColumns) {
  OpenText("grow.csv", FixedRecords(10));
  SortRows(*View, 0, true);
  Grid->SetColWidths(View->GridColumnOf(1), 123);
  std::ofstream(ScratchPath("grow.csv"), std::ios::app) << "00011,x\n";
  Form->CheckFile();
  EXPECT_EQ(Status().Change, "the file grew on disk; F5 reads it again");
  Press(win32::VK_F5);
  EXPECT_EQ(View->Records(), 11);
  // No layout is kept here, and still F5 keeps the sort and the widths.
  EXPECT_EQ(View->SortColumn(), 0);
  EXPECT_TRUE(View->SortDescending());
  EXPECT_EQ(View->CellText(1, View->FixedRows()), "00011");
  EXPECT_EQ(Grid->GetColWidths(View->GridColumnOf(1)), 123);
}

TEST_F(HostileViewer, CtrlEChoosesTheHeadingAndTheLayoutKeepsIt) {
  LayoutAt(ScratchPath("layout"));
  OpenText("n.csv", "10,20\n30,40\n");
  EXPECT_EQ(View->Records(), 2);
  EXPECT_EQ(View->ColumnName(0), "1");
  EXPECT_EQ(View->ColumnName(1), "2");
  Press('E', true);
  EXPECT_EQ(View->Records(), 1);
  EXPECT_EQ(View->ColumnName(0), "10");
  EXPECT_EQ(Status().Message, "first line is the heading");

  NewForm();
  LayoutAt(ScratchPath("layout"));
  OpenText("n.csv", "10,20\n30,40\n");
  EXPECT_EQ(View->Records(), 1);
  EXPECT_EQ(View->ColumnName(1), "20");
  Press('E', true);
  EXPECT_EQ(View->Records(), 2);
  EXPECT_EQ(Status().Message, "first line is data");
}

TEST_F(HostileViewer, ASlowPipeNamesItsColumnsWhenTheHeadingComes) {
  TPipedInput Input;
  // Later than the viewer waits for its first screen.
  Input.Send("id,name\n1,ann\n2,bob\n", 64, 400000, 0);
  Form->Open("-");
  Form->FinishLoading();
  Input.Restore();
  View = Form->View();
  EXPECT_EQ(View->Records(), 2);
  EXPECT_EQ(View->ColumnName(0), "id");
  EXPECT_EQ(View->ColumnName(1), "name");
}

TEST_F(HostileViewer, TheCommandLineChoosesTheHeading) {
  Form->SetHeadingMode(THeadingMode::NoHeading);
  OpenText("h.csv", "id,name\n1,ann\n");
  EXPECT_EQ(View->Records(), 2);
  EXPECT_EQ(View->CellText(2, View->FixedRows()), "name");
}

TEST(LayoutStore, ReadsAndWritesOnlyRegularFiles) {
  // Devices are only read here: nothing may ever write to them.
  for (const char* Device : {"/dev/zero", "/dev/urandom"}) {
    TLayout L;
    std::string Error;
    EXPECT_FALSE(TLayoutStore(Device).Load(L, Error));
    EXPECT_EQ(Error, std::string(Device) + ": not a regular file");
  }
  // Saving over a FIFO or a directory would replace it.
  const std::string Fifo = TempPath("save.fifo");
  std::filesystem::remove(Fifo);
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  const std::string Dir = TempPath("save.dir");
  std::filesystem::create_directories(Dir);
  for (const std::string& Path : {Fifo, Dir}) {
    std::string Error;
    EXPECT_FALSE(TLayoutStore(Path).Save(TLayout{}, Error)) << Path;
    EXPECT_EQ(Error, Path + ": not a regular file; the layout is not kept");
  }
  EXPECT_TRUE(std::filesystem::is_fifo(Fifo));
  EXPECT_TRUE(std::filesystem::is_directory(Dir));
  // A stale scratch FIFO beside a layout is not written through.
  const std::string Kept = TempPath("kept.layout");
  std::filesystem::remove(Kept + ".new");
  ASSERT_EQ(mkfifo((Kept + ".new").c_str(), 0600), 0);
  std::string Error;
  EXPECT_TRUE(TLayoutStore(Kept).Save(TLayout{}, Error)) << Error;
  EXPECT_TRUE(std::filesystem::is_regular_file(Kept));
  std::filesystem::remove(Fifo);
  std::filesystem::remove_all(Dir);
  std::filesystem::remove(Kept);
}

TEST_F(HostileViewer, LayoutsCannotStopAFileFromOpening) {
  const std::string Dir = ScratchPath("dir.layout");
  std::filesystem::create_directories(Dir);
  const std::string Fifo = ScratchPath("fifo.layout");
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  const std::string Big = ScratchPath("big.layout");
  std::ofstream(Big) << "kygrid-demo layout 1\n";
  std::filesystem::resize_file(Big, TLayoutStore::MaxBytes + 1);
  const std::string Unknown = ScratchPath("unknown.layout");
  std::ofstream(Unknown) << "kygrid-demo layout 1\ncolumn 50 1 p\ncolumn 50 1 q\n";
  const std::string Many = ScratchPath("many.layout");
  {
    std::ofstream Out(Many);
    Out << "kygrid-demo layout 1\n";
    for (int I = 0; I <= TCsvDocument::MaxColumns; ++I)
      Out << "column 50 1 score\n";
  }
  // More columns than the file has, one of them gone from it: the rest apply.
  const std::string Partial = ScratchPath("partial.layout");
  std::ofstream(Partial) << "kygrid-demo layout 1\ncolumn 61 1 score\ncolumn 50 1 gone\n"
                         << "column 50 1 id\ncolumn 50 1 name\n";
  const std::string Repeats = ScratchPath("repeats.layout");
  std::ofstream(Repeats) << "kygrid-demo layout 1\n"
                         << "column 77 1 id\ncolumn 77 1 id\ncolumn 77 1 id\n";
  const struct {
    std::string Layout;
    std::string Problem;
  } Table[] = {
      {Fifo, "layout not used: " + Fifo + ": not a regular file"},
      {Dir, "layout not used: " + Dir + ": not a regular file"},
      {Big, "layout not used: " + Big + ": larger than a layout can be"},
      {Unknown, "layout not used: none of its columns is in the file"},
      {Many, "layout not used: " + Many + ": line 100002: more columns than a file can have"},
      {Partial, ""},
      {Repeats, ""},
  };
  for (const auto& T : Table) {
    NewForm();
    LayoutAt(T.Layout);
    OpenText("abc.csv", "id,name,score\n1,ann,2\n");
    EXPECT_EQ(View->Records(), 1) << T.Layout;
    EXPECT_EQ(Status().Problem, T.Problem) << T.Layout;
    if (T.Layout == Partial) {
      EXPECT_EQ(View->FileColumnOf(1), 2);
    }
  }
  // The repeated name took its one column and passed over the rest.
  EXPECT_EQ(Grid->GetColWidths(View->GridColumnOf(0)), 77);
  EXPECT_EQ(View->FileColumnOf(2), 1);
}

TEST_F(HostileViewer, ARepeatedHeadingNameMatchesItsLayoutLinesInOrder) {
  const std::string Path = ScratchPath("twice.layout");
  std::ofstream(Path) << "kygrid-demo layout 1\n"
                      << "column 70 1 y\ncolumn 80 1 x\ncolumn 90 0 x\n";
  LayoutAt(Path);
  OpenText("twice.csv", "x,x,y\n1,2,3\n");
  EXPECT_EQ(Status().Problem, "");
  EXPECT_EQ(View->FileColumnOf(1), 2);
  EXPECT_EQ(View->FileColumnOf(2), 0);
  EXPECT_EQ(Grid->GetColWidths(1), 70);
  EXPECT_EQ(Grid->GetColWidths(2), 80);
  EXPECT_EQ(View->GridColumnOf(1), -1); // the second x, hidden
  EXPECT_EQ(View->ColumnVector(1)->GetSize(), 90);
}

} // namespace
} // namespace kydemo
