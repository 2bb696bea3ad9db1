/*
 * Builds strings from a printf-style format through a fixed stack buffer and copies them through
 * c_str(), so "ab\0cd" is copied as "ab".
 */
#include "sbase/sstring.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace sbase {

sstring::sstring(const char* format, ...) {
    if (!format) return;
    char buffer[4096] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    assign(buffer);
}

sstring::sstring(const sstring& other) : std::string(other.c_str()) {}

sstring& sstring::operator=(const sstring& other) {
    if (this != &other) assign(other.c_str());
    return *this;
}

}  // namespace sbase
