#pragma once
// Files the game must never lose half-written: read whole, written durably (temp file, fsync,
// rename, fsync of the folder), and an unreadable one moved aside instead of overwritten. The
// preference store and the settings file both keep their files this way.
#include <string>

namespace sl {

/// How reading a whole file went.
enum class ReadResult { ok, missing, failed };

/// Reads the file at path into text; on failure error says why ("cannot be read: ...").
ReadResult readWholeFile(const std::string& path, std::string& text, std::string& error);

/// Replaces the file at path with text: written to path.tmp, synced, renamed over path, and
/// the folder synced (folders created as needed, private to the user). path.tmp is always made
/// new (O_EXCL | O_NOFOLLOW): whatever is found there, a file a killed run left or a planted
/// link, is unlinked first, never written through. The caller makes sure no other process
/// writes the same file (a lock). False and a reason when anything fails (code: the system's
/// error number); the old file is then left as it was. A file-size limit (ulimit -f) below the
/// file's size fails the write with EFBIG: the signal it raises (SIGXFSZ) is ignored, so it
/// never ends the game.
bool writeFileDurably(const std::string& path, const std::string& text, std::string& error, int* code = nullptr);

/// What a failed write's error number means to a player, in a few words ("the disk is full").
std::string writeFailureInWords(int code);

/// Makes a file-size limit fail writes (EFBIG) instead of ending the process (SIGXFSZ).
void ignoreFileSizeSignal();

/// Where an unreadable file went.
struct SetAside {
    std::string target;  ///< its new name (path.unreadable-N); empty when it could not move
    std::string error;   ///< why it could not move (the system's reason)
    bool tooMany = false;  ///< every name up to path.unreadable-100000 is taken
};

/// Moves the file at path aside under the first free path.unreadable-N; never replaces a file.
SetAside moveFileAside(const std::string& path);

/// Writes a copy of a damaged file's text to the first free path.damaged-N (made new, synced);
/// returns its name, or "" when it could not be made.
std::string copyFileAside(const std::string& path, const std::string& text);

/// Like mkdir -p; folders it creates are private to the user. False and a reason on failure.
bool makeFolders(const std::string& dir, std::string& error);

/// The folder part of a path ("." for a bare name).
std::string parentDir(const std::string& path);

}  // namespace sl
