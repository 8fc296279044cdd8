// The allocation counter the benchmarks and the step tests use: it must see every form of
// operator new and of malloc, a library's mallocs apart, and only the calling thread's in count().
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "AllocCounter.h"

using sl::bench::AllocCounter;

TEST(AllocCounter, CountsEveryFormOfOperatorNew) {
    AllocCounter::reset();
    void* a = ::operator new(24);
    void* b = ::operator new[](24);
    void* c = ::operator new(24, std::nothrow);
    void* d = ::operator new(64, std::align_val_t{64});
    EXPECT_EQ(AllocCounter::count(), 4);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(d) % 64, 0u);
    ::operator delete(a);
    ::operator delete[](b);
    ::operator delete(c);
    ::operator delete(d, std::align_val_t{64});
    EXPECT_EQ(AllocCounter::count(), 4) << "freeing is not an allocation";
    AllocCounter::reset();
    EXPECT_EQ(AllocCounter::count(), 0);
}

TEST(AllocCounter, CountsOnlyTheCallingThreadButAllThreadsInTotal) {
    AllocCounter::reset();
    std::thread other([] {
        AllocCounter::reset();
        std::string s(100, 'x');
        EXPECT_EQ(AllocCounter::count(), 1);
    });
    other.join();
    // Starting the thread allocated here; the string there did not count here.
    const long long here = AllocCounter::count();
    EXPECT_GE(AllocCounter::allThreads(), 1);
    std::string s(100, 'y');
    EXPECT_EQ(AllocCounter::count(), here + 1);
}

TEST(AllocCounter, CountsTheProgramsMallocsAndALibrarysApart) {
    if (!AllocCounter::countsMalloc()) GTEST_SKIP() << "AddressSanitizer's malloc is not counted";
    // volatile: the compiler may not pair a malloc with its free and leave both out.
    void* volatile a = nullptr;
    AllocCounter::reset();
    a = std::malloc(40);
    void* b = std::calloc(4, 8);
    a = std::realloc(a, 4000);
    void* c = nullptr;
    ASSERT_EQ(posix_memalign(&c, 64, 128), 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 64, 0u);
    EXPECT_EQ(AllocCounter::count(), 4);
    EXPECT_EQ(AllocCounter::libraryCount(), 0);
    std::free(a);
    std::free(b);
    std::free(c);
    EXPECT_EQ(AllocCounter::count(), 4) << "freeing is not an allocation";

    // The C library allocating on its own account (strdup's malloc) is a library's.
    AllocCounter::reset();
    char* d = strdup("a text the C library copies");
    EXPECT_EQ(AllocCounter::count(), 0);
    EXPECT_EQ(AllocCounter::libraryCount(), 1);
    std::free(d);
}
