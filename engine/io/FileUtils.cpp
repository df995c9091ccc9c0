#include "engine/io/FileUtils.hpp"

#include "engine/base/Log.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace stage::io {

namespace fs = std::filesystem;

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

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetRoot(std::string root) {
    m_root = root.empty() ? std::string(".") : std::move(root);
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
    std::erase(m_searchPaths, path);
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), std::move(path));
    } else {
        m_searchPaths.push_back(std::move(path));
    }
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    m_searchPaths.clear();
    for (auto& p : paths) {
        addSearchPath(std::move(p));
    }
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (!isConfinedName(name)) {
        return {};
    }
    if (!m_overlay.empty()) {
        if (std::string found = findBelow(m_overlay, name); !found.empty()) {
            return found;
        }
    }
    return findBelow(m_root, name);
}

std::string FileUtils::findBelow(const std::string& base, std::string_view name) const {
    std::error_code ec;
    const fs::path root = fs::canonical(base, ec);
    if (ec) {
        return {};
    }
    const fs::path rel(name);
    auto tryFolder = [&](const fs::path& folder) -> std::string {
        const fs::path candidate = fs::path(base) / folder / rel;
        std::error_code err;
        if (!fs::is_regular_file(candidate, err)) {
            return {};
        }
        // A symlink anywhere on the way may point elsewhere; only the resolved target counts.
        const fs::path resolved = fs::canonical(candidate, err);
        if (err || !isWithin(resolved, root)) {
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
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        stage::log("FileUtils: cannot open \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Read in chunks rather than trusting a size taken beforehand: the file may change under us.
    char chunk[64 * 1024];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        out.insert(out.end(), chunk, chunk + n);
    }
    if (std::ferror(file.get())) {
        stage::log("FileUtils: cannot read \"%s\": %s", path.c_str(), std::strerror(errno));
        out.clear();
        return false;
    }
    return true;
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
