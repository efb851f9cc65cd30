#pragma once
// A region kept as a list of disjoint rectangles: the update regions of the
// windows and the clip lists handed to device contexts.

#include <cstddef>
#include <vector>

#include "kyplatform/core/geometry.h"

namespace win32::detail {

using kycore::TRect;

class TRectRegion {
public:
  static constexpr std::size_t KMaxRects = 64;

  bool Empty() const { return FRects.empty(); }
  const std::vector<TRect>& Rects() const { return FRects; }
  TRect Bounds() const;
  bool Contains(int X, int Y) const;

  void Clear() { FRects.clear(); }
  void Add(const TRect& R);
  void Add(const TRectRegion& Other);
  void Subtract(const TRect& R);
  void Subtract(const TRectRegion& Other);
  void IntersectWith(const TRect& R);
  void Offset(int DX, int DY);

private:
  // Appends the parts of R outside Cut.
  static void AppendDifference(std::vector<TRect>& Out, const TRect& R, const TRect& Cut);
  std::vector<TRect> FRects;
};

} // namespace win32::detail
