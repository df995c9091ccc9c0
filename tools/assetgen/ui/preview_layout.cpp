// Draws a layout file with the generated pictures into a PNG, roughly as the engine would show it on a
// 750 x 1334 phone, so screens can be reviewed without running the game. Code-made parts of a screen
// can be mocked: star rows, placeholder pictures in the boxes, the level list's items.
//
// usage: spotdiff_ui_preview ASSET_ROOT OUT.png LAYOUT.json [LAYOUT.json ...] [options]
//   --hide a,b          hide these nodes          --show a,b        show these nodes
//   --x name=value      set a node's x            --text name=value set a text atlas's text
//   --pictures          placeholder 590x550 pictures centred in box_top and box_bottom
//   --stars N:LIT       the play screen's star bar at (375 - (N/2 - 0.5) * 38 - 30, 1294)
//   --row name:N:LIT:DX:Y  a star row on a node, centred on its middle + DX at Y (Y < 1: of its height)
//   --items LevelNode.json  eight level items in "Page", as the level list places them
#include "Canvas.hpp"
#include "ImageCatalog.hpp"
#include "LayoutDocument.hpp"
#include "UiPainter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// A row of `count` stars of which the first `lit` are drawn lit; a `lit` above `count` just lights
// them all. A `y` below 1 is a fraction of the node's height, otherwise a distance from its lower
// edge.
struct StarRow {
    int count = 0;
    int lit = 0;
    double dx = 0;
    double y = 0;
};

// What the command line asks for. Nodes are addressed by name alone, so an entry applies to every
// node of that name in every layout drawn. A repeated --x, --text or --row for the same name
// replaces the earlier one, and of `items` only the first document is drawn.
struct Options {
    std::set<std::string> hide;
    std::set<std::string> show;
    std::map<std::string, double> x;
    std::map<std::string, std::string> text;
    std::map<std::string, StarRow> rows;
    bool pictures = false;
    int stars = 0;
    int starsLit = 0;
    std::vector<LayoutDocument> items;
};

// Empty parts in the middle are kept ("a,,b" gives three), but an empty string gives no parts and
// a trailing separator adds none. Callers that need a fixed number of parts read them with at(),
// which throws when one is absent.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);) {
        out.push_back(part);
    }
    return out;
}

// Draws node trees into the canvas's cairo context, which must already be in y-up coordinates with
// the origin at the lower left. It keeps references to the catalog and the options and borrows the
// context, so all three must outlive it. The surfaces it loads are its own and are destroyed with
// it; copying is deleted because two copies would destroy them twice.
class Preview {
public:
    Preview(const ImageCatalog& images, const Options& options, Canvas& canvas)
        : m_images(images), m_options(options), m_cr(canvas.cr()) {}

    ~Preview() {
        for (auto& [path, surface] : m_surfaces) {
            cairo_surface_destroy(surface);
        }
    }
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;

    // Draws a node, then its children inside the node's transform. Opacity is multiplied down the
    // tree: a node at 128 inside a parent at 128 is drawn with 0.502 * 0.502, about 0.25.
    void draw(const LayoutNode& node, double opacity) {
        // --hide wins over --show, and a hidden node takes its whole subtree with it.
        const bool hidden =
            (!node.visible && !m_options.show.count(node.name)) || m_options.hide.count(node.name);
        if (hidden) {
            return;
        }
        const auto size = contentSize(node);
        const double alpha = opacity * node.opacity / 255.0;
        double x = node.pos[0];
        if (const auto it = m_options.x.find(node.name); it != m_options.x.end()) {
            x = it->second;
        }
        cairo_save(m_cr);
        // The order matters: the anchor shift comes last, in the node's unscaled units, so
        // rotation and scale turn about the anchor point. At scale 1, a 200 x 100 node at (375,
        // 667) with anchor (0.5, 0.5) gets its lower left corner at (275, 617).
        cairo_translate(m_cr, x, node.pos[1]);
        // Cairo's positive angles turn from +x towards +y, which is counterclockwise in y-up
        // space; the minus sign makes a positive node rotation clockwise.
        cairo_rotate(m_cr, -node.rotation * std::numbers::pi / 180);
        cairo_scale(m_cr, node.scale[0], node.scale[1]);
        if (!node.ignoreAnchor) {
            cairo_translate(m_cr, -node.anchor[0] * size[0], -node.anchor[1] * size[1]);
        }
        content(node, size, alpha);
        if (m_options.pictures && (node.name == "box_top" || node.name == "box_bottom")) {
            placeholderPicture(size[0] / 2, size[1] / 2);
        }
        std::vector<const LayoutNode*> children;
        for (const auto& child : node.children) {
            children.push_back(&child);
        }
        // Children are painted in rising z. The sort has to be stable, so that those with equal z
        // keep their order in the document and later ones cover earlier ones. Even a negative z
        // stays above the parent's own content, which is already drawn.
        std::stable_sort(children.begin(), children.end(),
                         [](const LayoutNode* a, const LayoutNode* b) { return a->z < b->z; });
        for (const LayoutNode* child : children) {
            draw(*child, alpha);
        }
        if (const auto it = m_options.rows.find(node.name); it != m_options.rows.end()) {
            const StarRow& r = it->second;
            const double y = r.y < 1 ? size[1] * r.y : r.y;
            // Star centres are 38 apart, so the first lies (count / 2 - 0.5) * 38 left of the
            // row's middle. On a node 300 wide, 6 stars with dx 10 start at 150 - 95 + 10 = 65 and
            // end at 255, centred on 160.
            starRow(size[0] / 2 - (r.count / 2.0 - 0.5) * 38 + r.dx, y, r.count, r.lit);
        }
        if (node.name == "Page") {
            levelItems(size);
        }
        cairo_restore(m_cr);
    }

