#include "sbase/log_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

std::string Formatted(size_t size, const char* format, ...) {
    std::string out(size, '#');
    va_list args;
    va_start(args, format);
    sbase::FormatLogText(out.data(), size, format, args);
    va_end(args);
    return out;
}

std::string Library(size_t size, const char* format, ...) {
    std::string out(size, '#');
    va_list args;
    va_start(args, format);
    std::vsnprintf(out.data(), size, format, args);
    va_end(args);
    return out;
}

// Whole buffers are compared, the bytes past the terminating zero included: a line reads as the
// library would write it, cut where the library cuts it.
TEST(LogFormat, WritesWhatTheLibraryWrites) {
    const char* const nothing = nullptr;
    for (size_t size : {1, 2, 8, 64}) {
        EXPECT_EQ(Formatted(size, "plain text"), Library(size, "plain text")) << size;
        EXPECT_EQ(Formatted(size, "%d %i %d %d", 0, -7, INT_MIN, INT_MAX),
                  Library(size, "%d %i %d %d", 0, -7, INT_MIN, INT_MAX))
            << size;
        EXPECT_EQ(Formatted(size, "%u|%u", 0u, UINT_MAX), Library(size, "%u|%u", 0u, UINT_MAX)) << size;
        EXPECT_EQ(Formatted(size, "[%s][%s]%c%%", "name", "", 'x'),
                  Library(size, "[%s][%s]%c%%", "name", "", 'x'))
            << size;
        EXPECT_EQ(Formatted(size, "a%cb", '\0'), Library(size, "a%cb", '\0')) << size;
        // Conversions this writer does not know are the library's, the known ones before them too.
        EXPECT_EQ(Formatted(size, "%s %5d %.2f %lld %x", "mixed", 42, 1.5, -3LL, 255u),
                  Library(size, "%s %5d %.2f %lld %x", "mixed", 42, 1.5, -3LL, 255u))
            << size;
        EXPECT_EQ(Formatted(size, "ends in %"), Library(size, "ends in %")) << size;
    }
    EXPECT_EQ(Formatted(16, "%s", nothing), "(null)" + std::string(1, '\0') + std::string(9, '#'));
}

}  // namespace
