#pragma once
// What the game asks of the operating system: the browser, the platform's name and the
// user's data folder.
#include <string>

namespace sl {

class Log;

/// Opens an http:// or https:// address in the system browser (the launcher named by
/// $SL_BROWSER, else xdg-open, or open on macOS); refuses other addresses with a log line.
bool openUrl(const std::string& url, Log& log);
/// Opens the address with the given launcher program, started without a shell with the
/// address as its one argument; does not wait for the browser.
bool openUrlWith(const std::string& launcher, const std::string& url, Log& log);
/// Why an address is refused ("" when it may be opened).
std::string urlRefusal(const std::string& url);
/// The launcher openUrl() uses.
std::string browserLauncher();

/// The operating system's name: "Linux", "macOS", "Windows", "FreeBSD" or "Unknown".
std::string platformName();
/// The folder for the game's saved data: $XDG_DATA_HOME/<game>, else ~/.local/share/<game>
/// (~/Library/Application Support/<game> on macOS).
std::string userDataDir(const std::string& game);

}  // namespace sl
