#include "win32/rect_region.h"

namespace win32::detail {

TRect TRectRegion::Bounds() const {
  TRect B;
  for (const TRect& R : FRects)
    kycore::UnionRect(B, B, R);
  return B;
}

bool TRectRegion::Contains(int X, int Y) const {
  for (const TRect& R : FRects)
    if (kycore::PtInRect(R, kycore::Point(X, Y))) return true;
  return false;
}

void TRectRegion::AppendDifference(std::vector<TRect>& Out, const TRect& R, const TRect& Cut) {
  TRect I;
  if (!kycore::IntersectRect(I, R, Cut)) {
    Out.push_back(R);
    return;
  }
  // Bands above and below the cut span the full width; the middle band keeps
  // what lies left and right of it.
  if (R.Top < I.Top) Out.push_back(kycore::Rect(R.Left, R.Top, R.Right, I.Top));
  if (I.Bottom < R.Bottom) Out.push_back(kycore::Rect(R.Left, I.Bottom, R.Right, R.Bottom));
  if (R.Left < I.Left) Out.push_back(kycore::Rect(R.Left, I.Top, I.Left, I.Bottom));
  if (I.Right < R.Right) Out.push_back(kycore::Rect(I.Right, I.Top, R.Right, I.Bottom));
}

void TRectRegion::Add(const TRect& R) {
  if (kycore::IsRectEmpty(R)) return;
  // The usual cases need no pieces: R is covered already, or touches nothing.
  bool Overlaps = false;
  for (const TRect& Existing : FRects) {
    if (Existing.Left <= R.Left && R.Right <= Existing.Right && Existing.Top <= R.Top &&
        R.Bottom <= Existing.Bottom)
      return;
    Overlaps = Overlaps || (R.Left < Existing.Right && Existing.Left < R.Right &&
                            R.Top < Existing.Bottom && Existing.Top < R.Bottom);
  }
  if (Overlaps) {
    // Only the parts not yet covered are added, so the list stays disjoint.
    std::vector<TRect> Pieces{R};
    for (const TRect& Existing : FRects) {
      std::vector<TRect> Next;
      for (const TRect& P : Pieces)
        AppendDifference(Next, P, Existing);
      Pieces.swap(Next);
      if (Pieces.empty()) return;
    }
    FRects.insert(FRects.end(), Pieces.begin(), Pieces.end());
  } else {
    FRects.push_back(R);
  }
  // Many small pieces cost more to keep than to paint: past the limit the
  // region becomes its bounding box, which only ever paints more.
  if (FRects.size() > KMaxRects) FRects.assign(1, Bounds());
}

void TRectRegion::Add(const TRectRegion& Other) {
  for (const TRect& R : Other.FRects)
    Add(R);
}

void TRectRegion::Subtract(const TRect& R) {
  if (kycore::IsRectEmpty(R) || FRects.empty()) return;
  std::vector<TRect> Next;
  for (const TRect& P : FRects)
    AppendDifference(Next, P, R);
  FRects.swap(Next);
}

void TRectRegion::Subtract(const TRectRegion& Other) {
  for (const TRect& R : Other.FRects)
    Subtract(R);
}

void TRectRegion::IntersectWith(const TRect& R) {
  std::vector<TRect> Next;
  for (const TRect& P : FRects) {
    TRect I;
    if (kycore::IntersectRect(I, P, R)) Next.push_back(I);
  }
  FRects.swap(Next);
}

void TRectRegion::Offset(int DX, int DY) {
  for (TRect& R : FRects)
    kycore::OffsetRect(R, DX, DY);
}

} // namespace win32::detail