    // `x` is the centre of the first star, not the row's left edge. Stars are drawn fully opaque,
    // whatever the opacity of the node they sit on.
    void starRow(double x, double y, int count, int lit) {
        for (int i = 0; i < count; ++i) {
            image(i < lit ? "pic/star.png" : "pic/star2.png", x + i * 38, y, true, 1.0);
        }
    }

private:
    // The node's size before scaling: the given size if there is one, else the text's width in
    // cells for a text atlas, else the natural size of its picture. A picture the catalog cannot
    // resolve counts as 0 x 0.
    std::array<double, 2> contentSize(const LayoutNode& node) {
        if (node.sizeGiven) {
            return node.size;
        }
        const std::string& name = node.kind == "button" ? node.normal : node.image;
        if (node.kind == "textatlas") {
            return {static_cast<double>(textOf(node).size() * node.cell[0]),
                    static_cast<double>(node.cell[1])};
        }
        if (!name.empty()) {
            if (const auto img = m_images.resolve(name)) {
                return {static_cast<double>(img->width), static_cast<double>(img->height)};
            }
        }
        return {0, 0};
    }

    // Measuring and drawing both take the text from here, so a text set with --text also changes
    // the node's width and with it the anchor shift.
    std::string textOf(const LayoutNode& node) const {
        const auto it = m_options.text.find(node.name);
        return it == m_options.text.end() ? node.text : it->second;
    }

    // Loads each file once, however many frames are cut from it. Cairo returns an error surface
    // rather than null for a file it cannot read, so a failed load is kept too and not tried
    // again.
    cairo_surface_t* surface(const fs::path& file) {
        auto& s = m_surfaces[file.string()];
        if (!s) {
            s = cairo_image_surface_create_from_png(file.c_str());
        }
        return s;
    }

    // Draws part of an image into the rectangle (0, 0, w, h) of the current y-up space.
    void blit(const ImageCatalog::Image& img, double sx, double sy, double sw, double sh, double w, double h,
              double alpha) {
        cairo_save(m_cr);
        // Image rows run downwards while the space runs upwards, so the origin moves to the top
        // edge and y is flipped. With h = 100 and sh = 50 the y scale is -2: image row 0 lands at
        // y = 100 and row 50 at y = 0. From here on, units are image texels.
        cairo_translate(m_cr, 0, h);
        cairo_scale(m_cr, w / sw, -h / sh);
        cairo_rectangle(m_cr, 0, 0, sw, sh);
        // Painting fills the whole clip region, so this clip is what keeps neighbouring frames of
        // the same sheet out of the picture.
        cairo_clip(m_cr);
        if (img.pieces.empty()) {
            cairo_set_source_surface(m_cr, surface(img.file), -(img.x + sx), -(img.y + sy));
            cairo_paint_with_alpha(m_cr, alpha);
        }
        // A frame in pieces: each piece where it lies in the frame.
        for (const ImageCatalog::Image::Piece& p : img.pieces) {
            cairo_save(m_cr);
            // `left` and `top` place the piece in the frame, `x` and `y` in the sheet. With left =
            // 40, x = 500 and sx = 0 the source is shifted by -460, which brings sheet column 500
            // to frame column 40. The clip is intersected with the outer one, trimming what lies
            // outside the requested part; the save and restore around it are needed because a clip
            // can otherwise only shrink from piece to piece.
            cairo_rectangle(m_cr, p.left - sx, p.top - sy, p.width, p.height);
            cairo_clip(m_cr);
            cairo_set_source_surface(m_cr, surface(img.file), p.left - sx - p.x, p.top - sy - p.y);
            cairo_paint_with_alpha(m_cr, alpha);
            cairo_restore(m_cr);
        }
        cairo_restore(m_cr);
    }

