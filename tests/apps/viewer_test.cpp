// The viewer's window on a headless desktop: heading, bad files, copy, find,
// go to, driven by keys where a user would use them.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "kyplatform/inspect.h"
#include "kyplatform/win32/host.h"
#include "kyplatform/win32/windows.h"
#include "layout_store.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

using namespace KyGrids;
using namespace std::string_literals;

// The values are chosen for the types: zip codes with leading zeros must stay text, and score has
// to be decimal despite an empty value and a whole -1.
const std::string People = "id,name,address.city,address.zip,score\n"
                           "3,Ann,Graz,0041,7.5\n"
                           "1,bob,Lyon,1200,\n"
                           "2,Cid,graz,0100,-1\n";

class ViewerKeys : public ViewerTest {
protected:
  // Letters and digits as typed without Shift.
  void Type(const std::string& Text) {
    for (char C : Text)
      Key(C >= 'a' && C <= 'z' ? C - 'a' + 'A' : C);
  }
  TKyGridCoord Current() const { return Grid->GetCurrent(); }
};

TEST_F(ViewerTest, DottedNamesShareAMergedHeading) {
  OpenText("people.csv", People);
  // A dot in a name adds a second heading row. The grid thus has 2 + 3 rows, and the number column
  // plus the file's five make 6 columns.
  ASSERT_EQ(View->FixedRows(), 2);
  EXPECT_EQ(Grid->GetFixedRows(), 2);
  EXPECT_EQ(Grid->GetRowCount(), 5);
  EXPECT_EQ(Grid->GetColCount(), 6);
  // address.city and address.zip under one block; others span both rows.
  const struct {
    int Col, Row;
    TKyGridRect Block;
  } Blocks[] = {{3, 0, {3, 0, 4, 0}},
                {4, 0, {3, 0, 4, 0}},
                {1, 0, {1, 0, 1, 1}},
                {5, 1, {5, 0, 5, 1}},
                {0, 0, {0, 0, 0, 1}}};
  for (const auto& B : Blocks) {
    TKyCell* Cell = Grid->GetCells(B.Col, B.Row);
    ASSERT_TRUE(Cell->GetUnioned()) << B.Col << "," << B.Row;
    TKyGridRect R = Cell->GetGridUnion()->GridRect();
    EXPECT_EQ((std::vector<int>{R.Left, R.Top, R.Right, R.Bottom}),
              (std::vector<int>{B.Block.Left, B.Block.Top, B.Block.Right, B.Block.Bottom}))
        << B.Col << "," << B.Row;
  }
  // The lower cell under address holds city alone and belongs to no block.
  EXPECT_FALSE(Grid->GetCells(3, 1)->GetUnioned());
  EXPECT_EQ(RowTexts(2), (std::vector<std::string>{"1", "3", "Ann", "Graz", "0041", "7.5"}));
  // ColumnType counts the file's columns from 0, so zip is 3 here although it is grid column 4.
  EXPECT_EQ(View->ColumnType(0), TColumnType::Integer);
  EXPECT_EQ(View->ColumnType(3), TColumnType::Text);
  EXPECT_EQ(View->ColumnType(4), TColumnType::Decimal);
}

TEST_F(ViewerTest, HeadingsAndNumbersAsDrawn) {
  OpenText("people.csv", People);
  win32::StartDrawTextRecord();
  Grid->Invalidate();
  Desktop.ProcessMessages();
  win32::StopDrawTextRecord();
  // Finds the first record with exactly this text, or null when it was not drawn. The records are
  // cleared after the last lookup.
  auto Drawn = [&](const std::string& Text) -> const win32::TDrawTextRecord* {
    for (const auto& R : win32::DrawTextRecords())
      if (R.Text == Text) return &R;
    return nullptr;
  };
  for (const char* Text : {"address", "city", "zip", "name", "#"})
    EXPECT_NE(Drawn(Text), nullptr) << Text;
  // The dotted name is split between the merged heading and the cell below it, so it must not be
  // drawn whole.
  EXPECT_EQ(Drawn("address.city"), nullptr);
  // Numbers stand right, codes and texts left.
  ASSERT_NE(Drawn("7.5"), nullptr);
  EXPECT_TRUE(Drawn("7.5")->Format & win32::DT_RIGHT);
  ASSERT_NE(Drawn("0041"), nullptr);
  // DT_LEFT is zero and can't be tested as a flag; left means that neither of the other two is
  // set.
  EXPECT_FALSE(Drawn("0041")->Format & (win32::DT_RIGHT | win32::DT_CENTER));
  win32::ClearDrawTextRecords();
}

