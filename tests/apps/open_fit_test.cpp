// The open prompt (completion of file names, recent and offered files) and
// fitting columns to their texts by a double click on a heading line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/windows.h"
#include "open_prompt.h"
#include "viewer_fixture.h"

namespace kydemo {
namespace {

using namespace KyGrids;
using Strings = std::vector<std::string>;
using TPrompt = TViewerForm::TPrompt;

class OpenPrompt : public ViewerTest {
protected:
  OpenPrompt() {
    for (const char* Name : {"cars.csv", "cats.csv", "dogs.csv", "sub/inner.csv", ".hidden.csv"}) {
      std::filesystem::create_directories(std::filesystem::path(ScratchPath(Name)).parent_path());
      std::ofstream(ScratchPath(Name)) << "name\n" << Name << "\n";
    }
  }
  std::string Status() const { return Form->StatusBar()->GetStatus().Input; }
  std::string Message() const { return Form->StatusBar()->GetStatus().Message; }
};

TEST_F(OpenPrompt, FileNamesCompleteFromTheTypedFolder) {
  const std::string D = Dir + "/";
  const struct {
    std::string Typed;
    Strings Names;
  } Cases[] = {
      {D + "ca", {D + "cars.csv", D + "cats.csv"}},
      {D + "d", {D + "dogs.csv"}},
      {D + "s", {D + "sub/"}},
      {D + "sub/", {D + "sub/inner.csv"}},
      {D + ".h", {D + ".hidden.csv"}},
      {D, {D + "cars.csv", D + "cats.csv", D + "dogs.csv", D + "sub/"}},
      {D + "x", {}},
      {D + "nowhere/a", {}},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(CompleteFileName(C.Typed), C.Names) << C.Typed;
  EXPECT_EQ(CommonStart({"abc", "abd", "ab"}), "ab");
  EXPECT_EQ(CommonStart({}), "");
}

TEST_F(OpenPrompt, TabCompletesThenStepsThroughWhatFitsAndEnterOpens) {
  OpenText("dogs.csv", "name\nrex\n");
  const std::string D = Dir + "/";
  Press('O', true);
  ASSERT_EQ(Form->Prompt(), TPrompt::Open);
  Form->SetPromptInput(D + "c");
  const struct {
    int Key;
    bool Shift;
    std::string Input, Message;
  } Steps[] = {
      {win32::VK_TAB, false, D + "ca", "2 fit: cars.csv  cats.csv"},
      {win32::VK_TAB, false, D + "cars.csv", ""},
      {win32::VK_TAB, false, D + "cats.csv", ""},
      {win32::VK_TAB, false, D + "cars.csv", ""},
      {win32::VK_TAB, true, D + "cats.csv", ""},
  };
  for (const auto& S : Steps) {
    Press(S.Key, false, S.Shift);
    EXPECT_EQ(Status(), S.Input);
    EXPECT_EQ(Message(), S.Message) << S.Input;
  }
  Press(win32::VK_RETURN);
  Form->FinishLoading();
  EXPECT_EQ(Form->View()->Document()->Name(), "cats.csv");
  EXPECT_EQ(Form->Prompt(), TPrompt::None);
  // Into a folder and on.
  Press('O', true);
  Form->SetPromptInput(D + "s");
  Press(win32::VK_TAB);
  EXPECT_EQ(Status(), D + "sub/");
  Press(win32::VK_TAB);
  EXPECT_EQ(Status(), D + "sub/inner.csv");
  // What fits first is typed out already: Tab goes on to the next.
  std::ofstream(ScratchPath("sub/inner.csv.gz")) << "x";
  Form->SetPromptInput(D + "sub/inner");
  Press(win32::VK_TAB);
  EXPECT_EQ(Status(), D + "sub/inner.csv");
  EXPECT_EQ(Message(), "2 fit: inner.csv  inner.csv.gz");
  Press(win32::VK_TAB);
  EXPECT_EQ(Status(), D + "sub/inner.csv.gz");
  Form->SetPromptInput(D + "q");
  Press(win32::VK_TAB);
  EXPECT_EQ(Message(), "no file starts with " + D + "q");
  // Tab stays in the prompt: the focus stays on the grid.
  EXPECT_EQ(win32::GetFocus(), Grid->GetHandle());
  Press(win32::VK_ESCAPE);
  EXPECT_EQ(Form->Prompt(), TPrompt::None);
}

TEST_F(OpenPrompt, UpAndDownOfferTheCommandLinesFilesThenTheRecentOnes) {
  Form->SetRecentPlace(ScratchPath("recent"));
  for (const char* Name : {"cars.csv", "cats.csv", "dogs.csv"}) {
    Form->Open(ScratchPath(Name));
    Form->FinishLoading();
  }
  Form->Show();
  Desktop.ProcessMessages();
  // Newest first, kept on disk.
  const Strings Recent{ScratchPath("dogs.csv"), ScratchPath("cats.csv"), ScratchPath("cars.csv")};
  EXPECT_EQ(TRecentFiles(ScratchPath("recent")).Files(), Recent);
  Form->OfferFiles({ScratchPath("sub/inner.csv"), ScratchPath("dogs.csv")});
  Press('O', true);
  Form->SetPromptInput("typed");
  const struct {
    int Key;
    std::string Input;
  } Steps[] = {
      {win32::VK_UP, ScratchPath("sub/inner.csv")},
      {win32::VK_UP, ScratchPath("dogs.csv")},
      {win32::VK_UP, ScratchPath("cats.csv")}, // dogs.csv once only
      {win32::VK_UP, ScratchPath("cars.csv")},
      {win32::VK_UP, ScratchPath("cars.csv")}, // the oldest holds
      {win32::VK_DOWN, ScratchPath("cats.csv")},
      {win32::VK_DOWN, ScratchPath("dogs.csv")},
      {win32::VK_DOWN, ScratchPath("sub/inner.csv")},
      {win32::VK_DOWN, "typed"},
  };
  const int Row = Grid->GetCurrent().Y;
  for (const auto& S : Steps) {
    Press(S.Key);
    EXPECT_EQ(Status(), S.Input);
  }
  EXPECT_EQ(Grid->GetCurrent().Y, Row) << "the prompt took Up and Down";
  Press(win32::VK_UP);
  Press(win32::VK_RETURN);
  Form->FinishLoading();
  EXPECT_EQ(Form->View()->Document()->Name(), "inner.csv");
  EXPECT_EQ(TRecentFiles(ScratchPath("recent")).Files().front(), ScratchPath("sub/inner.csv"));
}

// The widths a fit must give: the widest text in the marked font, measured
// here, and 14 pixels around it.
int Measured(TKyGrid* Grid, const std::string& Text) {
  vcl::TBitmap B;
  B.SetWidth(1);
  B.SetHeight(1);
  B.GetCanvas()->GetFont()->Assign(Grid->GetFonts()->GetFont(kyfDefaultCellFontMark));
  return B.GetCanvas()->TextWidth(Text) + 14;
}

const std::string Long = "a rather long note that runs well past the width an automatic fit gives";

TEST_F(ViewerTest, ADoubleClickOnAHeadingLineFitsThatColumn) {
  OpenText("notes.csv", "id,note,n\n1,short," + std::string("7") + "\n2," + Long + ",8\n");
  const int Note = View->GridColumnOf(1);
  EXPECT_EQ(Grid->GetColWidths(Note), 360) << "the automatic fit stops at 360";
  Grid->SetColWidths(Note, 50);
  const vcl::TRect R = Grid->CellRect(Note, 0);
  ClickGrid({R.Right, R.Top + 5}, 2);
  EXPECT_EQ(Grid->GetColWidths(Note), Measured(Grid, Long));
  EXPECT_EQ(Grid->GetGridState(), kygsNormal);
  // The id column: its heading "id" with room for the sort arrow is wider than "2".
  const int Id = View->GridColumnOf(0);
  Grid->SetColWidths(Id, 120);
  const vcl::TRect I = Grid->CellRect(Id, 0);
  ClickGrid({I.Right, I.Top + 5}, 2);
  EXPECT_EQ(Grid->GetColWidths(Id), std::max(40, Measured(Grid, "id \xE2\x96\xB2")));
  // A single click on the line sizes nothing.
  const vcl::TRect N = Grid->CellRect(Note, 0);
  ClickGrid({N.Right, N.Top + 5}, 1);
  EXPECT_EQ(Grid->GetColWidths(Note), Measured(Grid, Long));
}

TEST_F(ViewerTest, CtrlShiftWFitsEveryColumn) {
  OpenText("notes.csv", "id,note\n1,short\n2," + Long + "\n");
  Grid->SetColWidths(1, 300);
  Grid->SetColWidths(2, 45);
  Key('W', true, true);
  EXPECT_EQ(Grid->GetColWidths(View->GridColumnOf(0)),
            std::max(40, Measured(Grid, "id \xE2\x96\xB2")));
  EXPECT_EQ(Grid->GetColWidths(View->GridColumnOf(1)), Measured(Grid, Long));
  // The window shows the new widths everywhere: a full repaint changes nothing.
  win32::TSurface Fitted, Repainted;
  ASSERT_TRUE(win32::ComposeWindow(Form->GetHandle(), &Fitted));
  Grid->InvalidateGrid();
  Desktop.ProcessMessages();
  ASSERT_TRUE(win32::ComposeWindow(Form->GetHandle(), &Repainted));
  EXPECT_TRUE(Fitted.Pixels == Repainted.Pixels);
}

TEST_F(ViewerTest, AClickOnAMergedUpperHeadingSortsByNone) {
  OpenText("people.csv", "id,address.city,address.zip\n2,Lyon,1200\n1,Graz,0041\n");
  ASSERT_EQ(View->FixedRows(), 2);
  const vcl::TRect Upper = Grid->CellRect(2, 0);
  // Clear of the line between its two columns, where a press would size.
  ClickGrid({Upper.Left + 12, (Upper.Top + Upper.Bottom) / 2});
  EXPECT_EQ(View->SortColumn(), -1) << "address stands for two columns";
  const vcl::TRect City = Grid->CellRect(2, 1);
  ClickGrid({(City.Left + City.Right) / 2, (City.Top + City.Bottom) / 2});
  EXPECT_EQ(View->SortColumn(), 1);
  // A heading that spans both rows sorts from either.
  const vcl::TRect Id = Grid->CellRect(1, 0);
  ClickGrid({(Id.Left + Id.Right) / 2, Id.Top + 3});
  EXPECT_EQ(View->SortColumn(), 0);
}

} // namespace
} // namespace kydemo
