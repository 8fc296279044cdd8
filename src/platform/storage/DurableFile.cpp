/*
 * Reads files whole and replaces them so that an interrupted write leaves the old contents under
 * the real name. writeFileDurably makes the folders, fills a temp file, syncs it, renames it over
 * the target and syncs the folder, in that order: a rename before the sync could leave the new
 * name with incomplete data after a power cut. moveFileAside and copyFileAside keep a bad file
 * under the first free numbered name.
 */
#include "platform/storage/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace sl {

namespace {

// In a browser page the files live in memory over the browser's IndexedDB (web/pre.js): a
// finished write is copied there at once, so a closed tab or a reload keeps it. Elsewhere the
// folder's fsync already made it durable.
void persist() {
#ifdef __EMSCRIPTEN__
    // The page's hook is optional; without it the call does nothing.
    EM_ASM({ if (Module.slSyncSaves) Module.slSyncSaves(); });
#endif
}

}  // namespace

// "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives ".".
std::string parentDir(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Works from the top down by calling itself on the parent first. Each parentDir is shorter, so the
// recursion ends at ".", "/" or a folder that exists. Folders already there keep their
// permissions.
bool makeFolders(const std::string& dir, std::string& error) {
    if (dir.empty() || dir == "." || dir == "/") return true;
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        error = dir + " is not a folder";
        return false;
    }
    if (!makeFolders(parentDir(dir), error)) return false;
    // EEXIST is accepted because another process may make the folder between the stat and this
    // call.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create " + dir + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

namespace {

// A rename or a new file lasts over a power cut only once its folder is synced too. Failures here
// are not reported to the caller.
void syncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Appends to text without clearing it, so pass it empty; after failed it may hold the part read so
// far. A missing file leaves error untouched.
ReadResult readWholeFile(const std::string& path, std::string& text, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::missing;
        error = std::string("cannot be read: ") + std::strerror(errno);
        return ReadResult::failed;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the read before it delivered anything, so it is tried again.
            if (errno == EINTR) continue;
            error = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return ReadResult::failed;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::ok;
}

void ignoreFileSizeSignal() {
#ifdef SIGXFSZ
    // This holds for the whole process, not just for the files written here.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

std::string writeFailureInWords(int code) {
    switch (code) {
        case ENOSPC: return "the disk is full";
#ifdef EDQUOT
        case EDQUOT: return "the disk quota is used up";
#endif
        case EFBIG: return "the file is larger than this system lets the game write";
        case EROFS: return "the disk is read-only";
        case EACCES:
        case EPERM: return "the save folder may not be written";
        case EIO: return "the disk reports a fault";
        case ENOTDIR: return "a file stands where a folder of the save should be";
        case EISDIR: return "a folder stands where the save file should be";
        // Code 0 means no system reason is known, and strerror would describe it as success.
        default: return code ? std::strerror(code) : "the file could not be written";
    }
}

bool writeFileDurably(const std::string& path, const std::string& text, std::string& error, int* code) {
    // The initialiser of a local static runs once, so the signal is set at the first write and not
    // touched by later ones.
    static const bool sizeSignalIgnored = [] {
        ignoreFileSizeSignal();
        return true;
    }();
    (void)sizeSignalIgnored;
    auto fail = [&](const std::string& what, int e) {
        error = what + ": " + std::strerror(e);
        if (code) *code = e;
        return false;
    };
    std::string dir = parentDir(path);
    if (!makeFolders(dir, error)) {
        if (code) *code = errno ? errno : ENOTDIR;
        return false;
    }
    // Beside the target, so both are on one file system, which rename needs.
    std::string temp = path + ".tmp";
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), flags, 0644);
    if (fd < 0 && errno == EEXIST) {
        // Whatever was left there goes first: a file or a link is unlinked, an empty folder
        // removed; anything else is named for the player to remove.
        if (::unlink(temp.c_str()) == 0 || ((errno == EISDIR || errno == EPERM) && ::rmdir(temp.c_str()) == 0)) {
            // Still exclusive: if the name is taken again in between, this fails instead of
            // writing to what is there.
            fd = ::open(temp.c_str(), flags, 0644);
        } else {
            return fail("cannot replace " + temp + " (remove it: it is left over, not the save)", errno);
        }
    }
    if (fd < 0) return fail("cannot create " + temp, errno);
    auto abandon = [&](const std::string& what) {
        // Saved first, because close and unlink may overwrite errno and the message would give the
        // wrong reason.
        const int e = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(what, e);
    };
    size_t done = 0;
    while (done < text.size()) {
        // A write may take only part: if 10 of 25 bytes go out, the next call starts at byte 10
        // with 15 left.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write " + temp);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return abandon("cannot sync " + temp);
    // Does not go through abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return fail("cannot close " + temp, e);
    }
    // The rename swaps the name in one step, so a reader finds either the old file or the new one,
    // and up to here the old one is untouched.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return fail("cannot replace the file", e);
    }
    syncDir(dir);
    persist();
    return true;
}

SetAside moveFileAside(const std::string& path) {
    SetAside out;
    for (int n = 1; n <= 100000; ++n) {
        std::string target = path + ".unreadable-" + std::to_string(n);
        // A hard link never replaces an existing file; rename would.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
        } else if (errno == EEXIST) {
            continue;
        } else {
            struct stat st {};
            // The link can also fail because the file system has no hard links; rename is then
            // used, but only for a name that looks free. lstat counts a dangling symbolic link as
            // taken, which stat would not.
            if (lstat(target.c_str(), &st) == 0) continue;
            if (::rename(path.c_str(), target.c_str()) != 0) {
                out.error = std::strerror(errno);
                return out;
            }
        }
        syncDir(parentDir(path));
        persist();
        out.target = target;
        return out;
    }
    // Reached only when all 100000 names were taken; other failures return from inside the loop.
    out.tooMany = true;
    return out;
}

// Writes the text it is given and leaves the file at path where it is.
std::string copyFileAside(const std::string& path, const std::string& text) {
    for (int n = 1; n <= 100000; ++n) {
        const std::string target = path + ".damaged-" + std::to_string(n);
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            // Only a taken name moves on to the next number; any other failure ends the search.
            return "";
        }
        size_t done = 0;
        bool ok = true;
        while (ok && done < text.size()) {
            const ssize_t k = ::write(fd, text.data() + done, text.size() - done);
            if (k < 0 && errno == EINTR) continue;
            // A write of zero bytes counts as failure, so the loop cannot spin without progress.
            ok = k > 0;
            if (ok) done += static_cast<size_t>(k);
        }
        // The call stands before "&& ok" here and below so that it runs even after a failed write;
        // the other way round, the descriptor would stay open.
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            ::unlink(target.c_str());
            // A partial copy is removed first, so a name is returned only for a complete one.
            return "";
        }
        syncDir(parentDir(path));
        persist();
        return target;
    }
    return "";
}

}  // namespace sl
