#include "platform/services/Browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/Log.h"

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
namespace {

// Whether a program of that name is on PATH and may be run. SDL starts the launcher from a
// middle process that exits at once and cannot tell us that the launcher itself never started.
bool onPath(const std::string& name) {
#if defined(__APPLE__)
    (void)name;
    return true;  // SDL asks the system itself, no program
#else
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
        if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
#endif
}

}  // namespace

bool SystemBrowser::open(const std::string& url, Log& log) {
    if (!allowed(url, log)) return false;
    if (!onPath(program)) {
        log.line("browser: cannot start " + program + ": it is not installed (not found on PATH)");
        return false;
    }
    // SDL forks a middle process that starts the launcher and exits at once, so the launcher is
    // adopted by init and never lingers here, and the game waits only for the middle process.
    if (SDL_OpenURL(url.c_str()) != 0) {
        log.line("browser: cannot start " + program + ": " + SDL_GetError());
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
