#include <gtest/gtest.h>

#include "kyplatform/vcl/imglist.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/gdi.h"

using namespace vcl;

namespace {

// Two 4 x 4 images side by side: red on a fuchsia ground, blue on fuchsia.
void MakeStrip(TBitmap& Strip) {
  Strip.SetSize(8, 4);
  TCanvas* C = Strip.GetCanvas();
  C->GetBrush()->SetColor(clFuchsia);
  C->FillRect(Rect(0, 0, 8, 4));
  C->SetPixels(1, 1, clRed);
  C->SetPixels(5, 2, clBlue);
}

} // namespace

TEST(ImageList, AddMaskedDrawsOnlyOpaquePixels) {
  win32::TDesktop Desktop;
  TImageList List(nullptr);
  List.SetWidth(4);
  List.SetHeight(4);
  TBitmap Strip;
  MakeStrip(Strip);
  EXPECT_EQ(List.AddMasked(&Strip, clFuchsia), 0);
  EXPECT_EQ(List.GetCount(), 2);

  TBitmap Target;
  Target.SetSize(10, 10);
  Target.GetCanvas()->GetBrush()->SetColor(clGreen);
  Target.GetCanvas()->FillRect(Rect(0, 0, 10, 10));
  List.Draw(Target.GetCanvas(), 2, 2, 1);
  EXPECT_EQ(Target.GetCanvas()->GetPixels(3, 4), clBlue);
  EXPECT_EQ(Target.GetCanvas()->GetPixels(2, 2), clGreen);
  List.SetBkColor(clYellow);
  List.Draw(Target.GetCanvas(), 2, 2, 0);
  EXPECT_EQ(Target.GetCanvas()->GetPixels(2, 2), clYellow);
  EXPECT_EQ(Target.GetCanvas()->GetPixels(3, 3), clRed);
  List.Draw(Target.GetCanvas(), 0, 0, 5); // out of range: nothing

  // GetBitmap draws over the bitmap's brush colour; the bottom-left pixel is
  // then the automatic transparent colour.
  List.SetBkColor(clNone);
  TBitmap One;
  EXPECT_TRUE(List.GetBitmap(1, &One));
  EXPECT_EQ(One.GetWidth(), 4);
  EXPECT_EQ(One.GetCanvas()->GetPixels(1, 2), clBlue);
  EXPECT_EQ(One.GetTransparentColor(), clWhite | 0x02000000);
  EXPECT_FALSE(List.GetBitmap(2, &One));
}

TEST(ImageList, ChangeLinksAreToldAndReleased) {
  win32::TDesktop Desktop;
  auto List = std::make_unique<TImageList>(nullptr);
  TChangeLink A, B;
  int ACount = 0, BCount = 0;
  A.SetOnChange([&](TObject* Sender) {
    EXPECT_EQ(Sender, List.get());
    ++ACount;
  });
  B.SetOnChange([&](TObject*) { ++BCount; });
  List->RegisterChanges(&A);
  List->RegisterChanges(&B);
  List->RegisterChanges(&A); // once only
  EXPECT_EQ(A.GetSender(), List.get());
  List->Change();
  List->UnRegisterChanges(&B);
  EXPECT_EQ(B.GetSender(), nullptr);
  TBitmap Strip;
  MakeStrip(Strip);
  List->SetWidth(4);
  List->SetHeight(4);
  List->Add(&Strip, nullptr);
  EXPECT_EQ(BCount, 1);
  EXPECT_EQ(ACount, 4);
  // A destroyed list leaves no link pointing at it.
  List.reset();
  EXPECT_EQ(A.GetSender(), nullptr);
  {
    TImageList Other(nullptr);
    auto Short = std::make_unique<TChangeLink>();
    Other.RegisterChanges(Short.get());
    Short.reset(); // unregisters itself
    Other.Change();
  }
}
