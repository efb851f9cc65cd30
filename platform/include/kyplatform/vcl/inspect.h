#pragma once
// What tests may observe of the framework beyond its public calls.

namespace vcl {

// How often Beep sounded since the program started.
int BeepCount();

} // namespace vcl
