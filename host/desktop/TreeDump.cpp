/*
 * Writes a node and everything below it as nested JSON objects. The text is streamed straight into
 * one buffer: write puts out the keys that all nodes share, adds those of particular kinds found
 * by dynamic_cast, then calls itself for each child inside the "children" array. Nothing is
 * assembled first, so each key must be followed at once by its value and each start by its
 * matching end, or the result is not valid JSON.
 */
#include "host/desktop/TreeDump.hpp"

#include "engine/scene/Node.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "engine/ui/Widget.hpp"
#include "game/LevelSprite.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace spotdiff::desktop {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// The floats are widened to double, so a value such as 0.1f prints as 0.10000000149011612; compare
// with a tolerance.
void pair(Writer& w, const char* key, float a, float b) {
    w.Key(key);
    w.StartArray();
    w.Double(a);
    w.Double(b);
    w.EndArray();
}

// Hidden nodes are written as well, with their children; a reader has to look at "visible". The
// recursion goes as deep as the tree.
void write(Writer& w, const stage::scene::Node& node) {
    w.StartObject();
    w.Key("kind");
    w.String(node.kindName());
    w.Key("name");
    // Passing the length keeps the whole name, even with a zero byte inside.
    w.String(node.getName().c_str(), static_cast<rapidjson::SizeType>(node.getName().size()));
    w.Key("tag");
    w.Int(node.getTag());
    w.Key("z");
    w.Int(node.getLocalZOrder());
    w.Key("visible");
    w.Bool(node.isVisible());
    w.Key("opacity");
    w.Int(node.getOpacity());
    pair(w, "pos", node.getPositionX(), node.getPositionY());
    // A panel covering the window reports what its backdrop and touch blocking cover.
    const auto* panel = dynamic_cast<const stage::ui::Panel*>(&node);
    const stage::Rect box = panel ? panel->getCoveredWorldRect() : node.getWorldBoundingBox();
    w.Key("world");
    w.StartArray();
    w.Double(box.origin.x);
    w.Double(box.origin.y);
    w.Double(box.size.width);
    w.Double(box.size.height);
    w.EndArray();
    // A widget that takes touches reports the area it takes them over.
    if (const auto* widget = dynamic_cast<const stage::ui::Widget*>(&node);
        widget && widget->isTouchEnabled()) {
        const stage::Rect touch = widget->getTouchArea();
        w.Key("touch");
        w.StartArray();
        w.Double(touch.origin.x);
        w.Double(touch.origin.y);
        w.Double(touch.size.width);
        w.Double(touch.size.height);
        w.EndArray();
    }
    pair(w, "anchor", node.getAnchorPoint().x, node.getAnchorPoint().y);
    pair(w, "scale", node.getScaleX(), node.getScaleY());
    // The tests for kinds stand alone rather than excluding each other, so a node that is of
    // several kinds gets the keys of each. A key is left out when its test fails, so readers must
    // treat these keys as optional.
    if (const auto* label = dynamic_cast<const stage::ui::TextAtlas*>(&node)) {
        const std::string& text = label->getString();
        w.Key("text");
        w.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    }
    if (const auto* sprite = dynamic_cast<const stage::scene::Sprite*>(&node)) {
        const std::string image = sprite->getImageName();
        w.Key("image");
        w.String(image.c_str(), static_cast<rapidjson::SizeType>(image.size()));
        const stage::Color3B tint = sprite->getColor();
        w.Key("color");
        w.StartArray();
        w.Int(tint.r);
        w.Int(tint.g);
        w.Int(tint.b);
        w.EndArray();
    }
    // The clip rectangle is given in the parent's coordinates, so the parent's transform takes it
    // to the window. Without a clip or a parent there is no such area and the key is left out.
    if (const auto* picture = dynamic_cast<const spotdiff::game::LevelSprite*>(&node);
        picture && picture->getClipRect() && picture->getParent()) {
        // A zoomed picture: the part of it its box shows, in window coordinates.
        const stage::Rect view =
            picture->getParent()->getNodeToWorldTransform().applyRect(*picture->getClipRect());
        w.Key("view");
        w.StartArray();
        w.Double(view.origin.x);
        w.Double(view.origin.y);
        w.Double(view.size.width);
        w.Double(view.size.height);
        w.EndArray();
    }
    w.Key("children");
    w.StartArray();
    for (const auto& child : node.getChildren()) {
        write(w, *child);
    }
    w.EndArray();
    w.EndObject();
}

} // namespace

std::string TreeDump::toJson(const stage::scene::Node& node) {
    // The writer keeps a reference to the buffer, so the buffer is declared first and outlives it.
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    write(w, node);
    // Copies the text out, since the buffer's memory ends with this call.
    return {buffer.GetString(), buffer.GetSize()};
}

} // namespace spotdiff::desktop
