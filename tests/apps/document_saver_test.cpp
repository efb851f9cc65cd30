// Saving to disk: a new file renamed over the old with its permissions,
// packed files in their own format, files changed on disk asked about,
// standard input only to a named file, failures leaving the old file.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "csv_document.h"
#include "document_saver.h"
#include "record_source.h"

namespace kydemo {
namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file. Binary mode
// keeps every byte as it is on disk, so the comparisons below see the line ends too.
std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the bytes are in the
// file before the next call looks at it. An existing file is truncated and rewritten in place, not
// replaced by a new one.
void WriteAll(const std::string& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary) << Bytes;
}

// Each test works in a directory of its own, so Files() lists exactly what that test and its saves
// left there. Saver is declared last and so destroyed first, before the document, index and edit
// model it was built over.
class SaverTest : public ::testing::Test {
protected:
  SaverTest() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char Template[] = "/tmp/ky-save-XXXXXX";
    Dir = mkdtemp(Template);
  }
  ~SaverTest() override {
    // rmdir removes only an empty directory, so the files go first.
    for (const std::string& N : Files())
      unlink((Dir + "/" + N).c_str());
    rmdir(Dir.c_str());
  }
  std::string Path(const std::string& Name) const { return Dir + "/" + Name; }
  // Names that begin with a dot are listed too, except the two directory entries, so a hidden
  // temporary file left by a save would show up. readdir promises no order, hence the sort before
  // lists are compared.
  std::vector<std::string> Files() const {
    std::vector<std::string> Out;
    if (DIR* D = opendir(Dir.c_str())) {
      while (dirent* E = readdir(D))
        if (std::string(E->d_name) != "." && std::string(E->d_name) != "..")
          Out.push_back(E->d_name);
      closedir(D);
    }
    std::sort(Out.begin(), Out.end());
    return Out;
  }
  // Opens Path, reads it whole and makes a saver over it.
  void Open(const std::string& Path) {
    Doc = std::make_unique<TCsvDocument>();
    std::string Error;
    ASSERT_TRUE(Doc->Open(Path, Error)) << Error;
    Doc->LoadAll();
    Index = std::make_unique<TRecordIndex>(*Doc);
    // Every call starts with an empty edit model: edits made before a second Open do not carry
    // over to the file opened next.
    Edits = std::make_unique<TEditModel>();
    Saver = std::make_unique<TDocumentSaver>(*Doc, *Index, *Edits);
  }
  std::string Dir;
  std::unique_ptr<TCsvDocument> Doc;
  std::unique_ptr<TRecordIndex> Index;
  std::unique_ptr<TEditModel> Edits;
  std::unique_ptr<TDocumentSaver> Saver;
};

TEST_F(SaverTest, SavingReplacesTheFileAndKeepsItsPermissions) {
  WriteAll(Path("a.csv"), "id,name\r\n1,ann\r\n2,bob\r\n");
  // chmod is not subject to the umask, so the mode is exactly 0640 wherever the test runs.
  ASSERT_EQ(chmod(Path("a.csv").c_str(), 0640), 0);
  struct stat Before {};
  stat(Path("a.csv").c_str(), &Before);
  Open(Path("a.csv"));
  // Records count from 0 below the heading line, so Record(1) is "2,bob" and column 1 is the name.
  // The new text holds a comma and must come back quoted, while the untouched lines keep their
  // bytes and their CRLF ends.
  Edits->SetField(TRowId::Record(1), 1, "b, o");
  std::string Message;
  EXPECT_EQ(Saver->Save(Message), TDocumentSaver::TResult::Saved) << Message;
  EXPECT_EQ(Message, "saved a.csv (1 edit)");
  EXPECT_EQ(ReadAll(Path("a.csv")), "id,name\r\n1,ann\r\n2,\"b, o\"\r\n");
  struct stat After {};
  stat(Path("a.csv").c_str(), &After);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(After.st_mode & 07777, 0640u);
  EXPECT_NE(After.st_ino, Before.st_ino) << "a new file renamed over the old";
  EXPECT_EQ(Files(), std::vector<std::string>{"a.csv"}) << "nothing left beside it";
  EXPECT_EQ(Edits->Unsaved(), 0);

  // Saving again after its own save asks nothing: the file is the one written.
  Edits->SetField(TRowId::Record(0), 0, "9");
  EXPECT_EQ(Saver->Save(Message), TDocumentSaver::TResult::Saved) << Message;
  // The field edited before the first save is still in the result, beside the new one.
  EXPECT_EQ(ReadAll(Path("a.csv")), "id,name\r\n9,ann\r\n2,\"b, o\"\r\n");
  EXPECT_EQ(Saver->Check(), TFileChange::None);
}

