// The grid in a form file: the exact text of a default grid, a styled round
// trip, stored extents that survive their defaults, and broken files.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "KyGrids.h"
#include "grid_fixture.h"
#include "kyplatform/inspect.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/vcl/imglist.h"
#include "kyplatform/vcl/streaming.h"
#include "kyplatform/win32/desktop.h"

using namespace KyGrids;

namespace {

// Compared character by character, so the order of the lines counts as much as their values.
// Properties at their defaults are absent, GridLineWidth for one, and a font has a Style line only
// where it is bold. The two Options literals join into a single line of the form.
const std::string DefaultGridForm = "object Grid1: TKyGrid\n"
                                    "  Left = 0\n"
                                    "  Top = 0\n"
                                    "  Width = 320\n"
                                    "  Height = 120\n"
                                    "  Fonts.CurColRowFontNotMark.Color = clWindowText\n"
                                    "  Fonts.CurColRowFontNotMark.Height = -11\n"
                                    "  Fonts.CurColRowFontNotMark.Name = 'Tahoma'\n"
                                    "  Fonts.CurColRowFontMark.Color = clWindowText\n"
                                    "  Fonts.CurColRowFontMark.Height = -11\n"
                                    "  Fonts.CurColRowFontMark.Name = 'Tahoma'\n"
                                    "  Fonts.CurColRowFontNotMarkUnActive.Color = clWindowText\n"
                                    "  Fonts.CurColRowFontNotMarkUnActive.Height = -11\n"
                                    "  Fonts.CurColRowFontNotMarkUnActive.Name = 'Tahoma'\n"
                                    "  Fonts.CurColRowFontMarkUnActive.Color = clWindowText\n"
                                    "  Fonts.CurColRowFontMarkUnActive.Height = -11\n"
                                    "  Fonts.CurColRowFontMarkUnActive.Name = 'Tahoma'\n"
                                    "  Fonts.DefaultCellFont1NotMark.Color = clWindowText\n"
                                    "  Fonts.DefaultCellFont1NotMark.Height = -11\n"
                                    "  Fonts.DefaultCellFont1NotMark.Name = 'Tahoma'\n"
                                    "  Fonts.DefaultCellFont2NotMark.Color = clWindowText\n"
                                    "  Fonts.DefaultCellFont2NotMark.Height = -11\n"
                                    "  Fonts.DefaultCellFont2NotMark.Name = 'Tahoma'\n"
                                    "  Fonts.DefaultCellFontMark.Color = clHighlightText\n"
                                    "  Fonts.DefaultCellFontMark.Height = -11\n"
                                    "  Fonts.DefaultCellFontMark.Name = 'Tahoma'\n"
                                    "  Fonts.DefaultCellFontMark.Style = [fsBold]\n"
                                    "  Fonts.DefaultCellFontMarkUnActive.Color = clHighlightText\n"
                                    "  Fonts.DefaultCellFontMarkUnActive.Height = -11\n"
                                    "  Fonts.DefaultCellFontMarkUnActive.Name = 'Tahoma'\n"
                                    "  Fonts.DefaultCellFontMarkUnActive.Style = [fsBold]\n"
                                    "  Fonts.FocusCellFontNotMark.Color = clHighlightText\n"
                                    "  Fonts.FocusCellFontNotMark.Height = -11\n"
                                    "  Fonts.FocusCellFontNotMark.Name = 'Tahoma'\n"
                                    "  Fonts.FocusCellFontNotMark.Style = [fsBold]\n"
                                    "  Fonts.FocusCellFontMark.Color = clHighlightText\n"
                                    "  Fonts.FocusCellFontMark.Height = -11\n"
                                    "  Fonts.FocusCellFontMark.Name = 'Tahoma'\n"
                                    "  Fonts.FocusCellFontMark.Style = [fsBold]\n"
                                    "  Fonts.FocusCellFontNotMarkUnActive.Color = clHighlightText\n"
                                    "  Fonts.FocusCellFontNotMarkUnActive.Height = -11\n"
                                    "  Fonts.FocusCellFontNotMarkUnActive.Name = 'Tahoma'\n"
                                    "  Fonts.FocusCellFontNotMarkUnActive.Style = [fsBold]\n"
                                    "  Fonts.FocusCellFontMarkUnActive.Color = clHighlightText\n"
                                    "  Fonts.FocusCellFontMarkUnActive.Height = -11\n"
                                    "  Fonts.FocusCellFontMarkUnActive.Name = 'Tahoma'\n"
                                    "  Fonts.FocusCellFontMarkUnActive.Style = [fsBold]\n"
                                    "  Fonts.FixedButtonsFont.Color = clWindowText\n"
                                    "  Fonts.FixedButtonsFont.Height = -11\n"
                                    "  Fonts.FixedButtonsFont.Name = 'Tahoma'\n"
                                    "  Holder.ColWidths = (64 64 64 64 64)\n"
                                    "  Holder.RowHeights = (24 24 24 24 24)\n"
                                    "  FocusFrameStyle = kyffDotRect\n"
                                    "  Options = [kygoFixedVertLine, kygoFixedHorzLine, "
                                    "kygoVertLine, kygoHorzLine, kygoShowFocusCell]\n"
                                    "end\n";

// Binary mode hands over the bytes of the file unchanged, which the garbage fixture depends on. A
// missing file is reported by name but does not stop the test, since a function that returns a
// value cannot use ASSERT; the text is then empty and the case goes on to fail.
std::string Fixture(const std::string& Name) {
  std::ifstream In(std::string(KY_FORM_FIXTURES) + "/" + Name, std::ios::binary);
  EXPECT_TRUE(In) << Name;
  std::ostringstream Out;
  Out << In.rdbuf();
  return Out.str();
}

// Fixed columns are included, and a holder without columns gives an empty vector. Heights does the
// same for the rows.
std::vector<int> Widths(TKyCellsHolder& H) {
  std::vector<int> Out;
  for (int I = 0; I < H.GetColCount(); ++I)
    Out.push_back(H.GetColWidths(I));
  return Out;
}

std::vector<int> Heights(TKyCellsHolder& H) {
  std::vector<int> Out;
  for (int I = 0; I < H.GetRowCount(); ++I)
    Out.push_back(H.GetRowHeights(I));
  return Out;
}

// A form that owns an image list and a grid on it.
struct TStyledForm {
  // The form owns the two components below, so the plain pointers are good only while it lives.
  // Moving the struct hands over the form without moving the objects, and the pointers stay valid.
  std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
  TKyGrid* Grid = nullptr;
  vcl::TImageList* Images = nullptr;
};

// Gives the grid values that differ from its defaults, so that a property lost on the way to the
// file or back shows up as a difference. It is used both for saving a whole form and for a grid
// stored by itself.
TStyledForm StyledForm() {
  TStyledForm F;
  F.Form->SetName("Form1");
  F.Images = new vcl::TImageList(F.Form.get());
  // The grid's Images property is written as this name, so a read can only connect the two if the
  // list has one.
  F.Images->SetName("Images");
  F.Images->SetWidth(20);
  F.Grid = new TKyGrid(F.Form.get());
  F.Grid->SetName("Grid1");
  F.Grid->SetParent(F.Form.get());
  F.Grid->SetBounds(8, 16, 400, 200);
  // The sizing comes first because the indexes below need it: a default grid is 5 x 5 and has
  // neither row 8 nor a place for seven widths.
  F.Grid->GetHolder()->ChangeSize(7, 9);
  F.Grid->GetHolder()->SetFixedCols(2);
  F.Grid->GetHolder()->SetFixedRows(0);
  // The default goes in before the single height, giving rows 0 to 7 their 20 while row 8 then
  // gets its own 33.
  F.Grid->SetDefaultRowHeight(20);
  F.Grid->GetHolder()->SetColWidths(3, 150);
  F.Grid->GetHolder()->SetRowHeights(8, 33);
  F.Grid->SetOptions({kygoFixedVertLine, kygoShowFocusFrame, kygoRowsMarking, kygoZebraRows});
  F.Grid->SetFocusFrameStyle(kyffRect);
  F.Grid->SetGridLineWidth(2);
  F.Grid->SetScrollBars(ssVertical);
  F.Grid->GetColors()->SetGridLineColor(vcl::clRed);
  // Three different bytes, so a round trip that swaps or drops one cannot pass.
  F.Grid->GetColors()->SetColor(kycBakgroundFieldColor, vcl::TColor(0x00123456));
  F.Grid->GetFonts()->GetFixedButtonsFont()->SetName("DejaVu Sans");
  F.Grid->GetFonts()->GetFixedButtonsFont()->SetStyle({vcl::fsBold, vcl::fsUnderline});
  F.Grid->SetImages(F.Images);
  return F;
}

} // namespace

