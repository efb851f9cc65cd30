#pragma once
// A viewer on a generated file (generated_csv.h), read whole and shown on a
// headless desktop, for the benchmarks of a run to share: reading a million
// records takes a second.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "generated_csv.h"
#include "kyplatform/win32/desktop.h"
#include "viewer_form.h"

struct TGeneratedViewer {
  TGeneratedViewer(const std::string& Name, int Rows) {
    Path = (std::filesystem::temp_directory_path() /
            ("bench-" + Name + "-" + std::to_string(::getpid()) + ".csv"))
               .string();
    std::ofstream(Path, std::ios::binary) << MakeCsv(Rows);
    Form = std::make_unique<kydemo::TViewerForm>();
    Form->Open(Path);
    Form->FinishLoading();
    Form->Show();
    Desktop.ProcessMessages();
  }
  ~TGeneratedViewer() {
    Form.reset();
    std::filesystem::remove(Path);
  }
  win32::TDesktop Desktop;
  std::unique_ptr<kydemo::TViewerForm> Form;
  std::string Path;
};
