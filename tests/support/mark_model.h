#pragma once
// The marked objects worked out from the flags alone, and a comparison of
// the holder's and the grid's counts and lists with them.

#include <string>

#include "KyGrids.h"

namespace KyTest {

// Empty when the counts (and, with Entries, every entry and the range check
// past the end) of the holder and of the grid agree with the flags. The
// counts are read first, since reading an entry rebuilds the lists.
std::string MarkDisagreement(KyGrids::TKyCustomGrid& Grid, bool Entries);

} // namespace KyTest
