// Sorting by several columns: the order, the marks in the headings, the
// status line and the layout that keeps the keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "kyplatform/inspect.h"
#include "kyplatform/win32/windows.h"
#include "layout_store.h"
#include "sort_keys.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

using namespace KyGrids;

// Three records share Graz and three share the score 5, so a single key leaves ties. Record 5 has
// no score and must come last among its equals in either direction.
const std::string Towns = "id,city,score\n"
                          "1,Graz,5\n"
                          "2,Lyon,3\n"
                          "3,Graz,9\n"
                          "4,Brno,5\n"
                          "5,Lyon,\n"
                          "6,Graz,5\n";

// A sorted heading is drawn as its name, one of these marks and, when there are several keys, the
// key's place, such as 1 for the first.
constexpr const char* Up = " \xE2\x96\xB2";
constexpr const char* Down = " \xE2\x96\xBC";

TEST(SortPlaces, EqualValuesShareAPlaceAndKeysCombine) {
  const std::vector<std::string> City = {"Graz", "Lyon", "Graz", "Brno", "Lyon", "Graz", ""};
  const std::vector<std::string> Score = {"5", "3", "9", "5", "", "5", "1"};
  // The views point into V itself, so the reader leaves its string argument alone, and V must
  // outlive the reader.
  auto Of = [](const std::vector<std::string>& V) {
    return [&V](uint32_t R, std::string&) { return std::string_view(V[R]); };
  };
  const uint32_t N = uint32_t(City.size());
  // Brno 0, Graz 1, Lyon 2, empty last.
  EXPECT_EQ(PlaceRecords(N, Of(City), TColumnType::Text, false),
            (std::vector<uint32_t>{1, 2, 1, 0, 2, 1, 3}));
  // Descending: 9, 5, 3, 1, then the empty one.
  EXPECT_EQ(PlaceRecords(N, Of(Score), TColumnType::Integer, true),
            (std::vector<uint32_t>{1, 2, 0, 1, 4, 1, 3}));
  // City ascending, then score descending; equal records in record order.
  const auto CityUp = PlaceRecords(N, Of(City), TColumnType::Text, false);
  const auto ScoreDown = PlaceRecords(N, Of(Score), TColumnType::Integer, true);
  // The result gives each record its row. Record 3 has city place 0 and gets row 0. Records 0, 2
  // and 5 share city place 1; their score places 1, 0 and 1 put record 2 on row 1, then 0 and 5 on
  // rows 2 and 3.
  EXPECT_EQ(RankByPlaces({CityUp, ScoreDown}), (std::vector<uint32_t>{2, 4, 1, 0, 5, 3, 6}));
  EXPECT_EQ(RankByPlaces({ScoreDown, CityUp}), (std::vector<uint32_t>{2, 4, 0, 1, 6, 3, 5}));
}

class ViewerMultiSort : public ViewerTest {
protected:
  std::vector<std::string> Ids() const {
    std::vector<std::string> Out;
    for (int Row = View->FixedRows(); Row < Grid->GetRowCount(); ++Row)
      Out.push_back(View->CellText(View->GridColumnOf(0), Row));
    return Out;
  }
  // Name must be one of the file's columns, as the search ends only on a match. Shift goes down
  // and is processed before the click, and is let go afterwards so that the next click can be a
  // plain one.
  void HeadingClick(const char* Name, bool Shift) {
    int F = 0;
    while (View->ColumnName(F) != Name)
      ++F;
    if (Shift) Desktop.InjectKey(win32::VK_SHIFT, true);
    Desktop.ProcessMessages();
    Click(View->GridColumnOf(F), View->FixedRows() - 1);
    if (Shift) Desktop.InjectKey(win32::VK_SHIFT, false);
    Desktop.ProcessMessages();
  }
  // The heading texts drawn by the next paint.
  std::set<std::string> DrawnHeadings() {
    win32::StartDrawTextRecord();
    Grid->InvalidateGrid();
    Desktop.ProcessMessages();
    win32::StopDrawTextRecord();
    std::set<std::string> Out;
    const int HeadingBottom = Grid->CellRect(1, View->FixedRows() - 1).Bottom;
    // Texts of other windows and of the rows below the headings are dropped. Being a set, the
    // result holds a text once however often it was drawn.
    for (const auto& R : win32::DrawTextRecords())
      if (R.Window == Grid->GetHandle() && R.Rect.Bottom <= HeadingBottom) Out.insert(R.Text);
    win32::ClearDrawTextRecords();
    return Out;
  }
};

