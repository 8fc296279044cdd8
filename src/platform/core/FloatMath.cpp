// The float sine, cosine and arctangent of the whole program, Box2D's included.
//
// Box2D turns every body with the C library's sinf, cosf and atan2f, and the C libraries do not
// agree: glibc (the desktop) and musl (the browser) differ in the last bit for about one argument
// in a hundred, and a drive that differs in one bit of one wheel takes another path a minute
// later. These definitions take the place of the library's in every executable that links the
// platform (the executable's own symbol wins over libm's, for Debian's libbox2d too; the browser
// build links them before musl), and they are worked out in double with + - * / and sqrt only,
// operations IEEE 754 rounds the same everywhere (no contraction: the build turns it off), so
// every build gets the same bits. They are accurate to within one float ulp of the exact value
// (most often the rounded exact value).
//
// No <cmath> here: glibc declares these functions noexcept and musl does not, and a definition
// must match the declaration it sees.
#include "platform/core/FloatMath.h"

#include <cstdint>
#include <cstring>

namespace {

// pi/2 in two parts: n * kPio2Hi is exact for |n| < 2^20, and what kPio2Lo leaves out is below
// 2^-87 of pi/2.
constexpr double kPio2Hi = 0x1.921fb544p+0;
constexpr double kPio2Lo = 0x1.0b4611a626331p-34;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kTwoPi = 0x1.921fb54442d18p+2;
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to the nearest integer.
constexpr double kRoundMagic = 0x1.8p52;

// Taylor series on |y| <= pi/4 (+ a hair): the first term left out is below 2^-33 of the result,
// far below a float's half ulp (2^-25).
inline double sinKernel(double y) {
    const double z = y * y;
    if (z < 0x1p-24) return y;  // sin y = y to float precision (and sin -0 = -0)
    return y + y * z * (-1.0 / 6.0 + z * (1.0 / 120.0 + z * (-1.0 / 5040.0 + z * (1.0 / 362880.0 +
                                       z * (-1.0 / 39916800.0)))));
}
inline double cosKernel(double y) {
    const double z = y * y;
    return 1.0 + z * (-0.5 + z * (1.0 / 24.0 + z * (-1.0 / 720.0 + z * (1.0 / 40320.0 +
                                  z * (-1.0 / 3628800.0)))));
}

inline bool finite(float x) { return x - x == 0.0f; }

// x's remainder by pi/2 (in [-pi/4, pi/4] and a hair) and the quadrant, 0..3.
inline double reduce(float x, unsigned& quadrant) {
    double d = x;
    quadrant = 0;
    if (d <= 0x1.921fb6p-1 && d >= -0x1.921fb6p-1) return d;  // within pi/4: nothing to take away
    if (d >= 0x1p20 || d <= -0x1p20) d = __builtin_fmod(d, kTwoPi);  // exact in every C library
    const double n = (d * kTwoOverPi + kRoundMagic) - kRoundMagic;
    quadrant = static_cast<unsigned>(static_cast<long long>(n)) & 3u;
    return (d - n * kPio2Hi) - n * kPio2Lo;
}

// Turning by quadrant q: sin(y + q pi/2) from sin y and cos y, picked and signed by bits (no
// branches: a wheel's quadrant changes all the time).
inline uint64_t bitsOf(double v) {
    uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
inline float quadrantSin(unsigned q, double sy, double cy) {
    const uint64_t pickCos = 0 - uint64_t(q & 1u);
    uint64_t b = (bitsOf(sy) & ~pickCos) | (bitsOf(cy) & pickCos);
    b ^= uint64_t(q & 2u) << 62;
    double v = 0.0;
    std::memcpy(&v, &b, sizeof v);
    return static_cast<float>(v);
}
inline float quadrantCos(unsigned q, double sy, double cy) { return quadrantSin(q + 1u, sy, cy); }

void sinCos(float x, float* s, float* c) {
    if (!finite(x)) {
        *s = *c = x - x;  // NaN for infinities and NaNs
        return;
    }
    unsigned q = 0;
    const double y = reduce(x, q);
    const double sy = sinKernel(y), cy = cosKernel(y);
    *s = quadrantSin(q, sy, cy);
    *c = quadrantCos(q, sy, cy);
}

float sine(float x) {
    if (!finite(x)) return x - x;
    unsigned q = 0;
    const double y = reduce(x, q);
    return quadrantSin(q, sinKernel(y), cosKernel(y));
}

float cosine(float x) {
    if (!finite(x)) return x - x;
    unsigned q = 0;
    const double y = reduce(x, q);
    return quadrantCos(q, sinKernel(y), cosKernel(y));
}

// atan(t) for t in [0, 1]: two halvings, atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))), bring t
// within tan(pi/16), where twelve terms of the series leave out less than 1e-17.
constexpr double kAtanTerms[12] = {1.0,        -1.0 / 3.0,  1.0 / 5.0,  -1.0 / 7.0,
                                   1.0 / 9.0,  -1.0 / 11.0, 1.0 / 13.0, -1.0 / 15.0,
                                   1.0 / 17.0, -1.0 / 19.0, 1.0 / 21.0, -1.0 / 23.0};
double atanUnit(double t) {
    t = t / (1.0 + __builtin_sqrt(1.0 + t * t));
    t = t / (1.0 + __builtin_sqrt(1.0 + t * t));
    const double z = t * t;
    double sum = kAtanTerms[11];
    for (int k = 10; k >= 0; --k) sum = kAtanTerms[k] + z * sum;
    return 4.0 * t * sum;
}

float arcTangent2(float y, float x) {
    if (y != y || x != x) return x + y;  // NaN
    const double ay = y < 0.0f ? -double(y) : double(y);
    const double ax = x < 0.0f ? -double(x) : double(x);
    double r = 0.0;
    if (ay == 0.0) {
        r = 0.0;
    } else if (ax == ay) {
        r = kHalfPi / 2.0;  // both infinite too
    } else if (ay < ax) {
        r = atanUnit(ay / ax);
    } else {
        r = kHalfPi - atanUnit(ax / ay);
    }
    if (__builtin_signbit(x)) r = kPi - r;  // x = -0 counts as the left: atan2(0, -0) = pi
    return static_cast<float>(__builtin_signbit(y) ? -r : r);
}

}  // namespace

namespace sl {
float sinFloat(float x) { return sine(x); }
float cosFloat(float x) { return cosine(x); }
float atan2Float(float y, float x) { return arcTangent2(y, x); }
}  // namespace sl

extern "C" {
float sinf(float x) { return sine(x); }
float cosf(float x) { return cosine(x); }
void sincosf(float x, float* s, float* c) { sinCos(x, s, c); }
float atan2f(float y, float x) { return arcTangent2(y, x); }
}
