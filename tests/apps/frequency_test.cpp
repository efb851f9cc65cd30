// The frequency table: counting distinct values, the table's window with
// its sort and its keys, and the filter it hands back to the viewer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "kyplatform/vcl/menus.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"
#include "script.h"
#include "status_line.h"
#include "value_counts.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

using namespace KyGrids;

// --- Counting -----------------------------------------------------------

// Columns of values given as texts, record by record.
std::vector<TValueFn> ColumnsOf(const std::vector<std::vector<std::string>>& Columns) {
  // Each function keeps a reference to its column and returns a view into the column's own string,
  // so the texts passed in must outlive both the functions and the views. The second argument
  // stays unused because the text already exists.
  std::vector<TValueFn> Out;
  for (const auto& Values : Columns)
    Out.push_back(
        [&Values](uint32_t Record, std::string&) -> std::string_view { return Values[Record]; });
  return Out;
}

// "first record:count" per value, most common first.
std::string Described(const std::vector<TDistinctValue>& Counts) {
  // Joins the counts in the order given, so comparing two of these texts checks order as well as
  // records and counts: {0,3} then {1,2} gives "0:3 1:2".
  std::string Out;
  for (const TDistinctValue& C : Counts)
    Out += (Out.empty() ? "" : " ") + std::to_string(C.Record) + ":" + std::to_string(C.Count);
  return Out;
}

// The record numbers 0 to Count - 1 in ascending order; a Count of 0 gives an empty list.
std::vector<uint32_t> AllRecords(size_t Count) {
  std::vector<uint32_t> R(Count);
  for (size_t I = 0; I < Count; ++I)
    R[I] = uint32_t(I);
  return R;
}

// A value is identified by the first of the given records that holds it. With x, y, z, y, x the
// pairs are 0:2, 1:2 and 2:1: x and y tie at two, and x leads because it was met first.
TEST(CountValues, DistinctValuesWithTheirFirstRecordMostCommonFirst) {
  struct Case {
    const char* Name;
    std::vector<std::vector<std::string>> Columns;
    bool Every; // every record, else those of Records
    std::vector<uint32_t> Records;
    const char* Expected;
  } Cases[] = {
      {"empty values are a value of their own",
       {{"a", "b", "a", "", "b", "a", ""}},
       true,
       {},
       "0:3 1:2 3:2"},
      {"ties keep the order the values first came",
       {{"x", "y", "z", "y", "x"}},
       true,
       {},
       "0:2 1:2 2:1"},
      {"letter case and spaces make values differ",
       {{"A", "a", " a", "a"}},
       true,
       {},
       "1:2 0:1 2:1"},
      {"several columns together count pairs",
       {{"a", "a", "b", "a"}, {"1", "2", "1", "1"}},
       true,
       {},
       "0:2 1:1 2:1"},
      {"a value does not run into the next column",
       {{"ab", "a"}, {"c", "bc"}},
       true,
       {},
       "0:1 1:1"},
      {"only the records given are counted",
       {{"a", "b", "b", "a", "c"}},
       false,
       {4, 0, 2},
       "4:1 0:1 2:1"},
      {"no records, no values", {{"a"}}, false, {}, ""},
  };
  for (Case& C : Cases) {
    // The first column's length stands for the number of records, so in a case that counts every
    // record the other columns must be as long.
    const std::vector<uint32_t> Records = C.Every ? AllRecords(C.Columns[0].size()) : C.Records;
    const std::vector<TValueFn> Columns = ColumnsOf(C.Columns);
    // First means first in the list given, not the lowest number: records 4, 0, 2 hold c, a, b
    // once each and come out as 4, 0, 2.
    EXPECT_EQ(Described(CountValues(Records, Columns)), C.Expected) << C.Name;
  }
}

