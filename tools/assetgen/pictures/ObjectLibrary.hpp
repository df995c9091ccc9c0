#pragma once

#include "Painter.hpp"
#include "Rgb.hpp"

#include <vector>

namespace assetgen {

// Every small object a scene can hold. Each is drawn centred on the origin in a unit space one unit
// high and `KindInfo::width` units wide (y down), so its extent is known before it is drawn.
enum class Kind {
    Flower,
    Tulip,
    Mushroom,
    Butterfly,
    Bird,
    Bee,
    Ladybug,
    Snail,
    Apple,
    Pear,
    Cherry,
    Orange,
    Banana,
    Carrot,
    Strawberry,
    Pumpkin,
    Sheep,
    Chicken,
    Pig,
    Cat,
    Duck,
    Frog,
    Owl,
    Dog,
    LilyPad,
    Bush,
    Rock,
    Cloud,
    Sun,
    Fish,
    Starfish,
    Shell,
    Crab,
    Bubbles,
    Seaweed,
    BeachBall,
    Bucket,
    Boat,
    Star,
    Planet,
    Rocket,
    Ufo,
    Moon,
    Comet,
    Car,
    Window,
    Balloon,
    Kite,
    Hydrant,
    Cup,
    Teapot,
    Clock,
    Frame,
    Books,
    Lamp,
    PotPlant,
    Teddy,
    Ball,
    Cupcake,
    Jar,
    Snowman,
    Gift,
    PineTree,
    Snowflake,
    Mitten,
    Penguin,
};

// Objects of one family can stand in for each other when a difference swaps an object.
enum class Family {
    Plant,
    Flyer,
    Crawler,
    Fruit,
    Animal,
    Land,
    Sky,
    Fish,
    Bubble,
    SeaFloor,
    Toy,
    Boat,
    Space,
    Vehicle,
    Facade,
    Fixture,
    Balloon,
    Tabletop,
    Wall,
    Winter,
    Snowflake,
    Pond,
    Moon,
};

struct KindInfo {
    double width = 1.0;      // extent in units of the object's height
    bool asymmetric = false; // its mirror image is plainly different
    Family family = Family::Plant;
    double scale = 1.0;         // natural size against the other objects of a scene (a ladybug is small)
    const char* part = nullptr; // the part an altered drawing changes ("handle", "stripe"), or none
};

class ObjectLibrary {
public:
    static const KindInfo& info(Kind kind);
    // Kinds of the same family as `kind`, without `kind` itself.
    static std::vector<Kind> partners(Kind kind);
    // Colours that suit the object, for placing it and for recolouring it.
    static std::vector<Rgb> palette(Kind kind);
    // Draws one object in the unit space described above; `colour` is its main, changeable colour.
    // `altered` draws it with its part (KindInfo::part) changed; it has no effect on kinds without one.
    static void draw(Painter& p, Kind kind, const Rgb& colour, bool altered = false);
};

// Drawing functions, one file per group of families.
void drawNatureObject(Painter& p, Kind kind, const Rgb& colour, bool altered);
void drawFruitObject(Painter& p, Kind kind, const Rgb& colour, bool altered);
void drawAnimalObject(Painter& p, Kind kind, const Rgb& colour, bool altered);
void drawWorldObject(Painter& p, Kind kind, const Rgb& colour, bool altered);
void drawHomeObject(Painter& p, Kind kind, const Rgb& colour, bool altered);

} // namespace assetgen
