// The program's own float sine, cosine and arctangent: close to the exact values, IEEE's answers
// at the edges, and the ones Box2D (Debian's shared library) really calls.
#include <box2d/box2d.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/core/FloatMath.h"

namespace {

int32_t ordered(float f) {
    int32_t i = 0;
    std::memcpy(&i, &f, sizeof i);
    return i < 0 ? std::numeric_limits<int32_t>::min() - i : i;
}
// How many floats lie between a and b.
int64_t ulpsApart(float a, float b) { return std::abs(int64_t(ordered(a)) - int64_t(ordered(b))); }

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Arguments of every size a drive meets (wheels turn through thousands of radians) and beyond.
std::vector<float> sweep() {
    std::vector<float> xs;
    for (int i = -200000; i <= 200000; ++i) xs.push_back(float(i) * 0.0001f);  // within +-20
    for (int i = 0; i < 100000; ++i) xs.push_back(20.0f + float(i) * 0.731f);  // up to 73,000
    for (float x = 1e-30f; x < 3e38f; x *= 1.37f) {
        xs.push_back(x);
        xs.push_back(-x);
    }
    return xs;
}

TEST(FloatMath, SineAndCosineAreWithinOneUlpOfTheExactValue) {
    int64_t notNearest = 0, count = 0;
    for (float x : sweep()) {
        if (std::fabs(x) > 1e6f) continue;  // a float that large has no meaningful angle
        const float s = sl::sinFloat(x), c = sl::cosFloat(x);
        const float s0 = float(std::sin(double(x))), c0 = float(std::cos(double(x)));
        ASSERT_LE(ulpsApart(s, s0), 1) << "sin " << x;
        ASSERT_LE(ulpsApart(c, c0), 1) << "cos " << x;
        notNearest += (s != s0) + (c != c0);
        count += 2;
    }
    EXPECT_LT(double(notNearest) / double(count), 1e-3);
}

TEST(FloatMath, SinCosGivesTheBitsOfSinAndCos) {
    for (float x : sweep()) {
        float s = 0, c = 0;
        sincosf(x, &s, &c);
        ASSERT_TRUE(sameBits(s, sl::sinFloat(x)) && sameBits(c, sl::cosFloat(x))) << x;
    }
}

TEST(FloatMath, EdgesAreIeeesAnswers) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    EXPECT_TRUE(sameBits(sl::sinFloat(-0.0f), -0.0f));
    EXPECT_TRUE(sameBits(sl::sinFloat(0.0f), 0.0f));
    EXPECT_EQ(sl::cosFloat(0.0f), 1.0f);
    EXPECT_EQ(sl::sinFloat(1e-30f), 1e-30f);
    for (float x : {inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(sl::sinFloat(x))) << x;
        EXPECT_TRUE(std::isnan(sl::cosFloat(x))) << x;
    }
    struct Case {
        float y, x, expected;
    };
    const float pi = 3.14159265f, half = 1.57079633f, quarter = 0.785398163f;
    for (const Case& k : std::vector<Case>{{0.0f, 1.0f, 0.0f}, {-0.0f, 1.0f, -0.0f}, {0.0f, -0.0f, pi},
                                           {-0.0f, -0.0f, -pi}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, half},
                                           {-1.0f, -0.0f, -half}, {1.0f, -inf, pi}, {-1.0f, inf, -0.0f},
                                           {inf, 3.0f, half}, {inf, inf, quarter}, {-inf, -inf, -3 * quarter},
                                           {1.0f, 1.0f, quarter}, {1.0f, -1.0f, 3 * quarter}}) {
        EXPECT_TRUE(sameBits(sl::atan2Float(k.y, k.x), k.expected))
            << "atan2(" << k.y << ", " << k.x << ") = " << sl::atan2Float(k.y, k.x);
    }
    EXPECT_TRUE(std::isnan(sl::atan2Float(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(sl::atan2Float(1.0f, nan)));
}

TEST(FloatMath, ArcTangentIsWithinOneUlpOfTheExactValue) {
    int64_t notNearest = 0, count = 0;
    for (int i = 0; i < 4000; ++i) {
        const float a = float(i) * 0.00157f;  // around the whole circle
        for (float r : {1e-3f, 0.7f, 1.0f, 13.0f, 5e4f}) {
            const float y = r * float(std::sin(a)), x = r * float(std::cos(a));
            const float t = sl::atan2Float(y, x), t0 = float(std::atan2(double(y), double(x)));
            ASSERT_LE(ulpsApart(t, t0), 1) << "atan2(" << y << ", " << x << ")";
            notNearest += t != t0;
            ++count;
        }
    }
    EXPECT_LT(double(notNearest) / double(count), 1e-3);
}

// The shared library's own code (b2Body::SetTransform, compiled into libbox2d) turns a body with
// these functions, not with the C library's, which give other bits for some of these angles.
TEST(FloatMath, BoxTwoDsLibraryTurnsBodiesWithThem) {
    using SinF = float (*)(float);
    const auto libcSin = reinterpret_cast<SinF>(dlsym(RTLD_NEXT, "sinf"));
    const auto libcCos = reinterpret_cast<SinF>(dlsym(RTLD_NEXT, "cosf"));
    ASSERT_NE(libcSin, nullptr);
    ASSERT_NE(libcCos, nullptr);
    b2World world({0.0f, -10.0f});
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    int differing = 0;
    for (int i = 1; i < 20000; ++i) {
        const float angle = float(i) * 0.0137f;
        const bool differs = !sameBits(libcSin(angle), sl::sinFloat(angle)) ||
                             !sameBits(libcCos(angle), sl::cosFloat(angle));
        if (!differs) continue;
        ++differing;
        body->SetTransform({0.0f, 0.0f}, angle);
        ASSERT_TRUE(sameBits(body->GetTransform().q.s, sl::sinFloat(angle)) &&
                    sameBits(body->GetTransform().q.c, sl::cosFloat(angle)))
            << "angle " << angle;
        ASSERT_TRUE(sameBits(body->GetAngle(), angle));
    }
    // Without arguments where the C library differs this test would show nothing.
    EXPECT_GT(differing, 0);
    RecordProperty("angles_where_the_c_library_differs", differing);
}

}  // namespace
