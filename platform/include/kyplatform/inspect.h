#pragma once
// What tests may observe of the platform beyond its public calls: update
// regions, the text DrawTextA drew, the beep count. Nothing else reaches
// inside.

#include "kyplatform/vcl/inspect.h"
#include "kyplatform/win32/inspect.h"