TEST_F(ViewerMultiSort, ShiftClicksAddKeysWithTheirPlaces) {
  OpenText("towns.csv", Towns);
  // Each step goes on from the one before. With score ascending as second key, Graz reads 1, 6, 3
  // (5, 5, 9); turned round it reads 3, 1, 6. In Lyon record 5 stays behind 2 both times, as its
  // score is empty.
  const struct {
    const char* Name;
    const char* Column;
    bool Shift;
    std::vector<std::string> Ids;
    std::set<std::string> Headings;
    const char* Sorted;
  } Steps[] = {
      {"a plain click sorts by one key",
       "city",
       false,
       {"4", "1", "3", "6", "2", "5"},
       {"#", "id", std::string("city") + Up, "score"},
       "sorted by city, ascending"},
      {"shift adds a second key, ascending",
       "score",
       true,
       {"4", "1", "6", "3", "2", "5"},
       {"#", "id", std::string("city") + Up + "1", std::string("score") + Up + "2"},
       "sorted by city, ascending, then score, ascending"},
      {"shift on a key turns it round",
       "score",
       true,
       {"4", "3", "1", "6", "2", "5"},
       {"#", "id", std::string("city") + Up + "1", std::string("score") + Down + "2"},
       "sorted by city, ascending, then score, descending"},
      {"shift on the first key turns it round",
       "city",
       true,
       {"2", "5", "3", "1", "6", "4"},
       {"#", "id", std::string("city") + Down + "1", std::string("score") + Down + "2"},
       "sorted by city, descending, then score, descending"},
      {"a plain click starts over",
       "score",
       false,
       {"2", "1", "4", "6", "3", "5"},
       {"#", "id", "city", std::string("score") + Up},
       "sorted by score, ascending"},
  };
  for (const auto& S : Steps) {
    HeadingClick(S.Column, S.Shift);
    EXPECT_EQ(Ids(), S.Ids) << S.Name;
    EXPECT_EQ(DrawnHeadings(), S.Headings) << S.Name;
    EXPECT_NE(StatusText(Form->StatusBar()->GetStatus()).find(S.Sorted), std::string::npos)
        << S.Name << ": " << StatusText(Form->StatusBar()->GetStatus());
  }
}

TEST_F(ViewerMultiSort, TheLayoutKeepsEveryKeyInOrder) {
  TLayoutStore Store(ScratchPath("towns.layout"));
  Form->SetLayoutPlace([&](const std::string&) { return Store.Path(); });
  OpenText("towns.csv", Towns);
  HeadingClick("score", false);
  // A second plain click on the only key turns it to descending.
  HeadingClick("score", false);
  HeadingClick("city", true);
  Form->SaveLayout();
  std::ifstream In(Store.Path());
  // The extra brackets round the first iterator keep this from being read as a function
  // declaration.
  const std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  EXPECT_NE(Text.find("sort desc score\nsort asc city\n"), std::string::npos) << Text;

  // Opened again, the keys sort the rows and mark the headings.
  NewForm();
  // The place must be set before OpenText, because opening the file is what brings the saved keys
  // back.
  Form->SetLayoutPlace([&](const std::string&) { return Store.Path(); });
  OpenText("towns.csv", Towns);
  // Record 3 leads with 9. The three fives go by city, so 4 from Brno comes before 1 and 6 from
  // Graz.
  EXPECT_EQ(Ids(), (std::vector<std::string>{"3", "4", "1", "6", "2", "5"}));
  EXPECT_EQ(DrawnHeadings(), (std::set<std::string>{"#", "id", std::string("city") + Up + "2",
                                                    std::string("score") + Down + "1"}));

  // A key the file lacks, or a column named twice, is passed over.
  std::ofstream(Store.Path()) << "kygrid-demo layout 1\nsort asc gone\nsort desc city\n"
                                 "sort asc city\nsort asc id\n";
  // The temporary stream closes at the end of its statement, so the layout is fully written before
  // the form reads it.
  NewForm();
  Form->SetLayoutPlace([&](const std::string&) { return Store.Path(); });
  OpenText("towns.csv", Towns);
  // The first line for city wins: had the later ascending one replaced it, record 4 from Brno
  // would lead. The id key then orders the records within each town.
  EXPECT_EQ(Ids(), (std::vector<std::string>{"2", "5", "1", "3", "6", "4"}));
  ASSERT_EQ(View->SortKeys().size(), 2u);
}

TEST_F(ViewerMultiSort, KeysChosenWhileLoadingSortAtTheEnd) {
  // More records than the reader hands over before the window takes some:
  // a group of ten a record, ids down within it.
  constexpr int Records = 150000;
  std::string Bytes = "id,group\n";
  for (int I = 1; I <= Records; ++I)
    Bytes += std::to_string(I) + ',' + std::to_string(I % 10) + '\n';
  OpenStillLoading("big.csv", Bytes);
  ASSERT_TRUE(Form->Loading()) << "the file must still be loading for this test";
  // Group becomes the first key; the first shift click adds id ascending and the second turns it
  // to descending.
  HeadingClick("group", false);
  HeadingClick("id", true);
  HeadingClick("id", true);
  EXPECT_EQ(Form->StatusBar()->GetStatus().Message, "sorting when loaded");
  EXPECT_EQ(View->CellText(View->GridColumnOf(0), View->FixedRows()), "1") << "not sorted yet";
  // The limit on rounds makes a load that never ends fail at the assertion below instead of
  // hanging the test.
  for (int I = 0; I < 100000 && Form->Loading(); ++I) {
    Desktop.AdvanceTime(10);
    Desktop.ProcessMessages();
  }
  ASSERT_FALSE(Form->Loading());
  // Group 0 first, its largest id first: 150000, 149990, ...
  const std::vector<std::string> All = Ids();
  const std::vector<std::string> Top(All.begin(), All.begin() + 3);
  EXPECT_EQ(Top, (std::vector<std::string>{"150000", "149990", "149980"}));
  // Keys hold the column's index in the file and whether it descends: group is 1, id is 0.
  EXPECT_EQ(View->SortKeys(), (std::vector<TSortKey>{{1, false}, {0, true}}));
}

