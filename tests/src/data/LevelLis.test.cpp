/*
 * Creates level records with and without values and checks that they are shared by reference
 * count.
 */
#include "data/LevelLis.hpp"

#include <gtest/gtest.h>

namespace {

using spotdiff::data::LevelLis;

TEST(LevelLis, CreatesEmptyOrFilledSharedRecords) {
    const auto empty = LevelLis::create();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->m_level, 0);
    EXPECT_EQ(empty->m_picId, 0);
    EXPECT_TRUE(empty->m_positions.empty());

    std::vector<stage::Vec2> positions = {{-10.f, 0.f}, {0.f, 1000.f}};
    const auto record = LevelLis::create(4, 17, positions);
    // Clearing the caller's list shows that the record holds its own copy of the points.
    positions.clear();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_level, 4);
    EXPECT_EQ(record->m_picId, 17);
    EXPECT_EQ(record->m_positions, (std::vector<stage::Vec2>{{-10.f, 0.f}, {0.f, 1000.f}}));

    // A copy of a list shares the records rather than duplicating them.
    std::vector<stage::RefPtr<LevelLis>> table = {record};
    const auto copy = table;
    EXPECT_EQ(copy[0].get(), record.get());
    // The three owners are record, table[0] and copy[0].
    EXPECT_EQ(record->getReferenceCount(), 3);
}

} // namespace