TEST(CountValues, ManyDistinctValuesAreEachCountedOnce) {
  // Past the first table size, so the index grows while it counts.
  std::vector<std::vector<std::string>> Texts(1);
  std::vector<std::string>& Values = Texts[0];
  for (int I = 0; I < 5000; ++I)
    Values.push_back("v" + std::to_string(I));
  for (int I = 0; I < 5000; ++I)
    Values.push_back("v" + std::to_string(4999 - I));
  const std::vector<TValueFn> Columns = ColumnsOf(Texts);
  const std::vector<TDistinctValue> Counts = CountValues(AllRecords(Values.size()), Columns);
  ASSERT_EQ(Counts.size(), 5000u);
  for (size_t I = 0; I < Counts.size(); ++I) {
    // An ASSERT ends the test at the first wrong value; an EXPECT could report thousands of
    // failures for one mistake.
    ASSERT_EQ(Counts[I].Count, 2u) << "value " << I;
    ASSERT_EQ(Counts[I].Record, I) << "value " << I;
  }
  // Used by itself, the index compares records by their texts. Find gives the place of the value
  // among those added, not a record number: v7 was added first, so records 7 and 9992 both find 0,
  // and record 8, never added, finds -1.
  TValueIndex Index(Columns);
  Index.Add(7);
  EXPECT_EQ(Index.Find(7), 0);
  EXPECT_EQ(Index.Find(9992), 0) << "v7 again";
  EXPECT_EQ(Index.Find(8), -1);
}

// Random columns of a few short texts (empty ones among them) against a
// plain map: the same values, counts, first records and order.
TEST(CountValues, AgreeWithAPlainMapOnRandomColumns) {
  // A fixed seed makes the rounds the same on every run, so a round number in a failure message
  // can be reproduced.
  std::mt19937 Rng(25);
  const char* Words[] = {"", "a", "b", "ab", "A", " a", "ba"};
  for (int Round = 0; Round < 200; ++Round) {
    // Records may be 0, which also covers columns without any values.
    const size_t Columns = 1 + Rng() % 3, Records = Rng() % 60;
    std::vector<std::vector<std::string>> Texts(Columns);
    // Round % 6 lets a round draw from the first 2 to 7 words, and 7 is the length of Words, so
    // the index stays in range. Few words give many repeats; more words bring in the pairs that
    // differ by case, by a space or by where a column ends.
    for (auto& Column : Texts)
      for (size_t R = 0; R < Records; ++R)
        Column.push_back(Words[Rng() % (2 + Round % 6)]);
    std::vector<uint32_t> Counted;
    // Leaves out about one record in four, so a value's first counted record can differ from its
    // first record in the column.
    for (uint32_t R = 0; R < Records; ++R)
      if (Rng() % 4 != 0) Counted.push_back(R);
    std::map<std::vector<std::string>, TDistinctValue> Seen;
    // The map iterates in key order, so the order in which the values first came is kept
    // separately here.
    std::vector<std::vector<std::string>> Order;
    for (uint32_t R : Counted) {
      std::vector<std::string> Key;
      for (const auto& Column : Texts)
        Key.push_back(Column[R]);
      // try_emplace leaves an existing entry alone, so Record stays that of the first occurrence.
      // A new entry starts at 0 because the next line counts the first occurrence along with the
      // later ones.
      auto [It, New] = Seen.try_emplace(Key, TDistinctValue{R, 0});
      ++It->second.Count;
      if (New) Order.push_back(Key);
    }
    // The sort must be stable: values with equal counts keep the order in which they were put into
    // Order.
    std::stable_sort(Order.begin(), Order.end(),
                     [&](const auto& A, const auto& B) { return Seen[A].Count > Seen[B].Count; });
    std::vector<TDistinctValue> Expected;
    for (const auto& Key : Order)
      Expected.push_back(Seen[Key]);
    const std::vector<TValueFn> Fns = ColumnsOf(Texts);
    EXPECT_EQ(Described(CountValues(Counted, Fns)), Described(Expected)) << "round " << Round;
  }
}

// --- The window -----------------------------------------------------------

