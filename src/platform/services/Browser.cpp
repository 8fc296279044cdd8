#include "platform/services/Browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/core/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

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

// Logs a refused address; true when the address may be opened.
bool allowed(const std::string& url, Log& log) {
    const std::string why = urlRefusal(url);
    if (why.empty()) return true;
    log.line("browser: not opening \"" + printable(url) + "\": " + why);
    return false;
}

const char* platformLauncher() {
#if defined(__EMSCRIPTEN__)
    return "window.open";
#elif defined(__APPLE__)
    return "open";
#else
    return "xdg-open";
#endif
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

SystemBrowser::SystemBrowser() : program(platformLauncher()) {}

SystemBrowser::SystemBrowser(std::string launcher) : program(std::move(launcher)) {}

#ifdef __EMSCRIPTEN__
// In a page the film opens in a new tab of the player's browser, detached from the game's page;
// a blocked pop-up is a log line and false.
bool SystemBrowser::open(const std::string& url, Log& log) {
    if (!allowed(url, log)) return false;
    const int opened = EM_ASM_INT({
        var w = window.open(UTF8ToString($0), "_blank");
        if (!w) return 0;
        // The film's page gets no hold on the game's.
        try { w.opener = null; } catch (e) {}
        return 1;
    }, url.c_str());
    if (!opened) log.line("browser: the page could not open a new tab for \"" + url + "\"");
    return opened != 0;
}
#else
bool SystemBrowser::open(const std::string& url, Log& log) {
    if (!allowed(url, log)) return false;
    // Launch from a short-lived middle process: it starts the launcher and exits at once, so
    // the launcher is adopted by init and never lingers here as a zombie, and we wait only
    // for the middle process, not for the browser. Its exit status carries the spawn error.
    // Everything the middle process needs is made before the fork: between fork and exec it
    // must not allocate (another thread may hold the allocator's lock).
    std::string launcher = program;
    std::string address = url;
    char* argv[] = {launcher.data(), address.data(), nullptr};
    pid_t middle = fork();
    if (middle < 0) {
        log.line("browser: cannot start " + program + ": " + std::strerror(errno));
        return false;
    }
    if (middle == 0) {
        pid_t child = 0;
        int rc = posix_spawnp(&child, launcher.c_str(), nullptr, nullptr, argv, environ);
        _exit(rc == 0 ? 0 : (rc > 0 && rc < 256 ? rc : 255));
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0) {
        if (errno != EINTR) {
            log.line("browser: lost track of " + program + ": " + std::strerror(errno));
            return false;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        int err = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
        log.line("browser: cannot start " + program + ": " + (err != 0 ? std::strerror(err) : "launch failed"));
        return false;
    }
    return true;
}
#endif

bool NullBrowser::open(const std::string& url, Log& log) {
    if (!allowed(url, log)) return false;
    urls.push_back(url);
    log.line("browser: not in a window, would open \"" + url + "\"");
    return true;
}

}  // namespace sl
