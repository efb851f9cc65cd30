#pragma once
// State of windows, messages, timers and input, owned by the desktop.

namespace win32::detail {

class TWindowState {};

} // namespace win32::detail
