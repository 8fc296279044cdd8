// Unloading tells the trip settlement that a counted trip awaits payment, after every count.
#include <gtest/gtest.h>

#include "CargoFixture.h"
#include "shared/Calls.h"

using namespace sl;
using sl::test::CargoWorld;

TEST(Unloading, EveryCountOffersTheTripsPaymentOnceCounted) {
    CargoWorld cw;
    int offered = 0;
    bool counted = true;
    cw.world->global<SettlementCalls>().TripUnloaded = [&] {
        ++offered;
        // The trip pounds are those of this count: progress equals delivered only after it.
        counted = counted && cw.g().deliveredLbs(1).size() == 8 && cw.g().progressLbs(1) == cw.g().deliveredLbs(1);
    };
    cw.press("InitLoadUnload");
    EXPECT_EQ(offered, 0);
    cw.press("UnloadCargo");
    EXPECT_EQ(offered, 1);
    cw.press("UnloadCargo");
    EXPECT_EQ(offered, 2);
    EXPECT_TRUE(counted);
}
