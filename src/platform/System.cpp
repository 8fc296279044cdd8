#include "platform/System.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Log.h"

extern char** environ;

namespace sl {

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The address as it may appear in one log line.
std::string printable(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f || c == '\\') {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string homeDir() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
        return pw->pw_dir;
    }
    return ".";
}

}  // namespace

std::string urlRefusal(const std::string& url) {
    size_t schemeEnd = 0;
    if (startsWithNoCase(url, "https://")) {
        schemeEnd = 8;
    } else if (startsWithNoCase(url, "http://")) {
        schemeEnd = 7;
    } else {
        return "only http:// and https:// addresses are opened";
    }
    if (url.size() == schemeEnd) return "the address names no host";
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) return "the address holds a control character";
    }
    return "";
}

std::string browserLauncher() {
    if (const char* chosen = std::getenv("SL_BROWSER"); chosen && chosen[0] != '\0') return chosen;
#if defined(__APPLE__)
    return "open";
#else
    return "xdg-open";
#endif
}

bool openUrl(const std::string& url, Log& log) { return openUrlWith(browserLauncher(), url, log); }

bool openUrlWith(const std::string& launcher, const std::string& url, Log& log) {
    if (std::string why = urlRefusal(url); !why.empty()) {
        log.line("browser: not opening \"" + printable(url) + "\": " + why);
        return false;
    }
    // Launch from a short-lived middle process: it starts the launcher and exits at once, so
    // the launcher is adopted by init and never lingers here as a zombie, and we wait only
    // for the middle process, not for the browser. Its exit status carries the spawn error.
    // Everything the middle process needs is made before the fork: between fork and exec it
    // must not allocate (another thread may hold the allocator's lock).
    std::string program = launcher;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t middle = fork();
    if (middle < 0) {
        log.line(std::string("browser: cannot start ") + launcher + ": " + std::strerror(errno));
        return false;
    }
    if (middle == 0) {
        pid_t child = 0;
        int rc = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
        _exit(rc == 0 ? 0 : (rc > 0 && rc < 256 ? rc : 255));
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0) {
        if (errno != EINTR) {
            log.line(std::string("browser: lost track of ") + launcher + ": " + std::strerror(errno));
            return false;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        int err = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
        log.line(std::string("browser: cannot start ") + launcher + ": " +
                 (err != 0 ? std::strerror(err) : "launch failed"));
        return false;
    }
    return true;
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

}  // namespace sl
