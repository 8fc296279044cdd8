#pragma once
// Opening web addresses, a world service: the system browser for the game in its window, a
// recording stand-in for tests and headless runs. Only http:// and https:// addresses without
// control characters are ever opened.
#include <string>
#include <vector>

namespace sl {

class Log;

/// Why an address is refused ("" when it may be opened).
std::string urlRefusal(const std::string& url);

/// Opens web addresses for the game (the instruction films).
class Browser {
public:
    virtual ~Browser() = default;
    /// Opens an http:// or https:// address; a refused address or a failed launch is one log
    /// line and false.
    virtual bool open(const std::string& url, Log& log) = 0;
};

/// The system browser, through SDL_OpenURL: on Linux and the BSDs xdg-open started without a
/// shell with the address as its one argument (looked up on PATH, so a missing one is said),
/// never waited for; in a browser page a new tab, detached from the game's page.
class SystemBrowser : public Browser {
public:
    SystemBrowser();
    bool open(const std::string& url, Log& log) override;
    /// The launcher program SDL starts ("xdg-open"; "open" on macOS, "window.open" in a page).
    const std::string& launcher() const { return program; }

private:
    std::string program;
};

/// Opens nothing: records the addresses it would open (refusing the same ones the system
/// browser refuses) and logs each as "browser: not in a window, would open ...".
class NullBrowser : public Browser {
public:
    bool open(const std::string& url, Log& log) override;
    /// The addresses accepted so far, in order.
    const std::vector<std::string>& opened() const { return urls; }

private:
    std::vector<std::string> urls;
};

}  // namespace sl
