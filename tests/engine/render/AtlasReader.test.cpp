/*
 * Builds small property-list documents in memory and checks what AtlasReader::parse makes of them.
 * The helpers nest: rect or pieced writes the body of a frame, frame puts it under its name, and
 * plist wraps the joined frames together with a texture entry. Two levels of failure are told
 * apart: a bad frame is dropped with one log line while its neighbour survives, and a document
 * broken as a whole gives an empty result with one log line.
 */
#include "engine/render/AtlasReader.hpp"

#include "engine/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using stage::Rect;
using stage::render::AtlasReader;

// Takes the texture value as a whole element, tags included, so that a test can pass an integer or
// a blank string where a file name belongs.
std::string plist(const std::string& frames, const std::string& texture = "<string>all.png</string>") {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>texture</key>" + texture + "</dict></dict></plist>";
}

std::string frame(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}

std::string rect(int x, int y, int w, int h) {
    return "<key>x</key><integer>" + std::to_string(x) + "</integer><key>y</key><integer>" +
           std::to_string(y) + "</integer><key>width</key><integer>" + std::to_string(w) +
           "</integer><key>height</key><integer>" + std::to_string(h) + "</integer>";
}

TEST(AtlasReaderTest, ReadsNamedRectanglesAndTheTextureName) {
    // The second frame has line breaks and spaces around its entries, so whitespace between
    // elements must not be taken for a key or a value.
    auto doc = AtlasReader::parse(plist(frame("pic/star.png", rect(0, 4, 40, 30)) +
                                        frame("pic/other.png", "\n  " + rect(40, 0, 2, 3) + "\n")),
                                  "all.plist");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->textureName, "all.png");
    ASSERT_EQ(doc->frames.size(), 2u);
    EXPECT_EQ(doc->frames[0].name, "pic/star.png");
    EXPECT_EQ(doc->frames[0].rect, Rect(0, 4, 40, 30));
    EXPECT_EQ(doc->frames[1].rect, Rect(40, 0, 2, 3));
}

TEST(AtlasReaderTest, SkipsBadFramesByNameAndKeepsTheRest) {
    const std::string good = frame("good.png", rect(1, 2, 3, 4));
    struct Case {
        const char* what;
        std::string frames;
    };
    // 3px must be refused rather than read as 3, and 99999999999 does not fit a 32-bit int, so it
    // must not wrap into a usable x. In the last entry the key has no value and the next element
    // is the key good.png, which the reader must not swallow as the value of bad.png.
    const Case cases[] = {
        {"missing y", frame("bad.png", "<key>x</key><integer>0</integer><key>width</key><integer>4</integer>"
                                       "<key>height</key><integer>4</integer>")},
        {"zero width", frame("bad.png", rect(0, 0, 0, 4))},
        {"negative origin", frame("bad.png", rect(-1, 0, 4, 4))},
        {"string for a number",
         frame("bad.png", "<key>x</key><string>0</string><key>y</key><integer>0</integer>"
                          "<key>width</key><integer>4</integer><key>height</key><integer>4</integer>")},
        {"number with junk",
         frame("bad.png", "<key>x</key><integer>3px</integer><key>y</key><integer>0</integer>"
                          "<key>width</key><integer>4</integer><key>height</key><integer>4</integer>")},
        {"too large",
         frame("bad.png", "<key>x</key><integer>99999999999</integer><key>y</key><integer>0</integer>"
                          "<key>width</key><integer>4</integer><key>height</key><integer>4</integer>")},
        {"not a dict", "<key>bad.png</key><string>0,0,4,4</string>"},
        {"no value", "<key>bad.png</key>"},
    };
    for (const Case& c : cases) {
        stage::test_support::LogCapture log;
        // The bad frame stands before the good one, so good.png is found only if the reader
        // carries on after the failure.
        auto doc = AtlasReader::parse(plist(c.frames + good), "all.plist");
        ASSERT_TRUE(doc) << c.what;
        ASSERT_EQ(doc->frames.size(), 1u) << c.what;
        EXPECT_EQ(doc->frames[0].name, "good.png") << c.what;
        EXPECT_EQ(log.count({"all.plist", "bad.png"}), 1) << c.what;
    }
}

// A frame of `w` x `h` in the given pieces, each written as x, y, width, height, left, top.
std::string pieced(int w, int h, const std::vector<std::array<int, 6>>& pieces) {
    // The frame itself gets a size but no x or y, since its texels come from the pieces; the
    // reader is expected to give such a frame the origin (0, 0).
    std::string body = "<key>width</key><integer>" + std::to_string(w) +
                       "</integer><key>height</key><integer>" + std::to_string(h) +
                       "</integer><key>pieces</key><array>";
    for (const auto& p : pieces) {
        // The first four numbers place the piece in the sheet and the last two place it in the
        // frame: {30, 50, 20, 2, 0, 8} is a 20 x 2 strip taken from (30, 50) and put at the
        // frame's left edge, 8 below its top.
        body += "<dict>" + rect(p[0], p[1], p[2], p[3]) + "<key>left</key><integer>" + std::to_string(p[4]) +
                "</integer><key>top</key><integer>" + std::to_string(p[5]) + "</integer></dict>";
    }
    return body + "</array>";
}