TEST(GridForm, ADefaultGridWritesOnlyWhatDiffersThenItsListsAndFonts) {
  TKyGrid Grid(nullptr);
  Grid.SetName("Grid1");
  EXPECT_EQ(vcl::WriteComponentText(&Grid), DefaultGridForm);
  // Reads the literal text, not the output just checked, into a grid that has no name yet. That
  // the second text matches shows that the values and the name all come from the file.
  TKyGrid Read(nullptr);
  vcl::ReadComponentText(DefaultGridForm, &Read);
  EXPECT_EQ(vcl::WriteComponentText(&Read), DefaultGridForm);
}

TEST(GridForm, AStyledGridOnItsFormReadsBackAsItWasSaved) {
  // Has to outlive both forms, hence the first declaration.
  win32::TDesktop Desktop;
  TStyledForm Saved = StyledForm();
  const std::string Text = vcl::WriteComponentText(Saved.Form.get());
  // Four spaces, because the grid is nested in the form here. The reference is stored as the
  // component's name, not as a copy of the list.
  EXPECT_NE(Text.find("    Images = Images\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("    Holder.ColWidths = (64 64 64 150 64 64 64)\n"), std::string::npos)
      << Text;

  // Starts without components: the read itself has to create the grid and the image list, set
  // their owner and parent, and join them by name.
  vcl::TForm Form(nullptr);
  vcl::ReadComponentText(Text, &Form);
  auto* Grid = dynamic_cast<TKyGrid*>(Form.FindComponent("Grid1"));
  auto* Images = dynamic_cast<vcl::TImageList*>(Form.FindComponent("Images"));
  // A cast gives null both for a missing component and for one of the wrong class, so the test
  // stops here before using either pointer.
  ASSERT_TRUE(Grid && Images);
  EXPECT_EQ(Grid->GetParent(), &Form);
  EXPECT_EQ(Grid->GetImages(), Images);
  EXPECT_EQ(Images->GetWidth(), 20);
  // Rect takes edges, not sizes: 8 + 400 = 408 and 16 + 200 = 216.
  EXPECT_EQ(Grid->GetBoundsRect(), vcl::Rect(8, 16, 408, 216));
  EXPECT_EQ(Grid->GetHolder()->GetFixedCols(), 2);
  EXPECT_EQ(Grid->GetHolder()->GetFixedRows(), 0);
  EXPECT_EQ(Widths(*Grid->GetHolder()), (std::vector<int>{64, 64, 64, 150, 64, 64, 64}));
  EXPECT_EQ(Heights(*Grid->GetHolder()), (std::vector<int>{20, 20, 20, 20, 20, 20, 20, 20, 33}));
  EXPECT_EQ(Grid->GetOptions(), Saved.Grid->GetOptions());
  EXPECT_EQ(Grid->GetFocusFrameStyle(), kyffRect);
  EXPECT_EQ(Grid->GetGridLineWidth(), 2);
  EXPECT_EQ(Grid->GetScrollBars(), ssVertical);
  EXPECT_EQ(Grid->GetColors()->GetGridLineColor(), vcl::clRed);
  EXPECT_EQ(Grid->GetColors()->GetBakgroundFieldColor(), vcl::TColor(0x00123456));
  EXPECT_EQ(Grid->GetFonts()->GetFixedButtonsFont()->GetName(), "DejaVu Sans");
  EXPECT_EQ(Grid->GetFonts()->GetFixedButtonsFont()->GetStyle(),
            (vcl::TFontStyles{vcl::fsBold, vcl::fsUnderline}));
  // StyledForm never moves the focus. With two fixed columns and no fixed row, (2, 0) is the first
  // cell that is not fixed.
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 0));
  EXPECT_EQ(vcl::WriteComponentText(&Form), Text);
}

