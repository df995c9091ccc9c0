#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace layercheck {

// The layers of the tree and what each may include, read from a rules file of lines
//
//   search: FOLDER...        where a quoted include is looked up, after the including file's folder
//   check: FOLDER...         every source file under these folders must belong to a layer
//   LAYER: FOLDER...         a layer (a folder, with its subfolders that are no layer of their own)
//                            and what its files may include besides their own layer
//
// Folders are relative to the tree's root, "." being the root itself. In a layer's list a name that is
// a layer means that layer only; any other name means every layer below it ("src" is every layer of
// src/). `#` starts a comment.
class LayerRules {
public:
    // Parses `text`; on a malformed line returns nothing and sets `error` to "line N: why".
    static std::optional<LayerRules> parse(const std::string& text, std::string& error);

    // The layer a path (relative to the root, '/' separated) lies in: the longest layer folder it is
    // under, or nothing.
    std::optional<std::string> layerOf(const std::string& path) const;
    // True when files of layer `from` may include files of layer `to`.
    bool allows(const std::string& from, const std::string& to) const;

    const std::vector<std::string>& searchFolders() const { return m_search; }
    const std::vector<std::string>& checkedFolders() const { return m_check; }

private:
    std::vector<std::string> m_search;
    std::vector<std::string> m_check;
    std::map<std::string, std::vector<std::string>> m_uses;
};

} // namespace layercheck