TEST_F(ViewerTest, BadFilesOpenWithWhatAndWhere) {
  // Lines count from 1 with the heading as the first, and columns count within the line: in 1,"x
  // the quote is at column 3. A damaged record still counts, so the ragged and the unbalanced file
  // both keep two.
  const struct {
    const char* Name;
    std::string Bytes; // not written when empty and Missing
    bool Missing;
    std::string Problem;
    int64_t Rows;
  } Table[] = {
      {"missing.csv", "", true, "missing.csv: no such file", 0},
      {"ragged.csv", "a,b\n1\n2,3\n", false, "line 2: 1 fields of 2, padded", 2},
      {"quote.csv", "a,b\n1,\"x\n2,3\n", false, "line 2, column 3: unbalanced quote", 2},
      {"binary.csv", "\x01\x02\0\x03"s, false,
       "binary.csv: binary data (NUL byte at line 1, column 3)", 0},
      {"utf8.csv", "a\n\xC3(\n", false, "line 2, column 1: invalid UTF-8", 1},
      {"empty.csv", "", false, "", 0},
  };
  for (const auto& C : Table) {
    if (!C.Missing) {
      OpenText(C.Name, C.Bytes);
    } else {
      // OpenText would create the file, so a missing one is opened by hand and View is fetched
      // here instead.
      Form->Open(ScratchPath(C.Name));
      Form->FinishLoading();
      View = Form->View();
    }
    EXPECT_EQ(Form->StatusBar()->GetStatus().Problem, C.Problem) << C.Name;
    EXPECT_EQ(View->Records(), C.Rows) << C.Name;
    // A data column always stands; without records no row is shown and no
    // cell is current.
    EXPECT_GE(Grid->GetColCount(), 2) << C.Name;
    EXPECT_EQ(Grid->GetRowCount(), View->FixedRows() + C.Rows) << C.Name;
    EXPECT_EQ(Grid->HasCurrentCell(), C.Rows > 0) << C.Name;
  }
  Form->Open(Dir);
  EXPECT_NE(Form->StatusBar()->GetStatus().Problem.find("is a directory"), std::string::npos);
}

TEST_F(ViewerKeys, CopyGivesMarkedRowsWithHeadingOrTheCurrentCell) {
  // The notes hold a tab, a line break and quotes, each of which has to be quoted in the copied
  // text to stay within its field.
  OpenText("notes.csv",
           "id,note\n1,plain\n2,\"tab\there\"\n3,\"two\nlines\"\n4,\"say \"\"hi\"\"\"\n");
  Key('C', true);
  EXPECT_EQ(win32::GetClipboardText(), "1");
  // Offsets 1 to 3 from the first data row are the records with ids 2 to 4. Once rows are marked,
  // Ctrl+C takes them and adds the heading, where it gave the bare current cell before.
  for (int Record : {1, 2, 3})
    Grid->GetRows(View->FixedRows() + Record)->SetMarked(true);
  Key('C', true);
  EXPECT_EQ(win32::GetClipboardText(), "id\tnote\n"
                                       "2\t\"tab\there\"\n"
                                       "3\t\"two\nlines\"\n"
                                       "4\t\"say \"\"hi\"\"\"\n");
  EXPECT_EQ(Form->StatusBar()->GetStatus().Marked, 3);
  Key('A', true);
  EXPECT_EQ(Form->StatusBar()->GetStatus().Marked, 4);
}

