#include "platform/win/heap_headroom.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <vector>

#include "platform/win/address_sanitizer.h"

namespace {

// Blocks below the mapping threshold, freed together, go back into the top of the heap; the
// allocator keeps the headroom there instead of handing it back to the system at once.
TEST(HeapHeadroomTest, AFreedBurstLeavesTheHeadroomAtTheTopOfTheHeap) {
    if constexpr (platform::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
    platform::KeepHeapHeadroom();
    std::vector<void*> burst;
    for (int i = 0; i < 96; ++i) burst.push_back(malloc(64 * 1024));
    for (auto it = burst.rbegin(); it != burst.rend(); ++it) free(*it);
    EXPECT_GE(mallinfo2().keepcost, platform::kHeapHeadroomBytes);
}

}  // namespace
