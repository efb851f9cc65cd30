#pragma once
// The framework's graphics classes: canvas, pen, brush, font, bitmap.

#include "kyplatform/classes.h"
#include "kyplatform/win32types.h"

namespace vcl {

class TCanvas : public TPersistent {
public:
  TCanvas();
  ~TCanvas() override;
  const char* ClassName() const override { return "TCanvas"; }

  win32::HDC GetHandle() const { return FHandle; }
  void SetHandle(win32::HDC Value) { FHandle = Value; }

private:
  win32::HDC FHandle = nullptr;
};

} // namespace vcl
