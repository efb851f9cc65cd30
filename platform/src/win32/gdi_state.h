#pragma once
// State of device contexts and GDI objects, owned by the desktop.

namespace win32::detail {

class TGdiState {};

} // namespace win32::detail