    // Draws a picture at its natural size, with (cx, cy) as its centre or, when `centred` is
    // false, its lower left corner. A name that does not resolve draws nothing.
    void image(const std::string& name, double cx, double cy, bool centred, double alpha) {
        const auto img = m_images.resolve(name);
        if (!img) {
            return;
        }
        cairo_save(m_cr);
        cairo_translate(m_cr, centred ? cx - img->width / 2.0 : cx, centred ? cy - img->height / 2.0 : cy);
        blit(*img, 0, 0, img->width, img->height, img->width, img->height, alpha);
        cairo_restore(m_cr);
    }

    // Paints the node's own look into (0, 0) to `size`, without its children. A panel's colour
    // goes first, so its backdrop image lies over it.
    void content(const LayoutNode& node, const std::array<double, 2>& size, double alpha) {
        if (node.kind == "panel" && node.hasBackdrop) {
            cairo_rectangle(m_cr, 0, 0, size[0], size[1]);
            cairo_set_source_rgba(m_cr, node.backdrop[0] / 255.0, node.backdrop[1] / 255.0,
                                  node.backdrop[2] / 255.0, alpha * node.backdrop[3] / 255.0);
            cairo_fill(m_cr);
        }
        const std::string& name = node.kind == "button"  ? node.normal
                                  : node.kind == "panel" ? node.backdropImage
                                                         : node.image;
        if (node.kind == "textatlas") {
            const auto sheet = m_images.resolve(node.glyphs);
            const std::string text = textOf(node);
            for (std::size_t i = 0; sheet && i < text.size(); ++i) {
                cairo_save(m_cr);
                cairo_translate(m_cr, i * node.cell[0], 0);
                // The glyph sheet is one row of equal cells in character code order, beginning at
                // the node's start character. With start "0" and cells 30 wide, '7' is cut from
                // column (55 - 48) * 30 = 210.
                blit(*sheet, (text[i] - node.start[0]) * node.cell[0], 0, node.cell[0], node.cell[1],
                     node.cell[0], node.cell[1], alpha);
                cairo_restore(m_cr);
            }
            return;
        }
        if (name.empty()) {
            return;
        }
        const auto img = m_images.resolve(name);
        if (!img) {
            return;
        }
        // A loading bar is cut off, not squeezed: source and target widths shrink by the same
        // fraction. At 40 percent, a picture 200 wide in a bar 300 wide shows its left 80 columns
        // over 120 units. The clamp keeps a percent above 100 from reaching past the picture.
        const double fraction = node.kind == "loadingbar" ? std::clamp(node.percent / 100, 0.0, 1.0) : 1.0;
        blit(*img, 0, 0, img->width * fraction, img->height, size[0] * fraction, size[1], alpha);
    }

    void placeholderPicture(double cx, double cy) {
        const UiPainter p(m_cr);
        cairo_save(m_cr);
        cairo_rectangle(m_cr, cx - 295, cy - 275, 590, 550);
        p.verticalGradient(cy - 275, cy + 275, hex(0x5fbf4a), hex(0xbfe9ff));
        cairo_fill(m_cr);
        for (int i = 0; i < 6; ++i) {
            // Circle centres run from cx - 220 to cx + 205 with radii from 30 to 55, so all six
            // stay within the 590 x 550 rectangle.
            p.circlePath(cx - 220 + i * 85, cy + ((i % 2) ? 60 : -40), 30 + 6 * i);
            cairo_set_source_rgba(m_cr, 1, 0.6 + 0.06 * i, 0.3, 0.8);
            cairo_fill(m_cr);
        }
        cairo_restore(m_cr);
    }