TEST_F(ViewerKeys, FindWrapsIgnoringCaseFromTheCurrentCell) {
  OpenText("people.csv", People);
  const int F = View->FixedRows();
  Key('F', true);
  Type("graz");
  EXPECT_EQ(Form->StatusBar()->GetStatus().Input, "graz");
  // City is grid column 3. The hits are Ann's Graz, Cid's graz two rows down, then Ann's again
  // after the wrap.
  const TKyGridCoord Expected[] = {{3, F}, {3, F + 2}, {3, F}};
  for (const TKyGridCoord& E : Expected) {
    Key(win32::VK_RETURN);
    EXPECT_EQ(Current().X, E.X);
    EXPECT_EQ(Current().Y, E.Y);
  }
  // Three backspaces cut "graz" to "g", and the q makes "gq". A search that fails leaves the
  // current cell on the last hit.
  Key(win32::VK_BACK);
  Key(win32::VK_BACK);
  Key(win32::VK_BACK);
  Type("q");
  Key(win32::VK_RETURN);
  EXPECT_EQ(Form->StatusBar()->GetStatus().Message, "\"gq\" not found");
  EXPECT_EQ(Current().Y, F);
  Key(win32::VK_ESCAPE);
  EXPECT_EQ(Form->StatusBar()->GetStatus().Prompt, "");
}

TEST_F(ViewerKeys, GoToRowByItsNumber) {
  OpenText("people.csv", People);
  // The number is the record's place in the file, not its id: "3" goes to the third record, whose
  // id is 2. A number out of range leaves the current row where the step before put it, here the
  // first.
  const struct {
    const char* Typed;
    int Row; // expected grid row, counted from the first data row
    const char* Message;
  } Table[] = {{"3", 2, ""}, {"1", 0, ""}, {"4", 0, "no row 4"}, {"0", 0, "no row 0"}};
  for (const auto& C : Table) {
    Key('G', true);
    Type(C.Typed);
    Key(win32::VK_RETURN);
    EXPECT_EQ(Current().Y, View->FixedRows() + C.Row) << C.Typed;
    EXPECT_EQ(Form->StatusBar()->GetStatus().Message, C.Message) << C.Typed;
  }
}

TEST_F(ViewerTest, ADroppedFileOpensAndTheLastLayoutIsKept) {
  OpenText("people.csv", People);
  std::ofstream(ScratchPath("other.tsv")) << "a\tb\n1\t2\n";
  Form->SetLayoutPlace([&](const std::string& File) { return File + ".layout"; });
  // The layout place was set after the first open, so the file is opened once more with it in
  // force.
  Form->Open(ScratchPath("people.csv"));
  Form->FinishLoading();
  Grid->SetColWidths(1, 77);
  // The drop arrives as a message, so the loop must run before there is a load to finish, and View
  // is fetched again after it.
  Desktop.Access().InjectDropFiles(Form->GetHandle(), {ScratchPath("other.tsv")});
  Desktop.ProcessMessages();
  Form->FinishLoading();
  View = Form->View();
  EXPECT_EQ(View->Document()->Name(), "other.tsv");
  // These names have no dots, so there is one heading row and row 1 is the first record, led by
  // its number.
  EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"1", "1", "2"}));
  // Leaving a file keeps its layout.
  TLayout Kept;
  std::string Error;
  // The layout is looked up under people.csv although other.tsv is open by now: the width of 77
  // was saved when the drop replaced the file.
  ASSERT_TRUE(TLayoutStore(ScratchPath("people.csv") + ".layout").Load(Kept, Error)) << Error;
  EXPECT_EQ(Kept.Columns.at(0).Width, 77);
}

} // namespace
} // namespace kydemo
