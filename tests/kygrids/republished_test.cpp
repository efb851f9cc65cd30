// The framework's placement and inherited values on the grid: behaviour on a
// form and the form text round trip.

#include <gtest/gtest.h>

#include "KyGrids.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/vcl/menus.h"
#include "kyplatform/vcl/streaming.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"

using namespace KyGrids;

namespace {

// Puts a grid on a 300 by 200 form and checks how the two work together. Three tests set values on
// the grid or the form, write the form as text, read that text into a second, empty form and
// examine the grid found there. The last test uses no text: it changes the shown form and watches
// which values the grid takes over and which it keeps.
struct GridOnForm : ::testing::Test {
  GridOnForm() {
    Form->SetName("Form1");
    Form->SetBounds(0, 0, 300, 200);
    // The form is passed as owner and frees the grid, so the fixture holds a plain pointer and
    // never deletes it.
    Grid = new TKyGrid(Form.get());
    Grid->SetName("Grid1");
    Grid->SetParent(Form.get());
  }
  // Declared before Form, so it is built first and outlives the form and its windows.
  win32::TDesktop Desktop;
  std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
  TKyGrid* Grid = nullptr;
};

// Matches a whole line indented by four spaces, the depth of a component inside the form. Asking
// for "ShowHint = True" is therefore not met by "ParentShowHint = True".
bool Has(const std::string& Text, const std::string& Line) {
  return Text.find("\n    " + Line + "\n") != std::string::npos;
}

TEST_F(GridOnForm, APlacedGridWithValuesOfItsOwnReadsBackAsSaved) {
  Grid->SetAlign(vcl::alClient);
  Grid->GetConstraints()->SetMaxWidth(250);
  // Only ParentFont is switched off by name. Setting a reading order, 3D look or hint of the
  // grid's own clears the matching Parent flag, as the lines expected below show.
  Grid->SetBiDiMode(vcl::bdRightToLeft);
  Grid->SetCtl3D(false);
  Grid->SetParentFont(false);
  Grid->SetShowHint(true);
  Grid->SetDragMode(vcl::dmAutomatic);
  Grid->SetDragCursor(vcl::crHandPoint);
  // alClient would fill all 300 pixels across, but the greatest width of 250 cuts it short; the
  // height is the form's full 200.
  EXPECT_EQ(Grid->GetBoundsRect(), vcl::Rect(0, 0, 250, 200));
  const std::string Text = vcl::WriteComponentText(Form.get());
  for (const char* Line :
       {"Align = alClient", "BiDiMode = bdRightToLeft", "Constraints.MaxWidth = 250",
        "Ctl3D = False", "ParentBiDiMode = False", "ParentCtl3D = False", "ParentFont = False",
        "ParentShowHint = False", "ShowHint = True", "DragCursor = -21", "DragMode = dmAutomatic"})
    EXPECT_TRUE(Has(Text, Line)) << Line << " in\n" << Text;
  for (const char* Default : {"Anchors", "DragKind"})
    EXPECT_EQ(Text.find(Default), std::string::npos) << Default << " has its default";

  vcl::TForm Read(nullptr);
  vcl::ReadComponentText(Text, &Read);
  auto* G = dynamic_cast<TKyGrid*>(Read.FindComponent("Grid1"));
  // The cast gives null when the component is absent or of another class, so the test must stop
  // here before G is used.
  ASSERT_TRUE(G);
  EXPECT_EQ(G->GetAlign(), vcl::alClient);
  EXPECT_EQ(G->GetConstraints()->GetMaxWidth(), 250);
  EXPECT_EQ(G->GetBiDiMode(), vcl::bdRightToLeft);
  EXPECT_FALSE(G->GetCtl3D());
  EXPECT_FALSE(G->GetParentBiDiMode() || G->GetParentCtl3D() || G->GetParentFont() ||
               G->GetParentShowHint());
  EXPECT_TRUE(G->GetShowHint());
  EXPECT_EQ(G->GetDragMode(), vcl::dmAutomatic);
  EXPECT_EQ(G->GetDragCursor(), vcl::crHandPoint);
  EXPECT_EQ(G->GetBoundsRect(), vcl::Rect(0, 0, 250, 200));
  // Writing the second form again also catches differences in values not checked one by one above.
  EXPECT_EQ(vcl::WriteComponentText(&Read), Text);
  // Laid out once loaded, and from then on with every size of its form.
  Read.SetBounds(0, 0, 200, 150);
  // A width of 200 is below the limit of 250, so the grid now fills the form completely.
  EXPECT_EQ(G->GetBoundsRect(), vcl::Rect(0, 0, 200, 150));
}

TEST_F(GridOnForm, AnchorsAndFollowedValuesAreStoredOnlyWhenTheyDiffer) {
  Grid->SetBounds(10, 10, 200, 100);
  Grid->SetAnchors({vcl::akLeft, vcl::akTop, vcl::akRight, vcl::akBottom});
  Form->SetShowHint(true);
  // Shows that the grid really took the form's value; otherwise its absence from the text would
  // prove nothing.
  ASSERT_TRUE(Grid->GetShowHint());
  const std::string Text = vcl::WriteComponentText(Form.get());
  EXPECT_TRUE(Has(Text, "Anchors = [akLeft, akTop, akRight, akBottom]")) << Text;
  // Values taken from the form are the form's business, not the grid's.
  for (const char* Name : {"BiDiMode", "Ctl3D", "ShowHint", "ParentBiDiMode", "ParentCtl3D",
                           "ParentFont", "ParentShowHint"})
    EXPECT_EQ(Text.find(Name), std::string::npos) << Name;

  vcl::TForm Read(nullptr);
  vcl::ReadComponentText(Text, &Read);
  auto* G = dynamic_cast<TKyGrid*>(Read.FindComponent("Grid1"));
  ASSERT_TRUE(G);
  Read.SetBounds(0, 0, 400, 250);
  // The grid ended at 210, 110 in the 300 by 200 form, 90 pixels from the right and bottom edges.
  // Anchored on all sides it keeps those distances: 400 - 90 = 310 and 250 - 90 = 160.
  EXPECT_EQ(G->GetBoundsRect(), vcl::Rect(10, 10, 310, 160));
}

TEST_F(GridOnForm, ThePopupMenuIsStoredByNameAndFoundAgain) {
  auto* Menu = new vcl::TPopupMenu(Form.get());
  // The reference is stored as this name, so the menu needs one before the form is written.
  Menu->SetName("GridMenu");
  Menu->SetAutoPopup(false);
  Grid->SetPopupMenu(Menu);
  const std::string Text = vcl::WriteComponentText(Form.get());
  EXPECT_TRUE(Has(Text, "PopupMenu = GridMenu")) << Text;
  vcl::TForm Read(nullptr);
  vcl::ReadComponentText(Text, &Read);
  auto* G = dynamic_cast<TKyGrid*>(Read.FindComponent("Grid1"));
  auto* M = dynamic_cast<vcl::TPopupMenu*>(Read.FindComponent("GridMenu"));
  ASSERT_TRUE(G && M);
  // The grid must point to the second form's own menu, not to the one it was saved with.
  EXPECT_EQ(G->GetPopupMenu(), M);
  EXPECT_FALSE(M->GetAutoPopup());
  EXPECT_EQ(vcl::WriteComponentText(&Read), Text);
  // A menu that goes leaves no reference behind.
  delete M;
  EXPECT_EQ(G->GetPopupMenu(), nullptr);
}

TEST_F(GridOnForm, TheGridFollowsItsFormsFontReadingOrderAnd3DLook) {
  Form->Show();
  EXPECT_TRUE(Grid->GetParentFont() && Grid->GetParentBiDiMode() && Grid->GetParentCtl3D());
  EXPECT_FALSE(Grid->GetParentColor());

  Form->GetFont()->SetName("DejaVu Sans Mono");
  EXPECT_EQ(Grid->GetFont()->GetName(), "DejaVu Sans Mono");

  Form->SetBiDiMode(vcl::bdRightToLeft);
  EXPECT_TRUE(Grid->UseRightToLeftAlignment());

  // The grid makes its window anew for the other look.
  win32::HWND Before = Grid->GetHandle();
  Form->SetCtl3D(false);
  EXPECT_FALSE(Grid->GetCtl3D());
  EXPECT_FALSE(win32::IsWindow(Before));
  // The old handle is dead by now, so the style has to be read through a newly fetched one.
  EXPECT_FALSE(win32::GetWindowLongPtrA(Grid->GetHandle(), win32::GWL_EXSTYLE) &
               win32::WS_EX_CLIENTEDGE);

  // The grid's colour is its own from its creation on.
  const vcl::TColor Own = Grid->GetColor();
  Form->SetColor(vcl::clRed);
  EXPECT_EQ(Grid->GetColor(), Own);

  // A change made on the grid's own font ends the following.
  Grid->GetFont()->SetStyle({vcl::fsBold});
  EXPECT_FALSE(Grid->GetParentFont());
  Form->GetFont()->SetName("DejaVu Serif");
  // Only the style was changed, yet the whole font stops following: the name stays the one taken
  // from the form earlier.
  EXPECT_EQ(Grid->GetFont()->GetName(), "DejaVu Sans Mono");
}

} // namespace
