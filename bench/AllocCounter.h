#pragma once
// Counts heap allocations: the program's global operator new (every form) and C's malloc family
// are replaced by ones on glibc's allocator that count each call, so a benchmark or a test can
// show that a step or a frame allocates nothing. A malloc is the program's when it is called
// from the executable's own code, and a library's (SDL's, the graphics driver's, the C
// library's on its own account) otherwise; those are counted apart. Link the
// `sl_alloc_counter` object library (CMake) into the program; it holds the replacements, and
// one program may hold only one. Under AddressSanitizer only operator new is counted.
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
    /// Allocations made by every thread since the last reset() (the program's).
    static long long allThreads() noexcept;
    /// malloc-family calls made by libraries on the calling thread since its last reset().
    static long long libraryCount() noexcept;
    /// Whether malloc is counted (not under AddressSanitizer).
    static bool countsMalloc() noexcept;
};

}  // namespace sl::bench