TEST_F(SaverTest, AFileChangedOnDiskIsOverwrittenOnlyWhenAskedTwice) {
  WriteAll(Path("a.csv"), "a,b\n1,2\n");
  Open(Path("a.csv"));
  Edits->SetField(TRowId::Record(0), 0, "x");
  // Another program saves the file its own way: a new file in its place.
  WriteAll(Path("other"), "a,b\n7,8\n");
  // Renaming over a file puts another inode under the name. The old one lives on for whoever still
  // has it open.
  ASSERT_EQ(rename(Path("other").c_str(), Path("a.csv").c_str()), 0);
  std::string Message;
  EXPECT_EQ(Saver->Save(Message), TDocumentSaver::TResult::AskAgain);
  EXPECT_EQ(Message, "a.csv changed on disk since it was opened: Ctrl+S again overwrites it");
  EXPECT_EQ(ReadAll(Path("a.csv")), "a,b\n7,8\n");
  EXPECT_EQ(Saver->Save(Message), TDocumentSaver::TResult::Saved) << Message;
  // The 2 comes from the file as it was opened, not from the 7,8 that took its place. The other
  // program's row is gone once the second save goes through.
  EXPECT_EQ(ReadAll(Path("a.csv")), "a,b\nx,2\n");
}

TEST_F(SaverTest, BytesChangedUnderTheOpenFileAreNotCopied) {
  WriteAll(Path("a.csv"), "a,b\n1,2\n");
  Open(Path("a.csv"));
  Edits->SetField(TRowId::Record(0), 0, "x");
  // Written in place: the mapping now shows bytes nobody read.
  {
    // Opening for both reading and writing does not truncate, so the same file keeps its size. The
    // heading "a,b" and its line break take offsets 0 to 3, so offset 4 is the 1 that becomes 9.
    std::fstream F(Path("a.csv"), std::ios::in | std::ios::out | std::ios::binary);
    F.seekp(4);
    F << "9";
  }
  // The access time is set to now and the modification time to one second after the epoch. The
  // latter differs from the time seen at opening even if the write fell within the same clock
  // tick.
  timespec Times[2] = {{0, UTIME_NOW}, {1, 0}};
  utimensat(AT_FDCWD, Path("a.csv").c_str(), Times, 0);
  std::string Message;
  // Asking twice does not help here, unlike with a replaced file: the second attempt is refused as
  // well.
  for (int Attempt = 0; Attempt < 2; ++Attempt)
    EXPECT_EQ(Saver->Save(Message), TDocumentSaver::TResult::Refused) << Attempt;
  EXPECT_EQ(Message, "a.csv changed on disk while open and its bytes are not the ones shown; "
                     "nothing saved (F5 reads it again)");
  EXPECT_EQ(ReadAll(Path("a.csv")), "a,b\n9,2\n");
}

TEST_F(SaverTest, PackedFilesSaveInTheirOwnFormat) {
  const struct {
    const char* Name;
    // The magic for xz holds a zero byte, so its length is given instead of being taken from the
    // literal. That literal is split because a hex escape runs on through any hex digits after it
    // and would swallow the 7.
    std::string Magic;
  } Kinds[] = {{"a.csv.gz", "\x1F\x8B"},
               {"a.csv.xz", std::string("\xFD"
                                        "7zXZ\0",
                                        6)},
               {"a.csv.zst", "\x28\xB5\x2F\xFD"}};
  for (const auto& [Name, Magic] : Kinds) {
    // The first file of each kind is written by the saver itself from a
    // plain one, then opened and edited as that kind.
    WriteAll(Path("plain.csv"), "k,v\n1,one\n2,two\n");
    Open(Path("plain.csv"));
    std::string Message;
    ASSERT_EQ(Saver->SaveAs(Path(Name), Message), TDocumentSaver::TResult::Saved) << Message;
    // The raw bytes on disk are checked here, so a saver that wrote plain text under a packed name
    // would fail even if the document could read it back.
    EXPECT_EQ(ReadAll(Path(Name)).substr(0, Magic.size()), Magic) << Name;

    Open(Path(Name));
    EXPECT_EQ(std::string(Doc->Data(), Doc->Size()), "k,v\n1,one\n2,two\n") << Name;
    Edits->SetField(TRowId::Record(1), 1, "zwei");
    ASSERT_EQ(Saver->Save(Message), TDocumentSaver::TResult::Saved) << Name << ": " << Message;
    Open(Path(Name));
    EXPECT_EQ(std::string(Doc->Data(), Doc->Size()), "k,v\n1,one\n2,zwei\n") << Name;
    unlink(Path(Name).c_str());
  }
}

