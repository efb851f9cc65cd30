// The column summary in the viewer: Ctrl+I, following the current column,
// the rows the grid shows, waiting for a load, Esc; and the histogram's bars
// in the picture a script makes.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "kyplatform/inspect.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"
#include "script.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

using namespace KyGrids;

const std::string Sales = "id,amount,region\n"
                          "1,10,north\n"
                          "2,20,south\n"
                          "3,,north\n"
                          "4,60,east\n"
                          "5,30,north\n";

constexpr uint32_t BarPixel = 0x003078C0;

std::string Figure(const TSummaryPanel* P, const std::string& Label) {
  for (const TSummaryLine& L : SummaryLines(P->Summary()))
    if (L.Label == Label) return L.Value;
  return "(no " + Label + ")";
}

TEST_F(ViewerTest, SummaryFollowsTheColumnAndTheRowsShown) {
  Form->SetBounds(0, 0, 1000, 500);
  OpenText("sales.csv", Sales);
  const TSummaryPanel* P = Form->Summary();
  Grid->FocusCell(View->GridColumnOf(1), View->FixedRows(), true);
  const int Wide = Grid->GetWidth();
  Key('I', true);
  ASSERT_TRUE(Form->SummaryShown());
  EXPECT_EQ(Grid->GetWidth(), Wide - TSummaryPanel::Width) << "the panel stands beside the grid";
  // 10, 20, 60, 30: mean 30, median 25; one empty cell.
  const struct {
    const char* Label;
    const char* Value;
  } Amount[] = {{"type", "integer"}, {"rows", "5"},  {"empty cells", "1"}, {"min", "10"},
                {"max", "60"},       {"mean", "30"}, {"median", "25"}};
  EXPECT_EQ(P->Column(), "amount");
  for (const auto& F : Amount)
    EXPECT_EQ(Figure(P, F.Label), F.Value) << F.Label;

  // The next column: north three times of five.
  Key(win32::VK_RIGHT);
  EXPECT_EQ(P->Column(), "region");
  EXPECT_EQ(Figure(P, "most common"), "north (3)");
  EXPECT_EQ(Figure(P, "distinct values"), "3");

  // Rows the grid hides (as a filter does) are left out: 2 and 4 remain.
  for (int64_t Record : {0, 2, 4})
    View->RecordRow(Record)->SetVisible(false);
  Form->UpdateStatus();
  EXPECT_EQ(Figure(P, "rows"), "2");
  EXPECT_EQ(Figure(P, "most common"), "none: every value appears once");
  Key(win32::VK_LEFT);
  EXPECT_EQ(Figure(P, "mean"), "40");

  Key(win32::VK_ESCAPE);
  EXPECT_FALSE(Form->SummaryShown());
  EXPECT_EQ(Grid->GetWidth(), Wide);
  // Ctrl+I shows it and hides it again.
  Key('I', true);
  EXPECT_TRUE(Form->SummaryShown());
  Key('I', true);
  EXPECT_FALSE(Form->SummaryShown());
}

TEST_F(ViewerTest, SummaryReadsTheEditedCellsAndAddedRows) {
  Form->SetBounds(0, 0, 1000, 500);
  OpenText("sales.csv", Sales);
  ASSERT_NE(Form->Edits(), nullptr);
  const TSummaryPanel* P = Form->Summary();
  const int Amount = View->GridColumnOf(1), F = View->FixedRows();
  Grid->FocusCell(Amount, F, true);
  Key('I', true);
  EXPECT_EQ(Figure(P, "max"), "60");
  std::string Message;
  // 100, 20, 60, 30: mean 52.5.
  ASSERT_TRUE(Form->Edits()->SetCell(Amount, F, "100", Message)) << Message;
  Form->UpdateStatus();
  EXPECT_EQ(Figure(P, "max"), "100");
  EXPECT_EQ(Figure(P, "mean"), "52.5");
  // A row added at the end with 2 in it: 212 over 5.
  ASSERT_TRUE(Form->Edits()->AddRowAfter(F + 4, Message)) << Message;
  ASSERT_TRUE(Form->Edits()->SetCell(Amount, F + 5, "2", Message)) << Message;
  Form->UpdateStatus();
  EXPECT_EQ(Figure(P, "rows"), "6");
  EXPECT_EQ(Figure(P, "mean"), "42.4");
  EXPECT_EQ(Figure(P, "min"), "2");
  // Undone, the added row is empty again.
  ASSERT_TRUE(Form->Edits()->Undo(Message)) << Message;
  Form->UpdateStatus();
  EXPECT_EQ(Figure(P, "empty cells"), "2");
  EXPECT_EQ(Figure(P, "mean"), "52.5");
}

