/*
 * Judges a recording path by stat and path resolution alone, so the check itself creates and opens
 * nothing. The path's own kind or its folder is tested first, then it is compared with each kept
 * file, and the first problem found is returned.
 */
#include "platform/runner/RecordTarget.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace sl {

namespace {

namespace fs = std::filesystem;

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The path as the system would resolve it, for files that need not exist yet.
std::string resolved(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::path(path).lexically_normal().string() : p.string();
}

}  // namespace

std::string recordTargetProblem(const std::string& path, const std::vector<RunFile>& kept) {
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return kindOf(st.st_mode) + ", not a regular file";
    if (!exists) {
        // errno still comes from the stat above, so no other system call may come between. Only a
        // missing file goes on to the folder check.
        if (errno != ENOENT) return std::string("cannot be made: ") + std::strerror(errno);
        const fs::path parent = fs::path(path).parent_path();
        // A bare name such as "run.txt" has no parent part, so the current folder is checked.
        const std::string dir = parent.empty() ? "." : parent.string();
        struct stat ds {};
        if (::stat(dir.c_str(), &ds) != 0 || !S_ISDIR(ds.st_mode)) return "the folder " + dir + " does not exist";
    }
    const std::string mine = resolved(path);
    for (const auto& [what, other] : kept) {
        if (other.empty()) continue;
        struct stat os {};
        // Two existing files are compared by device and inode, which also catches hard links. If
        // either is missing, the resolved paths decide.
        const bool same = exists && ::stat(other.c_str(), &os) == 0 ? os.st_dev == st.st_dev && os.st_ino == st.st_ino
                                                                    : resolved(other) == mine;
        if (same) return "that is " + what + " (" + other + "), which the recording would overwrite";
    }
    return "";
}

}  // namespace sl
