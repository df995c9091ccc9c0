/*
 * Holds the facts about each kind of object and sends drawing requests to the function for its
 * group. The facts sit in one table indexed by the numeric value of Kind, built on first use and
 * constant from then on. info() and partners() read that table, while palette() has its own switch
 * and draw() compares enum positions. The order of the Kind enumerators is therefore part of the
 * logic: moving or adding one can change the table size or the group that draws it.
 */
#include "ObjectLibrary.hpp"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace assetgen {
namespace {

// Penguin has to remain the last enumerator. A kind added after it would index past the end of the
// table.
constexpr int kKindCount = static_cast<int>(Kind::Penguin) + 1;

// Fills the table in three passes: the basic facts for every kind, then the scale and the
// alterable part for those that need them. A kind left out of the first pass would keep the
// KindInfo defaults and so count as a plant of width 1.
std::array<KindInfo, kKindCount> makeTable() {
    std::array<KindInfo, kKindCount> t{};
    // This assigns a whole KindInfo, which puts scale and part back to their defaults. The calls
    // must therefore come before the two loops below, or they would wipe out what those store.
    auto set = [&t](Kind k, double width, bool asym, Family f) { t[static_cast<int>(k)] = {width, asym, f}; };
    set(Kind::Flower, 0.7, false, Family::Plant);
    set(Kind::Tulip, 0.6, false, Family::Plant);
    set(Kind::Mushroom, 1.05, false, Family::Plant);
    set(Kind::Butterfly, 1.25, false, Family::Flyer);
    set(Kind::Bird, 1.3, true, Family::Flyer);
    set(Kind::Bee, 1.25, true, Family::Flyer);
    set(Kind::Ladybug, 1.3, true, Family::Crawler);
    set(Kind::Snail, 1.35, true, Family::Crawler);
    set(Kind::Apple, 0.95, false, Family::Fruit);
    set(Kind::Pear, 0.8, false, Family::Fruit);
    set(Kind::Cherry, 0.95, false, Family::Fruit);
    set(Kind::Orange, 1.0, false, Family::Fruit);
    set(Kind::Banana, 1.35, true, Family::Fruit);
    set(Kind::Carrot, 0.55, false, Family::Fruit);
    set(Kind::Strawberry, 0.85, false, Family::Fruit);
    set(Kind::Pumpkin, 1.25, false, Family::Fruit);
    set(Kind::Sheep, 1.4, true, Family::Animal);
    set(Kind::Chicken, 1.1, true, Family::Animal);
    set(Kind::Pig, 1.4, true, Family::Animal);
    set(Kind::Cat, 1.1, true, Family::Animal);
    set(Kind::Duck, 1.25, true, Family::Animal);
    // Seen from the front: its mirror image looks the same.
    set(Kind::Frog, 1.2, false, Family::Pond);
    set(Kind::Owl, 0.85, false, Family::Flyer);
    set(Kind::Dog, 1.4, true, Family::Animal);
    set(Kind::LilyPad, 1.7, false, Family::Pond);
    set(Kind::Bush, 1.6, false, Family::Land);
    set(Kind::Rock, 1.5, false, Family::Land);
    set(Kind::Cloud, 1.8, false, Family::Sky);
    set(Kind::Sun, 1.0, false, Family::Sky);
    set(Kind::Fish, 1.5, true, Family::Fish);
    set(Kind::Starfish, 1.0, false, Family::SeaFloor);
    set(Kind::Shell, 1.05, false, Family::SeaFloor);
    set(Kind::Crab, 1.5, false, Family::SeaFloor);
    set(Kind::Bubbles, 0.75, false, Family::Bubble);
    set(Kind::Seaweed, 0.6, false, Family::SeaFloor);
    set(Kind::BeachBall, 1.0, false, Family::Toy);
    set(Kind::Bucket, 1.2, true, Family::Toy);
    set(Kind::Boat, 1.35, true, Family::Boat);
    set(Kind::Star, 1.0, false, Family::Space);
    set(Kind::Planet, 1.6, true, Family::Space);
    set(Kind::Rocket, 0.7, false, Family::Space);
    set(Kind::Ufo, 1.5, false, Family::Space);
    // A family of its own: no swap ever puts a second moon in a sky.
    set(Kind::Moon, 1.0, true, Family::Moon);
    set(Kind::Comet, 1.6, true, Family::Space);
    set(Kind::Car, 1.6, true, Family::Vehicle);
    set(Kind::Window, 0.8, false, Family::Facade);
    set(Kind::Balloon, 0.6, false, Family::Balloon);
    set(Kind::Kite, 0.9, false, Family::Balloon);
    set(Kind::Hydrant, 0.7, false, Family::Fixture);
    set(Kind::Cup, 1.2, true, Family::Tabletop);
    set(Kind::Teapot, 1.5, true, Family::Tabletop);
    set(Kind::Clock, 1.0, false, Family::Wall);
    set(Kind::Frame, 1.2, false, Family::Wall);
    set(Kind::Books, 1.2, false, Family::Tabletop);
    set(Kind::Lamp, 0.8, false, Family::Tabletop);
    set(Kind::PotPlant, 0.95, false, Family::Tabletop);
    set(Kind::Teddy, 1.0, false, Family::Toy);
    set(Kind::Ball, 1.0, false, Family::Toy);
    set(Kind::Cupcake, 0.9, false, Family::Tabletop);
    set(Kind::Jar, 0.8, false, Family::Tabletop);
    set(Kind::Snowman, 0.9, false, Family::Winter);
    set(Kind::Gift, 1.0, false, Family::Winter);
    set(Kind::PineTree, 0.8, false, Family::Winter);
    set(Kind::Snowflake, 1.0, false, Family::Snowflake);
    set(Kind::Mitten, 0.95, true, Family::Winter);
    set(Kind::Penguin, 0.8, false, Family::Winter);
    // Kinds not listed keep a scale of 1. Unit drawings are all one unit high, so without this
    // factor a ladybug would be as tall as a dog; with it their heights relate as 0.62 to 1.12.
    for (auto [k, scale] : {std::pair{Kind::Ladybug, 0.62},
                            {Kind::Bee, 0.7},
                            {Kind::Snail, 0.78},
                            {Kind::Butterfly, 0.85},
                            {Kind::Mushroom, 0.85},
                            {Kind::Cherry, 0.8},
                            {Kind::Strawberry, 0.8},
                            {Kind::Shell, 0.82},
                            {Kind::Starfish, 0.9},
                            {Kind::Mitten, 0.8},
                            {Kind::Cat, 1.08},
                            {Kind::Dog, 1.12},
                            {Kind::Sheep, 1.1},
                            {Kind::Pig, 1.1},
                            {Kind::Snowman, 1.25},
                            {Kind::PineTree, 1.25},
                            {Kind::Penguin, 1.1}}) {
        t[static_cast<int>(k)].scale = scale;
    }
    // Each name describes what the kind's drawing function does when altered is set, so the two
    // must be changed together. Kinds not listed keep a null part, which readers have to check
    // for. The names are string literals, so the stored pointers stay valid for the whole run.
    for (auto [k, part] : {std::pair{Kind::Cup, "handle"},
                           {Kind::Teapot, "handle"},
                           {Kind::Gift, "ribbon"},
                           {Kind::Books, "middle book"},
                           {Kind::Jar, "lid"},
                           {Kind::Cupcake, "wrapper"},
                           {Kind::BeachBall, "side stripes"},
                           {Kind::Ball, "stripe"},
                           {Kind::Rocket, "fins"},
                           {Kind::Ufo, "light beam"},
                           {Kind::Planet, "ring"},
                           {Kind::Butterfly, "lower wings"},
                           {Kind::Window, "blind"},
                           {Kind::Car, "roof"},
                           {Kind::Mitten, "cuff"},
                           {Kind::Flower, "shorter stem"},
                           {Kind::Tulip, "shorter stem"},
                           {Kind::Cherry, "one cherry"},
                           {Kind::Boat, "sail"},
                           {Kind::Bee, "stripe"},
                           {Kind::Mushroom, "spots"},
                           {Kind::Fish, "stripes"},
                           {Kind::Dog, "spot"},
                           {Kind::Frame, "picture"},
                           {Kind::Hydrant, "cap"},
                           {Kind::Sheep, "face"},
                           {Kind::Carrot, "leaves"},
                           {Kind::Comet, "tail"},
                           {Kind::LilyPad, "flower"}}) {
        t[static_cast<int>(k)].part = part;
    }
    return t;
}

// The local static is built on the first call and lives until the program ends, so references
// handed out by info() stay valid.
const std::array<KindInfo, kKindCount>& table() {
    static const auto t = makeTable();
    return t;
}

} // namespace