TEST_F(ViewerTest, SummaryWaitsForTheLoadAndSaysSo) {
  {
    std::ofstream Out(ScratchPath("big.csv"), std::ios::binary);
    Out << "n\n";
    for (int I = 1; I <= 150000; ++I)
      Out << I % 7 << '\n';
  }
  Form->SetBounds(0, 0, 900, 400);
  Form->Open(ScratchPath("big.csv"));
  Form->Show();
  Desktop.ProcessMessages();
  ASSERT_TRUE(Form->Loading()) << "the file must still be loading for this test";
  Key('I', true);
  EXPECT_TRUE(Form->Summary()->Waiting());
  EXPECT_EQ(Form->StatusBar()->GetStatus().Message, "summary when loaded");
  for (int I = 0; I < 100000 && Form->Loading(); ++I) {
    Desktop.AdvanceTime(10);
    Desktop.ProcessMessages();
  }
  ASSERT_FALSE(Form->Loading());
  EXPECT_FALSE(Form->Summary()->Waiting());
  EXPECT_EQ(Form->StatusBar()->GetStatus().Message, "") << "the wait is over";
  EXPECT_EQ(Figure(Form->Summary(), "rows"), "150,000");
  EXPECT_EQ(Figure(Form->Summary(), "max"), "6");
}

// Runs of bar colour along a pixel row of the panel.
int BarRuns(const win32::TSurface& S, int Y, int FromX, int ToX) {
  int Runs = 0;
  bool In = false;
  for (int X = FromX; X < ToX; ++X) {
    const bool Bar = S.Pixel(X, Y) == BarPixel;
    Runs += Bar && !In;
    In = Bar;
  }
  return Runs;
}

TEST_F(ViewerTest, ScriptedSummaryPictureShowsTheHistogramBars) {
  Form->SetBounds(0, 0, 1100, 700);
  Form->Open(""); // the embedded sample
  Form->FinishLoading();
  Form->Show();
  Desktop.ProcessMessages();
  View = Form->View();
  const struct {
    const char* Script;
    bool Upright;
    int Bars; // bars with a count, as the sample's values give them
  } Table[] = {
      {"summary amount", true, 20},
      {"summary date", true, 20},
      {"summary category", false, 8},
  };
  for (const auto& C : Table) {
    SCOPED_TRACE(C.Script);
    EXPECT_EQ(RunScript(*Form, C.Script), std::vector<std::string>{});
    Desktop.ProcessMessages();
    TSummaryPanel* P = Form->Summary();
    win32::TSurface Picture;
    ASSERT_TRUE(win32::ComposeWindow(P->GetHandle(), &Picture));
    const vcl::TRect Chart = P->ChartRect();
    int Counted = 0;
    for (const THistogramBar& B : P->Summary().Bars)
      Counted += B.Count > 0;
    ASSERT_EQ(Counted, C.Bars);
    if (C.Upright) {
      // Just above the axis every bar with a count stands apart from the next.
      const int Base = Chart.Bottom - 19 - 2;
      EXPECT_EQ(BarRuns(Picture, Base, Chart.Left, Chart.Right), C.Bars);
      // Near the top only the tallest bars reach.
      EXPECT_LE(BarRuns(Picture, Chart.Top + 6, Chart.Left, Chart.Right), 2);
      EXPECT_EQ(BarRuns(Picture, Chart.Top - 30, 0, Picture.Width), 0) << "no bar above the chart";
    } else {
      // A bar a value, one under the other: a column through them crosses each.
      int Runs = 0;
      bool In = false;
      for (int Y = Chart.Top; Y < Chart.Bottom; ++Y) {
        const bool Bar = Picture.Pixel(Chart.Left + 150, Y) == BarPixel;
        Runs += Bar && !In;
        In = Bar;
      }
      EXPECT_EQ(Runs, C.Bars);
    }
  }
}

} // namespace
} // namespace kydemo
