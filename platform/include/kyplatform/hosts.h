#pragma once
// Choosing the host a program runs on.

#include <cstdint>
#include <memory>
#include <string>

#include "kyplatform/win32/host.h"

namespace win32 {

enum class THostKind { Auto, Headless, Sdl };

// A host of the given kind. Auto takes KY_HOST from the environment
// ("headless" or "sdl") when it is set, else SDL where a display can be
// opened and headless elsewhere. Sdl raises kycore::Exception when SDL cannot
// start or is not built in.
std::unique_ptr<THost> CreateHost(THostKind Kind = THostKind::Auto);

// The SDL host, as far as programs and tests need it; SDL's own types stay
// inside the platform.
class TSdlHost : public THost {
public:
  // Starts SDL's video; check GetStarted afterwards. Null when the SDL host
  // is not built in.
  static std::unique_ptr<TSdlHost> Create(const std::string& Title);

  virtual bool GetStarted() const = 0;
  // SDL's id of the window that shows a top-level window, 0 while it has none.
  virtual uint32_t GetViewId(HWND Window) const = 0;
  // Makes the views match the windows and presents those that painted.
  virtual void SyncViews() = 0;
  // How many times a view was presented; idle turns present nothing.
  virtual int GetPresentCount() const = 0;
  // The longest time, in seconds, the views went without a present since
  // the last call (the time since the last present counted too); starts the
  // next watch. A program that keeps changing its window while it works
  // learns from it how long the window stood still.
  virtual double TakeLongestPresentGap() = 0;
};

} // namespace win32
