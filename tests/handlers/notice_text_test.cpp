/*
 * Checks that a number written as wide text, and pieces of text joined into one line, come out
 * exactly as expected.
 */
#include "handlers/notice_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(NoticeTextTest, NumbersReadAsToWstringWritesThem) {
    // The lowest int64_t has no positive counterpart, so a conversion that simply negates its
    // input would overflow there.
    for (int64_t value :
         {int64_t{0}, int64_t{7}, int64_t{-7}, int64_t{10}, int64_t{-1000}, int64_t{123456789},
          int64_t{std::numeric_limits<int32_t>::min()}, int64_t{std::numeric_limits<int32_t>::max()},
          std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
        const WideNumber number(value);
        EXPECT_EQ(std::wstring(static_cast<std::wstring_view>(number)), std::to_wstring(value)) << value;
    }
}

TEST(NoticeTextTest, PartsJoinInOrderAndEachJoinReplacesTheLast) {
    EXPECT_STREQ(JoinText({L"Got ", WideNumber(42), L"", L" gold"}), L"Got 42 gold");
    EXPECT_STREQ(JoinText({L"x"}), L"x");
    EXPECT_STREQ(JoinText({}), L"");
    // With 301 characters this join is far longer than the ones above.
    const std::wstring longer(300, L'a');
    EXPECT_EQ(std::wstring(JoinText({longer, L"b"})), longer + L"b");
}

}  // namespace
