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

/// The system browser: a launcher program (xdg-open, open on macOS) started without a shell,
/// with the address as its one argument; it does not wait for the browser.
class SystemBrowser : public Browser {
public:
    /// The platform's own launcher.
    SystemBrowser();
    /// Another launcher program (a path, or a name looked up on PATH).
    explicit SystemBrowser(std::string launcher);
    bool open(const std::string& url, Log& log) override;
    /// The launcher program.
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
