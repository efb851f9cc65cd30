#include <gtest/gtest.h>

#include <memory>

#include "KyGrids.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"

using namespace KyGrids;

namespace {

struct FocusStateTest : ::testing::Test {
  win32::TDesktop Desktop;
};

} // namespace

TEST_F(FocusStateTest, OnAFormTheActiveControlAndTheActiveFormDecide) {
  auto* Form = new vcl::TForm(nullptr);
  Form->SetBounds(0, 0, 500, 300);
  auto* Other = new vcl::TCustomControl(Form);
  Other->SetParent(Form);
  Other->SetTabStop(true);
  auto* Grid = new TKyGrid(Form);
  Grid->SetParent(Form);
  EXPECT_FALSE(Grid->IsActiveControl());
  EXPECT_FALSE(Grid->HasFocus());

  Form->Show();
  Form->SetActiveControl(Grid);
  EXPECT_TRUE(Grid->IsActiveControl());
  EXPECT_TRUE(Grid->HasFocus());

  Form->SetActiveControl(Other);
  EXPECT_FALSE(Grid->IsActiveControl());
  EXPECT_TRUE(Grid->HasFocus()); // says nothing about which control has the focus
  delete Form;
}

TEST_F(FocusStateTest, WithoutAFormTheFocusWindowChainDecides) {
  // A grid on a plain parent window: no form above it.
  auto Parent = std::make_unique<vcl::TForm>(nullptr);
  TKyGrid Grid(nullptr);
  EXPECT_FALSE(Grid.IsActiveControl()); // no window yet, and none is made for the question
  EXPECT_FALSE(Grid.HandleAllocated());
  EXPECT_FALSE(Grid.HasFocus());

  win32::HWND Own = Grid.GetHandle();
  win32::WNDCLASSA Class;
  Class.lpfnWndProc = &win32::DefWindowProcA;
  Class.lpszClassName = "Plain";
  win32::RegisterClassA(&Class);
  win32::HWND Child = win32::CreateWindowExA(0, "Plain", "", win32::WS_CHILD | win32::WS_VISIBLE, 0,
                                             0, 10, 10, Own, nullptr);
  ASSERT_TRUE(win32::IsWindow(Child));
  win32::SetFocus(Child);
  EXPECT_TRUE(Grid.IsActiveControl()); // a child of the grid's window has the focus
  win32::SetFocus(Own);
  EXPECT_TRUE(Grid.IsActiveControl());
  win32::SetFocus(Parent->GetHandle());
  EXPECT_FALSE(Grid.IsActiveControl());
  win32::DestroyWindow(Child);
}
