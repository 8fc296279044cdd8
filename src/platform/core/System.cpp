/*
 * Finds per-user data and config folders, names the platform, and reads whole files under a size
 * limit. The folder functions build on homeDir unless, outside macOS, an absolute XDG variable
 * takes over; they only compose paths and create nothing. The file functions return a reason in
 * words, empty when there is nothing to report, and share kindOf for its wording.
 */
#include "platform/core/System.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sl {

std::string homeDir() {
    // HOME comes before the password database, and only absolute paths count; the last resort
    // makes the result relative to the working directory.
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
        return pw->pw_dir;
    }
    return ".";
}

std::string platformName() {
#if defined(__APPLE__)
    return "macOS";
#elif defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__FreeBSD__)
    return "FreeBSD";
#else
    return "Unknown";
#endif
}

std::string userDataDir(const std::string& game) {
#if defined(__APPLE__)
    return homeDir() + "/Library/Application Support/" + game;
#else
    // Relative values of XDG_DATA_HOME are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::string(xdg) + "/" + game;
    }
    return homeDir() + "/.local/share/" + game;
#endif
}

std::string userConfigDir(const std::string& game) {
#if defined(__APPLE__)
    return homeDir() + "/Library/Preferences/" + game;
#else
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        return std::string(xdg) + "/" + game;
    }
    return homeDir() + "/.config/" + game;
#endif
}

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a regular file";
    if (S_ISFIFO(mode)) return "a pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    return "not a regular file";
}

std::string tooLarge(size_t maxBytes) {
    // Whole MiB are rounded down: a limit of 1572864 reads as 1 MiB, while 1048575 is given in
    // bytes.
    return maxBytes >= (1u << 20) ? "the file is larger than " + std::to_string(maxBytes >> 20) + " MiB"
                                  : "the file is larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

std::string readRegularFile(const std::string& path, size_t maxBytes, std::string& text) {
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer, before fstat can refuse
    // it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::string("cannot read the file: ") + std::strerror(errno);
    struct stat st {};
    std::string why;
    if (::fstat(fd, &st) != 0) why = std::string("cannot read the file: ") + std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) why = kindOf(st.st_mode);
    else if (static_cast<unsigned long long>(st.st_size) > maxBytes) why = tooLarge(maxBytes);
    // The whole file read at once, straight into the text (one byte more, so that its end is
    // seen by the next read); should it have grown since, the rest in pieces.
    const size_t start = text.size();
    size_t used = start;
    // For a 10-byte file the first read asks for 11 and gets 10; the second gets 0 and ends the
    // loop.
    size_t ask = why.empty() ? static_cast<size_t>(st.st_size) + 1 : 0;
    while (why.empty()) {
        if (text.size() < used + ask) text.resize(used + ask);
        const ssize_t n = ::read(fd, text.data() + used, ask);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = std::string("cannot read the file: ") + std::strerror(errno);
        if (n <= 0) break;
        used += static_cast<size_t>(n);
        // The size from fstat may be outdated, so the limit is tested again on the bytes really
        // read; setting why ends the loop.
        if (used - start > maxBytes) why = tooLarge(maxBytes);
        ask = 65536;
    }
    ::close(fd);
    // Cuts the unused room after the last byte; on failure only what the caller already had in
    // text remains.
    text.resize(why.empty() ? used : start);
    return why;
}

std::string notRegularFile(const std::string& path) {
    struct stat st {};
    // A path that stat cannot reach also gives "", so an empty answer does not prove the file
    // exists.
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
    return kindOf(st.st_mode);
}

}  // namespace sl
