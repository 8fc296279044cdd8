#include "platform/storage/PrefLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace sl {

PrefLock& PrefLock::operator=(PrefLock&& o) noexcept {
    if (this != &o) {
        release();
        fd = std::exchange(o.fd, -1);
    }
    return *this;
}

void PrefLock::release() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

PrefLock::Taken PrefLock::take(const std::string& filePath) {
    if (fd >= 0) return Taken::yes;
    const std::string lockPath = filePath + ".lock";
    const int opened = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (opened < 0) return Taken::notYet;
    if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(opened);
        return held ? Taken::elsewhere : Taken::notYet;
    }
    fd = opened;
    return Taken::yes;
}

}  // namespace sl
