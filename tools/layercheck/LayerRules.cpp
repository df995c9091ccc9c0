/*
 * Turns the rules text into a map from each layer folder to the folders it may use, then answers
 * questions from that map. Parsing goes line by line and stops at the first error; a second pass
 * then checks the used names against the complete set of layers. Lookups compare path text only
 * and never touch the disk, so callers must pass paths in the same relative, '/' separated form as
 * the rules.
 */
#include "LayerRules.hpp"

#include <sstream>

namespace layercheck {

namespace {

bool under(const std::string& path, const std::string& folder) {
    // The character after the prefix must be '/', otherwise "src/ui" would also hold
    // "src/uikit/A.cpp".
    return folder == "." || path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/');
}

std::string trimmed(const std::string& s) {
    // '\r' is included so that files with Windows line ends parse the same.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return {};
    }
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

} // namespace

std::optional<LayerRules> LayerRules::parse(const std::string& text, std::string& error) {
    LayerRules rules;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        const auto colon = line.find(':');
        const std::string key = trimmed(line.substr(0, colon));
        if (colon == std::string::npos || key.empty() || key.find(' ') != std::string::npos) {
            error = "line " + std::to_string(number) + ": expected NAME: FOLDER...";
            return std::nullopt;
        }
        std::vector<std::string> folders;
        std::istringstream words(line.substr(colon + 1));
        for (std::string word; words >> word;) {
            // "src/ui/" is stored as "src/ui", because under() expects no slash at the end.
            while (word.size() > 1 && word.back() == '/') {
                word.pop_back();
            }
            folders.push_back(word);
        }
        // A second search or check line replaces the first, while a layer given twice is an error.
        if (key == "search") {
            rules.m_search = std::move(folders);
        } else if (key == "check") {
            rules.m_check = std::move(folders);
        } else if (!rules.m_uses.emplace(key, std::move(folders)).second) {
            error = "line " + std::to_string(number) + ": layer " + key + " given twice";
            return std::nullopt;
        }
    }
    // This waits until all lines are read, since a layer may use one that is defined further down.
    // A used name must be a layer or contain one, which catches misspelt folders.
    for (const auto& [layer, uses] : rules.m_uses) {
        for (const std::string& used : uses) {
            bool names = false;
            for (const auto& [other, _] : rules.m_uses) {
                names = names || under(other, used);
            }
            if (!names) {
                error = "layer " + layer + " uses " + used + ", which holds no layer";
                return std::nullopt;
            }
        }
    }
    return rules;
}

std::optional<std::string> LayerRules::layerOf(const std::string& path) const {
    std::optional<std::string> best;
    for (const auto& [layer, _] : m_uses) {
        // With layers "src" and "src/ui", the file "src/ui/A.cpp" is under both and goes to
        // "src/ui", the longer.
        if (under(path, layer) && (!best || layer.size() > best->size())) {
            best = layer;
        }
    }
    return best;
}

bool LayerRules::allows(const std::string& from, const std::string& to) const {
    if (from == to) {
        return true;
    }
    const auto rule = m_uses.find(from);
    if (rule == m_uses.end()) {
        return false;
    }
    for (const std::string& used : rule->second) {
        // A use of "src" covers "src/a" and "src/b" only as long as "src" is no layer itself.
        // Giving "src" a rule of its own narrows every such use to that one layer.
        if (used == to || (!m_uses.contains(used) && under(to, used))) {
            return true;
        }
    }
    return false;
}

} // namespace layercheck
