#pragma once

#include "engine/base/Math.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layoutcheck {

// One node the game looks up in a layout: its name, kind, the name of its direct parent (the root
// is named after the layout) and, when given, its anchor.
struct Requirement {
    std::string name;
    std::string kind;
    std::string parent;
    std::optional<stage::Vec2> anchor;
};

struct CheckResult {
    // One line per unmet requirement (or an unreadable layout), naming the file and the node.
    std::vector<std::string> problems;
    // What the layout loader reported while reading (unknown kinds and fields), image lookups aside.
    std::vector<std::string> notes;
    bool ok() const { return problems.empty(); }
};

// Checks layout sources against assets/layouts/requirements.json (docs/layout-format.md). A layout is
// read with the engine's own loader, so what is checked is the tree the game will get: kinds as the
// loader makes them, anchors with their defaults.
class LayoutCheck {
public:
    // False with a reason in `error` when the text is not a requirements document.
    bool loadRequirements(std::string_view json, std::string& error);
    // Checks the layout text of `fileName`, whose base name without extension ("GameLayer" for
    // "assets/layouts/GameLayer.json") selects its requirements; a layout with none only has to load.
    CheckResult check(std::string_view layoutJson, std::string_view fileName) const;

    const std::map<std::string, std::vector<Requirement>, std::less<>>& requirements() const {
        return m_required;
    }

private:
    std::map<std::string, std::vector<Requirement>, std::less<>> m_required;
};

} // namespace layoutcheck
