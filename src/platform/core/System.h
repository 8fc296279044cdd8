#pragma once
// What the game asks of the operating system: the platform's name, the user's data folder and
// reading an input file. (Opening web addresses is the Browser world service.)
#include <cstddef>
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

/// Reads the file at path whole into text, appending. Only a regular file of at most maxBytes
/// is read: a folder, a device or a pipe is refused at once, without waiting on it. Returns
/// "" on success, else the reason ("cannot read the file: ...", "a folder, not a regular
/// file", "not a regular file", "the file is larger than N MiB").
std::string readRegularFile(const std::string& path, size_t maxBytes, std::string& text);
/// Why path names something other than a regular file ("" when it is one or does not exist).
std::string notRegularFile(const std::string& path);

}  // namespace sl
