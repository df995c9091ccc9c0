/*
 * Runs IncludeCheck over a small source tree written to a temporary folder and compares the
 * reported faults, text and order included. The fixture parses the layer rules and writes a tree
 * that keeps them; a test then adds the files that break a rule and calls faults(), which scans
 * the folder as it is at that moment. GoogleTest builds a new fixture for each test, so files
 * added by one are not seen by another.
 */
#include "IncludeCheck.hpp"

#include "support/ScopedTempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using layercheck::IncludeCheck;
using layercheck::LayerRules;

class IncludeCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto rules = LayerRules::parse("search: . src\ncheck: engine src\nengine:\nsrc/core: engine\n"
                                       "src/screens: engine src/core\n",
                                       error);
        // A fatal failure here ends SetUp and keeps the test body from running with empty rules.
        ASSERT_TRUE(rules) << error;
        m_rules = *rules;
        write("engine/scene/Node.hpp", "#pragma once\n");
        write("src/core/Util.hpp", "#pragma once\n#include \"engine/scene/Node.hpp\"\n#include <vector>\n");
        write("src/screens/Home.hpp", "#pragma once\n#include \"core/Util.hpp\"\n");
        write("src/screens/Home.cpp", "#include \"Home.hpp\"\n#include \"rapidjson/document.h\"\n");
    }

    void write(const std::string& rel, const std::string& text) {
        const auto path = m_dir / rel;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a check reads it.
        std::ofstream(path) << text;
    }

    std::vector<std::string> faults() const { return IncludeCheck(m_rules, m_dir.path()).run(); }

    spotdiff::testing::ScopedTempDir m_dir;
    LayerRules m_rules;
};

TEST_F(IncludeCheckTest, ATreeThatKeepsItsLayersPasses) {
    // Includes by the search folders, by the file's own folder and of files outside the tree.
    EXPECT_EQ(faults(), std::vector<std::string>{});
}

TEST_F(IncludeCheckTest, AnIncludeAgainstTheLayersIsReportedWithItsLine) {
    write("src/core/Util.cpp", "#include \"core/Util.hpp\"\n\n  #  include \"screens/Home.hpp\"\n");
    write("engine/scene/Node.cpp", "#include \"src/core/Util.hpp\"\n");
    EXPECT_EQ(faults(),
              (std::vector<std::string>{
                  "engine/scene/Node.cpp:1: includes src/core/Util.hpp, but engine may not use src/core",
                  "src/core/Util.cpp:3: includes src/screens/Home.hpp, but src/core may not use src/screens",
              }));
}

TEST_F(IncludeCheckTest, ARelativeIncludeCountsByTheFileItReaches) {
    write("src/core/Bad.cpp", "#include \"../screens/Home.hpp\"\n");
    EXPECT_EQ(faults(),
              std::vector<std::string>{
                  "src/core/Bad.cpp:1: includes src/screens/Home.hpp, but src/core may not use src/screens"});
}

TEST_F(IncludeCheckTest, AFolderWithoutALayerIsReported) {
    write("src/extra/New.hpp", "#pragma once\n");
    EXPECT_EQ(faults(),
              std::vector<std::string>{"src/extra/New.hpp:1: belongs to no layer (give its folder a rule)"});
}

} // namespace
