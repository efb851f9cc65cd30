// Choosing the host a program runs on.

#include <cstdlib>
#include <string>

#include "kyplatform/core/exception.h"
#include "kyplatform/hosts.h"

namespace win32 {

#ifdef KY_HAVE_SDL2
// Null when SDL cannot start, or finds only a driver without a screen that
// was not asked for and AnyDriver is false; Error then says why.
std::unique_ptr<THost> CreateSdlHost(bool AnyDriver, std::string& Error);
#endif

#ifndef KY_HAVE_SDL2
std::unique_ptr<TSdlHost> TSdlHost::Create(const std::string&) {
  return nullptr;
}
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
  if (auto Host = CreateSdlHost(Kind == THostKind::Sdl, Error)) return Host;
#endif
  if (Kind == THostKind::Sdl) throw kycore::Exception("Cannot start the SDL host: " + Error);
  return std::make_unique<THeadlessHost>();
}

} // namespace win32
