/*
 * Turns one seed into a repeatable sequence: splitmix fills the four state words, next() steps
 * them, and both ranges scale its output.
 */
#include "platform/core/Random.h"

namespace sl {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void RandomStream::reseed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = splitmix(x), b = splitmix(x);
    s[0] = static_cast<uint32_t>(a);
    s[1] = static_cast<uint32_t>(a >> 32);
    s[2] = static_cast<uint32_t>(b);
    s[3] = static_cast<uint32_t>(b >> 32);
    // next() only shifts, rotates and xors the state, so all zeros would never leave zero.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t RandomStream::next() {
    const uint32_t result = rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

int32_t RandomStream::range(int32_t minInclusive, int32_t maxExclusive) {
    // An empty range draws nothing, so the stream does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // 64-bit, since the span can pass int32_t: -2000000000 to 2000000000 gives 4000000000.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(next() % span));
}

float RandomStream::range(float minInclusive, float maxInclusive) {
    // 24 bits fit a float exactly, so unit stays below 1.
    const float unit = static_cast<float>(next() >> 8) / static_cast<float>(1u << 24);
    return minInclusive + (maxInclusive - minInclusive) * unit;
}

}  // namespace sl
