// The viewer reads fields from the file, so the grid makes cells only for the
// rows it draws: whatever a user does, a big file never gets a cell per field.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "grid_fixture.h"
#include "kyplatform/win32/windows.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

using KyGrids::TKyTestAccess;

constexpr int Records = 20000;

std::string ManyRecords() {
  const char* Cities[] = {"Graz", "Lyon", "Oslo"};
  std::string Text = "id,name,city,score\n";
  for (int I = 0; I < Records; ++I)
    Text += std::to_string(Records - I) + ",n" + std::to_string(I * 7 % 1000) + "," +
            Cities[I % 3] + "," + std::to_string(I % 97) + ".5\n";
  return Text;
}

class ViewerCells : public ViewerTest {
protected:
  int MadeRows() const {
    const KyGrids::TKyCellsHolder* H = Grid->GetHolder();
    return H->GetRowCount() - TKyTestAccess::UnmadeRows(H);
  }
};

TEST_F(ViewerCells, OnlyTheRowsDrawnGetCellsWhateverTheUserDoes) {
  Form->SetBounds(0, 0, 600, 400);
  OpenText("many.csv", ManyRecords());
  ASSERT_EQ(View->Records(), Records);
  // A screen holds fewer than 30 rows; each step below shows one or two.
  EXPECT_LT(MadeRows(), 40) << "after the load";
  const int Name = View->GridColumnOf(1);
  const struct {
    const char* What;
    std::function<void()> Do;
  } Steps[] = {
      {"a heading click that sorts", [&] { Click(Name, 0); }},
      {"PgDn twice", [&] { Key(win32::VK_NEXT), Key(win32::VK_NEXT); }},
      {"Ctrl+End", [&] { Key(win32::VK_END, true); }},
      {"Ctrl+A", [&] { Key('A', true); }},
      {"Ctrl+C", [&] { Key('C', true); }},
      {"a find that reads every record",
       [&] {
         Key('F', true);
         Form->SetPromptInput("nowhere");
         Key(win32::VK_RETURN);
         Key(win32::VK_ESCAPE);
       }},
      {"a filter",
       [&] {
         Key('L', true, true);
         Form->SetPromptInput("city = Oslo");
         Key(win32::VK_RETURN);
       }},
      {"the summary of a column",
       [&] {
         Key('I', true);
         Key(win32::VK_ESCAPE);
       }},
      {"the frequency table",
       [&] {
         Key('F', true, true);
         Key(win32::VK_ESCAPE);
       }},
      {"an edit, saved",
       [&] {
         Key('7');
         Key(win32::VK_RETURN);
         Key('S', true);
       }},
  };
  for (const auto& S : Steps) {
    const int Before = MadeRows();
    S.Do();
    EXPECT_LT(MadeRows() - Before, 70) << S.What;
  }
  EXPECT_LT(MadeRows(), 400);
  // What was done was done: the copy holds every record, the filter shows a third.
  const std::string Copied = win32::GetClipboardText();
  EXPECT_EQ(std::count(Copied.begin(), Copied.end(), '\n'), 20001);
  EXPECT_EQ(Grid->GetRowCount() - Grid->GetFixedRows(), 6666);
}

} // namespace
} // namespace kydemo
