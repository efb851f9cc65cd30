/*
 * Keeps the takers sorted by kind and offers each key to them in that order until one accepts it.
 */
#include "key_order.h"

#include <algorithm>

namespace kydemo {

void TKeyOrder::Add(TKeyTaker Taker, TPresent Present, TKeyDown KeyDown) {
  // upper_bound finds the place behind takers of the same kind, so a second Viewer entry is asked
  // after the first.
  auto After = std::upper_bound(FEntries.begin(), FEntries.end(), Taker,
                                [](TKeyTaker T, const TEntry& E) { return T < E.Taker; });
  FEntries.insert(After, {Taker, std::move(Present), std::move(KeyDown)});
}

TKeyTaker TKeyOrder::KeyDown(vcl::Word Key, vcl::TShiftState Shift) const {
  for (const TEntry& E : FEntries)
    if (E.Present() && E.KeyDown(Key, Shift)) return E.Taker;
  return TKeyTaker::Grid;
}

} // namespace kydemo
