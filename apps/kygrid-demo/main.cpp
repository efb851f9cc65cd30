// kygrid-demo: a CSV viewer on the grid.
//
//   kygrid-demo [FILE...]                   opens the first FILE (or the embedded
//                                           sample; - reads standard input);
//                                           Ctrl+O offers the others
//   kygrid-demo FILE --snapshot OUT.png [--script STEPS]
//                                           renders headlessly, plays the steps,
//                                           writes the picture and exits
//   --layout FILE / --no-layout             where the column layout is kept
//   --header / --no-header                  the first line names the columns, or
//                                           is data (else told from the file)

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kyplatform/hosts.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"
#include "layout_store.h"
#include "open_prompt.h"
#include "script.h"
#include "viewer_form.h"
#include "viewer_keys.h"

namespace {

// The exit code without a display, so a script can fall back to a picture.
constexpr int NoDisplay = 3;

// Freeing millions of cells one by one takes seconds once a sort has
// scattered them; the system takes the memory back at once. Sanitizer builds
// free everything, so their leak checks keep their meaning.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KY_FREE_ON_EXIT 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KY_FREE_ON_EXIT 1
#endif
#ifdef KY_FREE_ON_EXIT
constexpr bool FreeOnExit = true;
#else
constexpr bool FreeOnExit = false;
#endif

struct TOptions {
  std::vector<std::string> Files;
  std::string File;
  std::string Snapshot;
  std::string Script;
  std::string Layout;
  bool NoLayout = false;
  bool Header = false, NoHeader = false;
  bool Timings = false;
  std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
  int Width = 1100, Height = 700;
};

// A script is a file's contents when it names one, else the steps themselves.
std::string ScriptText(const std::string& Script) {
  // Text that cannot be opened as a file is taken as the steps, so a mistyped file name is played
  // as a script. An empty script comes back empty.
  std::ifstream In(Script);
  if (!In) return Script;
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

kydemo::TViewerForm::TLayoutPlace LayoutPlace(const TOptions& O, bool ByDefault) {
  return [&O, ByDefault](const std::string& File) -> std::string {
    if (O.NoLayout) return {};
    if (!O.Layout.empty()) return O.Layout;
    return ByDefault ? kydemo::DefaultLayoutPath(File) : std::string();
  };
}

kydemo::THeadingMode HeadingMode(const TOptions& O) {
  if (O.Header) return kydemo::THeadingMode::Heading;
  if (O.NoHeader) return kydemo::THeadingMode::NoHeading;
  return kydemo::THeadingMode::Detect;
}

int Snapshot(const TOptions& O) {
  win32::TDesktop Desktop(win32::CreateHost(win32::THostKind::Headless));
  kydemo::TViewerForm Form;
  Form.SetBounds(0, 0, O.Width, O.Height);
  // A picture depends on no layout but the one named.
  Form.SetLayoutPlace(LayoutPlace(O, false));
  if (O.Timings) Form.ReportTimings(O.Start);
  Form.SetHeadingMode(HeadingMode(O));
  Form.Open(O.File);
  Form.FinishLoading();
  if (!Form.Opened()) {
    std::fprintf(stderr, "kygrid-demo: %s\n", Form.StatusBar()->GetStatus().Problem.c_str());
    return 1;
  }
  Form.Show();
  Desktop.ProcessMessages();
  int Failed = 0;
  for (const std::string& E : kydemo::RunScript(Form, ScriptText(O.Script))) {
    std::fprintf(stderr, "kygrid-demo: %s\n", E.c_str());
    ++Failed;
  }
  Desktop.ProcessMessages();
  win32::TSurface Picture;
  // A window the script opened over the viewer is in the picture.
  if (!win32::ComposeWindowOnScreen(Form.GetHandle(), &Picture) ||
      !win32::WriteSurfacePng(Picture, O.Snapshot)) {
    std::fprintf(stderr, "kygrid-demo: cannot write %s\n", O.Snapshot.c_str());
    return 1;
  }
  std::fprintf(stderr, "kygrid-demo: wrote %s\n", O.Snapshot.c_str());
  Form.SaveLayout();
  return Failed ? 1 : 0;
}

int Window(const TOptions& O) {
  win32::TDesktop Desktop(win32::CreateHost());
  if (dynamic_cast<win32::THeadlessHost*>(&Desktop.Host())) {
    std::fprintf(stderr, "kygrid-demo: no display to open a window on; for a picture run\n"
                         "  kygrid-demo [FILE] --snapshot OUT.png\n");
    return NoDisplay;
  }
  vcl::TApplication App;
  kydemo::TViewerForm Form;
  Form.SetBounds(0, 0, O.Width, O.Height);
  Form.SetLayoutPlace(LayoutPlace(O, true));
  if (O.Timings) Form.ReportTimings(O.Start);
  Form.SetHeadingMode(HeadingMode(O));
  if (!O.NoLayout) Form.SetRecentPlace(kydemo::TRecentFiles::DefaultPath());
  if (O.Files.size() > 1) Form.OfferFiles({O.Files.begin() + 1, O.Files.end()});
  Form.Open(O.File);
  App.SetMainForm(&Form);
  App.Run();
  // The window goes now, not when the program has ended; what is left must
  // not keep the user.
  if (auto* Sdl = dynamic_cast<win32::TSdlHost*>(&Desktop.Host())) Sdl->SyncViews();
  Form.SaveLayout();
  if (!FreeOnExit) {
    std::fflush(nullptr);
    std::_Exit(0);
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  TOptions O;
  CLI::App Cli{"kygrid-demo: a CSV viewer"};
  Cli.add_option("files", O.Files,
                 "CSV or TSV files, also .gz, .xz or .zst (- for standard input); the first "
                 "opens, Ctrl+O offers the others; the embedded sample when none");
  Cli.footer("Keys:\n" + kydemo::HelpText());
  Cli.add_option("--snapshot", O.Snapshot, "render headlessly into this PNG and exit");
  Cli.add_option("--script", O.Script, "steps to play before the snapshot (text or a file)");
  Cli.add_option("--layout", O.Layout, "keep the column layout in this file");
  Cli.add_flag("--no-layout", O.NoLayout, "keep no layout");
  auto* Header = Cli.add_flag("--header", O.Header, "the first line names the columns");
  Cli.add_flag("--no-header", O.NoHeader, "the first line is data; columns are named 1, 2, ...")
      ->excludes(Header);
  Cli.add_flag("--timings", O.Timings,
               "print when the first records were drawn, the load and sort times");
  Cli.add_option("--width", O.Width, "window width")->check(CLI::Range(200, 8000));
  Cli.add_option("--height", O.Height, "window height")->check(CLI::Range(150, 8000));
  CLI11_PARSE(Cli, argc, argv);
  if (!O.Files.empty()) O.File = O.Files.front();
  try {
    return O.Snapshot.empty() ? Window(O) : Snapshot(O);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "kygrid-demo: %s\n", E.what());
    return 1;
  }
}