TEST(AtlasReaderTest, FramesInPiecesKeepTheirSizeAndPiecesAndBadOnesAreSkipped) {
    // A 20 x 10 picture frame: its top and bottom rows, then its left and right columns between them.
    const auto doc = AtlasReader::parse(plist(frame("box.png", pieced(20, 10,
                                                                      {{0, 50, 20, 2, 0, 0},
                                                                       {30, 50, 20, 2, 0, 8},
                                                                       {60, 50, 2, 6, 0, 2},
                                                                       {70, 50, 2, 6, 18, 2}}))),
                                        "all.plist");
    // The pieces reach the frame's edges exactly: the second ends at 8 + 2 = 10 and the fourth at
    // 18 + 2 = 20, so a bounds check has to accept an end equal to the size.
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->frames.size(), 1u);
    EXPECT_EQ(doc->frames[0].rect, Rect(0, 0, 20, 10));
    ASSERT_EQ(doc->frames[0].pieces.size(), 4u);
    EXPECT_EQ(doc->frames[0].pieces[1].rect, Rect(30, 50, 20, 2));
    EXPECT_EQ(doc->frames[0].pieces[1].offset, stage::Vec2(0, 8));
    EXPECT_EQ(doc->frames[0].pieces[3].offset, stage::Vec2(18, 2));

    const std::string good = frame("good.png", rect(1, 2, 3, 4));
    struct Case {
        const char* what;
        std::string frames;
    };
    // The piece past the right edge ends at 17 + 4 = 21 in a frame 20 wide, and the one past the
    // bottom at 7 + 4 = 11 in a frame 10 high. With left at 2147483647, adding the width 4 would
    // overflow a 32-bit int, so the piece has to be refused without relying on that sum.
    const Case cases[] = {
        {"no pieces", frame("bad.png", pieced(20, 10, {}))},
        {"a piece past the frame's right edge", frame("bad.png", pieced(20, 10, {{0, 0, 4, 4, 17, 0}}))},
        {"a piece past the frame's bottom", frame("bad.png", pieced(20, 10, {{0, 0, 4, 4, 0, 7}}))},
        {"a piece at a negative place", frame("bad.png", pieced(20, 10, {{0, 0, 4, 4, -1, 0}}))},
        {"an empty piece", frame("bad.png", pieced(20, 10, {{0, 0, 0, 4, 0, 0}}))},
        {"a frame of no size", frame("bad.png", pieced(0, 10, {{0, 0, 4, 4, 0, 0}}))},
        {"a piece at a place past any int", frame("bad.png", pieced(20, 10, {{0, 0, 4, 4, 2147483647, 0}}))},
        {"pieces not an array", frame("bad.png", "<key>width</key><integer>4</integer><key>height</key>"
                                                 "<integer>4</integer><key>pieces</key><dict/>")},
        {"a piece without a place",
         frame("bad.png", "<key>width</key><integer>4</integer><key>height</key><integer>4</integer>"
                          "<key>pieces</key><array><dict>" +
                              rect(0, 0, 2, 2) + "</dict></array>")},
        {"no size", frame("bad.png", "<key>pieces</key><array/>")},
    };
    for (const Case& c : cases) {
        stage::test_support::LogCapture log;
        auto bad = AtlasReader::parse(plist(c.frames + good), "all.plist");
        ASSERT_TRUE(bad) << c.what;
        ASSERT_EQ(bad->frames.size(), 1u) << c.what;
        EXPECT_EQ(bad->frames[0].name, "good.png") << c.what;
        EXPECT_EQ(log.count({"all.plist", "bad.png"}), 1) << c.what;
    }
}

TEST(AtlasReaderTest, BrokenDocumentsGiveNothingAndOneLine) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The truncated text is cut at 80 characters, inside the name a.png, so its tags stay open.
    // The text with frames as an array also lacks metadata, yet one log line is expected although
    // two things are wrong.
    const Case cases[] = {
        {"empty", ""},
        {"not xml", "{\"frames\": {}}"},
        {"truncated", plist(frame("a.png", rect(0, 0, 1, 1))).substr(0, 80)},
        {"no plist", "<dict><key>frames</key><dict/></dict>"},
        {"no frames", "<plist><dict><key>metadata</key><dict><key>texture</key><string>a.png</string></"
                      "dict></dict></plist>"},
        {"frames not a dict", "<plist><dict><key>frames</key><array/></dict></plist>"},
        {"no texture", plist(frame("a.png", rect(0, 0, 1, 1)), "<integer>3</integer>")},
        {"blank texture", plist(frame("a.png", rect(0, 0, 1, 1)), "<string>  </string>")},
    };
    for (const Case& c : cases) {
        stage::test_support::LogCapture log;
        EXPECT_FALSE(AtlasReader::parse(c.text, "broken.plist")) << c.what;
        EXPECT_EQ(log.count({"broken.plist"}), 1) << c.what;
    }
}

} // namespace
