#pragma once

#include "ImageCatalog.hpp"
#include "LayoutDocument.hpp"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// One node the game looks up: its name, kind and direct parent's name, and the anchor when the game
// depends on it.
struct Requirement {
    std::string name;
    std::string kind;
    std::string parent;
    std::optional<std::array<double, 2>> anchor;
};

using RequirementTable = std::map<std::string, std::vector<Requirement>>;

// Checks a layout against assets/layouts/requirements.json and against the images it names.
class LayoutChecker {
public:
    // Throws LayoutError on a malformed table.
    static RequirementTable loadRequirements(const std::filesystem::path& path);

    // Every problem found, each naming the file and the node; empty when the layout is good.
    // `images` may be null to skip the image checks.
    static std::vector<std::string> check(const LayoutDocument& doc, const std::string& layoutName,
                                          const std::vector<Requirement>& required,
                                          const ImageCatalog* images);
};

} // namespace assetgen
