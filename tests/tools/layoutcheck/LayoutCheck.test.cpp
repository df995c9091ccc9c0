/*
 * Tests the layout checker at two levels: the class, fed JSON text directly, and the built
 * command-line tool, run through the shell on real files. Both start from one set of requirements
 * and one layout that meets it. Failing inputs are made by small text edits to that layout, so
 * each failure can be traced to a single change.
 */
#include "LayoutCheck.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using layoutcheck::LayoutCheck;

// The outer key selects the layout by its file name without folder or extension. Only box_top asks
// for an anchor; the good layout states none for it and must still pass, so an absent anchor has
// to count as [0.5, 0.5] there.
const char* kRequirements = R"({
  "GameLayer": [
    { "name": "box_top", "kind": "sprite", "parent": "GameLayer", "anchor": [0.5, 0.5] },
    { "name": "btn_close", "kind": "button", "parent": "Panel_video" },
    { "name": "num", "kind": "textatlas", "parent": "image_tip" }
  ]
})";

// A layout that meets every requirement above; cases below break it one way each.
const std::string kGood = R"({"format": "stage-layout", "version": 1, "root": {"children": [
  {"kind": "sprite", "name": "box_top"},
  {"kind": "panel", "name": "Panel_offer", "children": [{"kind": "button", "name": "btn_close"}]},
  {"kind": "panel", "name": "Panel_video", "children": [{"kind": "button", "name": "btn_close"}]},
  {"kind": "sprite", "name": "image_tip", "children": [{"kind": "textatlas", "name": "num"}]}
]}})";

// Changes the first occurrence only. A pattern that is not found fails the test, since an
// unchanged layout would no longer exercise the case it was meant for.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal assertion here keeps the test body from running without requirements.
        ASSERT_TRUE(check.loadRequirements(kRequirements, error)) << error;
    }
    LayoutCheck check;
};

// The layout has two buttons named btn_close, and the one under Panel_offer comes first with the
// wrong parent. The check must go on to the one under Panel_video instead of judging the first
// match.
TEST_F(LayoutCheckTest, AGoodLayoutPassesWhicheverOfItsSameNamedNodesMatches) {
    const auto result = check.check(kGood, "assets/layouts/GameLayer.json");
    EXPECT_TRUE(result.ok()) << (result.problems.empty() ? "" : result.problems[0]);
    // Layouts nobody requires anything of only have to load.
    EXPECT_TRUE(check.check(kGood, "Other.json").ok());
}

TEST_F(LayoutCheckTest, EachBrokenRequirementNamesTheFileAndTheNode) {
    struct Case {
        const char* what;
        std::string layout;
        const char* node;
        const char* reason;
    };
    // Each edit breaks one requirement and leaves the other two met. Renaming Panel_video, for
    // instance, leaves both btn_close buttons under panels that nobody asked for, so the complaint
    // is about the parent and not a missing node.
    const Case cases[] = {
        {"missing", replaced(kGood, R"("name": "box_top")", R"("name": "box_bottom")"), "box_top", "missing"},
        {"wrong kind",
         replaced(kGood, R"({"kind": "sprite", "name": "box_top"})",
                  R"({"kind": "button", "name": "box_top"})"),
         "box_top", "expected a sprite"},
        {"unknown kind loads as a node", replaced(kGood, R"("kind": "textatlas")", R"("kind": "label")"),
         "num", "is a node"},
        {"wrong anchor", replaced(kGood, R"("name": "box_top")", R"("name": "box_top", "anchor": [0, 0])"),
         "box_top", "anchor"},
        {"wrong parent", replaced(kGood, R"("name": "Panel_video")", R"("name": "Panel_vid")"), "btn_close",
         "parent"},
    };
    for (const Case& c : cases) {
        const auto result = check.check(c.layout, "GameLayer.json");
        // Exactly one problem also shows that the untouched requirements raise no false alarms;
        // being fatal, it guards the index below.
        ASSERT_EQ(result.problems.size(), 1u) << c.what;
        const std::string& line = result.problems[0];
        EXPECT_NE(line.find("GameLayer.json"), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("\"") + c.node + "\""), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
    // JSON cut off in the middle must come back as a failed result, not as an exception.
    EXPECT_FALSE(check.check("{\"root\": ", "GameLayer.json").ok());
}

TEST(LayoutCheckRequirementsTest, MalformedRequirementsAreRefused) {
    // In order: no text, an array at the top, an object where a list belongs, a requirement
    // without a parent, and an anchor with one number instead of two.
    for (const char* text : {"", "[]", R"({"A": {}})", R"({"A": [{"name": "x", "kind": "node"}]})",
                             R"({"A": [{"name": "x", "kind": "node", "parent": "A", "anchor": [1]}]})"}) {
        LayoutCheck check;
        std::string error;
        EXPECT_FALSE(check.loadRequirements(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(LayoutCheckCommandTest, ExitStatusAndMessagesOfTheTool) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("layoutcheck_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    const std::string req = write("requirements.json", kRequirements);
    const std::string good = write("GameLayer.json", kGood);
    std::filesystem::create_directories(dir / "bad");
    // The broken copy keeps the name GameLayer.json, because that name picks the requirements; a
    // separate folder keeps it apart from the good one.
    const std::string bad = (dir / "bad" / "GameLayer.json").string();
    std::ofstream(bad) << replaced(kGood, R"("name": "num")", R"("name": "numb")");
    const std::string tool = std::string(SPOTDIFF_BIN_DIR) + "/layoutcheck";
    const std::string errors = (dir / "stderr.txt").string();
    auto run = [&](const std::string& args) {
        // std::system returns a wait status, not the exit code: an exit with 1 usually arrives as
        // 256, hence the macros. Each run overwrites the error file.
        const int status = std::system((tool + " " + args + " 2>" + errors).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    EXPECT_EQ(run(req + " " + good), 0);
    EXPECT_EQ(run(req + " " + good + " " + bad), 1);
    // Read before the next run replaces it, so the text belongs to the run with the bad layout.
    std::ifstream in(errors);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(bad + ": node \"num\""), std::string::npos) << text;
    // Status 2 covers a call without layouts and a file that cannot be read, distinct from 1 for
    // unmet requirements.
    EXPECT_EQ(run(req), 2);
    EXPECT_EQ(run(req + " " + (dir / "absent.json").string()), 2);
    std::filesystem::remove_all(dir);
}

} // namespace
