#pragma once
// The files a benchmark writes for its runs (scripts, preference stores), one set per process: two
// benchmark programs running at once on a shared machine must not write into each other's script.
#include <unistd.h>

#include <string>

namespace sl::bench {

/// "/tmp/sl_bench_<process id>_<name>".
inline std::string scratchFile(const std::string& name) {
    return "/tmp/sl_bench_" + std::to_string(::getpid()) + "_" + name;
}

}  // namespace sl::bench
