#pragma once
// The framework's names for the basic value types: integers, colours, and
// the core's points, rectangles and sets.

#include <cstdint>

#include "kyplatform/core/geometry.h"
#include "kyplatform/core/set.h"

namespace vcl {

using Byte = uint8_t;
using Word = uint16_t;
using Cardinal = uint32_t;
using Longint = int32_t;
// 0x00BBGGRR for an RGB colour, 0x80000000 + n for system colour n.
using TColor = int32_t;

using kycore::TPoint;
using kycore::TRect;
using kycore::TSet;

using kycore::InflateRect;
using kycore::IntersectRect;
using kycore::IsRectEmpty;
using kycore::Max;
using kycore::Min;
using kycore::MulDiv;
using kycore::OffsetRect;
using kycore::Point;
using kycore::PtInRect;
using kycore::Rect;
using kycore::UnionRect;

} // namespace vcl
