// The replacement of the global operator new and delete behind AllocCounter (AllocCounter.h).
// The replacements allocate with malloc and free with free; GCC cannot see that they pair and
// warns at every delete of a pointer they handed out.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "AllocCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Each form of operator new below goes through one of two helpers, which add one to a per-thread
// and a process-wide count and then take memory from the C heap. Each form of operator delete
// hands its block to free and leaves the counts alone, so they tell allocations made, not blocks
// still live. Both counters start from constants, so a static initialiser that allocates before
// main finds them ready.
thread_local long long threadCount = 0;
std::atomic<long long> totalCount{0};

void counted() noexcept {
    ++threadCount;
    // Relaxed order is enough: the total must lose no increment, but no other data is published
    // through it.
    totalCount.fetch_add(1, std::memory_order_relaxed);
}

void* allocate(std::size_t n) {
    // Counting comes first, so a request that then fails is counted too.
    counted();
    // malloc(0) may return null, which would look like exhaustion and throw; one byte gives a
    // distinct pointer.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t n, std::align_val_t al) {
    counted();
    // posix_memalign refuses alignments below a pointer's size: with 8-byte pointers, a request
    // for 4 becomes 8.
    const std::size_t a = static_cast<std::size_t>(al) < sizeof(void*) ? sizeof(void*) : static_cast<std::size_t>(al);
    void* p = nullptr;
    if (posix_memalign(&p, a, n ? n : 1) == 0) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace sl::bench {

void AllocCounter::reset() noexcept {
    // Other threads keep their own counts; only the shared total restarts for them.
    threadCount = 0;
    totalCount.store(0, std::memory_order_relaxed);
}
long long AllocCounter::count() noexcept { return threadCount; }
long long AllocCounter::allThreads() noexcept { return totalCount.load(std::memory_order_relaxed); }

}  // namespace sl::bench

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
// The helper reports failure by throwing, which must not leave a noexcept function, so it becomes
// null here.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
// Memory from posix_memalign is released by plain free, so the alignment is not needed.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
