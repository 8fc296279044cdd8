/*
 * Takes and drops an advisory flock so that one process at a time writes a save file. The
 * descriptor is the whole state: -1 means not held, and closing it is what drops the lock, so the
 * lock file itself stays on disk. take() opens that file, clears a link or an empty folder out of
 * its place, checks for a regular file, locks without waiting and records its process id; holder()
 * reads the id back without locking.
 */
#include "platform/storage/PrefLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

namespace sl {

PrefLock& PrefLock::operator=(PrefLock&& o) noexcept {
    if (this != &o) {
        // Closed before the overwrite, or the old lock would stay held with no descriptor left to
        // close.
        release();
        fd = std::exchange(o.fd, -1);
    }
    return *this;
}

void PrefLock::release() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a link";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

PrefLock::Taken PrefLock::take(const std::string& filePath, std::string* obstacle) {
    if (fd >= 0) return Taken::yes;
    const std::string lockPath = filePath + ".lock";
    const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int opened = ::open(lockPath.c_str(), flags, 0644);
    struct stat st {};
    if (opened < 0 && (errno == ELOOP || errno == EISDIR || errno == ENXIO || errno == EMLINK)) {
        // A link holds nothing of the game's: it goes (unlink removes the link itself, never
        // what it points at), as does an empty folder. Anything else is the player's to remove.
        if (::lstat(lockPath.c_str(), &st) == 0 &&
            ((S_ISLNK(st.st_mode) && ::unlink(lockPath.c_str()) == 0) || (S_ISDIR(st.st_mode) && ::rmdir(lockPath.c_str()) == 0)))
            opened = ::open(lockPath.c_str(), flags, 0644);
        else if (::lstat(lockPath.c_str(), &st) == 0) {
            if (obstacle) *obstacle = lockPath + " is " + kindOf(st.st_mode) + ", not the save's lock file; remove it";
            errno = EEXIST;
            return Taken::notYet;
        }
    }
    if (opened < 0) return Taken::notYet;
    // A pipe or a device can open without an error, so the type is checked here, on the very
    // descriptor that will be locked.
    if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (obstacle) *obstacle = lockPath + " is " + kindOf(st.st_mode) + ", not the save's lock file; remove it";
        ::close(opened);
        // Set after close(), which may change errno; PrefStore::write() reads it after a failed
        // take().
        errno = EEXIST;
        return Taken::notYet;
    }
    if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(opened);
        return held ? Taken::elsewhere : Taken::notYet;
    }
    fd = opened;
    // Who holds it, for the message a second game gives.
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    // Cut to nothing first: "977" written over "12345" would otherwise leave a stray "5" line.
    if (::ftruncate(fd, 0) == 0) {
        const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)n;
    }
    return Taken::yes;
}

long PrefLock::holder(const std::string& filePath) {
    const int f = ::open((filePath + ".lock").c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (f < 0) return 0;
    char buf[32] = {};
    const ssize_t n = ::read(f, buf, sizeof buf - 1);
    ::close(f);
    if (n <= 0) return 0;
    // release() leaves the id in the file, so it may name a process that has let the lock go. Text
    // with no number at its start gives 0.
    return std::strtol(buf, nullptr, 10);
}

}  // namespace sl
