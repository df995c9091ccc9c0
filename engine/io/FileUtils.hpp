#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stage::io {

// Finds and reads packaged files. Every name is resolved below one asset root: first in each search
// path, in order, then in the root itself. A name can never reach outside the root: absolute names,
// ".." components and symlinks that resolve outside it find nothing. Only regular files are found.
// Used from the main thread only.
class FileUtils {
public:
    static FileUtils& getInstance();

    // Folder that every search path and file name is relative to. Default: the current directory.
    // An empty root means the current directory.
    void setAssetRoot(std::string root);
    const std::string& getAssetRoot() const { return m_root; }
    // A second root laid over the asset root (a level pack): every name is looked for below it first,
    // through the same search paths and with the same confinement to it, then below the asset root.
    // Empty (the default) removes it.
    void setOverlayRoot(std::string root) { m_overlay = std::move(root); }
    const std::string& getOverlayRoot() const { return m_overlay; }

    // Search paths are folders below the root, tried in order, then the root itself. `front` inserts
    // before every existing path. Adding a path that is already there moves it instead of repeating it.
    void addSearchPath(std::string path, bool front = false);
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // Full path (root/search path/name) of the first existing regular file, or "" when none exists or
    // the name would leave the asset root (absolute names, ".." components, or symlinks that resolve
    // outside the root).
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view name) const;

    // Whole-file reads; empty when missing/unreadable (and a log line naming the file). An existing
    // empty file also reads as empty, without a log line.
    std::string getStringFromFile(std::string_view name) const;
    std::vector<std::uint8_t> getDataFromFile(std::string_view name) const;

private:
    FileUtils() = default;
    // Reads the file at `name` into `out`; false (after logging) when it cannot be found or read.
    template <class Buffer> bool readWhole(std::string_view name, Buffer& out) const;
    // fullPathForFilename below one root.
    std::string findBelow(const std::string& base, std::string_view name) const;

    std::string m_root = ".";
    std::string m_overlay;
    std::vector<std::string> m_searchPaths;
};

} // namespace stage::io
