// The replacements behind AllocCounter (AllocCounter.h): the global operator new and delete,
// and C's malloc family, all on glibc's allocator itself (__libc_malloc and its kin), so that
// an operator new is counted once and a malloc from anywhere is seen. The replacements allocate
// with malloc and free with free; GCC cannot see that they pair and warns at every delete of a
// pointer they handed out.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "AllocCounter.h"

#include <link.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

// AddressSanitizer brings its own malloc; under it only operator new is counted.
#if defined(__SANITIZE_ADDRESS__)
#define SL_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SL_COUNT_MALLOC 0
#endif
#endif
#ifndef SL_COUNT_MALLOC
#define SL_COUNT_MALLOC 1
#endif

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

thread_local long long threadCount = 0;
thread_local long long threadLibraryCount = 0;
std::atomic<long long> totalCount{0};

void counted() noexcept {
    ++threadCount;
    // Relaxed order is enough: the total must lose no increment, but no other data is published
    // through it.
    totalCount.fetch_add(1, std::memory_order_relaxed);
}

/// The program's own code: the executable's loaded segments and the C++ library's (whose
/// string and container code runs on the program's behalf), found once before main.
struct ProgramRange {
    struct Span {
        std::uintptr_t begin = 0, end = 0;
    };
    Span spans[2];
    int found = 0;
    ProgramRange() {
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* data) -> int {
                auto* r = static_cast<ProgramRange*>(data);
                const char* name = info->dlpi_name ? info->dlpi_name : "";
                // The first object listed is the executable.
                const bool ours = r->found == 0 || std::strstr(name, "libstdc++") != nullptr;
                if (!ours || r->found == 2) return 0;
                Span& s = r->spans[r->found++];
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                    if (ph.p_type != PT_LOAD) continue;
                    const std::uintptr_t b = info->dlpi_addr + ph.p_vaddr, e = b + ph.p_memsz;
                    if (s.begin == 0 || b < s.begin) s.begin = b;
                    if (e > s.end) s.end = e;
                }
                return 0;
            },
            this);
    }
    bool holds(const void* p) const {
        if (found == 0) return true;  // nothing known yet (before this object is made): the program
        const auto a = reinterpret_cast<std::uintptr_t>(p);
        for (int i = 0; i < found; ++i)
            if (a >= spans[i].begin && a < spans[i].end) return true;
        return false;
    }
};
const ProgramRange programRange;

/// An allocation: the program's when the caller is the program's code, else a library's (SDL,
/// the graphics driver and its compiler, the C library on its own account).
void countedFrom(const void* caller) noexcept {
    if (programRange.holds(caller)) {
        counted();
    } else {
        ++threadLibraryCount;
    }
}

void* allocate(std::size_t n, const void* caller) {
    countedFrom(caller);
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t n, std::align_val_t al, const void* caller) {
    countedFrom(caller);
    const std::size_t a = static_cast<std::size_t>(al) < sizeof(void*) ? sizeof(void*) : static_cast<std::size_t>(al);
    if (void* p = __libc_memalign(a, n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace sl::bench {

void AllocCounter::reset() noexcept {
    threadCount = 0;
    threadLibraryCount = 0;
    totalCount.store(0, std::memory_order_relaxed);
}
long long AllocCounter::count() noexcept { return threadCount; }
long long AllocCounter::libraryCount() noexcept { return threadLibraryCount; }
long long AllocCounter::allThreads() noexcept { return totalCount.load(std::memory_order_relaxed); }
bool AllocCounter::countsMalloc() noexcept { return SL_COUNT_MALLOC != 0; }

}  // namespace sl::bench

#if SL_COUNT_MALLOC
extern "C" {
void* malloc(std::size_t n) {
    countedFrom(__builtin_return_address(0));
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    countedFrom(__builtin_return_address(0));
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    // Growing or shrinking in place is still a call into the allocator.
    countedFrom(__builtin_return_address(0));
    return __libc_realloc(p, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    countedFrom(__builtin_return_address(0));
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    void* p = __libc_memalign(alignment, n);
    if (!p && n) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
    countedFrom(__builtin_return_address(0));
    return __libc_memalign(alignment, n);
}
void* memalign(std::size_t alignment, std::size_t n) {
    countedFrom(__builtin_return_address(0));
    return __libc_memalign(alignment, n);
}
void free(void* p) { __libc_free(p); }
}
#endif

void* operator new(std::size_t n) { return allocate(n, __builtin_return_address(0)); }
void* operator new[](std::size_t n) { return allocate(n, __builtin_return_address(0)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n, __builtin_return_address(0));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n, __builtin_return_address(0));
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return allocateAligned(n, a, __builtin_return_address(0)); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocateAligned(n, a, __builtin_return_address(0)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(n, a, __builtin_return_address(0));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(n, a, __builtin_return_address(0));
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }
