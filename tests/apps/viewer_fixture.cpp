/*
 * Gives a viewer test a scratch directory, a form and the form's grid, and removes the directory
 * afterwards. OpenText passes the test's bytes through a real file into the form and then sets
 * View, which is null before the first call.
 */
#include "viewer_fixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kydemo {

ViewerTest::ViewerTest() {
  // The process id and test name keep tests that run at the same time apart.
  Dir = (std::filesystem::temp_directory_path() /
         ("kygrid-demo-test-" + std::to_string(::getpid()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name()))
            .string();
  std::filesystem::create_directories(Dir);
  Form = std::make_unique<TViewerForm>();
  Grid = Form->Grid();
}

ViewerTest::~ViewerTest() {
  // The form goes first, while the desktop and its files still exist. The error code keeps a
  // failed removal from throwing out of the destructor.
  Form.reset();
  std::error_code Ec;
  std::filesystem::remove_all(Dir, Ec);
}

std::string ViewerTest::ScratchPath(const std::string& Name) const {
  return Dir + "/" + Name;
}

void ViewerTest::OpenText(const std::string& Name, const std::string& Bytes) {
  std::ofstream(ScratchPath(Name), std::ios::binary) << Bytes;
  Form->Open(ScratchPath(Name));
  Form->FinishLoading();
  Form->Show();
  Desktop.ProcessMessages();
  View = Form->View();
}

std::vector<std::string> ViewerTest::RowTexts(int ARow) const {
  std::vector<std::string> Out;
  for (int Col = 0; Col < Grid->GetColCount(); ++Col)
    Out.push_back(View->CellText(Col, ARow));
  return Out;
}

} // namespace kydemo
