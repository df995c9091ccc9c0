/*
 * Checks how AtlasReader::parse turns plist text into a texture name and a list of named
 * rectangles, with no files involved. Small string helpers build the documents from the inside
 * out: number entries go into a frame, frames into a whole plist. Two levels of failure are told
 * apart. A bad frame costs just that frame and the document still parses, while a broken document
 * yields no result. Both must leave one log line naming the file.
 */
#include "engine/render/AtlasReader.hpp"

#include "engine/support/LogCapture.hpp"

#include <gtest/gtest.h>

namespace {

using stage::Rect;
using stage::render::AtlasReader;

// `texture` is the whole value element, not just its text, so a case can swap in another type,
// such as an integer, or a blank string.
std::string plist(const std::string& frames, const std::string& texture = "<string>all.png</string>") {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>texture</key>" + texture + "</dict></dict></plist>";
}

std::string frame(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}

// Does no range check, so a case can ask for a zero width or a negative origin and get it written
// out as is.
std::string rect(int x, int y, int w, int h) {
    return "<key>x</key><integer>" + std::to_string(x) + "</integer><key>y</key><integer>" +
           std::to_string(y) + "</integer><key>width</key><integer>" + std::to_string(w) +
           "</integer><key>height</key><integer>" + std::to_string(h) + "</integer>";
}

TEST(AtlasReaderTest, ReadsNamedRectanglesAndTheTextureName) {
    // The second frame has line breaks and spaces around its entries, so whitespace between
    // elements must not disturb the pairing of keys with values.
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
    // Each entry spoils one frame in one way. 99999999999 is all digits but exceeds a 32-bit int's
    // maximum of 2147483647.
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
        // The good frame comes last, so the reader has to recover after the bad one. In the "no
        // value" case the key bad.png is followed directly by the key good.png, which must not be
        // taken as its value.
        auto doc = AtlasReader::parse(plist(c.frames + good), "all.plist");
        ASSERT_TRUE(doc) << c.what;
        ASSERT_EQ(doc->frames.size(), 1u) << c.what;
        EXPECT_EQ(doc->frames[0].name, "good.png") << c.what;
        EXPECT_EQ(log.count({"all.plist", "bad.png"}), 1) << c.what;
    }
}

TEST(AtlasReaderTest, BrokenDocumentsGiveNothingAndOneLine) {
    struct Case {
        const char* what;
        std::string text;
    };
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
        // Constructed anew for each case, so the count of one below covers a single parse.
        stage::test_support::LogCapture log;
        EXPECT_FALSE(AtlasReader::parse(c.text, "broken.plist")) << c.what;
        EXPECT_EQ(log.count({"broken.plist"}), 1) << c.what;
    }
}

} // namespace
