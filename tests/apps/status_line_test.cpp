// The status line's one line, from its values.

#include <gtest/gtest.h>

#include "csv_text.h"
#include "status_line.h"

namespace kydemo {
namespace {

// Checks the text made from a TStatus against whole expected lines. Each table row gets a fresh
// copy of one base status, changes a few fields through a lambda and compares the complete string,
// so the order of the parts and their separators are checked along with the words. A second table
// checks the digit grouping of Grouped by itself: at zero, on both sides of the first comma, and
// below zero.
TEST(StatusLine, SaysWhatTheViewerShows) {
  TStatus Base;
  Base.File = "data.csv";
  Base.Rows = 1234567;
  Base.Columns = 10;
  Base.LoadSeconds = 1.234;
  const struct {
    const char* Name;
    void (*Change)(TStatus&);
    const char* Text;
  } Table[] = {
      {"plain", [](TStatus&) {}, "data.csv  |  1,234,567 x 10  |  loaded in 1.23 s"},
      {"position_marks_sort",
       [](TStatus& S) {
         S.Row = 1000;
         S.Column = "amount";
         S.Marked = 3;
         S.Sort = "amount";
         S.Descending = true;
       },
       "data.csv  |  1,234,567 x 10  |  3 marked  |  row 1,000, amount  |  sorted by amount, "
       "descending  |  loaded in 1.23 s"},
      {"loading",
       [](TStatus& S) {
         // LoadSeconds still holds 1.234 here, but the load time must stay out of the line until
         // loading ends.
         S.Loading = true;
         // A half percent: 42.5 must come out as 42, not 43.
         S.Progress = 0.425;
       },
       "data.csv  |  1,234,567 x 10  |  loading 42%"},
      {"problem_and_message",
       [](TStatus& S) {
         S.Problem = "line 7, column 3: unbalanced quote";
         S.Message = "copied";
       },
       "data.csv  |  1,234,567 x 10  |  copied  |  line 7, column 3: unbalanced quote  |  loaded "
       "in 1.23 s"},
      {"prompt_hides_the_rest",
       [](TStatus& S) {
         S.Prompt = "Find: ";
         S.Input = "graz";
       },
       "Find: graz"},
      {"prompt_keeps_its_answer",
       [](TStatus& S) {
         S.Prompt = "Find: ";
         S.Input = "graz";
         S.Message = "wrapped to the top";
       },
       "Find: graz  |  wrapped to the top"},
      {"no_records",
       [](TStatus& S) {
         S.Rows = 0;
         S.Columns = 1;
       },
       "data.csv  |  0 records, 1 column  |  loaded in 1.23 s"},
      {"hidden_columns_counted_and_named",
       [](TStatus& S) {
         S.Hidden = {"note", "date"};
       },
       "data.csv  |  1,234,567 x 10  |  2 hidden: note, date  |  loaded in 1.23 s"},
      {"many_hidden_columns_named_in_part",
       [](TStatus& S) {
         // The count covers all five, but only three are named before the dots.
         S.Hidden = {"a", "b", "c", "d", "e"};
       },
       "data.csv  |  1,234,567 x 10  |  5 hidden: a, b, c, ...  |  loaded in 1.23 s"},
      {"open_prompt_keeps_its_answer",
       [](TStatus& S) {
         S.Prompt = "Open: ";
         S.Input = "da";
         S.Message = "2 fit: data.csv  dates.tsv";
         // Set to show that it stays out: an open prompt lets the message through, not the
         // problem.
         S.Problem = "line 7, column 3: unbalanced quote";
       },
       "Open: da  |  2 fit: data.csv  dates.tsv"},
  };
  for (const auto& C : Table) {
    TStatus S = Base;
    C.Change(S);
    EXPECT_EQ(StatusText(S), C.Text) << C.Name;
  }
}

TEST(StatusLine, GroupsDigits) {
  const struct {
    int64_t Value;
    const char* Text;
  } Table[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {-1234567, "-1,234,567"}};
  for (const auto& C : Table)
    EXPECT_EQ(Grouped(C.Value), C.Text);
}

} // namespace
} // namespace kydemo