TEST(GridForm, StoredWidthsSurviveADefaultThatDiffers) {
  TKyGrid Saved(nullptr);
  // The form then carries both a default and a list of widths that disagrees with it at column 2.
  // After the read the list must win, however the default is applied, and the same holds for row
  // 0, which is a fixed row.
  Saved.SetDefaultColWidth(80);
  Saved.SetDefaultRowHeight(30);
  Saved.GetHolder()->SetColWidths(2, 150);
  Saved.GetHolder()->SetRowHeights(0, 12);
  const std::string Text = vcl::WriteComponentText(&Saved);
  TKyGrid Read(nullptr);
  int Sized = 0;
  Read.SetOnColumnSized([&](vcl::TObject*) { ++Sized; });
  vcl::ReadComponentText(Text, &Read);
  EXPECT_EQ(Widths(*Read.GetHolder()), (std::vector<int>{80, 80, 150, 80, 80}));
  EXPECT_EQ(Heights(*Read.GetHolder()), (std::vector<int>{12, 30, 30, 30, 30}));
  EXPECT_EQ(Read.GetDefaultColWidth(), 80);
  // Only requires that the handler was told at all; how many calls one read makes is left open.
  EXPECT_GT(Sized, 0);
  EXPECT_EQ(vcl::WriteComponentText(&Read), Text);
}

