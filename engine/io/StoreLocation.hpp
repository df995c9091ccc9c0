#pragma once

#include <string>

namespace stage::io {

// File-system side of the user-default store: where it lives by default, creating its folder and file
// with owner-only permissions, and moving a bad file aside. Paths are plain POSIX paths.
class StoreLocation {
public:
    // $XDG_DATA_HOME/spotdiff when that variable holds an absolute path, else
    // <home>/.local/share/spotdiff with <home> from $HOME or the password database; "" when neither exists.
    static std::string defaultDirectory();
    // Creates `dir` and any missing parents with mode 0700 and gives `dir` itself mode 0700 (existing
    // parents are left as they are). False with a reason when it is not, or cannot become, a writable
    // folder.
    static bool makePrivateFolder(const std::string& dir, std::string& why);
    // `dir` with every symbolic link on its way resolved; `dir` itself when it cannot be resolved.
    static std::string realFolder(const std::string& dir);
    // Creates the file if needed and gives it mode 0600, never following a symbolic link. False with a
    // reason when it cannot be opened for writing or is not a regular file; `refused` is then true
    // when it is a link or another kind of file, false when the failure may pass (permissions, I/O).
    static bool preparePrivateFile(const std::string& path, std::string& why, bool& refused);
    // Gives the "-wal", "-shm" and "-journal" companions of `path` that exist mode 0600. False with a
    // reason when one of them is a symbolic link or not a regular file.
    static bool securePrivateCompanions(const std::string& path, std::string& why);
    // Renames `path` to the first free "<path>.corrupt-<n>" (n from 1), taking its "-wal" and
    // "-journal" companions along under the new name and deleting its "-shm" index. False with a
    // reason when the rename fails; `target` receives the new name.
    static bool moveAside(const std::string& path, std::string& target, std::string& why);

    StoreLocation() = delete;
};

} // namespace stage::io
