#pragma once
// Counts heap allocations: the program's global operator new (every form) is replaced by one on
// malloc that counts each call, so a benchmark or a test can show that a step or a frame
// allocates nothing. Link the `sl_alloc_counter` object library (CMake) into the program; it
// holds the replacement, and one program may hold only one.
//
//     sl::bench::AllocCounter::reset();
//     world.fixedStep();
//     EXPECT_EQ(sl::bench::AllocCounter::count(), 0);
//
// count() is the calling thread's allocations since its last reset(), so that threads of the
// audio device, the renderer's driver or the test framework never mix in; allThreads() counts
// every thread since the last reset() on any thread.
namespace sl::bench {

class AllocCounter {
public:
    /// Starts counting afresh (the calling thread's count and the all-threads count).
    static void reset() noexcept;
    /// Allocations made by the calling thread since its last reset().
    static long long count() noexcept;
    /// Allocations made by every thread since the last reset().
    static long long allThreads() noexcept;
};

}  // namespace sl::bench
