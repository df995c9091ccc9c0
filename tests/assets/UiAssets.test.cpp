// Checks, after a build, that every UI file the game opens by name is in the asset root where the
// search paths find it, and that the layouts only name images that exist.
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = SPOTDIFF_ASSET_ROOT;

// Pixels from the top left corner. A rectangle covers x up to but not including x + w, and
// likewise for y, so neighbours may share an edge.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Width and height from the file's header, without decoding the picture. Gives nothing when the
// file is missing, shorter than 24 bytes or without the PNG signature.
std::optional<std::pair<int, int>> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Just enough bytes: 8 of signature, 4 of chunk length, 4 of chunk type, then 4 each for width
    // and height.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) {
        return std::nullopt;
    }
    const std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature.begin(), signature.end(), head.begin())) {
        return std::nullopt;
    }
    // PNG stores numbers with the highest byte first: 00 00 02 EE is 2 * 256 + 238 = 750.
    auto be32 = [&](int at) {
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    return std::make_pair(be32(16), be32(20));
}

// A plist dictionary is a flat run of siblings, each key followed by its value, so the value is
// the element after the matching key. An absent key gives an empty node, which pugixml lets
// callers query further and which reads as the default.
pugi::xml_node valueOf(const pugi::xml_node& dict, const std::string& key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (k.text().get() == key) {
            return k.next_sibling();
        }
    }
    return {};
}

// The parsed plist in two views: `frames` for lookup by name, and `onSheet` for the checks of what
// occupies the texture.
struct Atlas {
    std::string texture;
    int width = 0;
    int height = 0;
    // Each frame's rectangle; for a frame in pieces, its size at (-1, -1).
    std::map<std::string, Rect> frames;
    // Every rectangle the sheet holds (a frame's, or a piece's), named, and a piece's place in its frame.
    struct OnSheet {
        std::string name;
        Rect rect;
        // Set for pieces alone; the tests use it to tell a piece from a whole frame.
        std::optional<Rect> inFrame;
    };
    std::vector<OnSheet> onSheet;
};

// A missing position reads as -1 and a missing size as 0, and both fail the inside check instead
// of passing as a rectangle at the origin. A piece is read twice, with "x"/"y" for its place on
// the sheet and "left"/"top" for its place in the frame; the size is the same in both.
Rect rectOf(const pugi::xml_node& d, const char* x = "x", const char* y = "y") {
    return Rect{valueOf(d, x).text().as_int(-1), valueOf(d, y).text().as_int(-1),
                valueOf(d, "width").text().as_int(0), valueOf(d, "height").text().as_int(0)};
}

Atlas loadAtlas() {
    Atlas atlas;
    pugi::xml_document doc;
    const fs::path plist = kRoot / "ui" / "all_image.plist";
    if (!doc.load_file(plist.c_str())) {
        // ASSERT macros need a function returning void, so the failure is recorded here and the
        // caller goes on with an empty atlas.
        ADD_FAILURE() << plist << " is missing or not XML";
        return atlas;
    }
    const pugi::xml_node top = doc.child("plist").child("dict");
    const pugi::xml_node meta = valueOf(top, "metadata");
    atlas.texture = valueOf(meta, "texture").text().get();
    atlas.width = valueOf(meta, "width").text().as_int();
    atlas.height = valueOf(meta, "height").text().as_int();
    const pugi::xml_node frames = valueOf(top, "frames");
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        const pugi::xml_node d = k.next_sibling();
        const std::string name = k.text().get();
        atlas.frames[name] = rectOf(d);
        const pugi::xml_node pieces = valueOf(d, "pieces");
        // A frame in pieces has no rectangle of its own on the sheet, so its pieces are listed in
        // its place.
        if (!pieces) {
            atlas.onSheet.push_back({name, rectOf(d), std::nullopt});
        }
        int index = 0;
        for (pugi::xml_node p = pieces.child("dict"); p; p = p.next_sibling("dict")) {
            // Numbered from 1: the second piece of "pic/GO.png" is named "pic/GO.png piece 2". The
            // inside check cuts the frame's name back out of this text.
            atlas.onSheet.push_back(
                {name + " piece " + std::to_string(++index), rectOf(p), rectOf(p, "left", "top")});
        }
    }
    return atlas;
}

