#pragma once
#include <string>

namespace sbase {

// A standard string with a printf-style constructor.
class sstring : public std::string {
public:
    sstring() = default;
    // Formats into at most 4095 characters; a null format gives the empty string.
    explicit sstring(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Takes the other string's characters up to its first zero byte.
    sstring(const sstring& other);
    sstring& operator=(const sstring& other);
    virtual ~sstring() = default;
};

}  // namespace sbase
