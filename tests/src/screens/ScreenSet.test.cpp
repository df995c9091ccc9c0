/*
 * Checks that a set of screens connects its members to each other as they are added. Each add()
 * wires all the screens held so far again, so a screen added early still learns of a later one.
 */
#include "screens/ScreenSet.hpp"

#include <gtest/gtest.h>

namespace {

using spotdiff::screens::LayerController;
using spotdiff::screens::ScreenSet;

class Front;
class Back;

// Two screens that each work with the other, the way the game's screens are wired.
class Front : public LayerController {
public:
    void initial() override {}
    void wire(const ScreenSet& screens) override;
    Back* back = nullptr;
    int wired = 0;
};

class Back : public LayerController {
public:
    void initial() override {}
    void wire(const ScreenSet& screens) override { front = screens.find<Front>(); }
    Front* front = nullptr;
};

// Defined after Back so that find<Back>() works on a complete type.
void Front::wire(const ScreenSet& screens) {
    back = screens.find<Back>();
    ++wired;
}

TEST(ScreenSet, EachScreenGetsTheOthersWhateverTheOrderTheyAreAddedIn) {
    ScreenSet screens;
    auto front = std::make_unique<Front>();
    // The set takes ownership on add(), so the plain pointer is taken before the move.
    Front* f = front.get();
    screens.add(std::move(front));
    // A screen not created yet is null.
    EXPECT_EQ(f->back, nullptr);
    EXPECT_EQ(screens.find<Back>(), nullptr);

    auto back = std::make_unique<Back>();
    Back* b = back.get();
    screens.add(std::move(back));
    EXPECT_EQ(f->back, b);
    EXPECT_EQ(b->front, f);
    // Wired once by its own add() and once by Back's.
    EXPECT_EQ(f->wired, 2);
    EXPECT_EQ(screens.find<Front>(), f);

    std::vector<LayerController*> order;
    for (const auto& controller : screens) {
        order.push_back(controller.get());
    }
    EXPECT_EQ(order, (std::vector<LayerController*>{f, b}));
}

} // namespace