TEST(LayoutText, KeepsSeveralSortKeys) {
  TLayout L;
  L.Sort = "city";
  // Sort holds the first key and ThenBy the rest, with true for descending. The name with a space
  // checks that reading does not stop at the blank.
  L.ThenBy = {{"score", true}, {"a name", false}};
  const std::string Text = WriteLayout(L);
  EXPECT_NE(Text.find("sort asc city\nsort desc score\nsort asc a name\n"), std::string::npos);
  TLayout Back;
  std::string Error;
  ASSERT_TRUE(ReadLayout(Text, Back, Error)) << Error;
  EXPECT_EQ(Back, L);
}

} // namespace
} // namespace kydemo

namespace kydemo {
namespace {

// Random tables sorted by random keys against a plain stable sort that
// compares the values themselves: empty last, numbers by value, texts by
// letters then case, each key in its direction.
TEST(SortPlaces, SeveralKeysAgreeWithAStableSortOfTheValues) {
  // The fixed seed gives the same tables on every run, so a failing round can be repeated.
  std::mt19937 Rng(77);
  const char* Words[] = {"", " ", "a", "A", "b", "B", "ab", "aB", "0", "10", "9"};
  for (int Round = 0; Round < 200; ++Round) {
    const uint32_t N = 1 + Rng() % 40;
    const int Keys = 1 + int(Rng() % 3);
    std::vector<std::vector<std::string>> Cols(static_cast<size_t>(Keys),
                                               std::vector<std::string>(N));
    std::vector<TColumnType> Types;
    std::vector<bool> Down;
    for (int K = 0; K < Keys; ++K) {
      const bool Number = Rng() % 2;
      Types.push_back(Number ? TColumnType::Decimal : TColumnType::Text);
      Down.push_back(Rng() % 2);
      // Numbers are -3.5 to -1.5 or 0.5 to 3.5, and about one in five is empty; so few values make
      // ties common. The cast to int comes before the subtraction, which would otherwise wrap as
      // unsigned.
      for (std::string& V : Cols[size_t(K)])
        V = Number ? (Rng() % 5 == 0 ? "" : std::to_string(int(Rng() % 7) - 3) + ".5")
                   : Words[Rng() % std::size(Words)];
    }
    std::vector<std::vector<uint32_t>> Places;
    for (int K = 0; K < Keys; ++K)
      Places.push_back(PlaceRecords(
          N, [&](uint32_t R, std::string&) { return std::string_view(Cols[size_t(K)][R]); },
          Types[size_t(K)], Down[size_t(K)]));
    const std::vector<uint32_t> Rank = RankByPlaces(Places);
    std::vector<uint32_t> Got(N), Want(N);
    for (uint32_t R = 0; R < N; ++R) {
      // Rank gives the row of each record; this turns it into the record on each row, the form
      // Want has. Ranks 2, 0, 1 become records 1, 2, 0.
      Got[Rank[R]] = R;
      Want[R] = R;
    }
    auto Compare = [&](int K, uint32_t A, uint32_t B) {
      const std::string &X = Cols[size_t(K)][A], &Y = Cols[size_t(K)][B];
      double U = 0, V = 0;
      const bool Num = Types[size_t(K)] == TColumnType::Decimal;
      const bool EmptyX = Num ? !SortNumber(X, U) : X.find_first_not_of(' ') == std::string::npos;
      const bool EmptyY = Num ? !SortNumber(Y, V) : Y.find_first_not_of(' ') == std::string::npos;
      // Empty values are settled before the direction is applied, so they stay last when
      // descending too. Two of them count as equal, which leaves the choice to the next key.
      if (EmptyX || EmptyY) return EmptyX == EmptyY ? 0 : EmptyX ? 1 : -1;
      const int C = Num ? (U < V ? -1 : U > V ? 1 : 0) : CompareText(X, Y);
      return Down[size_t(K)] ? -C : C;
    };
    std::stable_sort(Want.begin(), Want.end(), [&](uint32_t A, uint32_t B) {
      // The first key that differs decides. Records equal in every key give false both ways round,
      // and the stable sort keeps them in record order.
      for (int K = 0; K < Keys; ++K)
        if (int C = Compare(K, A, B)) return C < 0;
      return false;
    });
    ASSERT_EQ(Got, Want) << "round " << Round;
  }
}

} // namespace
} // namespace kydemo
