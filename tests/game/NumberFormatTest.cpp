// The number formats the player sees.
#include <gtest/gtest.h>

#include "game/NumberFormat.h"

using namespace sl;

namespace {
// One input with the exact text wanted at zero, one and three decimals. The minus sign depends on
// the column: -0.04 loses it in the first two but keeps it as -0.040.
struct Case {
    double value;
    const char* whole;
    const char* oneDecimal;
    const char* threeDecimals;
};
}  // namespace

TEST(NumberFormat, RoundsHalfAwayFromZeroWithoutGrouping) {
    // Ties such as 2.25 and 0.0625 are exact in binary, so the rounding rule alone decides them:
    // half-to-even would give 2.2 and 0.062, not 2.3 and 0.063.
    const Case cases[] = {
        {0.0, "0", "0.0", "0.000"},
        {0.5, "1", "0.5", "0.500"},
        {-0.5, "-1", "-0.5", "-0.500"},
        {2.5, "3", "2.5", "2.500"},
        {-2.5, "-3", "-2.5", "-2.500"},
        {2.25, "2", "2.3", "2.250"},
        {-2.25, "-2", "-2.3", "-2.250"},
        {0.0625, "0", "0.1", "0.063"},
        {-0.04, "0", "0.0", "-0.040"},  // no minus on a value that rounds to zero
        {1234567.0, "1234567", "1234567.0", "1234567.000"},
        {99.5, "100", "99.5", "99.500"},
        {0.4, "0", "0.4", "0.400"},
        {static_cast<double>(0.02f), "0", "0.0", "0.020"},
        {static_cast<double>(80.25f), "80", "80.3", "80.250"},
    };
    // A mismatch does not end the loop, and the streamed value tells which row failed.
    for (const Case& c : cases) {
        EXPECT_EQ(formatWhole(c.value), c.whole) << c.value;
        EXPECT_EQ(formatOneDecimal(c.value), c.oneDecimal) << c.value;
        EXPECT_EQ(formatThreeDecimals(c.value), c.threeDecimals) << c.value;
    }
}
