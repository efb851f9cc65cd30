// Choosing the host a program runs on.

#include <cstdlib>
#include <string>

#include "kyplatform/classes.h"
#include "kyplatform/desktop.h"

namespace win32 {

#ifdef KY_HAVE_SDL2
// Null when SDL cannot open a display; Error then says why.
std::unique_ptr<THost> CreateSdlHost(std::string& Error);
#endif

std::unique_ptr<THost> CreateHost(THostKind Kind) {
  if (Kind == THostKind::Auto) {
    const char* Env = std::getenv("KY_HOST");
    std::string Asked = Env ? Env : "";
    if (Asked == "headless") return std::make_unique<THeadlessHost>();
    if (Asked == "sdl") Kind = THostKind::Sdl;
  }
  if (Kind == THostKind::Headless) return std::make_unique<THeadlessHost>();
  std::string Error = "the SDL host is not built in";
#ifdef KY_HAVE_SDL2
  if (auto Host = CreateSdlHost(Error)) return Host;
#endif
  if (Kind == THostKind::Sdl) throw vcl::Exception("Cannot start the SDL host: " + Error);
  return std::make_unique<THeadlessHost>();
}

} // namespace win32
