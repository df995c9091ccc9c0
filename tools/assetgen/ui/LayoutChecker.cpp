/*
 * Compares a layout document with a table of required nodes and, if a catalogue is given, with the
 * images it names. loadRequirements() reads the table from JSON and throws LayoutError at the
 * first malformed entry. check() instead gathers problems as text and carries on, so one run
 * reports as much as it can, and an empty result means nothing was found. It goes from the root
 * name to required nodes, duplicate siblings, and finally images and glyph sheets.
 */
#include "LayoutChecker.hpp"

#include <rapidjson/document.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace assetgen {

RequirementTable LayoutChecker::loadRequirements(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const std::string where = path.string();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    // The stream test catches a file that could not be opened, while an empty file fails as a
    // parse error.
    if (!file || doc.HasParseError() || !doc.IsObject()) {
        throw LayoutError(where + ": not a JSON object");
    }
    RequirementTable table;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        const std::string layout = it->name.GetString();
        if (!it->value.IsArray()) {
            throw LayoutError(where + ": \"" + layout + "\" must be an array");
        }
        // The entry is created before the loop, so a layout with an empty array still appears in
        // the table. A layout name repeated in the file adds to the same list.
        auto& list = table[layout];
        for (const auto& entry : it->value.GetArray()) {
            if (!entry.IsObject() || !entry.HasMember("name") || !entry["name"].IsString() ||
                !entry.HasMember("kind") || !entry["kind"].IsString() || !entry.HasMember("parent") ||
                !entry["parent"].IsString()) {
                throw LayoutError(where + ": \"" + layout +
                                  "\": every entry needs string name, kind and parent");
            }
            Requirement r{
                entry["name"].GetString(), entry["kind"].GetString(), entry["parent"].GetString(), {}};
            // Without this member the anchor stays unset, and check() then accepts whatever anchor
            // the node has.
            if (entry.HasMember("anchor")) {
                const auto& a = entry["anchor"];
                if (!a.IsArray() || a.Size() != 2 || !a[0].IsNumber() || !a[1].IsNumber()) {
                    throw LayoutError(where + ": \"" + layout + "\" node \"" + r.name +
                                      "\": anchor must be [x, y]");
                }
                r.anchor = std::array<double, 2>{a[0].GetDouble(), a[1].GetDouble()};
            }
            list.push_back(r);
        }
    }
    return table;
}

std::vector<std::string> LayoutChecker::check(const LayoutDocument& doc, const std::string& layoutName,
                                              const std::vector<Requirement>& required,
                                              const ImageCatalog* images) {
    std::vector<std::string> problems;
    const std::string file = doc.fileName();
    auto problem = [&](const std::string& node, const std::string& what) {
        problems.push_back(file + ": node \"" + node + "\": " + what);
    };
    if (doc.root().name != layoutName) {
        problem(doc.root().name, "the root must be named \"" + layoutName + "\"");
    }

    for (const Requirement& r : required) {
        // The address is used after the walk, so forEach has to pass references to the document's
        // own nodes.
        const LayoutNode* match = nullptr;
        std::string foundUnder;
        doc.forEach([&](const LayoutNode& node, const LayoutNode* parent) {
            if (node.name != r.name) {
                return;
            }
            // The root has no parent and is given "(none)", so a requirement for the root must
            // name that as its parent.
            const std::string parentName = parent ? parent->name : std::string("(none)");
            // The first node with both the right name and the right parent is taken. A namesake
            // elsewhere is remembered for the message alone: "ok" wanted under "panel" but found
            // under "root" is reported as misplaced, not missing.
            if (parentName == r.parent && !match) {
                match = &node;
            } else if (foundUnder.empty()) {
                foundUnder = parentName;
            }
        });
        if (!match) {
            problem(r.name, foundUnder.empty()
                                ? "missing (wanted a " + r.kind + " under \"" + r.parent + "\")"
                                : "is under \"" + foundUnder + "\", wanted under \"" + r.parent + "\"");
            // Kind and anchor can be compared only on a matched node.
            continue;
        }
        if (match->kind != r.kind) {
            problem(r.name, "is a " + match->kind + ", wanted a " + r.kind);
        }
        // The tolerance absorbs rounding in the decimal fractions, so values that differ only in
        // the last bits count as equal.
        if (r.anchor && (std::abs(match->anchor[0] - (*r.anchor)[0]) > 1e-9 ||
                         std::abs(match->anchor[1] - (*r.anchor)[1]) > 1e-9)) {
            std::ostringstream s;
            s << "anchor is [" << match->anchor[0] << ", " << match->anchor[1] << "], wanted ["
              << (*r.anchor)[0] << ", " << (*r.anchor)[1] << "]";
            problem(r.name, s.str());
        }
    }

    // getChildByName takes the first of equal names, so two named siblings alike would hide one.
    doc.forEach([&](const LayoutNode& node, const LayoutNode*) {
        // The set is new for each parent, so the same name may occur under different parents.
        // Unnamed children are skipped, and a third namesake adds a second message.
        std::set<std::string> seen;
        for (const auto& child : node.children) {
            if (!child.name.empty() && !seen.insert(child.name).second) {
                problem(child.name, "appears twice under \"" + node.name + "\"");
            }
        }
    });

    // Without a catalogue the checks so far are the complete result.
    if (!images) {
        return problems;
    }
    doc.forEach([&](const LayoutNode& node, const LayoutNode*) {
        const std::string label = node.name.empty() ? "(unnamed " + node.kind + ")" : node.name;
        for (const std::string* name :
             {&node.image, &node.normal, &node.pressed, &node.glyphs, &node.backdropImage}) {
            // An empty name means that the node does not use that kind of image.
            if (!name->empty() && !images->resolve(*name)) {
                problem(label, "image \"" + *name + "\" is neither an atlas frame nor a file");
            }
        }
        if (node.kind == "textatlas" && !node.glyphs.empty()) {
            const auto sheet = images->resolve(node.glyphs);
            if (!sheet) {
                // The loop above has already reported a sheet that cannot be found. Returning here
                // ends the work on this node, and the walk goes on to the next.
                return;
            }
            if (sheet->isFrame) {
                problem(label, "glyph sheet \"" + node.glyphs + "\" must be a file, not an atlas frame");
                return;
            }
            // The sheet must be exactly one cell high and a whole number of cells wide: 440 x 56
            // with cells of 40 x 56 gives 11 glyphs.
            if (sheet->height != node.cell[1] || sheet->width % node.cell[0] != 0) {
                problem(label, "glyph sheet \"" + node.glyphs + "\" is " + std::to_string(sheet->width) +
                                   "x" + std::to_string(sheet->height) + ", not a row of " +
                                   std::to_string(node.cell[0]) + "x" + std::to_string(node.cell[1]) +
                                   " cells");
                return;
            }
            const int glyphs = sheet->width / node.cell[0];
            for (char c : node.text) {
                // The sheet covers consecutive character codes from the start character. Starting
                // at '/' (47) with 11 glyphs, the first code past the end is 58, so '9' (57)
                // passes and ':' is reported.
                if (c >= node.start[0] + glyphs) {
                    problem(label, std::string("text character '") + c + "' is not on the glyph sheet");
                }
            }
        }
    });
    return problems;
}

} // namespace assetgen
