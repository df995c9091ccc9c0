/*
 * Feeds JSON text to LevelData and checks which levels come out and what is logged. A text that
 * does not parse, or whose top is not an array, gives no levels and one log line, while a bad
 * element inside a good array costs only that element. The helper element() builds a valid table
 * row that a test spoils or extends one field at a time. The last test goes through the file
 * system and the search paths, and the others pass text directly.
 */
#include "data/LevelData.hpp"
#include "engine/io/FileUtils.hpp"
#include "support/FreshEngine.hpp"
#include "support/LogCapture.hpp"
#include "support/ScopedTempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

using spotdiff::data::LevelData;
using spotdiff::testing::LogCapture;
using Points = std::vector<stage::Vec2>;

// One table element as JSON text: level 1, picture 1 and eight empty pairs, with fields replaced or
// added by `fields` (a value of "" leaves the key out).
std::string element(const std::map<std::string, std::string>& fields) {
    // The base row has no y keys at all. That is valid because a pair whose x is 1000 is empty,
    // but a test that sets another x must also supply the matching y.
    std::map<std::string, std::string> all = {{"level", "1"}, {"pic_id", "1"}};
    for (int i = 1; i <= 8; ++i) {
        all["pos" + std::to_string(i) + "_x"] = "1000";
    }
    for (const auto& [k, v] : fields) {
        all[k] = v;
    }
    std::string out = "{";
    for (const auto& [k, v] : all) {
        if (!v.empty()) {
            // A length above 1 means a field already follows the opening brace, so a comma is due.
            // Values go in as raw JSON, so a text value has to bring its own quotes, as "\"1\""
            // does.
            out += (out.size() > 1 ? ",\"" : "\"") + k + "\":" + v;
        }
    }
    return out + "}";
}

class LevelDataTest : public ::testing::Test {
protected:
    const std::vector<stage::RefPtr<spotdiff::data::LevelLis>>& levels() const {
        return m_data->getLevelData();
    }

    LevelData m_table;
    LevelData* m_data = &m_table;
};

TEST_F(LevelDataTest, EmptyPairsAreMarkedByAnXOf1000Only) {
    // Level 2 leaves pair 3 at 1000, so a gap in the middle must not end the list: seven points
    // remain, in order. Level 3 keeps (0, 1000), since a y of 1000 marks nothing, and its pair 6
    // has a text as y that does no harm because the x is still 1000.
    const std::string json = "[" + element({{"level", "1"}, {"pic_id", "12"}}) + "," +
                             element({{"level", "2"},
                                      {"pic_id", "3"},
                                      {"pos1_x", "10"},
                                      {"pos1_y", "11"},
                                      {"pos2_x", "20"},
                                      {"pos2_y", "21"},
                                      {"pos4_x", "40"},
                                      {"pos4_y", "41"},
                                      {"pos5_x", "50"},
                                      {"pos5_y", "51"},
                                      {"pos6_x", "60"},
                                      {"pos6_y", "61"},
                                      {"pos7_x", "70"},
                                      {"pos7_y", "71"},
                                      {"pos8_x", "80"},
                                      {"pos8_y", "81"}}) +
                             "," +
                             element({{"level", "3"},
                                      {"pos2_x", "0"},
                                      {"pos2_y", "1000"},
                                      {"pos5_x", "-250"},
                                      {"pos5_y", "-230"},
                                      {"pos6_y", "\"never read\""}}) +
                             "]";
    EXPECT_EQ(m_data->parseJsonString(json), 3u);
    ASSERT_EQ(levels().size(), 3u);
    EXPECT_EQ(levels()[0]->m_level, 1);
    EXPECT_EQ(levels()[0]->m_picId, 12);
    EXPECT_TRUE(levels()[0]->m_positions.empty());
    EXPECT_EQ(levels()[1]->m_positions,
              (Points{{10, 11}, {20, 21}, {40, 41}, {50, 51}, {60, 61}, {70, 71}, {80, 81}}));
    EXPECT_EQ(levels()[2]->m_positions, (Points{{0, 1000}, {-250, -230}}));
}

TEST_F(LevelDataTest, DuplicateLevelsKeepFileOrderAndFirstWinsALookup) {
    const std::string json = "[" + element({{"level", "5"}, {"pic_id", "50"}}) + "," +
                             element({{"level", "4"}, {"pic_id", "40"}}) + "," +
                             element({{"level", "5"}, {"pic_id", "51"}}) + "]";
    m_data->parseJsonString(json);
    std::vector<int> pics;
    for (const auto& r : levels()) {
        pics.push_back(r->m_picId);
    }
    // The table is neither sorted nor stripped of duplicates: levels 5, 4, 5 stay in that order
    // with pictures 50, 40, 51.
    EXPECT_EQ(pics, (std::vector<int>{50, 40, 51}));
    // A search from the front stops at the first level 5 and so gives picture 50, not 51. Sorting
    // the table by an unstable method could change that answer.
    const auto it = std::find_if(levels().begin(), levels().end(), [](auto& r) { return r->m_level == 5; });
    EXPECT_EQ((*it)->m_picId, 50);
}

