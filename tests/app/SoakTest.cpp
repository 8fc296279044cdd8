// The soak run, short: ten minutes of game time on the test drive with random operations, cab
// input and script actions, for two seeds. The long run is bench/soak.cpp.
#include <gtest/gtest.h>

#include "support/Soak.h"

namespace {

TEST(Soak, RandomPlayForTenMinutesKeepsEveryBodyAndPowertrainFieldFinite) {
    for (uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        sltest::Soak soak(seed);
        const sltest::SoakResult r = soak.run(600.0);
        EXPECT_EQ(r.fault, "");
        EXPECT_EQ(r.ticks, 30000);
        EXPECT_GT(r.steps, 0);
        EXPECT_GT(r.truckTravel, 100.0) << "the truck was pushed about";
        EXPECT_GT(r.operations, 1000);
        EXPECT_GT(r.scriptActions, 500);
        EXPECT_GT(r.inputs, 5000);
        // Ten minutes hold no leak worth the name; the benchmark measures hours.
        EXPECT_LT(r.rssGrowthKb, 64 * 1024);
    }
}

}  // namespace
