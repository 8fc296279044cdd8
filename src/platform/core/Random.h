#pragma once
// Seeded random numbers: one seed makes a run reproducible; game-state and cosmetic draws
// come from separate streams so that drawing or sound never changes the simulation.
#include <cstdint>

namespace sl {

/// A small deterministic generator (xoshiro128**).
class RandomStream {
public:
    /// Seeds the stream; the same seed gives the same sequence.
    explicit RandomStream(uint64_t seed = 1) { reseed(seed); }
    /// Restarts the stream from a seed.
    void reseed(uint64_t seed);
    /// The next raw 32-bit value.
    uint32_t next();
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int32_t range(int32_t minInclusive, int32_t maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);

private:
    uint32_t s[4] = {};
};

/// The two streams of a world.
struct Random {
    RandomStream game{1};      ///< draws that change the game state
    RandomStream cosmetic{2};  ///< draws that only change what is seen or heard
    /// Seeds both streams from one seed.
    void seed(uint64_t seed) {
        game.reseed(seed * 2 + 1);
        cosmetic.reseed(seed * 2 + 2);
    }
};

}  // namespace sl