// A read applies the lines in order and stops at the first bad one. So each case checks the
// error's place and wording, and then that the holder has what the lines before it set and still
// keeps its invariants.
TEST(GridForm, BrokenFilesRaiseAReadErrorAndLeaveAUsableGrid) {
  struct Case {
    const char* File;
    // Counted from 1, the object line being the first.
    int Line;
    std::string Property, Reason;
    int Cols, Rows;          // the holder after the error: what the good lines set
    std::vector<int> Widths; // likewise
  };
  // Parentheses matter: this is five times 64, whereas braces would make a vector of the two
  // values 5 and 64.
  const std::vector<int> Five(5, 64);
  // Counts such as 8 or 6 columns show that an earlier good line took effect, since a default grid
  // has 5. The fixed_too_big message is built from the library's own constant and so follows its
  // wording. For the garbage file no property name could be read, so the error carries the
  // component's name instead.
  const Case Cases[] = {
      {"unknown_property.kyform", 3, "Holder.Colour", "unknown property of TKyCellsHolder", 8, 5,
       std::vector<int>(8, 64)},
      {"wrong_type.kyform", 3, "GridLineWidth", "an integer expected, found a name", 8, 5,
       std::vector<int>(8, 64)},
      {"short_list.kyform",
       3,
       "Holder.ColWidths",
       "the list ends where an integer was expected",
       3,
       5,
       {64, 80, 64}},
      {"long_list.kyform", 4, "Holder.RowHeights", "the list holds more values than expected", 5, 2,
       Five},
      {"truncated.kyform", 3, "Holder.ColWidths", "the list is not closed", 5, 5, Five},
      {"negative_count.kyform", 3, "Holder.RowCount", "-2 is outside 0..2147483647", 6, 5,
       std::vector<int>(6, 64)},
      {"fixed_too_big.kyform", 3, "Holder.FixedCols",
       std::string("TKyCellsHolder::") + vcl::SFixedColTooBig, 6, 5, std::vector<int>(6, 64)},
      {"negative_width.kyform", 3, "Holder.ColWidths", "an extent of -40000 at 1", 6, 5,
       std::vector<int>(6, 64)},
      {"binary_garbage.kyform", 2, "Grid1", "a property name expected, found '#0'", 5, 5, Five},
  };
  for (const Case& C : Cases) {
    KyTest::TEventRecorder Rec; // outlives the grid, whose release it records
    TKyGrid Grid(nullptr);
    Rec.Attach(&Grid);
    try {
      vcl::ReadComponentText(Fixture(C.File), &Grid);
      // Does not end the test, so the remaining files are still tried.
      ADD_FAILURE() << C.File << ": no error";
    } catch (const vcl::EReadError& E) {
      EXPECT_EQ(E.Line(), C.Line) << C.File;
      EXPECT_EQ(E.Property(), C.Property) << C.File;
      EXPECT_EQ(E.Reason(), C.Reason) << C.File;
    }
    // The loading state has to be left on the error path too, or the grid would go on behaving as
    // if a read were under way.
    EXPECT_FALSE(Grid.GetComponentState().Contains(vcl::csLoading)) << C.File;
    EXPECT_EQ(Grid.GetHolder()->GetColCount(), C.Cols) << C.File;
    EXPECT_EQ(Grid.GetHolder()->GetRowCount(), C.Rows) << C.File;
    EXPECT_EQ(Widths(*Grid.GetHolder()), C.Widths) << C.File;
    EXPECT_EQ(KyTest::StoreViolations(Grid), "") << C.File;
    // Still a working grid: it sizes and tells its handlers again.
    Grid.GetHolder()->SetRowCount(Grid.GetHolder()->GetRowCount() + 1);
    EXPECT_FALSE(Rec.Take().empty()) << C.File;
  }
}

