/*
 * Puts a viewer form on a headless desktop, hands it bytes through scratch files and turns keys,
 * clicks and wheel turns into injected desktop input. An open helper comes first, because View
 * stays null until one of them fetches it from the form. The input helpers then run the message
 * loop before they return, so a test can check the result on the next line.
 */
#include "viewer_fixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "kyplatform/win32/windows.h"

namespace kydemo {

ViewerTest::ViewerTest() {
  // The process id and the test's name keep the directories of tests running side by side apart.
  Dir = (std::filesystem::temp_directory_path() /
         ("kygrid-demo-test-" + std::to_string(::getpid()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name()))
            .string();
  std::filesystem::create_directories(Dir);
  NewForm();
}

void ViewerTest::NewForm() {
  // Grid is fetched again because it belongs to the form just replaced. View is not, so open a
  // file before using it.
  Form = std::make_unique<TViewerForm>();
  Grid = Form->Grid();
}

ViewerTest::~ViewerTest() {
  // The form goes before its files do. The error_code overload reports a failed removal instead of
  // throwing from a destructor.
  Form.reset();
  std::error_code Ec;
  std::filesystem::remove_all(Dir, Ec);
}

std::string ViewerTest::ScratchPath(const std::string& Name) const {
  return Dir + "/" + Name;
}

void ViewerTest::OpenText(const std::string& Name, const std::string& Bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are on disk before Open
  // reads them.
  std::ofstream(ScratchPath(Name), std::ios::binary) << Bytes;
  Form->Open(ScratchPath(Name));
  Form->FinishLoading();
  Form->Show();
  Desktop.ProcessMessages();
  View = Form->View();
}

void ViewerTest::OpenStillLoading(const std::string& Name, const std::string& Bytes) {
  std::ofstream(ScratchPath(Name), std::ios::binary) << Bytes;
  Form->SetBounds(0, 0, 600, 400);
  Form->Open(ScratchPath(Name));
  Form->Show();
  Desktop.ProcessMessages();
  View = Form->View();
}

bool ViewerTest::LoadToTheEnd() {
  for (int I = 0; I < 100000 && Form->Loading(); ++I) {
    Desktop.AdvanceTime(10);
    Desktop.ProcessMessages();
  }
  return !Form->Loading();
}

void ViewerTest::Press(int VirtualKey, bool Ctrl, bool Shift, bool Alt) {
  // A zero stands for a modifier that is not held and is skipped below.
  const int Held[] = {Ctrl ? win32::VK_CONTROL : 0, Shift ? win32::VK_SHIFT : 0,
                      Alt ? win32::VK_MENU : 0};
  for (int K : Held)
    if (K) Desktop.InjectKey(K, true);
  Desktop.InjectKey(VirtualKey, true);
  Desktop.InjectKey(VirtualKey, false);
  for (int K : Held)
    if (K) Desktop.InjectKey(K, false);
  Desktop.ProcessMessages();
}

void ViewerTest::ClickGrid(vcl::TPoint At, int Clicks) {
  // Far enough from the last press that the first click is a single one.
  Desktop.AdvanceTime(int(win32::GetDoubleClickTime()) + 1);
  win32::ClientToScreen(Grid->GetHandle(), &At);
  Desktop.InjectMouseMove(At);
  for (int I = 0; I < Clicks; ++I) {
    Desktop.InjectMouseButton(0, true, At);
    Desktop.InjectMouseButton(0, false, At);
  }
  Desktop.ProcessMessages();
}

void ViewerTest::Wheel(int Notches, bool Ctrl, bool Shift) {
  vcl::TPoint At{200, 200};
  win32::ClientToScreen(Grid->GetHandle(), &At);
  if (Ctrl) Desktop.InjectKey(win32::VK_CONTROL, true);
  if (Shift) Desktop.InjectKey(win32::VK_SHIFT, true);
  Desktop.InjectMouseMove(At);
  // A positive wheel delta means away from the user, hence the sign: Notches 1 sends -WHEEL_DELTA.
  Desktop.InjectMouseWheel(-Notches * win32::WHEEL_DELTA, At);
  if (Shift) Desktop.InjectKey(win32::VK_SHIFT, false);
  if (Ctrl) Desktop.InjectKey(win32::VK_CONTROL, false);
  Desktop.ProcessMessages();
}

std::vector<std::string> ViewerTest::RowTexts(int ARow) const {
  std::vector<std::string> Out;
  for (int Col = 0; Col < Grid->GetColCount(); ++Col)
    Out.push_back(View->CellText(Col, ARow));
  return Out;
}

void ViewerTest::Key(int VirtualKey, bool Ctrl, bool Shift) {
  Press(VirtualKey, Ctrl, Shift);
}

void ViewerTest::Click(int ACol, int ARow) {
  vcl::TRect R = Grid->CellRect(ACol, ARow);
  win32::TPoint P{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  win32::ClientToScreen(Grid->GetHandle(), &P);
  Desktop.InjectMouseMove(P);
  Desktop.InjectMouseButton(0, true, P);
  Desktop.InjectMouseButton(0, false, P);
  Desktop.ProcessMessages();
}

} // namespace kydemo
