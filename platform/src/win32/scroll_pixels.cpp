// Moving the pixels of a rectangle of a surface: by copying, or for a
// vertical move of nearly whole rows, by renumbering the rows.

#include "win32/scroll_pixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace win32::detail {

namespace {

void CopyMove(TSurface& S, const TRect& Dest, int DX, int DY) {
  // Rows are walked away from the direction of the move so that no source
  // row is overwritten before it is read.
  const int Count = Dest.Height();
  const size_t Bytes = size_t(Dest.Width()) * sizeof(uint32_t);
  for (int I = 0; I < Count; ++I) {
    const int Y = DY > 0 ? Dest.Bottom - 1 - I : Dest.Top + I;
    std::memmove(S.Row(Y) + Dest.Left, S.Row(Y - DY) + Dest.Left - DX, Bytes);
  }
}

// Renumbering copies the pixels beside Dest twice (out and back) and the
// rows the move passes over once; copying moves Dest once.
bool RenumberingIsCheaper(const TSurface& S, const TRect& Dest, int DX, int DY) {
  const int Passed = std::abs(DY);
  if (DX != 0 || Passed == 0 || Passed >= Dest.Height()) return false;
  const int64_t Beside = int64_t(S.Width - Dest.Width()) * Dest.Height();
  const int64_t Renumbered = 2 * Beside + int64_t(Passed) * S.Width;
  return Renumbered < int64_t(Dest.Width()) * Dest.Height();
}

void CopyBeside(TSurface& S, const TRect& Dest, std::vector<uint32_t>& Keep, bool Out) {
  const int Left = Dest.Left, Right = S.Width - Dest.Right;
  uint32_t* K = Keep.data();
  for (int Y = Dest.Top; Y < Dest.Bottom; ++Y) {
    uint32_t* Row = S.Row(Y);
    if (Out) {
      K = std::copy(Row, Row + Left, K);
      K = std::copy(Row + Dest.Right, Row + S.Width, K);
    } else {
      std::copy(K, K + Left, Row);
      std::copy(K + Left, K + Left + Right, Row + Dest.Right);
      K += Left + Right;
    }
  }
}

// Dest spans rows Top..Bottom; its sources lie DY rows away, 0 < |DY| < its
// height. The rows Dest and its sources cover are rotated by DY; then the
// rows the move passed over take back their pixels, which now stand |DY|
// rows away, and the pixels beside Dest are put back.
void RenumberMove(TSurface& S, const TRect& Dest, int DY) {
  std::vector<uint32_t> Keep(size_t(S.Width - Dest.Width()) * size_t(Dest.Height()));
  CopyBeside(S, Dest, Keep, true);
  if (S.Order.empty()) {
    S.Order.resize(size_t(S.Height));
    std::iota(S.Order.begin(), S.Order.end(), 0);
  }
  const int Passed = std::abs(DY);
  const size_t Bytes = size_t(S.Width) * sizeof(uint32_t);
  auto Order = S.Order.begin();
  if (DY < 0) {
    std::rotate(Order + Dest.Top, Order + Dest.Top + Passed, Order + Dest.Bottom + Passed);
    for (int Y = Dest.Bottom; Y < Dest.Bottom + Passed; ++Y)
      std::memcpy(S.Row(Y), S.Row(Y - Passed), Bytes);
  } else {
    std::rotate(Order + Dest.Top - Passed, Order + Dest.Bottom - Passed, Order + Dest.Bottom);
    for (int Y = Dest.Top - Passed; Y < Dest.Top; ++Y)
      std::memcpy(S.Row(Y), S.Row(Y + Passed), Bytes);
  }
  CopyBeside(S, Dest, Keep, false);
}

} // namespace

void MoveSurfacePixels(TSurface& Surface, const TRect& Dest, int DX, int DY) {
  if (Dest.Width() <= 0 || Dest.Height() <= 0) return;
  if (RenumberingIsCheaper(Surface, Dest, DX, DY))
    RenumberMove(Surface, Dest, DY);
  else
    CopyMove(Surface, Dest, DX, DY);
}

} // namespace win32::detail