// The game's search order: "music", "ad", "level", "pic", "ui", then the root.
std::optional<fs::path> findFile(const std::string& name) {
    // The first folder that has the file wins, so the order matters when two folders hold the same
    // name.
    for (const char* folder : {"music", "ad", "level", "pic", "ui", ""}) {
        if (fs::is_regular_file(kRoot / folder / name)) {
            return kRoot / folder / name;
        }
    }
    return std::nullopt;
}

// Each name serves twice: as the file ui/<name>.csb and as the key of its entry in
// requirements.json.
const std::vector<std::string> kLayouts = {"BgLayer",    "HomeLayer",  "LevelLayer", "LevelNode", "GameLayer",
                                           "GameLayer2", "VideoLayer", "OverLayer",  "PauseLayer"};

// A file that can't be opened and one that doesn't parse, an empty one included, both give
// nothing, so callers report them together.
std::optional<rapidjson::Document> readJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError()) {
        return std::nullopt;
    }
    return doc;
}

// Points into the parsed document, which must outlive it. `parent` is the name of the direct
// parent, empty for the root and for children of a nameless node.
struct LayoutNodeRef {
    const rapidjson::Value* node;
    std::string parent;
};

// Flattens the tree depth first, each node before its children, so that the tests can search a
// plain list.
void collect(const rapidjson::Value& node, const std::string& parent, std::vector<LayoutNodeRef>& out) {
    out.push_back({&node, parent});
    const std::string name = node.HasMember("name") ? node["name"].GetString() : "";
    if (node.HasMember("children")) {
        for (const auto& child : node["children"].GetArray()) {
            collect(child, name, out);
        }
    }
}

// A layout may leave out the kind of a plain node, which then counts as "node".
std::string kindOf(const rapidjson::Value& node) {
    return node.HasMember("kind") ? node["kind"].GetString() : "node";
}

} // namespace

TEST(UiAtlas, FramesLieInsideTheTextureWithoutOverlapping) {
    const Atlas atlas = loadAtlas();
    // Checked first, because the next line builds the image's path from this name.
    ASSERT_EQ(atlas.texture, "all_image.png");
    const auto size = pngSize(kRoot / "ui" / atlas.texture);
    ASSERT_TRUE(size) << "ui/all_image.png is missing or not a PNG";
    EXPECT_EQ(size->first, atlas.width);
    EXPECT_EQ(size->second, atlas.height);
    EXPECT_LE(atlas.width, 2048);
    EXPECT_LE(atlas.height, 2048);
    const auto inside = [](const Rect& r, int w, int h) {
        // The far edge may touch the border: in a texture 2048 wide, x = 2000 with w = 48 fits and
        // w = 49 doesn't.
        return r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= w && r.y + r.h <= h;
    };
    for (auto a = atlas.onSheet.begin(); a != atlas.onSheet.end(); ++a) {
        const Rect& r = a->rect;
        EXPECT_TRUE(inside(r, atlas.width, atlas.height)) << a->name << " lies outside the texture";
        if (a->inFrame) {
            // `at` finds the frame, since loadAtlas records it before its pieces.
            const Rect& frame = atlas.frames.at(a->name.substr(0, a->name.find(" piece ")));
            EXPECT_TRUE(inside(*a->inFrame, frame.w, frame.h)) << a->name << " lies outside its frame";
        }
        // Starting after `a` compares each pair once and no rectangle with itself.
        for (auto b = std::next(a); b != atlas.onSheet.end(); ++b) {
            const Rect& s = b->rect;
            // Two rectangles are apart when one ends before or where the other starts, on either
            // axis: x = 0 with w = 10 and x = 10 are apart, x = 9 is not.
            const bool apart = r.x + r.w <= s.x || s.x + s.w <= r.x || r.y + r.h <= s.y || s.y + s.h <= r.y;
            EXPECT_TRUE(apart) << a->name << " overlaps " << b->name;
        }
    }
}