// The index is not range checked: kind must be one of the declared enumerators.
const KindInfo& ObjectLibrary::info(Kind kind) {
    return table()[static_cast<int>(kind)];
}

// Scans the table in enum order, so the result has a fixed order: Flower gives Tulip, then
// Mushroom. The result is empty for a kind that is alone in its family, such as Moon, Fish or Car,
// and callers must expect that before picking one.
std::vector<Kind> ObjectLibrary::partners(Kind kind) {
    std::vector<Kind> out;
    const Family family = info(kind).family;
    for (int i = 0; i < kKindCount; ++i) {
        const auto k = static_cast<Kind>(i);
        if (k != kind && table()[i].family == family) {
            out.push_back(k);
        }
    }
    return out;
}

// Returns at least one colour for each kind. Sun and Bubbles have exactly one, so for them there
// is no second colour to change to.
std::vector<Rgb> ObjectLibrary::palette(Kind kind) {
    auto hexes = [](std::initializer_list<std::uint32_t> values) {
        std::vector<Rgb> out;
        for (auto v : values) {
            out.push_back(Rgb::hex(v));
        }
        return out;
    };
    switch (kind) {
    case Kind::Apple:
        return hexes({0xE8453C, 0x8CCB4A, 0xF2C230});
    case Kind::Pear:
        return hexes({0xB8D94A, 0xF2C230, 0xE8853C});
    case Kind::Cherry:
    case Kind::Strawberry:
        return hexes({0xE23A4A, 0xB0205A, 0xF27A3A});
    case Kind::Orange:
        return hexes({0xF7962F, 0xF5D33A, 0x9BD24A});
    case Kind::Banana:
        return hexes({0xF8D84A, 0xB9D54A, 0xF2A03A});
    case Kind::Carrot:
    case Kind::Pumpkin:
        return hexes({0xF58A2A, 0xE8C53A, 0xD9503C});
    case Kind::Sheep:
        return hexes({0xFFFFFF, 0xF8C8D8, 0xD9C7A8});
    case Kind::Chicken:
        return hexes({0xFFFFFF, 0xF2C26A, 0xB8784A});
    case Kind::Pig:
        return hexes({0xF7B2C0, 0xE9A07A, 0xD8C0F0});
    case Kind::Cat:
        return hexes({0xF2A552, 0x9C9CA8, 0x3F3A45, 0xF4E2C8});
    case Kind::Duck:
        return hexes({0xFFD94A, 0xFFFFFF, 0x7FCBEF});
    // These are colours for the dots on the bush, since its foliage does not take the caller's
    // colour.
    case Kind::Bush:
        return hexes({0xF25C8A, 0xFFE14A, 0xFFFFFF, 0x9A6AE0});
    case Kind::Rock:
        return hexes({0xA8A4A0, 0x8E99A6, 0xB9A58C});
    case Kind::Cloud:
        return hexes({0xFFFFFF, 0xF3F6FF});
    case Kind::Sun:
        return hexes({0xFFD447});
    case Kind::Seaweed:
        return hexes({0x4DB36A, 0x2E9E7E, 0x9AC74A, 0xC46BB0});
    case Kind::Bubbles:
        return hexes({0xDFF6FF});
    case Kind::Star:
        return hexes({0xFFD94A, 0xFFF1A8, 0xF7A9D8});
    case Kind::Moon:
        return hexes({0xFFD94A, 0xFFF1A8});
    case Kind::PineTree:
        return hexes({0x3E9E5A, 0x2F8A6A, 0x5DB04A});
    case Kind::Snowflake:
        return hexes({0xE6F6FF, 0xBFE3FF, 0xFFFFFF});
    case Kind::Frog:
        return hexes({0x6CC24A, 0x4DB38A, 0xB8D94A});
    case Kind::Owl:
        return hexes({0xB8845A, 0x9A8AB8, 0xD9A86A});
    case Kind::Dog:
        return hexes({0xE0B07A, 0xFFFFFF, 0x9A6A43, 0x6B6B78});
    // Only the flower on the pad takes these; the leaf itself has a fixed green.
    case Kind::LilyPad:
        return hexes({0xF7A8C8, 0xFFFFFF, 0xFFE14A});
    case Kind::Penguin:
        return hexes({0x3A4660, 0x2D3A4F});
    case Kind::Bee:
        return hexes({0xFFD447, 0xF5A623});
    case Kind::Ladybug:
        return hexes({0xE8453C, 0xF59A2F, 0xFFD447});
    case Kind::Hydrant:
        return hexes({0xE8524A, 0xF2C230, 0xD8DCE2});
    case Kind::Mushroom:
        return hexes({0xE8524A, 0xF59A2F, 0xB8845A});
    case Kind::Crab:
        return hexes({0xE8524A, 0xF59A2F, 0x5C7CE0});
    // Kinds that look natural in any bright colour, such as Flower, Butterfly or Balloon, share
    // this list of nine. A new kind without a case of its own gets it too.
    default:
        return hexes(
            {0xE8524A, 0xF59A2F, 0xFFD447, 0x7BC86C, 0x5CB8E6, 0x5C7CE0, 0xA36CE0, 0xF27AB4, 0x4DC2B0});
    }
}