TEST_F(SaverTest, StandardInputSavesOnlyToANamedFile) {
  WriteAll(Path("in.csv"), "a,b\n1,2\n");
  // Descriptor 0 is swapped for the file and put back later from this duplicate. Open reads the
  // input to its end, so the real standard input can return before the first save.
  const int Kept = dup(0);
  const int In = open(Path("in.csv").c_str(), O_RDONLY);
  dup2(In, 0);
  close(In);
  Open("-");
  dup2(Kept, 0);
  close(Kept);
  Edits->SetField(TRowId::Record(0), 1, "3");
  std::string Message;
  EXPECT_EQ(Saver->Save(Message), TDocumentSaver::TResult::Refused);
  EXPECT_EQ(Message, "standard input is saved with Ctrl+Shift+S to a file");
  EXPECT_EQ(Saver->SaveAs(Path("out.csv"), Message), TDocumentSaver::TResult::Saved) << Message;
  EXPECT_EQ(ReadAll(Path("out.csv")), "a,b\n1,3\n");
  EXPECT_EQ(Saver->Target(), Path("out.csv")) << "later saves go to the file named";
  EXPECT_EQ(ReadAll(Path("in.csv")), "a,b\n1,2\n");
}

TEST_F(SaverTest, AFailedWriteLeavesTheOldFile) {
  WriteAll(Path("a.csv"), "a,b\n1,2\n");
  std::string Error;
  // Some bytes are written before the failure, so there is a partly written new file to clean up.
  auto Fails = [](TByteSink& Out) {
    Out.Write("partly", 6);
    return false;
  };
  EXPECT_FALSE(WriteFileSafely(Path("a.csv"), TCompression::None, Fails, Error));
  EXPECT_EQ(Error, "a.csv: could not be written");
  EXPECT_EQ(ReadAll(Path("a.csv")), "a,b\n1,2\n");
  EXPECT_EQ(Files(), std::vector<std::string>{"a.csv"}) << "the new file is removed";
  EXPECT_FALSE(WriteFileSafely(Dir + "/no/such/dir.csv", TCompression::None, Fails, Error));
  EXPECT_EQ(Error, "dir.csv: cannot write in " + Dir + "/no/such: no such file");
}

TEST_F(SaverTest, ALinkKeepsPointingAtTheSavedFile) {
  WriteAll(Path("real.csv"), "a,b\n1,2\n");
  // The target is relative and is resolved from the link's own directory, not from the working
  // directory.
  ASSERT_EQ(symlink("real.csv", Path("link.csv").c_str()), 0);
  Open(Path("link.csv"));
  Edits->SetField(TRowId::Record(0), 0, "x");
  std::string Message;
  EXPECT_EQ(Saver->Save(Message), TDocumentSaver::TResult::Saved) << Message;
  struct stat St {};
  // lstat looks at the link itself; stat would follow it and report the regular file behind it.
  ASSERT_EQ(lstat(Path("link.csv").c_str(), &St), 0);
  EXPECT_TRUE(S_ISLNK(St.st_mode));
  EXPECT_EQ(ReadAll(Path("real.csv")), "a,b\nx,2\n");
}

TEST_F(SaverTest, ViewOrderGoesToAnotherFile) {
  WriteAll(Path("a.csv"), "a,b\n1,2\n3,4\n");
  Open(Path("a.csv"));
  std::string Message;
  // A view may not be saved over the open file at all: it is refused, not asked about.
  EXPECT_EQ(Saver->SaveView(Path("a.csv"), {1, 0}, {TRowId::Record(1)}, Message),
            TDocumentSaver::TResult::Refused);
  // Columns {1, 0} turn the heading into "b,a", and record 1 before record 0 puts "4,3" above
  // "2,1".
  EXPECT_EQ(Saver->SaveView(Path("v.csv"), {1, 0}, {TRowId::Record(1), TRowId::Record(0)}, Message),
            TDocumentSaver::TResult::Saved)
      << Message;
  EXPECT_EQ(Message, "saved 2 rows as shown to v.csv");
  EXPECT_EQ(ReadAll(Path("v.csv")), "b,a\n4,3\n2,1\n");
  // The file exists because the call above wrote it, and that alone is enough to be asked.
  EXPECT_EQ(Saver->SaveView(Path("v.csv"), {0}, {}, Message), TDocumentSaver::TResult::AskAgain);
  EXPECT_EQ(Message, "v.csv exists: the same again overwrites it");
}

} // namespace
} // namespace kydemo
