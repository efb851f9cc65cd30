#pragma once
// The canvas the XOR indicators (the sizing line, the moving marker) are
// drawn on between paints.

#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/windows.h"

namespace KyGrids {

// Outside a paint the canvas has no context: it borrows the window's for as
// long as this lives, and its pen and brush are given back as they were.
class TLineCanvas {
public:
  TLineCanvas(vcl::TCanvas* Canvas, win32::HWND Window) : FCanvas(Canvas), FWindow(Window) {
    if (!FCanvas->HandleAllocated()) {
      FBorrowed = win32::GetDC(FWindow);
      FCanvas->SetHandle(FBorrowed);
    }
    FSavedPen.Assign(FCanvas->GetPen());
    FSavedBrush.Assign(FCanvas->GetBrush());
  }
  ~TLineCanvas() {
    FCanvas->GetPen()->Assign(&FSavedPen);
    FCanvas->GetBrush()->Assign(&FSavedBrush);
    if (!FBorrowed) return;
    FCanvas->SetHandle(nullptr);
    win32::ReleaseDC(FWindow, FBorrowed);
  }
  TLineCanvas(const TLineCanvas&) = delete;
  TLineCanvas& operator=(const TLineCanvas&) = delete;

private:
  vcl::TCanvas* FCanvas;
  win32::HWND FWindow;
  win32::HDC FBorrowed = nullptr;
  vcl::TPen FSavedPen;
  vcl::TBrush FSavedBrush;
};

} // namespace KyGrids
