// Random steps on three grids, cells made at once, on demand, and switched
// between the two: after every step they agree on everything the public
// calls show, and each keeps its invariants.

#include <gtest/gtest.h>

#include <random>

#include "lazy_twins.h"

TEST(LazyCellsProperty, OnDemandStoresAgreeWithOneMadeAtOnce) {
  constexpr int Runs = 1000, Steps = 60;
  for (int Seed = 0; Seed < Runs; ++Seed) {
    std::mt19937 Random(Seed);
    auto Pick = [&](int Bound) { return Bound > 0 ? int(Random() % unsigned(Bound)) : 0; };
    KyTest::TLazyTwins Twins;
    std::string Found;
    for (int I = 0; I < Steps && Found.empty(); ++I) {
      Twins.Step(Pick);
      Found = Twins.Disagreement(Pick);
    }
    if (Found.empty()) Found = Twins.Finish();
    ASSERT_EQ(Found, "") << "seed " << Seed << " after\n" << Twins.Log();
  }
}
