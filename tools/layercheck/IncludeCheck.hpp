#pragma once

#include "LayerRules.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace layercheck {

// Reads every C++ source file (.cpp, .hpp, .h) under the rules' checked folders of the tree at `root`
// and reports each quoted include against the layers, and each file that belongs to no layer. An
// include that names no file of the tree (a third-party or system header) is not judged.
class IncludeCheck {
public:
    IncludeCheck(const LayerRules& rules, std::filesystem::path root);

    // One line per fault, "FILE:LINE: ..." with FILE relative to the root, in file order.
    std::vector<std::string> run() const;

private:
    std::vector<std::string> checkFile(const std::filesystem::path& file) const;
    // The included file relative to the root, or empty when it is no file of the tree.
    std::string resolve(const std::filesystem::path& from, const std::string& include) const;

    const LayerRules& m_rules;
    std::filesystem::path m_root;
};

} // namespace layercheck
