/*
 * Checks that formatting, copying and assigning an sstring stop at the first zero byte, that null
 * gives an empty string, and that formatted text is cut at 4095 characters.
 */
#include "sbase/sstring.h"

#include <gtest/gtest.h>

TEST(Sstring, FormatsCopiesUpToTheFirstZeroAndTreatsNullAsEmpty) {
    EXPECT_EQ(sbase::sstring("%s-%d", "key", 7), "key-7");
    EXPECT_EQ(sbase::sstring(static_cast<const char*>(nullptr)), "");
    sbase::sstring withZero;
    withZero.assign("ab\0cd", 5);
    sbase::sstring copy(withZero);
    EXPECT_EQ(copy, "ab");
    sbase::sstring assigned;
    assigned = withZero;
    EXPECT_EQ(assigned, "ab");
    EXPECT_EQ(sbase::sstring("%s", std::string(5000, 'y').c_str()).size(), 4095u);
}