    // Stands in for the items the game's code adds to the page: eight copies of the item layout,
    // 138 apart, from y = 1026 down to y = 60. They are drawn at full opacity and do not take on
    // the page's own.
    void levelItems(const std::array<double, 2>& pageSize) {
        if (m_options.items.empty()) {
            return;
        }
        for (int r = 0; r < 8; ++r) {
            cairo_save(m_cr);
            cairo_translate(m_cr, pageSize[0] / 2 - 55, 1026 - 138 * r);
            const LayoutNode& item = m_options.items.front().root();
            draw(item, 1.0);
            const LayoutNode* button = nullptr;
            // Only direct children of the item's root are searched.
            for (const auto& c : item.children) {
                if (c.name == "level") {
                    button = &c;
                }
            }
            if (button) {
                const auto size = contentSize(*button);
                // Varies the rows so that different states show at once: the star count cycles
                // from 4 to 8, rows 0, 3 and 6 are fully lit, and the others light r % 4 stars,
                // which leaves row 4 with none.
                const int n = 4 + r % 5;
                // draw() has restored the transform by now, so the button's lower left corner is
                // worked out again from its position and anchor before the stars are placed on it.
                cairo_translate(m_cr, button->pos[0] - button->anchor[0] * size[0],
                                button->pos[1] - button->anchor[1] * size[1]);
                starRow(size[0] / 2 - (n / 2.0 - 0.5) * 38 + 10, size[1] / 2, n, r % 3 == 0 ? n : r % 4);
            }
            cairo_restore(m_cr);
        }
    }

    const ImageCatalog& m_images;
    const Options& m_options;
    cairo_t* m_cr;
    std::map<std::string, cairo_surface_t*> m_surfaces;
};

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(
                "usage: spotdiff_ui_preview ASSET_ROOT OUT.png LAYOUT.json [LAYOUT.json ...] [options]\n"
                "Renders layouts over one another into a PNG for a person to look at.\n",
                stdout);
            return 0;
        }
    }
    if (argc < 4) {
        std::cerr << "usage: " << argv[0] << " ASSET_ROOT OUT.png LAYOUT.json [LAYOUT.json ...] [options]\n";
        return 2;
    }
    try {
        const ImageCatalog images = ImageCatalog::load(argv[1]);
        const fs::path out = argv[2];
        Options options;
        std::vector<LayoutDocument> layouts;
        // Options and layouts may be mixed in any order. An option that takes a value steps `i`
        // past it, so that the value is not read as a layout on the next turn.
        for (int i = 3; i < argc; ++i) {
            const std::string arg = argv[i];
            // Empty when the option is the last argument. For --stars and --row the split then
            // yields no parts, and at() throws into the handler below.
            const std::string value = i + 1 < argc ? argv[i + 1] : "";
            // Splits at the first '=', so the value itself may contain more of them. `i` is
            // captured by reference, which lets the lambda consume the argument.
            auto keyValue = [&](std::map<std::string, std::string>& into) {
                const auto eq = value.find('=');
                into[value.substr(0, eq)] = value.substr(eq + 1);
                ++i;
            };
            if (arg == "--hide" || arg == "--show") {
                for (const auto& n : split(value, ',')) {
                    (arg == "--hide" ? options.hide : options.show).insert(n);
                }
                ++i;
            } else if (arg == "--x") {
                std::map<std::string, std::string> kv;
                keyValue(kv);
                for (const auto& [k, v] : kv) {
                    options.x[k] = std::stod(v);
                }
            } else if (arg == "--text") {
                keyValue(options.text);
            } else if (arg == "--pictures") {
                options.pictures = true;
            } else if (arg == "--stars") {
                const auto parts = split(value, ':');
                options.stars = std::stoi(parts.at(0));
                options.starsLit = std::stoi(parts.at(1));
                ++i;
            } else if (arg == "--row") {
                const auto parts = split(value, ':');
                options.rows[parts.at(0)] = StarRow{std::stoi(parts.at(1)), std::stoi(parts.at(2)),
                                                    std::stod(parts.at(3)), std::stod(parts.at(4))};
                ++i;
            } else if (arg == "--items") {
                options.items.push_back(LayoutDocument::load(value));
                ++i;
            } else {
                // Anything that is no known option is a layout. Layouts are painted in the order
                // given, so later ones cover earlier ones.
                layouts.push_back(LayoutDocument::load(arg));
            }
        }
        Canvas canvas(750, 1334);
        cairo_set_source_rgb(canvas.cr(), 0.1, 0.1, 0.1);
        cairo_paint(canvas.cr());
        // Turns cairo's y-down page into the y-up space the layouts use: y = 0 becomes the bottom
        // edge and y = 1294 lies 40 pixels below the top. This has to come before any drawing by
        // Preview, which counts on it.
        cairo_translate(canvas.cr(), 0, 1334);
        cairo_scale(canvas.cr(), 1, -1);
        Preview preview(images, options, canvas);
        for (const auto& layout : layouts) {
            preview.draw(layout.root(), 1.0);
        }
        if (options.stars > 0) {
            // Drawn after every layout, so it lies on top. Five stars start at 375 - 76 - 30 = 269
            // and end at 421, centred 30 left of the screen's middle.
            preview.starRow(375 - (options.stars / 2.0 - 0.5) * 38 - 30, 1294, options.stars,
                            options.starsLit);
        }
        canvas.writePng(out);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