// Seven records; "Lyon" once quoted, two cities empty.
constexpr const char* KCities = "id,city,kind\n"
                                "1,Graz,a\n"
                                "2,Lyon,b\n"
                                "3,Graz,a\n"
                                "4,,b\n"
                                "5,Graz,b\n"
                                "6,,a\n"
                                "7,\"Lyon\",a\n";

// Each test starts with KCities open and the city cell of the first record current, so
// Ctrl+Shift+F counts cities: Graz 3, Lyon 2 and empty 2 of 7 records.
class FrequencyTest : public ViewerTest {
protected:
  void SetUp() override {
    OpenText("cities.csv", KCities);
    Grid->FocusCell(View->GridColumnOf(1), View->FixedRows(), true);
  }
  // Null while no table is open, and null again once it closes, so it is asked for anew each time
  // and checked before use.
  TFrequencyWindow* Table() const { return Form->Frequency(); }
  // Value, count and percent of each row of the table, in screen order.
  std::vector<std::string> TableRows() const {
    std::vector<std::string> Out;
    TKyGrid* G = Table()->Grid();
    // Row 0 holds the headings and column 0 the row numbers; both are left out, so a line starts
    // with the value.
    for (int Row = 1; Row < G->GetRowCount(); ++Row) {
      std::string Line;
      for (int Col = 1; Col < G->GetColCount(); ++Col)
        Line += (Col > 1 ? "|" : "") + Table()->CellText(Col, Row);
      Out.push_back(Line);
    }
    return Out;
  }
  // The ids of the records the viewer shows, in screen order.
  std::string ShownIds() const {
    std::string Out;
    // Starts below the fixed rows and finds the id column through GridColumnOf, so the ids are
    // read from wherever that column stands on screen.
    for (int Row = View->FixedRows(); Row < Grid->GetRowCount(); ++Row)
      Out += (Out.empty() ? "" : ",") + View->CellText(View->GridColumnOf(0), Row);
    return Out;
  }
  // Left clicks in the middle of a cell of the table, as the mouse makes them.
  void ClickTable(int ACol, int ARow, int Clicks = 1) {
    TKyGrid* G = Table()->Grid();
    const vcl::TRect R = G->CellRect(ACol, ARow);
    vcl::TPoint At{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    win32::ClientToScreen(G->GetHandle(), &At);
    // Moves the clock past the double-click time, so the first click does not pair with one from
    // an earlier call. The clock stands still within the loop, which is what makes Clicks = 2 a
    // double click.
    Desktop.AdvanceTime(int(win32::GetDoubleClickTime()) + 1);
    Desktop.InjectMouseMove(At);
    for (int I = 0; I < Clicks; ++I) {
      Desktop.InjectMouseButton(0, true, At);
      Desktop.InjectMouseButton(0, false, At);
    }
    Desktop.ProcessMessages();
  }
};

TEST_F(FrequencyTest, CtrlShiftFOpensTheTableOfTheCurrentColumnAndCtrlFStillFinds) {
  // The second argument of Press holds Ctrl and the third Shift.
  Press('F', true, true);
  ASSERT_NE(Table(), nullptr);
  EXPECT_EQ(Form->Prompt(), TViewerForm::TPrompt::None) << "Ctrl+Shift+F is not Find";
  EXPECT_EQ(Table()->FileColumns(), std::vector<int>{1});
  // 3 of 7 is 42.9% and 2 of 7 is 28.6%. The quoted Lyon counts with the plain one, and Lyon
  // stands before the empty city because record 2 comes before record 4.
  EXPECT_EQ(TableRows(),
            (std::vector<std::string>{"Graz|3|42.9%", "Lyon|2|28.6%", "(empty)|2|28.6%"}));
  EXPECT_EQ(Table()->CellText(2, 0), "count");
  EXPECT_TRUE(Table()->GetActive()) << "the table's window is in front and active";
  EXPECT_TRUE(Table()->Grid()->Focused());
  // An owned window stays above its owner, which keeps the table in front of the viewer.
  EXPECT_EQ(win32::GetWindow(Table()->GetHandle(), win32::GW_OWNER), Form->GetHandle());
  Press(win32::VK_ESCAPE);
  EXPECT_EQ(Table(), nullptr);
  Press('F', true);
  EXPECT_EQ(Form->Prompt(), TViewerForm::TPrompt::Find);
  EXPECT_EQ(Table(), nullptr);
}

TEST_F(FrequencyTest, SeveralColumnsTogetherCountTheirPairs) {
  Form->OpenFrequency({1, 2});
  ASSERT_NE(Table(), nullptr);
  // Records 1 and 3 share (Graz, a); the other five pairs occur once each and follow in record
  // order: 2, 4, 5, 6, 7.
  EXPECT_EQ(TableRows(),
            (std::vector<std::string>{"Graz|a|2|28.6%", "Lyon|b|1|14.3%", "(empty)|b|1|14.3%",
                                      "Graz|b|1|14.3%", "(empty)|a|1|14.3%", "Lyon|a|1|14.3%"}));
  // Row 6 is (Lyon, a). Record 2 is also in Lyon but of kind b, so filtering by city alone would
  // show 2 as well as 7.
  Table()->Grid()->FocusCell(1, 6, true);
  Press(win32::VK_RETURN);
  EXPECT_EQ(ShownIds(), "7") << "both columns must hold the chosen pair";
}

TEST_F(FrequencyTest, CtrlAndAClickOnHeadingsMarkColumnsForTheTableTogether) {
  const int City = View->GridColumnOf(1), Kind = View->GridColumnOf(2);
  // Ctrl has to be down while the click is made and is released afterwards, so that the keys
  // pressed later arrive without it.
  auto CtrlClick = [&](int ACol) {
    Desktop.InjectKey(win32::VK_CONTROL, true);
    Click(ACol, 0);
    Desktop.InjectKey(win32::VK_CONTROL, false);
    Desktop.ProcessMessages();
  };
  // Marked in the other order: the table takes them in screen order.
  CtrlClick(Kind);
  CtrlClick(City);
  EXPECT_EQ(Form->StatusBar()->GetStatus().Message, "marked for the frequency table: city, kind");
  EXPECT_EQ(View->SortColumn(), -1) << "a Ctrl+click marks instead of sorting";
  EXPECT_EQ(Form->MarkedColumns(), (std::vector<int>{1, 2}));
  win32::TSurface Picture;
  ASSERT_TRUE(win32::ComposeWindow(Grid->GetHandle(), &Picture));
  // Column 0 is the heading over the row numbers, which is not marked; it serves as the plain one
  // to compare with.
  const vcl::TRect Marked = Grid->CellRect(City, 0), Plain = Grid->CellRect(0, 0);
  constexpr uint32_t MarkedFace = 0x00B8D8F0;
  EXPECT_EQ(Picture.Pixel(Marked.Left + 4, Marked.Top + 4), MarkedFace);
  EXPECT_NE(Picture.Pixel(Plain.Left + 4, Plain.Top + 4), MarkedFace);
  Press('F', true, true);
  ASSERT_NE(Table(), nullptr);
  EXPECT_EQ(Table()->FileColumns(), (std::vector<int>{1, 2}));
  EXPECT_EQ(TableRows().front(), "Graz|a|2|28.6%");
  Press(win32::VK_ESCAPE);
  // A second Ctrl+click takes the mark off again. The marks outlive the closed table, so kind
  // alone remains, although the current cell is still in city.
  CtrlClick(City);
  EXPECT_EQ(Form->StatusBar()->GetStatus().Message, "marked for the frequency table: kind");
  Press('F', true, true);
  ASSERT_NE(Table(), nullptr);
  EXPECT_EQ(TableRows(), (std::vector<std::string>{"a|4|57.1%", "b|3|42.9%"}));
}

TEST_F(FrequencyTest, TheTableCountsWhatTheFilterKeepsAndNarrowsIt) {
  ASSERT_TRUE(Form->SetFilterText("kind = a"));
  Press('F', true, true);
  ASSERT_NE(Table(), nullptr);
  // The percentages are of the four records the filter keeps (1, 3, 6 and 7), not of all seven.
  EXPECT_EQ(TableRows(),
            (std::vector<std::string>{"Graz|2|50.0%", "(empty)|1|25.0%", "Lyon|1|25.0%"}));
  // The first row, Graz, is current when the table opens, so Enter takes it. The choice is joined
  // to the filter already set with "and" instead of replacing it.
  Press(win32::VK_RETURN);
  EXPECT_EQ(Form->FilterText(), "kind = a and city = Graz");
  EXPECT_EQ(ShownIds(), "1,3");
}

TEST_F(FrequencyTest, SeveralValuesOfSeveralColumnsAreRefusedAndTheTableStays) {
  Form->OpenFrequency({1, 2});
  Press(win32::VK_DOWN, false, true);
  Press(win32::VK_DOWN, false, true); // (Graz, a) and (Lyon, b) marked
  // Two pairs cannot be put as one list per column: city in (Graz, Lyon) and kind in (a, b) would
  // also let through records 5 and 7, whose pairs were not marked.
  Press(win32::VK_RETURN);
  ASSERT_NE(Table(), nullptr) << "the table stays open";
  EXPECT_TRUE(Table()->Grid()->Focused());
  EXPECT_EQ(Form->FilterText(), "");
  EXPECT_EQ(ShownIds(), "1,2,3,4,5,6,7");
  // The current one alone, (empty, b), is a filter.
  Table()->Grid()->GetHolder()->ClearMark();
  // The two Shift+Down steps left the current cell on row 3, so with the marks gone Enter chooses
  // (empty, b), which only record 4 holds.
  Press(win32::VK_RETURN);
  EXPECT_EQ(Table(), nullptr);
  EXPECT_EQ(Form->FilterText(), "city = \"\" and kind = b");
  EXPECT_EQ(ShownIds(), "4");
}

TEST_F(FrequencyTest, TheHeadingMenuOpensTheTableOfItsColumn) {
  // A right click on the kind heading, then the menu's last item.
  const vcl::TRect R = Grid->CellRect(View->GridColumnOf(2), 0);
  win32::TPoint At{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  win32::ClientToScreen(Grid->GetHandle(), &At);
  Desktop.InjectMouseMove(At);
  Desktop.InjectMouseButton(1, true, At);
  Desktop.InjectMouseButton(1, false, At);
  Desktop.ProcessMessages();
  vcl::TPopupWindow* Menu = Form->HeadingMenu().Menu()->GetWindow();
  ASSERT_TRUE(Menu && Menu->GetVisible());
  // The item is found by its place at the end of the menu; its caption is checked before the
  // click, so a reordered menu fails here and not with a puzzling result later.
  const int Last = int(Menu->GetShownItems().size()) - 1;
  ASSERT_EQ(Menu->GetShownItems()[size_t(Last)]->GetCaption(), "Frequency table (Ctrl+Shift+F)");
  const vcl::TRect Item = Menu->ItemRect(Last);
  const vcl::TPoint On = Menu->ClientToScreen(vcl::Point(Item.Left + 5, Item.Top + 3));
  Desktop.InjectMouseButton(0, true, On);
  Desktop.InjectMouseButton(0, false, On);
  Desktop.ProcessMessages();
  ASSERT_NE(Table(), nullptr);
  // The column comes from the heading that was clicked, not from the current cell, which SetUp put
  // in city.
  EXPECT_EQ(Table()->FileColumns(), std::vector<int>{2});
}

TEST_F(FrequencyTest, EditedCellsAddedRowsAndDeletedRowsCountAsTheViewerShowsThem) {
  // Row 1 (Graz) becomes Lyon, row 4 (empty) goes, a row added after the
  // last one holds Wien.
  EXPECT_EQ(RunScript(*Form, "edit 1 city Lyon; delrow 4; addrow 6; edit 7 city Wien"),
            std::vector<std::string>{});
  // Seven rows again: Lyon in 1, 2 and 7, Graz in 3 and 5, the empty city in 6, and Wien in the
  // added row.
  Form->OpenFrequency({1});
  ASSERT_NE(Table(), nullptr);
  EXPECT_EQ(TableRows(), (std::vector<std::string>{"Lyon|3|42.9%", "Graz|2|28.6%",
                                                   "(empty)|1|14.3%", "Wien|1|14.3%"}));
  Table()->Grid()->FocusCell(1, 4, true);
  Press(win32::VK_RETURN);
  EXPECT_EQ(Form->FilterText(), "city = Wien");
  EXPECT_EQ(Grid->GetRowCount() - View->FixedRows(), 1) << "the added row alone";
}

TEST_F(FrequencyTest, TheTableHeadingsSortIt) {
  Press('F', true, true);
  ASSERT_NE(Table(), nullptr);
  struct Step {
    int Col;
    std::vector<std::string> Rows;
  } Steps[] = {
      // Count is sorted most common first: its click turns it round, ties
      // in the order they were counted.
      {2, {"Lyon|2|28.6%", "(empty)|2|28.6%", "Graz|3|42.9%"}},
      // By value ascending, empty values last; again, descending, still last.
      {1, {"Graz|3|42.9%", "Lyon|2|28.6%", "(empty)|2|28.6%"}},
      {1, {"Lyon|2|28.6%", "Graz|3|42.9%", "(empty)|2|28.6%"}},
      // Another count column starts with the most common.
      {3, {"Graz|3|42.9%", "Lyon|2|28.6%", "(empty)|2|28.6%"}},
  };
  // The steps build on one another: each click starts from the sort the one before it left, so
  // they cannot be reordered or run alone.
  for (const Step& S : Steps) {
    ClickTable(S.Col, 0);
    EXPECT_EQ(TableRows(), S.Rows) << "after a click on heading " << S.Col;
  }
  EXPECT_EQ(Table()->SortColumn(), 3);
  EXPECT_TRUE(Table()->SortDescending());
}

TEST_F(FrequencyTest, EnterFiltersTheViewerToTheValueAndReturnsToIt) {
  Press('F', true, true);
  Press(win32::VK_DOWN);
  Press(win32::VK_RETURN);
  EXPECT_EQ(Table(), nullptr) << "the window closed";
  EXPECT_EQ(ShownIds(), "2,7") << "the quoted Lyon is the same value";
  EXPECT_TRUE(Grid->Focused()) << "the viewer has the keys again";
  EXPECT_EQ(Form->FilterText(), "city = Lyon");
  EXPECT_THAT(StatusText(Form->StatusBar()->GetStatus()),
              ::testing::HasSubstr("2 of 7 rows (filter: city = Lyon)"));
  // The next table counts what the filter left.
  Press('F', true, true);
  ASSERT_NE(Table(), nullptr);
  EXPECT_EQ(TableRows(), (std::vector<std::string>{"Lyon|2|100.0%"}));
}

TEST_F(FrequencyTest, MarkedValuesFilterToAnyOfThemAndEmptyIsAValue) {
  // Shift+Down marks the rows it passes over: Graz and Lyon.
  Press('F', true, true);
  Press(win32::VK_DOWN, false, true);
  Press(win32::VK_DOWN, false, true);
  Press(win32::VK_RETURN);
  // Shift+Down marks the row it leaves, so the empty city on row 3 is current but not marked.
  // Marks take precedence over the current row, and records 4 and 6 stay out.
  EXPECT_EQ(ShownIds(), "1,2,3,5,7");
  EXPECT_EQ(Form->FilterText(), "city in (Graz, Lyon)");
  // Without this the next table would count only the five filtered records, and row 3 would not be
  // the empty city.
  Form->ClearFilter();
  // Ctrl and a click on a row number marks a value: Lyon and the empty city.
  Press('F', true, true);
  Desktop.InjectKey(win32::VK_CONTROL, true);
  ClickTable(0, 2);
  ClickTable(0, 3);
  Desktop.InjectKey(win32::VK_CONTROL, false);
  Press(win32::VK_RETURN);
  EXPECT_EQ(ShownIds(), "2,4,6,7");
  EXPECT_EQ(Form->FilterText(), "city in (Lyon, \"\")");
}

TEST_F(FrequencyTest, ADoubleClickOnAValueFilters) {
  Press('F', true, true);
  // The value is chosen by the double click itself, with no Enter: row 1 is Graz, in records 1, 3
  // and 5.
  ClickTable(1, 1, 2);
  EXPECT_EQ(Table(), nullptr);
  EXPECT_EQ(ShownIds(), "1,3,5");
}

TEST_F(FrequencyTest, EscClosesWithoutFilteringAndKeysGoToTheTableWhileItShows) {
  Press('F', true, true);
  // Taken before any key is sent to the table, to show afterwards that the viewer's own current
  // row stayed put.
  const int MainRow = Grid->GetCurrent().Y;
  Press(win32::VK_DOWN);
  EXPECT_EQ(Table()->Grid()->GetCurrent().Y, 2);
  // The viewer's grid given the focus (a click on it) still hands the keys
  // on, but those that type a character: Space marks the viewer's row.
  Grid->SetFocus();
  Press(win32::VK_SPACE);
  EXPECT_EQ(Grid->GetHolder()->GetMarkedCount(), 1);
  EXPECT_EQ(Table()->Grid()->GetHolder()->GetMarkedCount(), 0);
  Press(win32::VK_DOWN);
  EXPECT_EQ(Table()->Grid()->GetCurrent().Y, 3);
  EXPECT_EQ(Grid->GetCurrent().Y, MainRow) << "the viewer's grid did not move";
  EXPECT_TRUE(Table()->Grid()->Focused()) << "the table is in front again";
  Press('H', true); // the viewer's hide-column key does nothing meanwhile
  EXPECT_TRUE(View->ColumnVector(1)->GetVisible());
  Press(win32::VK_ESCAPE);
  EXPECT_EQ(Table(), nullptr);
  EXPECT_EQ(ShownIds(), "1,2,3,4,5,6,7");
  Press(win32::VK_DOWN);
  EXPECT_EQ(Grid->GetCurrent().Y, MainRow + 1) << "keys reach the viewer again";
}

TEST_F(ViewerTest, AFileWithoutRecordsGivesATableWithoutValuesOrCurrentCell) {
  OpenText("heading.csv", "id,city\n");
  Form->OpenFrequency({1});
  // This pointer is good while the window is open. After Esc the form is asked again instead of
  // using it.
  TFrequencyWindow* Table = Form->Frequency();
  ASSERT_NE(Table, nullptr);
  EXPECT_TRUE(Table->Counts().empty());
  EXPECT_FALSE(Table->Grid()->HasCurrentCell());
  EXPECT_TRUE(Table->Chosen().empty());
  Press(win32::VK_RETURN);
  EXPECT_EQ(Form->Frequency(), Table) << "nothing to choose: the table stays";
  Press(win32::VK_ESCAPE);
  EXPECT_EQ(Form->Frequency(), nullptr);
}

TEST_F(ViewerTest, AFrequencyTableAskedForWhileLoadingOpensWhenTheLoadEnds) {
  // More records than the reader hands over before the window takes some.
  std::string Bytes = "id,kind\n";
  // Every third record is c, which makes 50,000 c and 100,000 d; the counts are shown with
  // thousands separators.
  for (int I = 1; I <= 150000; ++I)
    Bytes += std::to_string(I) + (I % 3 == 0 ? ",c\n" : ",d\n");
  OpenStillLoading("big.csv", Bytes);
  ASSERT_TRUE(Form->Loading()) << "the file must still be loading for this test";
  Grid->FocusCell(View->GridColumnOf(1), View->FixedRows(), true);
  // The request is remembered with its column, and only the message shows it until the load ends;
  // then the table opens over all the records and the message goes.
  Press('F', true, true);
  EXPECT_EQ(Form->Frequency(), nullptr);
  EXPECT_EQ(Form->StatusBar()->GetStatus().Message, "frequency table when loaded");
  ASSERT_TRUE(LoadToTheEnd());
  ASSERT_NE(Form->Frequency(), nullptr);
  EXPECT_EQ(Form->Frequency()->CellText(2, 1), "100,000");
  EXPECT_EQ(Form->Frequency()->CellText(2, 2), "50,000");
  EXPECT_EQ(Form->StatusBar()->GetStatus().Message, "");
}

} // namespace
} // namespace kydemo

