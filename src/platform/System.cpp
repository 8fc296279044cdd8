/*
 * Works out where a user's files belong from environment variables and the account database, and
 * names the platform the code was built for. The folder functions only build path strings and
 * create nothing. Outside macOS an absolute XDG folder wins; otherwise the path starts from
 * homeDir().
 */
#include "platform/System.h"

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>

namespace sl {

std::string homeDir() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    // getpwuid returns null for a user id without an account entry, so pw is tested before its
    // fields are read.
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

}  // namespace sl
