/*
 * Checks that the adapter address query, when it answers, gives some non-zero byte and repeats the
 * same answer when asked again.
 */
#include "platform/win/adapter_address.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(AdapterAddress, AnAnswerIsNeverAllZero) {
    auto address = platform::QueryAdapterAddress();
    if (!address) GTEST_SKIP() << "this machine has no network adapter with a hardware address";
    EXPECT_FALSE(std::all_of(address->begin(), address->end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(platform::QueryAdapterAddress(), address);
}
