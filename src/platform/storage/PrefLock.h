#pragma once
// One game process at a time writes a save file: an advisory lock (flock) on the lock file
// beside it, PATH.lock, held for as long as the store keeps the file.
#include <string>

namespace sl {

class PrefLock {
public:
    /// How taking the lock went.
    enum class Taken {
        yes,        ///< this store holds it (now or already)
        elsewhere,  ///< another store (another game process) holds it
        notYet,     ///< the lock file cannot be opened (the folder is not made yet, or not
                    ///< writable); errno says why. Tried again at the next write.
    };

    PrefLock() = default;
    PrefLock(PrefLock&& o) noexcept : fd(o.fd) { o.fd = -1; }
    PrefLock& operator=(PrefLock&& o) noexcept;
    ~PrefLock() { release(); }

    /// Takes the lock of the save file at filePath, unless held already, and writes this
    /// process's id into the lock file. Something else at PATH.lock (a link, an empty folder,
    /// left by hand or by another program) is replaced when that is safe; what cannot be
    /// replaced is named in obstacle (with what to remove) and the lock is notYet.
    Taken take(const std::string& filePath, std::string* obstacle = nullptr);
    /// The process id the lock file names (the game holding it), or 0.
    static long holder(const std::string& filePath);
    /// Whether this store holds the lock.
    bool held() const { return fd >= 0; }
    /// Lets the lock go.
    void release();

private:
    int fd = -1;  // the lock file's descriptor while held
};

}  // namespace sl
