#pragma once
// What the game asks of the operating system: the platform's name and the user's data folder.
// (Opening web addresses is the Browser world service.)
#include <string>

namespace sl {

/// The operating system's name: "Linux", "macOS", "Windows", "FreeBSD" or "Unknown".
std::string platformName();
/// The user's home folder ($HOME when absolute, else the account's, else ".").
std::string homeDir();
/// The folder for the game's saved data: $XDG_DATA_HOME/<game>, else ~/.local/share/<game>
/// (~/Library/Application Support/<game> on macOS).
std::string userDataDir(const std::string& game);
/// The folder for the game's settings: $XDG_CONFIG_HOME/<game>, else ~/.config/<game>
/// (~/Library/Preferences/<game> on macOS).
std::string userConfigDir(const std::string& game);

}  // namespace sl