// A grid stored on its own, as a viewer keeps a layout, refers to the
// components of the form that owns it.
TEST(GridForm, AGridReadOnItsOwnFindsItsFormsImagesAndRepaintsOnceLoaded) {
  win32::TDesktop Desktop;
  TStyledForm F = StyledForm();
  // Here the grid is the root of the text, so its properties are indented by two spaces instead of
  // four.
  const std::string Text = vcl::WriteComponentText(F.Grid);
  EXPECT_NE(Text.find("  Images = Images\n"), std::string::npos) << Text;
  // Cleared so that the check after the read can only pass if the read found the list again
  // through the grid's owner.
  F.Grid->SetImages(nullptr);
  F.Form->Show();
  Desktop.ProcessMessages();
  // Nothing may be waiting for a repaint before the read, otherwise the rectangles found
  // afterwards could not be put down to it.
  ASSERT_TRUE(win32::GetUpdateRects(F.Grid->GetHandle()).empty());
  vcl::ReadComponentText(Text, F.Grid);
  EXPECT_EQ(F.Grid->GetImages(), F.Images);
  const std::vector<vcl::TRect> Pending = win32::GetUpdateRects(F.Grid->GetHandle());
  // The read sets dozens of properties, yet exactly one rectangle, the whole client area, may be
  // pending. The size is asserted first because the next line uses element 0.
  ASSERT_EQ(Pending.size(), 1u);
  EXPECT_EQ(Pending[0], F.Grid->GetClientRect());
}

// States the store reaches by deletions and sizings, written and read back.
TEST(GridForm, EveryStateTheStoreCanBeInReadsBack) {
  struct Case {
    const char* Name;
    void (*Make)(TKyCellsHolder&);
    // Expected right after Make, before anything is written, so a case that no longer reaches its
    // state fails by itself and does not pass as an ordinary round trip.
    int Cols, FixedCols, Rows, FixedRows;
  };
  const Case Cases[] = {
      {"every column fixed after deletions",
       [](TKyCellsHolder& H) {
         H.SetFixedCols(2);
         // Deletes from the highest index down, so the remaining indexes do not shift. Five
         // columns lose 4, 3 and 2, and the two that are left are both fixed.
         for (int I : {4, 3, 2})
           H.DeleteCol(I);
       },
       2, 2, 5, 1},
      {"no columns", [](TKyCellsHolder& H) { H.ChangeSize(0, 5); }, 0, 0, 5, 1},
      {"no rows", [](TKyCellsHolder& H) { H.ChangeSize(5, 0); }, 5, 1, 0, 0},
      {"one column, fixed",
       [](TKyCellsHolder& H) {
         // Leaves only column 0, which is the one fixed column of a default grid.
         for (int I : {4, 3, 2, 1})
           H.DeleteCol(I);
       },
       1, 1, 5, 1},
      {"fixed rows deleted below the fixed count",
       [](TKyCellsHolder& H) {
         H.SetFixedRows(3);
         // Deleting 4 and 3 leaves three rows, all fixed. Deleting row 0 then takes away a fixed
         // row, so the fixed count must fall from 3 to 2 together with the row count.
         for (int I : {4, 3, 0})
           H.DeleteRow(I);
       },
       5, 1, 2, 2},
      {"negative extents",
       [](TKyCellsHolder& H) {
         H.SetColWidths(1, -7);
         // -32767 is the lowest extent a setter keeps, so it must also be accepted when read back.
         // Negative extents are stored as they are, not turned into 0.
         H.SetRowHeights(2, -32767);
       },
       5, 1, 5, 1},
  };
  for (const Case& C : Cases) {
    TKyGrid Saved(nullptr);
    Saved.SetName("Grid1");
    C.Make(*Saved.GetHolder());
    EXPECT_EQ(Saved.GetHolder()->GetColCount(), C.Cols) << C.Name;
    EXPECT_EQ(Saved.GetHolder()->GetFixedCols(), C.FixedCols) << C.Name;
    EXPECT_EQ(Saved.GetHolder()->GetRowCount(), C.Rows) << C.Name;
    EXPECT_EQ(Saved.GetHolder()->GetFixedRows(), C.FixedRows) << C.Name;
    const std::string Text = vcl::WriteComponentText(&Saved);
    TKyGrid Read(nullptr);
    // The text is added to the message because the state was produced by code and there is no
    // fixture file to look at.
    EXPECT_NO_THROW(vcl::ReadComponentText(Text, &Read)) << C.Name << "\n" << Text;
    EXPECT_EQ(vcl::WriteComponentText(&Read), Text) << C.Name;
    // Comparing the extents directly catches what equal texts could hide: a value that the writer
    // leaves out both times.
    EXPECT_EQ(Widths(*Read.GetHolder()), Widths(*Saved.GetHolder())) << C.Name;
    EXPECT_EQ(Heights(*Read.GetHolder()), Heights(*Saved.GetHolder())) << C.Name;
  }
}
