#pragma once
// The grid control: cell store, unions, the grid object and its parts.

#include "kyplatform/classes.h"
#include "kyplatform/controls.h"

namespace KyGrids {} // namespace KyGrids
