/*
 * Pins the player-facing wording a ChangeTally builds from its counts. Both tests set the counters
 * by hand and record faults through drop(), then read the text back. The summary is compared
 * whole, while advice is only searched for key phrases, so the rest of its wording may change.
 */
#include "ChangeTally.hpp"

#include <gtest/gtest.h>

using levelmaker::changes::ChangeTally;

TEST(ChangeTallyTest, SaysWhatWasFoundTriedAndDroppedCommonestFirst) {
    ChangeTally tally;
    tally.segments = 43;
    tally.tried = 20;
    tally.fair = 3;
    tally.places = 3;
    tally.unproven = 1;
    // Listed out of order, so the expected 9, 4, 2 shows that the summary sorts by count. The two
    // single faults fold into "other faults (2)". These 17 drops leave tried at the 20 set above.
    for (const auto& [reason, count] : {std::pair{"leaves a seam along its border", 4},
                                        {"is too faint to find under tritanopia", 9},
                                        {"borders more than one ground", 2},
                                        {"leaves a smear where it filled", 1},
                                        {"would break an outline it crosses", 1}}) {
        for (int i = 0; i < count; ++i) {
            tally.drop(reason);
        }
    }
    EXPECT_EQ(tally.summary(),
              "43 object-like segments, 20 edits tried, 3 fair at 3 places apart; 1 failed the proof of the "
              "whole pair (merged with another change or faded in the JPEG); dropped as it is too faint to "
              "find under tritanopia (9), leaves a seam along its border (4), borders more than one ground "
              "(2), other faults (2)");
}

TEST(ChangeTallyTest, AdvisesFromWhatWentWrong) {
    struct Case {
        const char* what;
        int segments, fair, places;
        const char* commonest;
        const char* advice;
    };
    // Nine fair edits at 2 places bring the crowding advice although a seam is the commonest
    // fault; with one fair edit, the commonest fault decides.
    const Case cases[] = {
        {"no objects", 0, 0, 0, "", "nothing in it stands out"},
        {"fair edits of two objects only", 20, 9, 2, "leaves a seam along its border", "crowd 2 spots"},
        {"objects too like their ground", 20, 1, 1, "is too faint to find under protanopia",
         "differ too little"},
        {"busy ground", 20, 1, 1, "borders more than one ground", "busy or mixed ground"},
    };
    for (const Case& c : cases) {
        ChangeTally tally;
        tally.segments = c.segments;
        tally.fair = c.fair;
        tally.places = c.places;
        if (*c.commonest != '\0') {
            // Two drops against one make this reason the commonest, though another is dropped
            // last.
            tally.drop(c.commonest);
            tally.drop(c.commonest);
            tally.drop("leaves a smear where it filled");
        }
        const std::string advice = tally.advice();
        EXPECT_NE(advice.find(c.advice), std::string::npos) << c.what << ": " << advice;
        EXPECT_NE(advice.find("several separate objects on plainer ground"), std::string::npos) << c.what;
    }
}
