#pragma once

// The one palette every UI image is drawn from, so screens made by different painters still match.
namespace assetgen {

struct Rgba {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;
};

constexpr Rgba hex(unsigned rgb, double alpha = 1.0) {
    return Rgba{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// A button or badge colour: a light top, a saturated bottom and a darker lip underneath.
struct Skin {
    Rgba top;
    Rgba bottom;
    Rgba lip;
};

namespace palette {

constexpr Rgba ink = hex(0x2b2140);
constexpr Rgba white = hex(0xffffff);
constexpr Rgba cream = hex(0xfff8ea);
constexpr Rgba creamDeep = hex(0xffe6bd);
constexpr Rgba sand = hex(0xf5c77e);
constexpr Rgba gold = hex(0xffc21a);
constexpr Rgba goldLight = hex(0xffec6e);
constexpr Rgba goldDeep = hex(0xe88a00);
constexpr Rgba red = hex(0xf0473c);
constexpr Rgba orange = hex(0xff8a1f);
constexpr Rgba skyTop = hex(0x6fd0ff);
constexpr Rgba skyBottom = hex(0xd4f3ff);
constexpr Rgba grass = hex(0x7ccf43);
constexpr Rgba grassDeep = hex(0x4fa52b);
constexpr Rgba greyStar = hex(0xb9bfcc);
constexpr Rgba greyStarDeep = hex(0x7d8596);
constexpr Rgba violet = hex(0x7a4fe0);

constexpr Skin green{hex(0x9be85a), hex(0x45b52c), hex(0x2f8a1c)};
constexpr Skin amber{hex(0xffcc4d), hex(0xff9419), hex(0xcc6a00)};
constexpr Skin blue{hex(0x72d4ff), hex(0x2f8fe6), hex(0x1d63b0)};
constexpr Skin rose{hex(0xff8a80), hex(0xe8433a), hex(0xb02a22)};
constexpr Skin grape{hex(0xc6a2ff), hex(0x8659ea), hex(0x5f37b8)};
constexpr Skin slate{hex(0xd6dbe4), hex(0x99a2b4), hex(0x6d7588)};

} // namespace palette
} // namespace assetgen
