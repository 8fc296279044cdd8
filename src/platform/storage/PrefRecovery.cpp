/*
 * Sees to it that a damaged or unreadable save is put aside before anything is written in its
 * place. unreadable() and damaged() try at once; what fails stays pending, as a flag with its
 * reason or as the file's text. beforeWrite() tries the pending work again and refuses the write
 * until it succeeds, so it has to run before each write, as PrefStore::write() does.
 */
#include "platform/storage/PrefRecovery.h"

#include "platform/core/Log.h"
#include "platform/storage/DurableFile.h"

namespace sl {

namespace {
void note(Log* log, const std::string& text) {
    if (log) log->line(text);
}
}  // namespace

void PrefRecovery::unreadable(const std::string& path, const std::string& why, Log* log) {
    if (!setAside(path, why, true, log)) {
        blockedByUnreadable = true;
        unreadableReason = why;
    }
}

void PrefRecovery::damaged(const std::string& path, const std::string& text, size_t keys, Log* log) {
    const std::string copy = copyFileAside(path, text);
    if (copy.empty()) {
        // Text in damagedOriginal is itself the mark that a copy is still owed; there is no
        // separate flag.
        damagedOriginal = text;  // copied before the next write, or that write fails
        note(log, "prefs: " + path + ": read " + std::to_string(keys) +
                      " keys; the original cannot be copied aside yet, so nothing is written over it until it is");
    } else {
        note(log, "prefs: " + path + ": read " + std::to_string(keys) + " keys; the original is copied to " + copy +
                      " and the next save writes the file whole again");
    }
}

bool PrefRecovery::beforeWrite(const std::string& path, bool quiet, std::string& error, Log* log) {
    if (!damagedOriginal.empty()) {
        const std::string copy = copyFileAside(path, damagedOriginal);
        if (copy.empty()) {
            error = "the damaged original cannot be copied aside";
            return false;
        }
        note(log, "prefs: " + path + ": the original is copied to " + copy);
        // Dropped only once the copy exists. If the write after this fails, the next try does not
        // make a second copy.
        damagedOriginal.clear();
    }
    // A failure here leaves error empty, and PrefStore::write() then puts its own words in.
    if (blockedByUnreadable) {
        // setAside logs for itself.
        if (!setAside(path, unreadableReason, !quiet, log)) return false;
        blockedByUnreadable = false;
    }
    return true;
}

bool PrefRecovery::setAside(const std::string& path, const std::string& why, bool reportFailure, Log* log) {
    const SetAside moved = moveFileAside(path);
    if (moved.tooMany) {
        note(log, "prefs: " + path + ": " + why + "; too many set-aside files next to it");
        return false;
    }
    if (moved.target.empty()) {
        // beforeWrite() passes false after a failed write, so repeated tries do not log the same
        // failure each time.
        if (reportFailure)
            note(log, "prefs: " + path + ": " + why + "; cannot move it aside (" + moved.error +
                          "), so it is left as it is and changes are kept in memory only");
        return false;
    }
    note(log, "prefs: " + path + ": " + why + "; moved it to " + moved.target + " and started from defaults");
    return true;
}

}  // namespace sl
