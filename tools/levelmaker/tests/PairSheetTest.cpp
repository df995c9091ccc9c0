#include "PairSheet.hpp"

#include <gtest/gtest.h>

using levelmaker::Box;
using levelmaker::ChangeFate;
using levelmaker::ChangeRecord;
using levelmaker::PairSheet;
using levelmaker::PairVerdict;

namespace {

assetgen::Image flat(int w, int h, std::uint32_t colour) {
    assetgen::Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * h, colour);
    return image;
}

} // namespace

TEST(PairSheetTest, MarksOfChangesAtThePicturesEdgeStayInsideThePicture) {
    constexpr int kW = 120;
    constexpr int kH = 90;
    PairVerdict v{"edge", "edge.jpg", flat(kW, kH, 0xFFFFFFFFu), flat(kW, kH, 0xFFFFFFFFu), {}, 0, false};
    // A put-back change and a refused one, each reaching two of the picture's sides.
    v.found.changes.push_back(ChangeRecord{Box{0, 0, 30, 20}, ChangeFate::Faint, -1, 0.5, "faint", ""});
    v.found.changes.push_back(
        ChangeRecord{Box{90, 60, kW - 1, kH - 1}, ChangeFate::Refused, -1, 0, "no", ""});
    const assetgen::Image sheet = PairSheet::render(v);

    // The pictures sit 20 px from the sheet's left, 20 px apart, 40 px below its top; the band of
    // three px around each must show the sheet's own ground only.
    const std::uint32_t ground = sheet.pixels[static_cast<std::size_t>(sheet.width) * 45 + 2];
    auto at = [&](int x, int y) { return sheet.pixels[static_cast<std::size_t>(y) * sheet.width + x]; };
    for (const int x0 : {20, 20 + kW + 20}) {
        for (int d = 1; d <= 3; ++d) {
            for (int y = 40; y < 40 + kH; ++y) {
                EXPECT_EQ(at(x0 - d, y), ground) << "left of the picture at " << x0 << ", " << y;
                EXPECT_EQ(at(x0 + kW - 1 + d, y), ground) << "right of the picture at " << x0 << ", " << y;
            }
            for (int x = x0; x < x0 + kW; ++x) {
                EXPECT_EQ(at(x, 40 - d), ground) << "above the picture at " << x;
                EXPECT_EQ(at(x, 40 + kH - 1 + d), ground) << "below the picture at " << x;
            }
        }
        // The marks are drawn all the same, on the picture's own rim.
        int dashes = 0;
        for (int y = 40; y < 40 + 20; ++y) {
            dashes += at(x0 + 1, y) != 0xFFFFFFFFu ? 1 : 0;
        }
        EXPECT_GT(dashes, 0);
        EXPECT_NE(at(x0 + kW - 2, 40 + 75), 0xFFFFFFFFu);
    }
}
