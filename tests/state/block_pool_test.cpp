#include "state/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

struct alignas(32) Wide {
    char bytes[40];
};

// Blocks stay apart and aligned through several chunks, a block given back is the next one
// taken, and what a block holds survives the taking of others.
TEST(BlockPoolTest, BlocksAreDistinctAlignedAndReusedOnceGivenBack) {
    BlockPool<sizeof(Wide), alignof(Wide)> pool;
    std::vector<void*> taken;
    std::set<void*> distinct;
    for (int i = 0; i < 1000; ++i) {
        void* block = pool.Take();
        ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(Wide), 0u) << i;
        std::memset(block, i % 251, sizeof(Wide));
        taken.push_back(block);
        distinct.insert(block);
    }
    EXPECT_EQ(distinct.size(), taken.size());
    for (size_t i = 0; i < taken.size(); i += 97) {
        const auto* bytes = static_cast<const unsigned char*>(taken[i]);
        EXPECT_EQ(bytes[0], i % 251) << i;
        EXPECT_EQ(bytes[sizeof(Wide) - 1], i % 251) << i;
    }
    if constexpr (platform::kAddressSanitizer) {
        // Every block is its own heap block there, so the sanitizer sees a use after release.
        for (void* block : taken) pool.Give(block);
        return;
    }
    pool.Give(taken[10]);
    pool.Give(taken[500]);
    EXPECT_EQ(pool.Take(), taken[500]);
    EXPECT_EQ(pool.Take(), taken[10]);
    pool.Give(nullptr);
    EXPECT_EQ(distinct.count(pool.Take()), 0u) << "a new block once none was given back";
}

}  // namespace
