#pragma once
// What is done with a damaged save file, so nothing already saved is lost: one that is no
// preference file at all (or of a newer version) is moved aside whole (PATH.unreadable-N); one
// with lines left out is copied aside (PATH.damaged-N) before it is written whole again. What
// cannot be done at once is done before the first write, and until it is nothing is written.
#include <cstddef>
#include <string>

namespace sl {

class Log;

class PrefRecovery {
public:
    /// Forgets what was pending (a new file is opened).
    void reset() {
        blockedByUnreadable = false;
        damagedOriginal.clear();
    }

    /// The file at path cannot be read at all (why): moved aside now, or before the first write.
    void unreadable(const std::string& path, const std::string& why, Log* log);
    /// The file at path, whose text is text, was read with lines left out (keys of them kept):
    /// copied aside now, or before the first write.
    void damaged(const std::string& path, const std::string& text, size_t keys, Log* log);
    /// Before a write of the file at path: does what is pending. False, with error when there
    /// is one to report, when the file may not be written yet; quiet: a failure to move the
    /// file aside was reported already.
    bool beforeWrite(const std::string& path, bool quiet, std::string& error, Log* log);

private:
    static bool setAside(const std::string& path, const std::string& why, bool reportFailure, Log* log);

    // An unreadable file that could not be moved aside yet: never write over it.
    bool blockedByUnreadable = false;
    std::string unreadableReason;
    // A damaged file whose copy could not be made yet: copied before anything is written.
    std::string damagedOriginal;
};

}  // namespace sl
