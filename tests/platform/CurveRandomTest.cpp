// Keyframed curves, critically damped smoothing and the seeded random streams.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Curve.h"
#include "platform/core/Random.h"

using namespace sl;

TEST(Curve, SmoothstepsBetweenKeysAndHoldsTheEndValues) {
    // Keys deliberately out of order: the curve sorts them.
    const Curve c({{1.0f, 10.0f}, {0.0f, 0.0f}, {3.0f, 4.0f}});
    struct Case {
        float x, expected;
    } cases[] = {
        {-5.0f, 0.0f},    // before the first key: the first value
        {0.0f, 0.0f},
        {0.25f, 1.5625f},  // s = 0.25: 3s^2 - 2s^3 = 0.15625
        {0.5f, 5.0f},
        {1.0f, 10.0f},
        {2.0f, 7.0f},     // halfway down from 10 to 4
        {3.0f, 4.0f},
        {99.0f, 4.0f},    // after the last key: the last value
    };
    for (const Case& k : cases) EXPECT_NEAR(c.evaluate(k.x), k.expected, 1e-5f) << "x = " << k.x;
    EXPECT_EQ(Curve().evaluate(1.0f), 0.0f);
    EXPECT_EQ(Curve({{2.0f, 7.0f}}).evaluate(-1.0f), 7.0f);
}

TEST(Curve, ASegmentHintGivesTheSameValuesWhereverTheLastReadingLay) {
    // Two keys at one time (a step), points before, on and after every key, a NaN.
    const Curve c({{0.0f, 1.0f}, {0.1f, 1.0f}, {0.2f, 0.0f}, {0.2f, 0.5f}, {0.6f, 1.0f}, {1.0f, 0.25f}});
    std::vector<float> xs{std::nanf(""), -1.0f, 2.0f};
    for (const CurveKey& k : c.keys()) xs.insert(xs.end(), {k.time - 0.01f, k.time, k.time + 0.01f});
    for (float x = -0.05f; x < 1.1f; x += 0.013f) xs.push_back(x);
    // Each point read with every hint a previous reading can leave, and one out of range.
    for (const float x : xs) {
        const float plain = c.evaluate(x);
        for (size_t hint = 0; hint <= c.keys().size() + 1; ++hint) {
            size_t segment = hint;
            const float hinted = c.evaluate(x, segment);
            if (std::isnan(plain)) EXPECT_TRUE(std::isnan(hinted));
            else EXPECT_EQ(hinted, plain) << "x = " << x << ", hint " << hint;
        }
    }
    // Walking up and down the curve, the hint kept between readings.
    size_t segment = 0;
    for (int i = 0; i < 240; ++i) {
        const float x = i < 120 ? -0.1f + 0.01f * static_cast<float>(i) : 2.3f - 0.01f * static_cast<float>(i);
        EXPECT_EQ(c.evaluate(x, segment), c.evaluate(x)) << "x = " << x;
    }
}

TEST(SmoothDamp, FollowsTheCriticallyDampedStep) {
    // omega = 2 / smoothTime; x = omega dt; decay = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
    float v = 0.0f;
    const float out = smoothDamp(0.0f, 10.0f, v, 1.0f, 0.02f);
    EXPECT_NEAR(out, 0.0075235661f, 1e-6f);
    EXPECT_NEAR(v, 0.7686520f, 1e-5f);
}

TEST(SmoothDamp, ApproachesWithoutOvershootAndKeepsItsVelocityBetweenCalls) {
    float v = 0.0f, x = 0.0f, previous = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        x = smoothDamp(x, 10.0f, v, 0.5f, 0.02f);
        ASSERT_GE(x, previous);
        ASSERT_LE(x, 10.0f);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-4f);
    // Moving towards a lower target from rest goes down, not up.
    float v2 = 0.0f;
    EXPECT_LT(smoothDamp(5.0f, -5.0f, v2, 1.0f, 0.02f), 5.0f);
    EXPECT_LT(v2, 0.0f);
}

TEST(Random, OneSeedReproducesARunAndCosmeticDrawsLeaveTheGameStreamAlone) {
    Random a, b;
    a.seed(42);
    b.seed(42);
    for (int i = 0; i < 5; ++i) b.cosmetic.next();  // only b draws cosmetics
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.game.next(), b.game.next());

    Random c;
    c.seed(43);
    Random d;
    d.seed(42);
    int same = 0;
    for (int i = 0; i < 100; ++i) same += c.game.next() == d.game.next();
    EXPECT_LT(same, 3);
}

TEST(Random, RangesStayInsideTheirBounds) {
    RandomStream r(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int32_t v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        sawHigh |= v == 2;
        const float f = r.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.range(5, 5), 5);  // an empty range gives its minimum
}
