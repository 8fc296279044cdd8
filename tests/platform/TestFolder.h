#pragma once
// A fresh, empty temporary folder named after the running test (and the process), so that
// tests running side by side never share one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace sltest {

/// Makes <tmp>/<prefix>_<pid>_<test name> empty and returns it.
inline std::filesystem::path freshTestFolder(const std::string& prefix) {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& ch : test)
        if (ch == '/') ch = '_';
    const auto dir = std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(::getpid()) + "_" + test);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace sltest