TEST(UiAtlas, HoldsEveryFrameTheGameCreatesByName) {
    const Atlas atlas = loadAtlas();
    // The shorter side must reach `minSide` and the longer one must not pass `maxSide`, so 24 by
    // 40 passes for "pic/star.png" and 23 by 40 fails.
    struct Expected {
        const char* name;
        int minSide;
        int maxSide;
    };
    const Expected expected[] = {
        {"pic/image_yes.png", 40, 80},
        {"pic/1.png", 120, 320},
        {"pic/2.png", 120, 320},
        {"pic/3.png", 120, 320},
        {"pic/GO.png", 120, 320},
        {"pic/star.png", 24, 40},
        {"pic/star2.png", 24, 40},
        {"pic/star3.png", 32, 64},
        {"pic/image_tip_open.png", 60, 400},
        {"pic/image_add2.png", 30, 160},
        {"pic/image_cut1.png", 30, 160},
        {"pic/image_cut2.png", 30, 160},
        {"pic/image_finish.png", 32, 80},
        {"pic/btn_unfinish.png", 32, 80},
    };
    for (const auto& e : expected) {
        const auto it = atlas.frames.find(e.name);
        // Stops the test here, as the lines below read through the iterator.
        ASSERT_NE(it, atlas.frames.end()) << e.name << " is not in all_image.plist";
        EXPECT_GE(std::min(it->second.w, it->second.h), e.minSide) << e.name;
        EXPECT_LE(std::max(it->second.w, it->second.h), e.maxSide) << e.name;
    }
    // The lit and unlit star replace each other in place, so they must be the same size.
    EXPECT_EQ(atlas.frames.at("pic/star.png").w, atlas.frames.at("pic/star2.png").w);
    EXPECT_EQ(atlas.frames.at("pic/star.png").h, atlas.frames.at("pic/star2.png").h);
}

TEST(UiFiles, StandaloneImagesArePngsOfTheShapeTheGameAssumes) {
    // Minimum sizes in pixels; larger images pass.
    struct Expected {
        const char* path;
        int minW;
        int minH;
    };
    const Expected expected[] = {
        {"ui/Loading.png", 750, 1334}, {"ui/Loading1.png", 20, 200},         {"ui/Loading2.png", 10, 200},
        {"ui/ani_stars.png", 400, 40}, {"ui/bg_rank.png", 100, 100},         {"ui/exitTip.png", 300, 150},
        {"ui/ok.png", 100, 50},        {"ui/cancel.png", 100, 50},           {"ui/time_bar.png", 200, 16},
        {"ui/game_bg.png", 750, 1334}, {"ad/ad_interstitial.png", 300, 400}, {"ad/ad_video.png", 300, 400},
    };
    std::map<std::string, std::pair<int, int>> sizes;
    for (const auto& e : expected) {
        const auto size = pngSize(kRoot / e.path);
        ASSERT_TRUE(size) << e.path << " is missing or not a PNG";
        EXPECT_GE(size->first, e.minW) << e.path;
        EXPECT_GE(size->second, e.minH) << e.path;
        // Kept for the comparisons after the loop, which relate images to each other. Their names
        // must be in the list above, or `[]` would add a size of 0 by 0.
        sizes[e.path] = *size;
    }
    // A width of 400 gives frames of 40 pixels; 405 would leave 5 over.
    EXPECT_EQ(sizes["ui/ani_stars.png"].first % 10, 0) << "ten equal frames in one row";
    // The fill lies inside the track when both are centred on the same point.
    EXPECT_LT(sizes["ui/Loading2.png"].first, sizes["ui/Loading1.png"].first);
    EXPECT_LT(sizes["ui/Loading2.png"].second, sizes["ui/Loading1.png"].second);
    // Upright, so the -90 degree turn of the loading screen shows a horizontal bar.
    EXPECT_GT(sizes["ui/Loading1.png"].second, sizes["ui/Loading1.png"].first);
}

