/*
 * Turns a kind name into a node and applies the fields that belong to that kind. create compares
 * the name with the known kinds and calls the matching maker, which reads its fields through the
 * shared LayoutFields, so these count as read when the caller later logs unknown ones. Optional
 * fields that are absent mostly leave the new node's own setting in place. Makers that load a
 * picture then ask the node whether it has one and report a name that gave none.
 */
#include "engine/ui/LayoutKindReader.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/LoadingBar.hpp"
#include "engine/ui/PageView.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/TextAtlas.hpp"

namespace stage::ui {
namespace {

// The caches log the file they could not load; this line says which layout node is left without it.
void reportMissingImage(const LayoutFields& fields, const char* key, const std::string& image, bool found) {
    // An empty name means no picture was asked for, so it is not reported.
    if (!found && !image.empty()) {
        log("layout %.*s: node %s: %s \"%s\" not found, left without a picture",
            static_cast<int>(fields.fileName().size()), fields.fileName().data(), fields.label().c_str(), key,
            image.c_str());
    }
}

} // namespace

RefPtr<scene::Node> LayoutKindReader::create(std::string_view kind, LayoutFields& fields) {
    if (kind == "node") {
        return scene::Node::create();
    }
    if (kind == "sprite") {
        return sprite(fields);
    }
    if (kind == "button") {
        return button(fields);
    }
    if (kind == "textatlas") {
        return textAtlas(fields);
    }
    if (kind == "loadingbar") {
        return loadingBar(fields);
    }
    if (kind == "panel") {
        return panel(fields);
    }
    if (kind == "pageview") {
        return pageView(fields);
    }
    // The fields of an unknown kind are not read here, so a misspelt kind also brings an
    // unknown-field line for each of its special fields once logUnknownFields runs.
    log("layout %.*s: node %s: unknown kind \"%.*s\", read as a plain node",
        static_cast<int>(fields.fileName().size()), fields.fileName().data(), fields.label().c_str(),
        static_cast<int>(kind.size()), kind.data());
    return scene::Node::create();
}

RefPtr<scene::Node> LayoutKindReader::sprite(LayoutFields& fields) {
    RefPtr<scene::Sprite> s = scene::Sprite::create();
    if (std::optional<std::string> image = fields.string("image")) {
        // Frame names win over files, so a frame shows with its name for the tree dump.
        if (render::SpriteFrameCache::getInstance().getSpriteFrameByName(*image)) {
            s->setSpriteFrame(std::string_view(*image));
        } else {
            s->setTexture(std::string_view(*image));
        }
        reportMissingImage(fields, "image", *image, s->getTexture() != nullptr);
    }
    return s;
}

RefPtr<scene::Node> LayoutKindReader::button(LayoutFields& fields) {
    RefPtr<Button> b = Button::create();
    const std::optional<std::string> normal = fields.string("normal");
    const std::optional<std::string> pressed = fields.string("pressed");
    // The temporary strings live until the call ends, which is enough since the button copies both
    // names.
    b->loadTextures(normal.value_or(""), pressed.value_or(""));
    // Outside a highlight getShownFrame gives the normal image, so null here means that this name
    // led to no picture. The pressed image is not tested: without one the button darkens the
    // normal image.
    reportMissingImage(fields, "normal", normal.value_or(""), b->getShownFrame() != nullptr);
    if (std::optional<bool> swallow = fields.boolean("swallow")) {
        b->setSwallowTouches(*swallow);
    }
    return b;
}

RefPtr<scene::Node> LayoutKindReader::textAtlas(LayoutFields& fields) {
    RefPtr<TextAtlas> t = TextAtlas::create();
    const std::string text = fields.string("text").value_or("");
    const std::string glyphs = fields.string("glyphs").value_or("");
    const Vec2 cell = fields.pair("cell").value_or(Vec2{0.f, 0.f});
    const std::string start = fields.string("start").value_or("");
    if (start.size() > 1) {
        log("layout %.*s: node %s: \"start\" should be one character, using its first",
            static_cast<int>(fields.fileName().size()), fields.fileName().data(), fields.label().c_str());
    }
    // The glyph settings go in with one call, so the fields are gathered first. The casts drop
    // fractions, 12.9 becoming 12, and cannot overflow because pair limits its numbers to 1e7
    // either way. A missing start is passed as the zero character.
    t->setProperty(text, glyphs, static_cast<int>(cell.x), static_cast<int>(cell.y),
                   start.empty() ? '\0' : start[0]);
    reportMissingImage(fields, "glyphs", glyphs, t->hasGlyphs());
    return t;
}

RefPtr<scene::Node> LayoutKindReader::loadingBar(LayoutFields& fields) {
    RefPtr<LoadingBar> bar = LoadingBar::create();
    if (std::optional<std::string> image = fields.string("image")) {
        bar->loadTexture(*image);
        reportMissingImage(fields, "image", *image, bar->hasImage());
    }
    if (std::optional<float> percent = fields.number("percent")) {
        bar->setPercent(*percent);
    }
    // Nothing is set for "left": that word, an unknown one and a missing field leave the bar with
    // the direction it was created with.
    if (std::optional<std::string> direction = fields.string("direction")) {
        if (*direction == "right") {
            bar->setDirection(LoadingBar::Direction::Right);
        } else if (*direction == "top") {
            bar->setDirection(LoadingBar::Direction::Top);
        } else if (*direction != "left") {
            log("layout %.*s: node %s: direction \"%s\" is not \"left\", \"right\" or \"top\", using left",
                static_cast<int>(fields.fileName().size()), fields.fileName().data(), fields.label().c_str(),
                direction->c_str());
        }
    }
    return bar;
}

RefPtr<scene::Node> LayoutKindReader::panel(LayoutFields& fields) {
    RefPtr<Panel> p = Panel::create();
    // Each panel field is applied only when present and well typed; otherwise the panel keeps what
    // its creation gave it.
    if (std::optional<Color4B> backdrop = fields.color4("backdrop")) {
        p->setBackgroundColor(*backdrop);
    }
    if (std::optional<std::string> image = fields.string("backdropImage")) {
        p->setBackgroundImage(*image);
        reportMissingImage(fields, "backdropImage", *image, p->hasBackgroundImage());
    }
    if (std::optional<bool> block = fields.boolean("blockTouches")) {
        p->setTouchBlocking(*block);
    }
    if (std::optional<bool> clip = fields.boolean("clip")) {
        p->setClippingEnabled(*clip);
    }
    return p;
}

// Reads no fields of its own, so the parameter stays unnamed; the common fields and the children
// are applied by the caller.
RefPtr<scene::Node> LayoutKindReader::pageView(LayoutFields&) {
    return PageView::create();
}

} // namespace stage::ui