// Chooses the drawing function by position in the enum, not by family: Owl is a Flyer and Frog
// belongs to Pond, yet both lie between Sheep and Dog and are drawn with the animals.
void ObjectLibrary::draw(Painter& p, Kind kind, const Rgb& colour, bool altered) {
    // The fruit and animal ranges lie inside the span from Flower to Sun, so they must be tested
    // before the check against Sun. Otherwise Apple would reach drawNatureObject(), which has no
    // case for it and would draw nothing.
    if (kind >= Kind::Apple && kind <= Kind::Pumpkin) {
        drawFruitObject(p, kind, colour, altered);
    } else if (kind >= Kind::Sheep && kind <= Kind::Dog) {
        drawAnimalObject(p, kind, colour, altered);
    } else if (kind <= Kind::Sun) {
        // What remains up to Sun is Flower to Snail and LilyPad to Sun, exactly the kinds
        // drawNatureObject() handles.
        drawNatureObject(p, kind, colour, altered);
    } else if (kind <= Kind::Hydrant) {
        // Takes Fish to Hydrant; everything from Cup onwards falls through to the last branch,
        // including any kind later added at the end.
        drawWorldObject(p, kind, colour, altered);
    } else {
        drawHomeObject(p, kind, colour, altered);
    }
}

} // namespace assetgen