TEST(UiLayouts, AllNineArePackagedAndHoldEveryRequiredNode) {
    // Read from the source tree, while the layouts come from the built asset root.
    const auto requirements = readJson(fs::path(SPOTDIFF_SOURCE_DIR) / "assets/layouts/requirements.json");
    ASSERT_TRUE(requirements) << "assets/layouts/requirements.json is missing or not JSON";
    for (const auto& layout : kLayouts) {
        SCOPED_TRACE(layout);
        const auto doc = readJson(kRoot / "ui" / (layout + ".csb"));
        ASSERT_TRUE(doc) << "ui/" << layout << ".csb is missing or not JSON";
        // The .csb files are read as JSON here, and this field marks the expected format.
        ASSERT_STREQ((*doc)["format"].GetString(), "stage-layout");
        std::vector<LayoutNodeRef> nodes;
        collect((*doc)["root"], "", nodes);
        // RapidJSON's `[]` requires the member to exist, so a layout without an entry must stop
        // the test first.
        ASSERT_TRUE(requirements->HasMember(layout.c_str()));
        for (const auto& need : (*requirements)[layout.c_str()].GetArray()) {
            const std::string name = need["name"].GetString();
            const std::string parent = need["parent"].GetString();
            // The direct parent has to match as well, because a name may occur twice in one
            // layout: the video screen has a `btn_close` in each of its two panels.
            const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const LayoutNodeRef& n) {
                return n.node->HasMember("name") && name == (*n.node)["name"].GetString() &&
                       n.parent == parent;
            });
            ASSERT_NE(found, nodes.end()) << name << " under " << parent;
            EXPECT_EQ(kindOf(*found->node), need["kind"].GetString()) << name;
        }
    }
}

TEST(UiLayouts, EveryImageNamedByALayoutExists) {
    const Atlas atlas = loadAtlas();
    for (const auto& layout : kLayouts) {
        const auto doc = readJson(kRoot / "ui" / (layout + ".csb"));
        ASSERT_TRUE(doc) << layout;
        std::vector<LayoutNodeRef> nodes;
        collect((*doc)["root"], "", nodes);
        for (const auto& ref : nodes) {
            const rapidjson::Value& node = *ref.node;
            // The fields that can name an image; a node has just some of them, and the absent ones
            // are skipped.
            for (const char* field : {"image", "normal", "pressed", "backdropImage", "glyphs"}) {
                if (!node.HasMember(field)) {
                    continue;
                }
                const std::string image = node[field].GetString();
                // An image may be a frame of the atlas or a file of its own on the search path.
                EXPECT_TRUE(atlas.frames.count(image) || findFile(image)) << layout << ": " << image;
            }
            if (kindOf(node) == "textatlas") {
                // A glyph sheet is one row of equal cells, "/" first and "0".."9" after it.
                const auto sheet = findFile(node["glyphs"].GetString());
                ASSERT_TRUE(sheet) << layout << ": " << node["glyphs"].GetString();
                const auto size = pngSize(*sheet);
                ASSERT_TRUE(size);
                // Eleven cells for "/" and the ten digits: a cell 20 wide needs a sheet of exactly
                // 220.
                EXPECT_EQ(size->first, 11 * node["cell"][0].GetInt()) << *sheet;
                EXPECT_EQ(size->second, node["cell"][1].GetInt()) << *sheet;
                // In ASCII "/" is 47 and "0" is 48, so a glyph's cell is its code less 47: "7" is
                // 55 and lies in cell 8, counting from 0.
                EXPECT_STREQ(node["start"].GetString(), "/");
            }
        }
    }
}
