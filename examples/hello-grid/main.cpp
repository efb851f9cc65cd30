// hello-grid: a form with a grid of 10,000 rows in a real window.
//
//   hello-grid                          opens the window; without a display it
//                                       says how to get a picture and exits 1
//   hello-grid --snapshot FILE.png      renders headlessly and writes the picture
//   hello-grid --snapshot FILE.png --check
//                                       also reads it back and fails unless it
//                                       shows the grid

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hello_form.h"
#include "kyplatform/hosts.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"
#include "snapshot_check.h"

namespace {

int Snapshot(const std::string& File, bool Check) {
  win32::TDesktop Desktop(win32::CreateHost(win32::THostKind::Headless));
  hello::THelloForm Form;
  Form.Show();
  Desktop.ProcessMessages();
  win32::TSurface Picture;
  if (!win32::ComposeWindow(Form.GetHandle(), &Picture) || !win32::WriteSurfacePng(Picture, File)) {
    std::fprintf(stderr, "hello-grid: cannot write %s\n", File.c_str());
    return 1;
  }
  if (!Check) return 0;
  int Faults = 0;
  std::vector<std::string> Found = hello::CheckSnapshot(Form, File);
  for (const std::string& Fault : hello::CheckScrolledHeading(Form, Desktop))
    Found.push_back(Fault);
  for (const std::string& Fault : hello::CheckEditing(Form, Desktop))
    Found.push_back(Fault);
  for (const std::string& Fault : Found) {
    std::fprintf(stderr, "hello-grid: %s: %s\n", File.c_str(), Fault.c_str());
    ++Faults;
  }
  return Faults ? 1 : 0;
}

int Run() {
  win32::TDesktop Desktop(win32::CreateHost());
  if (dynamic_cast<win32::THeadlessHost*>(&Desktop.Host())) {
    std::fprintf(stderr, "hello-grid: no display to open a window on (DISPLAY is not set or "
                         "cannot be opened).\n"
                         "Run it on a desktop, or write a picture instead:\n"
                         "  hello-grid --snapshot grid.png\n");
    return 1;
  }
  vcl::TApplication App;
  auto Form = std::make_unique<hello::THelloForm>();
  App.SetMainForm(Form.get());
  App.Run();
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  std::string File;
  bool Check = false;
  for (int I = 1; I < argc; ++I) {
    if (std::strcmp(argv[I], "--snapshot") == 0 && I + 1 < argc) {
      File = argv[++I];
    } else if (std::strcmp(argv[I], "--check") == 0) {
      Check = true;
    } else {
      std::fprintf(stderr, "usage: hello-grid [--snapshot FILE.png [--check]]\n");
      return 2;
    }
  }
  try {
    return File.empty() ? Run() : Snapshot(File, Check);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "hello-grid: %s\n", E.what());
    return 1;
  }
}