TEST_F(LevelDataTest, BadElementsAreLoggedWithTheirIndexAndSkipped) {
    // Numbers must be written as integers that fit 32 bits, so even 3.0 is refused. 4294967296 is
    // 2 to the power 32 and would become 0 if it were cut to 32 bits; -2147483649 is one below the
    // smallest int.
    const struct {
        const char* what;
        std::string bad;
    } cases[] = {
        {"string element", "\"level\""},
        {"number element", "5"},
        {"null element", "null"},
        {"array element", "[1,2]"},
        {"missing level", element({{"level", ""}})},
        {"missing pic_id", element({{"pic_id", ""}})},
        {"missing x", element({{"pos4_x", ""}})},
        {"missing y of a used pair", element({{"pos2_x", "5"}})},
        {"level as text", element({{"level", "\"1\""}})},
        {"level as float", element({{"level", "1.5"}})},
        {"level as whole float", element({{"level", "3.0"}})},
        {"level beyond 32 bits", element({{"level", "4294967296"}})},
        {"pic_id below 32 bits", element({{"pic_id", "-2147483649"}})},
        {"level null", element({{"level", "null"}})},
        {"level true", element({{"level", "true"}})},
        {"level array", element({{"level", "[1]"}})},
        {"level object", element({{"level", "{\"v\":1}"}})},
        {"x as text", element({{"pos1_x", "\"1000\""}})},
        {"y as float", element({{"pos1_x", "3"}, {"pos1_y", "2.5"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the table so that the size check below counts the levels of this case alone.
        m_data->clear();
        // The bad element sits between two good ones. Levels 1 and 3 must both arrive, which shows
        // that reading goes on after the fault, and the logged index 1 counts from zero.
        const std::string json =
            "[" + element({{"level", "1"}}) + "," + c.bad + "," + element({{"level", "3"}}) + "]";
        LogCapture log;
        EXPECT_EQ(m_data->parseJsonString(json), 2u);
        ASSERT_EQ(levels().size(), 2u);
        EXPECT_EQ(levels()[0]->m_level, 1);
        EXPECT_EQ(levels()[1]->m_level, 3);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count("element 1", "skipped"), 1) << log.lines()[0];
    }
}

TEST_F(LevelDataTest, TextsThatAreNotATableAddNothing) {
    const std::string deepArrays = std::string(200000, '[') + std::string(200000, ']');
    std::string deepObjects;
    // Opens 100000 nested objects, which are closed again below. The text is therefore valid JSON
    // and is turned down for its top-level type, not for a syntax error.
    for (int i = 0; i < 100000; ++i) {
        deepObjects += "{\"a\":";
    }
    deepObjects += "1" + std::string(100000, '}');
    const std::string kNotArray = "LevelData: the level table is not an array; no levels loaded";
    // The first five texts fail in the parser and the last three parse but are not arrays. The
    // truncated one begins with a complete element, yet that level must not be added either: a
    // parse error discards the whole text.
    const struct {
        const char* what;
        std::string json;
        std::string message; // the one line logged
    } cases[] = {
        {"empty", "", "GetParseError The document is empty."},
        {"truncated", "[" + element({}) + ",{\"level\":", "GetParseError Invalid value."},
        {"unclosed arrays", std::string(100000, '['), "GetParseError Invalid value."},
        {"trailing text", "[] x", "GetParseError The document root must not be followed by other values."},
        {"number beyond double", "[" + element({{"level", "1e400"}}) + "]",
         "GetParseError Number too big to be stored in double."},
        {"object at the top", element({}), kNotArray},
        {"number at the top", "42", kNotArray},
        {"deep objects", deepObjects, kNotArray},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(m_data->parseJsonString(c.json), 0u);
        // The table is not cleared between these cases, so a level let in by any of them would
        // also show up in the later ones.
        EXPECT_TRUE(levels().empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], c.message);
    }
    // Deep nesting inside the array is just one element that is not an object.
    LogCapture log;
    // The outermost bracket is the table and everything inside it is element 0, an array where an
    // object is needed. With 200000 levels of brackets, a parser that calls itself for every level
    // could run out of stack.
    EXPECT_EQ(m_data->parseJsonString(deepArrays), 0u);
    EXPECT_EQ(log.count("element 0", "not an object"), 1);
}

TEST_F(LevelDataTest, ReadsLevelPosJsonThroughTheSearchPaths) {
    const spotdiff::testing::FreshEngine engine;
    spotdiff::testing::ScopedTempDir root;
    std::filesystem::create_directories(root / "level");
    // The file starts with a UTF-8 byte order mark, which must be skipped before parsing. The
    // stream is a temporary, so the file is closed and complete at the end of this statement.
    std::ofstream(root / "level" / "LevelPos.json")
        << "\xEF\xBB\xBF[" << element({{"level", "9"}, {"pos1_x", "-1"}, {"pos1_y", "2"}}) << "]";
    auto& fu = stage::io::FileUtils::getInstance();
    fu.setAssetRoot(root.path().string());
    fu.setSearchPaths({"level"});

    EXPECT_EQ(m_data->parseJsonFile(), 1u);
    ASSERT_EQ(levels().size(), 1u);
    EXPECT_EQ(levels()[0]->m_positions, (Points{{-1, 2}}));

    // The file lies in the "level" folder, so without that search path it is no longer found. The
    // load then logs the file name and parses an empty text, which accounts for the second
    // message.
    fu.setSearchPaths({});
    LogCapture log;
    EXPECT_EQ(m_data->parseJsonFile(), 0u);
    EXPECT_EQ(log.count("LevelPos.json"), 1);
    EXPECT_EQ(log.count("GetParseError The document is empty."), 1);
    // A failed load leaves the levels read earlier in place.
    EXPECT_EQ(levels().size(), 1u);
}

} // namespace
