#include "engine/io/FileUtils.hpp"

#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace stage::io {

namespace fs = std::filesystem;

// Held by full path ("<label>:<key>"); never changed once made, so readers on any thread share it.
struct FileUtils::MemoryFiles {
    std::string prefix;
    std::map<std::string, std::string, std::less<>> byPath;
};

namespace {

// A relative name with no ".." component and no NUL byte: the only kind that can stay below the root.
// Checked on the text itself so that a name never even reaches the file system otherwise.
bool isConfinedName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Whether `inner` (canonical) is `outer` (canonical) or lies below it, compared by component so that
// "/assets-other" is not taken to be inside "/assets".
bool isWithin(const fs::path& inner, const fs::path& outer) {
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The bytes of a memory path, or null.
const std::string* memoryFile(const FileUtils::MemoryFiles* files, std::string_view path) {
    if (!files) {
        return nullptr;
    }
    const auto it = files->byPath.find(path);
    return it == files->byPath.end() ? nullptr : &it->second;
}

// Reads the file at `path` into `out`, from `memory` when it holds it; false, with the reason in
// `error`, when it cannot be read.
template <class Buffer>
bool readPath(const FileUtils::MemoryFiles* memory, const std::string& path, Buffer& out,
              std::string& error) {
    if (const std::string* bytes = memoryFile(memory, path)) {
        out.assign(bytes->begin(), bytes->end());
        return true;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = stage::format("cannot open \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // The size is only a hint for the buffer: the file is read in chunks to its end, since it may
    // change under us.
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (!ec) {
        out.reserve(static_cast<std::size_t>(size));
    }
    char chunk[64 * 1024];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        out.insert(out.end(), chunk, chunk + n);
    }
    if (std::ferror(file.get())) {
        error = stage::format("cannot read \"%s\": %s", path.c_str(), std::strerror(errno));
        out.clear();
        return false;
    }
    return true;
}

} // namespace

void FileUtils::setMemoryFiles(const std::string& label, std::map<std::string, std::string> files) {
    std::shared_ptr<MemoryFiles> next;
    if (!files.empty()) {
        next = std::make_shared<MemoryFiles>();
        next->prefix = label + ":";
        for (auto& [key, bytes] : files) {
            next->byPath.emplace(next->prefix + fs::path(key).lexically_normal().generic_string(),
                                 std::move(bytes));
        }
    }
    m_memory = std::move(next);
    forget();
}

bool FileUtils::Reader::isMemoryPath(const std::string& fullPath) const {
    return memoryFile(m_memory.get(), fullPath) != nullptr;
}

void FileUtils::forget() {
    m_resolved.clear();
    m_folders.clear();
}

FileUtils& FileUtils::getInstance() {
    return Engine::current("FileUtils::getInstance").files();
}

void FileUtils::setAssetRoot(std::string root) {
    m_root = root.empty() ? std::string(".") : std::move(root);
    forget();
}

void FileUtils::addSearchPath(std::string path, bool front) {
    // The root itself is tried last anyway; an empty path would only repeat it.
    if (path.empty()) {
        return;
    }
    if (!isConfinedName(path)) {
        stage::log("FileUtils: search path \"%s\" leaves the asset root, ignored", path.c_str());
        return;
    }
    forget();
    std::erase(m_searchPaths, path);
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), std::move(path));
    } else {
        m_searchPaths.push_back(std::move(path));
    }
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    forget();
    m_searchPaths.clear();
    for (auto& p : paths) {
        addSearchPath(std::move(p));
    }
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (!isConfinedName(name)) {
        return {};
    }
    // A name found before is only checked to still be a file: resolving it again (every folder, two
    // canonical paths) is what made repeated look-ups of the same pictures and layouts cost.
    if (auto it = m_resolved.find(name); it != m_resolved.end()) {
        std::error_code err;
        if (isMemoryPath(it->second) || fs::is_regular_file(it->second, err)) {
            return it->second;
        }
        m_resolved.erase(it);
    }
    std::string found = resolve(name);
    if (!found.empty()) {
        m_resolved.emplace(std::string(name), found);
    }
    return found;
}

std::string FileUtils::resolve(std::string_view name) const {
    if (const MemoryFiles* files = m_memory.get()) {
        const fs::path rel(name);
        for (const auto& folder : m_searchPaths) {
            const std::string path =
                files->prefix + (fs::path(folder) / rel).lexically_normal().generic_string();
            if (memoryFile(files, path)) {
                return path;
            }
        }
        if (const std::string path = files->prefix + rel.lexically_normal().generic_string();
            memoryFile(files, path)) {
            return path;
        }
    }
    if (!m_overlay.empty()) {
        if (std::string found = findBelow(m_overlay, name); !found.empty()) {
            return found;
        }
    }
    return findBelow(m_root, name);
}

const fs::path& FileUtils::canonicalFolder(const fs::path& folder) const {
    static const fs::path none;
    if (auto it = m_folders.find(folder.native()); it != m_folders.end()) {
        return it->second;
    }
    std::error_code ec;
    fs::path resolved = fs::canonical(folder, ec);
    if (ec) {
        // Not remembered: a folder that appears later is found then.
        return none;
    }
    return m_folders.emplace(folder.native(), std::move(resolved)).first->second;
}

std::string FileUtils::findBelow(const std::string& base, std::string_view name) const {
    const fs::path& root = canonicalFolder(base);
    if (root.empty()) {
        return {};
    }
    const fs::path rel(name);
    auto tryFolder = [&](const fs::path& folder) -> std::string {
        const fs::path candidate = fs::path(base) / folder / rel;
        std::error_code err;
        const fs::file_status status = fs::symlink_status(candidate, err);
        fs::path resolved;
        if (fs::is_regular_file(status)) {
            // Not a link itself: it lies where its folder really is, which is resolved once per folder
            // (every component a link read) rather than once per name.
            const fs::path& folderPath = canonicalFolder(candidate.parent_path());
            if (folderPath.empty()) {
                return {};
            }
            resolved = folderPath / candidate.filename();
        } else if (fs::is_symlink(status) && fs::is_regular_file(candidate, err)) {
            // A link may point elsewhere; only its resolved target counts.
            resolved = fs::canonical(candidate, err);
            if (err) {
                return {};
            }
        } else {
            return {};
        }
        if (!isWithin(resolved, root)) {
            return {};
        }
        return candidate.lexically_normal().string();
    };
    for (const auto& folder : m_searchPaths) {
        if (std::string found = tryFolder(folder); !found.empty()) {
            return found;
        }
    }
    return tryFolder(fs::path());
}

bool FileUtils::isFileExist(std::string_view name) const {
    return !fullPathForFilename(name).empty();
}

template <class Buffer> bool FileUtils::readWhole(std::string_view name, Buffer& out) const {
    const std::string path = fullPathForFilename(name);
    const std::string shown(name);
    if (path.empty()) {
        stage::log("FileUtils: file \"%s\" not found", shown.c_str());
        return false;
    }
    std::string error;
    if (!readPath(m_memory.get(), path, out, error)) {
        stage::log("FileUtils: %s", error.c_str());
        return false;
    }
    return true;
}

std::vector<std::uint8_t> FileUtils::Reader::readFullPath(const std::string& fullPath,
                                                          std::string& error) const {
    std::vector<std::uint8_t> out;
    readPath(m_memory.get(), fullPath, out, error);
    return out;
}

std::string FileUtils::getStringFromFile(std::string_view name) const {
    std::string out;
    readWhole(name, out);
    return out;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(std::string_view name) const {
    std::vector<std::uint8_t> out;
    readWhole(name, out);
    return out;
}

} // namespace stage::io