namespace kydemo {
namespace {

TEST_F(ViewerTest, AScriptedFrequencyTableShowsItsBarsOverTheViewer) {
  Form->SetBounds(0, 0, 1000, 600);
  Form->Open(""); // the embedded sample: music is the most common category, sports the least
  Form->FinishLoading();
  Form->Show();
  Desktop.ProcessMessages();
  // A misspelt column name is reported with its step number; the empty list from the next script
  // means that all its steps succeeded.
  EXPECT_EQ(RunScript(*Form, "frequency categry"),
            std::vector<std::string>{"step 1: no column \"categry\""});
  EXPECT_EQ(RunScript(*Form, "frequency category"), std::vector<std::string>{});
  Desktop.ProcessMessages();
  TFrequencyWindow* Table = Form->Frequency();
  ASSERT_NE(Table, nullptr);
  TKyGrid* G = Table->Grid();
  ASSERT_EQ(Table->CellText(1, 1), "music");
  ASSERT_EQ(Table->CellText(2, 1), "391");
  ASSERT_EQ(Table->CellText(1, 8), "sports");
  ASSERT_EQ(Table->CellText(2, 8), "351");
  win32::TSurface Picture;
  // The picture is of the form with the windows above it, so the table's pixels can be read from
  // it.
  ASSERT_TRUE(win32::ComposeWindowOnScreen(Form->GetHandle(), &Picture));
  win32::TPoint Origin{0, 0}, FormOrigin{0, 0};
  win32::ClientToScreen(G->GetHandle(), &Origin);
  win32::ClientToScreen(Form->GetHandle(), &FormOrigin);
  // Takes a point in the table's grid to a point in the form's picture: both origins are converted
  // to screen coordinates, and their difference is the offset of the grid within the form.
  auto Pixel = [&](int X, int Y) {
    return Picture.Pixel(X + Origin.X - FormOrigin.X, Y + Origin.Y - FormOrigin.Y);
  };
  constexpr uint32_t Bar = 0x003078C0;
  // The percent column is 280 pixels wide; with 4 of room each side and 56
  // for the percentage, music's bar fills 216, sports' 216 * 351 / 391 = 193.
  const int BarCol = G->GetColCount() - 1;
  ASSERT_EQ(Table->CellText(BarCol, 0), "percent");
  // Bars are scaled to the most common value, not to 100%. Music covers offsets 4 to 219, which is
  // 216 pixels. For sports, 216 * 351 / 391 is 193.9, cut to 193, so its bar covers 4 to 196; the
  // checks take the last pixel inside each bar and the first one past it.
  const vcl::TRect Music = G->CellRect(BarCol, 1), Sports = G->CellRect(BarCol, 8);
  const int MusicY = (Music.Top + Music.Bottom) / 2, SportsY = (Sports.Top + Sports.Bottom) / 2;
  EXPECT_NE(Pixel(Music.Left + 3, MusicY), Bar);
  EXPECT_EQ(Pixel(Music.Left + 4, MusicY), Bar);
  EXPECT_EQ(Pixel(Music.Left + 219, MusicY), Bar);
  EXPECT_NE(Pixel(Music.Left + 220, MusicY), Bar);
  EXPECT_EQ(Pixel(Sports.Left + 196, SportsY), Bar);
  EXPECT_NE(Pixel(Sports.Left + 197, SportsY), Bar);
  EXPECT_NE(Pixel(Sports.Left + 100, Sports.Top + 2), Bar) << "the bar keeps off the lines";
}

} // namespace
} // namespace kydemo
