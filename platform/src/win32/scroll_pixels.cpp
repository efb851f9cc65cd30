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

// Renumbering copies the pixels beside Dest and the rows the move passes
// over; copying moves Dest.
bool RenumberingIsCheaper(const TSurface& S, const TRect& Dest, int DX, int DY) {
  const int Passed = std::abs(DY);
  if (DX != 0 || Passed == 0 || Passed >= Dest.Height()) return false;
  const int64_t Beside = int64_t(S.Width - Dest.Width()) * Dest.Height();
  return Beside + int64_t(Passed) * S.Width < int64_t(Dest.Width()) * Dest.Height();
}

// The pixels beside Dest (left and right of it) in row Y: copied from row
// From, saved to Keep, or loaded from it.
void CopyBeside(TSurface& S, const TRect& Dest, int Y, int From) {
  uint32_t* To = S.Row(Y);
  const uint32_t* Src = S.Row(From);
  std::memcpy(To, Src, size_t(Dest.Left) * sizeof(uint32_t));
  std::memcpy(To + Dest.Right, Src + Dest.Right, size_t(S.Width - Dest.Right) * sizeof(uint32_t));
}
uint32_t* SaveBeside(const TSurface& S, const TRect& Dest, int Y, uint32_t* Keep) {
  const uint32_t* Row = S.Row(Y);
  Keep = std::copy(Row, Row + Dest.Left, Keep);
  return std::copy(Row + Dest.Right, Row + S.Width, Keep);
}
const uint32_t* LoadBeside(TSurface& S, const TRect& Dest, int Y, const uint32_t* Keep) {
  uint32_t* Row = S.Row(Y);
  std::copy(Keep, Keep + Dest.Left, Row);
  Keep += Dest.Left;
  std::copy(Keep, Keep + (S.Width - Dest.Right), Row + Dest.Right);
  return Keep + (S.Width - Dest.Right);
}

// Dest spans rows Top..Bottom; its sources lie DY rows away, 0 < |DY| < its
// height. Rotating the order of the rows that Dest and its sources cover
// moves all of their pixels by DY; those that must stay are then taken back
// from DY rows away. The rows passed over take theirs from the Dest rows
// they went to, and so do the pixels beside Dest, except in the |DY| rows
// whose pixels went to the rows passed over: those are kept aside first.
void RenumberMove(TSurface& S, const TRect& Dest, int DY) {
  const int Passed = std::abs(DY), Rest = Dest.Height() - Passed;
  const int PassedTop = DY < 0 ? Dest.Bottom : Dest.Top - Passed;
  const int FirstTop = DY < 0 ? Dest.Top : Dest.Bottom - Passed;
  if (S.Order.empty()) {
    S.Order.resize(size_t(S.Height));
    std::iota(S.Order.begin(), S.Order.end(), 0);
  }
  auto Range = S.Order.begin() + std::min(Dest.Top, PassedTop);
  std::rotate(Range, Range + (DY < 0 ? Passed : Dest.Height()), Range + Dest.Height() + Passed);

  std::vector<uint32_t> Keep(size_t(S.Width - Dest.Width()) * size_t(Passed));
  uint32_t* Out = Keep.data();
  for (int Y = PassedTop; Y < PassedTop + Passed; ++Y)
    Out = SaveBeside(S, Dest, Y, Out);
  const size_t Bytes = size_t(S.Width) * sizeof(uint32_t);
  for (int Y = PassedTop; Y < PassedTop + Passed; ++Y)
    std::memcpy(S.Row(Y), S.Row(Y + DY), Bytes);
  // Walked so that each row is read before it is overwritten.
  for (int I = 0; I < Rest; ++I) {
    const int Y = DY < 0 ? Dest.Bottom - 1 - I : Dest.Top + I;
    CopyBeside(S, Dest, Y, Y + DY);
  }
  const uint32_t* In = Keep.data();
  for (int Y = FirstTop; Y < FirstTop + Passed; ++Y)
    In = LoadBeside(S, Dest, Y, In);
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
