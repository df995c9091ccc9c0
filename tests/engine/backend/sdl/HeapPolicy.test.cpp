#include "engine/backend/sdl/HeapPolicy.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

using stage::backend::sdl::HeapPolicy;

long minorFaults() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

TEST(HeapPolicy, PrefaultedMemoryIsMappedForTheAllocationsThatFollow) {
    if (!HeapPolicy::keepFreedBlocks()) {
        GTEST_SKIP() << "this allocator cannot be told to keep freed blocks";
    }
    EXPECT_TRUE(HeapPolicy::isKept());
    // Sizes as a frame size change's copies come: one large (not a whole number of pieces), one
    // small, largest first.
    const std::vector<std::size_t> sizes{(14u << 20) + 12345, (3u << 20) + 77};
    std::set<std::size_t> ran;
    std::size_t asked = 0;
    const long before = minorFaults();
    HeapPolicy::prefault(sizes, [&](std::size_t count, const auto& job) {
        asked = count;
        for (std::size_t i = count; i-- > 0;) {
            job(i);
            ran.insert(i);
        }
    });
    const long prefaulted = minorFaults() - before;
    EXPECT_EQ(asked, 15u + 4u);
    EXPECT_EQ(ran.size(), asked);

    // The same allocations, cleared as SDL clears a new texture: their pages are already there.
    const long cleared0 = minorFaults();
    std::vector<void*> blocks;
    for (const std::size_t bytes : sizes) {
        blocks.push_back(std::malloc(bytes - 64));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), 0, bytes - 64);
    }
    const long cleared = minorFaults() - cleared0;
    for (void* block : blocks) {
        std::free(block);
    }
    // A 4 KB page each: the prefault took them (unless this process had them mapped already).
    EXPECT_LT(cleared, 64) << "prefault took " << prefaulted;
}

} // namespace
