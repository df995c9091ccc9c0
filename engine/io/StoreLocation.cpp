/*
 * Prepares the place on disk where the user-default store lives, using plain POSIX calls and
 * keeping no state between them. UserDefault first makes the folder private and resolves its real
 * path. It then secures the database file and its companions before SQLite opens them by name. A
 * file found corrupt is renamed out of the way once its connection is closed, so the next attempt
 * starts a fresh one. Failures come back as a false result with a reason in `why`; nothing here
 * logs.
 */
#include "engine/io/StoreLocation.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace stage::io {

namespace {

// Uses lstat, so a link whose target is gone still counts as existing.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    // The strings in `pw` point into this buffer, so the folder is copied out before it goes.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

} // namespace

std::string StoreLocation::defaultDirectory() {
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::string(xdg) + "/spotdiff";
    }
    const std::string home = homeDirectory();
    return home.empty() ? std::string() : home + "/.local/share/spotdiff";
}

std::string StoreLocation::realFolder(const std::string& dir) {
    // With a null buffer realpath allocates the result itself, hence the free below.
    char* resolved = ::realpath(dir.c_str(), nullptr);
    if (!resolved) {
        return dir;
    }
    std::string out(resolved);
    std::free(resolved);
    return out;
}

bool StoreLocation::makePrivateFolder(const std::string& dir, std::string& why) {
    if (dir.empty()) {
        why = "empty path";
        return false;
    }
    // mkdir -p by hand: each missing component gets 0700, which std::filesystem cannot promise.
    for (std::size_t pos = dir.find('/', 1);; pos = dir.find('/', pos + 1)) {
        // For "/home/a/b" the prefixes are "/home", "/home/a" and, once find gives npos, the whole
        // path. Searching from index 1 skips the leading slash.
        const std::string prefix = dir.substr(0, pos);
        // EEXIST also comes back for a plain file of that name; the stat after the loop catches
        // one at `dir` itself.
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            why = prefix + ": " + std::strerror(errno);
            return false;
        }
        if (pos == std::string::npos) {
            break;
        }
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = "not a folder";
        return false;
    }
    if ((st.st_mode & 07777) != 0700 && st.st_uid == ::geteuid()) {
        ::chmod(dir.c_str(), 0700);
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

namespace {

// Opens an existing or new file without following a link and gives it mode 0600.
bool securePrivate(const std::string& path, int flags, std::string& why, bool& refused) {
    refused = false;
    // O_NONBLOCK keeps a read-only open of a FIFO from waiting for a writer. O_NOFOLLOW guards
    // only the last path component.
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        refused = errno == ELOOP;
        why = refused ? "is a symbolic link" : std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Checked on the descriptor, so the mode change below reaches the very file that was examined.
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) {
        refused = true;
        why = "is not a regular file";
    } else if ((st.st_mode & 07777) != 0600) {
        ::fchmod(fd, 0600);
    }
    ::close(fd);
    return ok;
}

} // namespace

bool StoreLocation::preparePrivateFile(const std::string& path, std::string& why, bool& refused) {
    return securePrivate(path, O_RDWR | O_CREAT, why, refused);
}

bool StoreLocation::securePrivateCompanions(const std::string& path, std::string& why) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string companion = path + suffix;
        bool refused = false;
        // Only a refusal stops the store: a companion that merely fails to open, for instance for
        // lack of permission, is passed over.
        if (exists(companion) && !securePrivate(companion, O_RDONLY, why, refused) && refused) {
            why = "has a companion \"" + companion + "\" that " + why;
            return false;
        }
    }
    return true;
}

bool StoreLocation::moveAside(const std::string& path, std::string& target, std::string& why) {
    for (int n = 1; n < 10000; ++n) {
        target = path + ".corrupt-" + std::to_string(n);
        // A leftover ".corrupt-1-wal" alone makes number 1 taken, so the renames below do not
        // replace an earlier file's journal.
        if (exists(target) || exists(target + "-wal") || exists(target + "-journal")) {
            continue;
        }
        // The main file goes first: if its rename fails, the companions are still beside it under
        // their old names.
        if (::rename(path.c_str(), target.c_str()) != 0) {
            why = std::strerror(errno);
            return false;
        }
        // The companions belong to the old file: a stale WAL must never be replayed into a fresh store.
        for (const char* suffix : {"-wal", "-journal"}) {
            if (exists(path + suffix)) {
                ::rename((path + suffix).c_str(), (target + suffix).c_str());
            }
        }
        ::unlink((path + "-shm").c_str());
        return true;
    }
    why = "no free name";
    return false;
}

} // namespace stage::io
