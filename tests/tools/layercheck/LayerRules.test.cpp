/*
 * Checks the parsing of layer rules and the two questions asked of them: which layer a path
 * belongs to, and whether one layer may use another. The lookup and permission tests share one
 * rule text, parsed anew in each. The last test feeds in texts that must be refused and compares
 * the exact error message.
 */
#include "LayerRules.hpp"

#include <gtest/gtest.h>

namespace {

using layercheck::LayerRules;

const char* kRules = R"(# comment
search: . src
check: engine src
engine:
engine/backend: engine
src/core: engine
src/screens: engine src/core
host/web: engine engine/backend src   # every layer of src/
)";

LayerRules parsed(const char* text) {
    std::string error;
    auto rules = LayerRules::parse(text, error);
    EXPECT_TRUE(rules) << error;
    // The expectation above doesn't stop the test, so a failed parse yields empty rules here
    // instead of dereferencing an empty optional.
    return rules ? *rules : LayerRules{};
}

TEST(LayerRules, EachPathFallsInItsLongestLayer) {
    const LayerRules rules = parsed(kRules);
    EXPECT_EQ(rules.layerOf("engine/scene/Node.hpp"), "engine");
    EXPECT_EQ(rules.layerOf("engine/backend/sdl/SdlWindow.hpp"), "engine/backend");
    EXPECT_EQ(rules.layerOf("src/core/GameUtil.hpp"), "src/core");
    // A layer matches whole folder names, so src/core doesn't claim src/coreish although the text
    // begins the same.
    EXPECT_EQ(rules.layerOf("src/coreish/X.hpp"), std::nullopt);
    EXPECT_EQ(rules.layerOf("tools/levelcheck/PackChecker.hpp"), std::nullopt);
    EXPECT_EQ(rules.searchFolders(), (std::vector<std::string>{".", "src"}));
}

TEST(LayerRules, ALayerUsesOnlyWhatItsRuleNames) {
    const LayerRules rules = parsed(kRules);
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    for (const Case& c : {
             Case{"src/core", "src/core", true},
             Case{"src/screens", "src/core", true},
             Case{"src/core", "src/screens", false},
             // A layer named in a list is that layer alone, not the layers inside it.
             Case{"src/core", "engine", true},
             Case{"src/core", "engine/backend", false},
             Case{"engine", "src/core", false},
             // A folder that is no layer stands for every layer under it.
             Case{"host/web", "src/screens", true},
             Case{"host/web", "engine/backend", true},
         }) {
        EXPECT_EQ(rules.allows(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
    }
}

TEST(LayerRules, BadRulesAreRefusedWithTheLine) {
    for (const auto& [text, message] : std::initializer_list<std::pair<const char*, const char*>>{
             {"src/core engine\n", "line 1: expected NAME: FOLDER..."},
             {"src/core: engine\n\nsrc/core: engine\n", "line 3: layer src/core given twice"},
             {"src/core: src/typo\n", "layer src/core uses src/typo, which holds no layer"},
         }) {
        std::string error;
        EXPECT_FALSE(LayerRules::parse(text, error)) << text;
        EXPECT_EQ(error, message);
    }
}

} // namespace
