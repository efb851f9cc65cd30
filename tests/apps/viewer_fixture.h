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

  // A fresh form in place of the one there; OpenText then opens a file in it.
  void NewForm();
  // Writes Bytes to a scratch file NAME, opens it in a 600 x 400 window and
  // shows it without reading it whole: a big file is still loading after.
  void OpenStillLoading(const std::string& Name, const std::string& Bytes);
  // Load ticks until every record is in; false when it never ends.
  bool LoadToTheEnd();
  // Writes Bytes to a scratch file NAME, opens it, reads it whole, shows the form.
  void OpenText(const std::string& Name, const std::string& Bytes);
  std::string ScratchPath(const std::string& Name) const;
  // The texts of a grid row, number column first.
  std::vector<std::string> RowTexts(int ARow) const;
  // A key pressed and released with the modifiers held around it, as a host
  // reports it; runs the loop.
  void Press(int VirtualKey, bool Ctrl = false, bool Shift = false, bool Alt = false);
  // Left clicks at a point of the grid's client area; two make a double click.
  void ClickGrid(vcl::TPoint At, int Clicks = 1);
  // The wheel over the grid, Notches towards the user when positive.
  void Wheel(int Notches, bool Ctrl = false, bool Shift = false);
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
