#include "data/DataCenter.hpp"
#include "support/FreshEngine.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

namespace {

using spotdiff::data::DataCenter;
using spotdiff::data::Value;
using spotdiff::data::ValueVector;

// Checks that the elements are still text before reading them, so a decoder that guessed numbers
// would fail here.
std::vector<std::string> texts(const ValueVector& list) {
    std::vector<std::string> out;
    for (const auto& v : list) {
        EXPECT_EQ(v.getType(), Value::Type::Text);
        out.push_back(v.asString());
    }
    return out;
}

// Floats get seven decimals, integers none, and booleans become words. A list holding one empty
// string and an empty list both encode to an empty text, so the two can't be told apart later.
TEST(ValueList, EncodingTable) {
    const struct {
        ValueVector list;
        std::string text;
    } cases[] = {
        {{120.5f, 33.f}, "120.5000000|33.0000000"},
        {{-87.f, 0.f}, "-87.0000000|0.0000000"},
        {{0.1f}, "0.1000000"},
        {{7, -2147483647 - 1}, "7|-2147483648"},
        {{true, false}, "true|false"},
        {{"a", ""}, "a|"},
        {{"", ""}, "|"},
        {{std::string("x y"), 3, 2.25f, true}, "x y|3|2.2500000|true"},
        {{""}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataCenter::encode(c.list), c.text);
    }
}

// The number of elements is the number of separators plus one, so "a||b" gives three. Empty text
// is the exception and gives no elements rather than one empty one.
TEST(ValueList, DecodingTable) {
    const struct {
        std::string text;
        std::vector<std::string> elements;
    } cases[] = {
        {"120.5000000|33.0000000", {"120.5000000", "33.0000000"}},
        {"a|", {"a", ""}},
        {"|", {"", ""}},
        {"|a", {"", "a"}},
        {"a||b", {"a", "", "b"}},
        {"single", {"single"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(texts(DataCenter::decode(c.text)), c.elements) << c.text;
    }
}

// Numbers are read from the front of the text: leading blanks are skipped and reading stops at the
// first odd character, so " 12x" gives 12. Integers beyond 32 bits stop at the nearest limit. As a
// boolean, the empty text, "0" and "false" are false, while "abc" is true although its number is
// 0.
TEST(ValueList, DecodedElementsConvertLikeTheGameReadsThem) {
    const struct {
        const char* text;
        int asInt;
        float asFloat;
        bool asBool;
    } cases[] = {
        {"120.5000000", 120, 120.5f, true},
        {"-33.0000000", -33, -33.f, true},
        {"", 0, 0.f, false},
        {"abc", 0, 0.f, true},
        {"0", 0, 0.f, false},
        {"false", 0, 0.f, false},
        {"99999999999", 2147483647, 1e11f, true},
        {"-99999999999", -2147483647 - 1, -1e11f, true},
        {" 12x", 12, 12.f, true},
    };
    for (const auto& c : cases) {
        const Value v(c.text);
        EXPECT_EQ(v.asInt(), c.asInt) << c.text;
        EXPECT_FLOAT_EQ(v.asFloat(), c.asFloat) << c.text;
        EXPECT_EQ(v.asBool(), c.asBool) << c.text;
    }
    // Float values follow the same limits, drop the fraction towards zero, and turn NaN into 0.
    EXPECT_EQ(Value(-7.9f).asInt(), -7);
    EXPECT_EQ(Value(3e10f).asInt(), 2147483647);
    EXPECT_EQ(Value(std::numeric_limits<float>::quiet_NaN()).asInt(), 0);
}

TEST(ValueList, StoredUnderItsKeyAndReadBackAsText) {
    spotdiff::testing::FreshEngine engine;
    spotdiff::testing::TempStore& temp = engine.store();
    DataCenter lists;
    DataCenter* dc = &lists;

    EXPECT_TRUE(dc->getValueVectorForKey("user_pos_found_x_12").empty());
    dc->setValueVectorForKey({120.5f, 33.f}, "user_pos_found_x_12");
    EXPECT_EQ(temp.store().getStringForKey("user_pos_found_x_12"), "120.5000000|33.0000000");
    temp.reopen();
    EXPECT_EQ(texts(dc->getValueVectorForKey("user_pos_found_x_12")),
              (std::vector<std::string>{"120.5000000", "33.0000000"}));

    dc->setValueVectorForKey({}, "user_pos_found_x_12");
    EXPECT_TRUE(temp.store().hasKey("user_pos_found_x_12"));
    EXPECT_TRUE(dc->getValueVectorForKey("user_pos_found_x_12").empty());

    spotdiff::testing::LogCapture log;
    dc->setValueVectorForKey({"a|b"}, "k");
    EXPECT_EQ(log.count("\"k\"", "|"), 1);
}

} // namespace
