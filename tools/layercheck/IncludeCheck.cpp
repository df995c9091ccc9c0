/*
 * Gathers the source files under the checked folders, sorts them and scans each line by line for
 * quoted includes. Each include is resolved to a file on disk, and the layers of the two files are
 * put to the LayerRules, which alone decide what is allowed. Paths are turned into '/' separated
 * ones relative to the root before they reach the rules or a message. Nothing is preprocessed, so
 * includes inside inactive #if branches are judged too.
 */
#include "IncludeCheck.hpp"

#include <algorithm>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace layercheck {

namespace {

bool isSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".cpp" || ext == ".hpp" || ext == ".h";
}

std::string pathUnder(const fs::path& p, const fs::path& root) {
    // Works on the text of the path alone, so `root` must already be normalized and, like `p`,
    // absolute; the constructor sees to that for m_root.
    return p.lexically_normal().lexically_relative(root).generic_string();
}

} // namespace

IncludeCheck::IncludeCheck(const LayerRules& rules, fs::path root)
    : m_rules(rules), m_root(fs::absolute(root).lexically_normal()) {
}

std::vector<std::string> IncludeCheck::run() const {
    std::vector<fs::path> files;
    for (const std::string& folder : m_rules.checkedFolders()) {
        const fs::path dir = m_root / folder;
        // A checked folder that does not exist is passed over without a fault.
        if (!fs::is_directory(dir)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.is_regular_file() && isSource(entry.path())) {
                files.push_back(entry.path());
            }
        }
    }
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    std::vector<std::string> faults;
    for (const fs::path& file : files) {
        for (std::string& fault : checkFile(file)) {
            faults.push_back(std::move(fault));
        }
    }
    return faults;
}

std::vector<std::string> IncludeCheck::checkFile(const fs::path& file) const {
    const std::string name = pathUnder(file, m_root);
    const auto layer = m_rules.layerOf(name);
    if (!layer) {
        // Without a layer there is nothing to compare with, so the file's includes are not looked
        // at.
        return {name + ":1: belongs to no layer (give its folder a rule)"};
    }
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> faults;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) {
            continue;
        }
        const std::string target = resolve(file, m[1]);
        if (target.empty()) {
            continue;
        }
        const auto targetLayer = m_rules.layerOf(target);
        // A target in no layer is let through here; if it lies in a checked folder, it gets a
        // fault of its own.
        if (targetLayer && !m_rules.allows(*layer, *targetLayer)) {
            faults.push_back(name + ":" + std::to_string(number) + ": includes " + target + ", but " +
                             *layer + " may not use " + *targetLayer);
        }
    }
    return faults;
}

std::string IncludeCheck::resolve(const fs::path& from, const std::string& include) const {
    std::vector<fs::path> bases{from.parent_path()};
    for (const std::string& folder : m_rules.searchFolders()) {
        bases.push_back(m_root / folder);
    }
    // The first match wins, so a file next to the including one hides a file of the same name in a
    // search folder.
    for (const fs::path& base : bases) {
        const fs::path candidate = (base / include).lexically_normal();
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            return pathUnder(candidate, m_root);
        }
    }
    return {};
}

} // namespace layercheck
