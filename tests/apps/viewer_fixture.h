#pragma once
// A viewer form on a fresh headless desktop, opened on bytes written to a
// scratch file.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kyplatform/win32/desktop.h"
#include "viewer_form.h"

namespace kydemo {

class ViewerTest : public ::testing::Test {
protected:
  ViewerTest();
  ~ViewerTest() override;

  // Writes Bytes to a scratch file NAME, opens it, reads it whole, shows the form.
  void OpenText(const std::string& Name, const std::string& Bytes);
  std::string ScratchPath(const std::string& Name) const;
  // The texts of a grid row, number column first.
  std::vector<std::string> RowTexts(int ARow) const;
  // A key pressed and released with the given modifiers held, as the
  // keyboard makes it, and the messages it causes handled.
  void Key(int VirtualKey, bool Ctrl = false, bool Shift = false);
  // A left click in the middle of a cell, as the mouse makes it.
  void Click(int ACol, int ARow);

  win32::TDesktop Desktop;
  std::unique_ptr<TViewerForm> Form;
  TCsvGrid* View = nullptr;
  KyGrids::TKyGrid* Grid = nullptr;
  std::string Dir;
};

} // namespace kydemo
