#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stage {
class Engine;
}

namespace stage::io {

// Finds and reads packaged files. Every name is resolved below one asset root: first in each search
// path, in order, then in the root itself. A name can never reach outside the root: absolute names,
// ".." components and symlinks that resolve outside it find nothing. Only regular files are found.
// Used from the main thread only; a Reader reads files from any thread.
class FileUtils {
public:
    // The files held in memory (setMemoryFiles); opaque.
    struct MemoryFiles;

    // Reads whole files by the full paths fullPathForFilename gave, without any look-up, from any
    // thread and for as long as it lives: it keeps the files held in memory when it was made.
    class Reader {
    public:
        // The whole file at `fullPath`. Empty, with the reason in `error`, when it cannot be read.
        std::vector<std::uint8_t> readFullPath(const std::string& fullPath, std::string& error) const;
        // Whether `fullPath` names a file held in memory.
        bool isMemoryPath(const std::string& fullPath) const;

    private:
        friend class FileUtils;
        explicit Reader(std::shared_ptr<const MemoryFiles> memory) : m_memory(std::move(memory)) {}
        std::shared_ptr<const MemoryFiles> m_memory;
    };

    // The live stage::Engine's file look-up.
    static FileUtils& getInstance();

    // Folder that every search path and file name is relative to. Default: the current directory.
    // An empty root means the current directory.
    void setAssetRoot(std::string root);
    const std::string& getAssetRoot() const { return m_root; }
    // A second root laid over the asset root (a level pack): every name is looked for below it first,
    // through the same search paths and with the same confinement to it, then below the asset root.
    // Empty (the default) removes it.
    void setOverlayRoot(std::string root) {
        m_overlay = std::move(root);
        forget();
    }
    const std::string& getOverlayRoot() const { return m_overlay; }
    // Files held in memory, laid over the asset root (and over any overlay root) for the life of the
    // engine: a level pack's bytes as they were proven, so nothing that happens to its folder later
    // changes what is played. Keys are paths relative to the pack ("pic/1-3.jpg"), found through the
    // search paths like files below a root. Their full paths are `label` + ":" + key; reads of them,
    // readFullPath included, never touch the disk. An empty map removes them.
    void setMemoryFiles(const std::string& label, std::map<std::string, std::string> files);
    // Whether a full path names a file held in memory.
    bool isMemoryPath(const std::string& fullPath) const { return reader().isMemoryPath(fullPath); }

    // Search paths are folders below the root, tried in order, then the root itself. `front` inserts
    // before every existing path. Adding a path that is already there moves it instead of repeating it.
    void addSearchPath(std::string path, bool front = false);
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // Full path (root/search path/name) of the first existing regular file, or "" when none exists or
    // the name would leave the asset root (absolute names, ".." components, or symlinks that resolve
    // outside the root). A name found once is remembered while it stays a regular file, and the real
    // path of each folder a file was found in is remembered too, until the root or the search paths
    // change: packaged files and folders are not expected to move meanwhile.
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view name) const;

    // Whole-file reads; empty when missing/unreadable (and a log line naming the file). An existing
    // empty file also reads as empty, without a log line.
    std::string getStringFromFile(std::string_view name) const;
    std::vector<std::uint8_t> getDataFromFile(std::string_view name) const;
    // The whole file at `fullPath`, a path fullPathForFilename gave, read without any look-up. Empty,
    // with the reason in `error`, when it cannot be read.
    std::vector<std::uint8_t> readFullPath(const std::string& fullPath, std::string& error) const {
        return reader().readFullPath(fullPath, error);
    }
    // A reader of the files as they are now, for another thread or for later.
    Reader reader() const { return Reader(m_memory); }

private:
    friend class stage::Engine;
    FileUtils() = default;
    // Reads the file at `name` into `out`; false (after logging) when it cannot be found or read.
    template <class Buffer> bool readWhole(std::string_view name, Buffer& out) const;

    // The look-up itself, uncached: the overlay root first, then the asset root.
    std::string resolve(std::string_view name) const;
    // fullPathForFilename below one root.
    std::string findBelow(const std::string& base, std::string_view name) const;
    // The real path of `folder` (links resolved), remembered like found names; empty when it has none.
    const std::filesystem::path& canonicalFolder(const std::filesystem::path& folder) const;
    // Drops every remembered name and folder (the root, the search paths or the files changed).
    void forget();

    std::string m_root = ".";
    std::string m_overlay;
    std::vector<std::string> m_searchPaths;
    // Names found so far and where; emptied whenever the root or the search paths change.
    mutable std::map<std::string, std::string, std::less<>> m_resolved;
    // Real paths of the roots and of the folders files were found in, by the path as written.
    mutable std::map<std::string, std::filesystem::path, std::less<>> m_folders;
    // Swapped whole by setMemoryFiles, so a Reader made before keeps what it was given.
    std::shared_ptr<const MemoryFiles> m_memory;
};

} // namespace stage::io
