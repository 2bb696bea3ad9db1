#include "platform/win/heap_headroom.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/address_sanitizer.h"

namespace {

// The settings last for the process: each case makes them in a child started afresh, so that
// the tests after it meet the allocator as it starts, and so does the case, whatever the tests
// before it made and freed. The child's exit status is its verdict.
void InAChild(bool (*check)()) {
    if constexpr (platform::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::KeepHeapHeadroom();
            std::exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// Blocks below the mapping threshold, freed together, go back into the top of the heap; the
// allocator keeps the headroom there instead of handing it back to the system at once.
TEST(HeapHeadroomTest, AFreedBurstLeavesTheHeadroomAtTheTopOfTheHeap) {
    InAChild([] {
        std::vector<void*> burst;
        for (int i = 0; i < 96; ++i) burst.push_back(malloc(64 * 1024));
        for (auto it = burst.rbegin(); it != burst.rend(); ++it) free(*it);
        const size_t kept = mallinfo2().keepcost;
        if (kept < platform::kHeapHeadroomBytes) std::fprintf(stderr, "%zu bytes kept at the top\n", kept);
        return kept >= platform::kHeapHeadroomBytes;
    });
}

// A large block made and freed again and again, when the top of the heap cannot hold it, comes
// from the heap each time instead of being mapped, faulted in and unmapped anew.
TEST(HeapHeadroomTest, ALargeBlockMadeAgainAndAgainIsNotMappedEachTime) {
    InAChild([] {
        constexpr size_t kLarge = 1 << 20;
        // Live small blocks until the top holds less than the large block.
        std::vector<void*> live;
        while (mallinfo2().keepcost >= kLarge) live.push_back(malloc(4096));
        for (int i = 0; i < 4; ++i) {
            const size_t mappedBefore = mallinfo2().hblks;
            void* volatile block = malloc(kLarge);
            const bool mapped = mallinfo2().hblks != mappedBefore;
            free(block);
            if (mapped) {
                std::fprintf(stderr, "the block was mapped, round %d\n", i);
                return false;
            }
        }
        return true;
    });
}

}  // namespace
