/*
 * Parses argument lists in memory and checks the resulting options or the refusal. One test
 * compares the defaults with a list that sets every option it checks; the other feeds in malformed
 * lists and expects no result and a non-empty reason.
 */
#include "host/common/Options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using spotdiff::host::Options;

// The list holds only the options, without a program name in front. Taking it by value lets
// callers pass a braced list.
std::optional<Options> parse(std::vector<const char*> args, std::string& error) {
    return Options::parse(args, error);
}

TEST(Options, DefaultsAndEveryOption) {
    std::string error;
    const auto defaults = parse({}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->frame, (stage::Size{750, 1334}));
    EXPECT_FALSE(defaults->headless);
    // Tests as false while the option is absent; when given, 0 is refused, so a set count is at
    // least 1.
    EXPECT_FALSE(defaults->frames);
    EXPECT_TRUE(defaults->assets.empty());
    EXPECT_TRUE(defaults->screenshot.empty());
    EXPECT_EQ(defaults->safeArea, (stage::scene::SafeAreaInsets{0, 0}));

    // --headless stands alone, while each of the others takes the argument after it.
    const auto all = parse({"--frame", "768x1024", "--headless", "--assets", "/a", "--screenshot", "s.png",
                            "--frames", "30", "--pack", "p", "--safe-area", "141,102"},
                           error);
    ASSERT_TRUE(all) << error;
    EXPECT_EQ(all->frame, (stage::Size{768, 1024}));
    EXPECT_TRUE(all->headless);
    EXPECT_EQ(all->assets, "/a");
    EXPECT_EQ(all->screenshot, "s.png");
    EXPECT_EQ(all->frames, 30);
    EXPECT_EQ(all->pack, "p");
    EXPECT_EQ(all->safeArea, (stage::scene::SafeAreaInsets{141, 102}));
}

TEST(Options, RejectsMalformedArgumentsWithAReason) {
    for (const std::vector<const char*>& args : std::vector<std::vector<const char*>>{
             {"--frame"},
             {"--frame", "750"},
             {"--frame", "0x1334"},
             {"--frame", "750x-2"},
             {"--frame", "750x1334px"},
             {"--frames", "ten"},
             {"--frames", "0"},
             {"--assets", ""},
             {"--pack", ""},
             {"--safe-area", "141"},
             {"--safe-area", "-1,0"},
             {"--safe-area", "44,34px"},
             {"--screenshot"},
             {"--fullscreen"},
         }) {
        // A new string for each row, so a reason left by an earlier row cannot satisfy the check
        // below.
        std::string error;
        EXPECT_FALSE(parse(args, error)) << args.front() << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
