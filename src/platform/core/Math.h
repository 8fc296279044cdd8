#pragma once
// Small vector types and helpers shared by the engine and the game.
#include <cmath>
#include <cstdint>
#include <cstring>

namespace sl {

/// A 2D vector in world units (metres) or UI units.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

/// A 3D vector; z only orders drawing.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    /// The x and y part.
    Vec2 xy() const { return {x, y}; }
};

/// An RGBA colour, each channel 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    friend bool operator==(Color a, Color b) = default;
};

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

/// Whether two values have the same bits (unlike ==, -0 and 0 differ and a NaN is itself).
/// (memcpy rather than std::bit_cast, which the web build's C++ library lacks.)
inline bool sameBits(float a, float b) {
    uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
inline bool sameBits(Vec2 a, Vec2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }
inline bool sameBits(Vec3 a, Vec3 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z); }

/// Clamps v into [lo, hi].
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

/// Rotates v by deg degrees counter-clockwise.
/// The cosine and sine of a turn by some degrees, worked out once for turning many points.
struct Turn {
    float c = 1.0f, s = 0.0f;
    /// The turn by deg counter-clockwise.
    static Turn of(float deg) {
        const float a = deg * kDegToRad;
        // The cosine and sine of 0 (or -0) are 1 and 0 (or -0) exactly: most objects are not turned.
        return {a == 0.0f ? 1.0f : std::cos(a), a == 0.0f ? a : std::sin(a)};
    }
    /// v turned.
    Vec2 apply(Vec2 v) const { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
};

/// v turned counter-clockwise by deg.
inline Vec2 rotateDeg(Vec2 v, float deg) { return Turn::of(deg).apply(v); }

}  // namespace sl
