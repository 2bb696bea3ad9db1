/*
 * Answers driver queries from installed functions where there are any, otherwise from the current
 * OpenGL context, and reads version numbers out of text.
 */
#include "platform/d3d9/gl/gl_driver.h"

#include <cctype>
#include <cstdlib>

namespace platform::d3d9::gl {

namespace {

DriverQuery& Installed() {
    static DriverQuery query;
    return query;
}

// A run of digits at `text`, moved past; false when there is none.
bool ReadNumber(const char*& text, int* value) {
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    char* end = nullptr;
    const long read = std::strtol(text, &end, 10);
    // Also catches overflow, since strtol then returns LONG_MAX.
    if (read > 1000) return false;
    *value = static_cast<int>(read);
    text = end;
    return true;
}

}  // namespace

void SetDriverQuery(DriverQuery query) { Installed() = std::move(query); }

GLint QueryInteger(GLenum name) {
    if (Installed().integer) return Installed().integer(name);
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

const char* QueryString(GLenum name) {
    if (Installed().string) return Installed().string(name);
    return reinterpret_cast<const char*>(glGetString(name));
}

bool ParseVersion(const char* text, int* major, int* minor) {
    if (!text) return false;
    // "3.1 Mesa" gives 3 and 1, and the rest is ignored; "OpenGL ES 2.0" fails at its first
    // letter. On failure major may already be written.
    return ReadNumber(text, major) && *text++ == '.' && ReadNumber(text, minor);
}

}  // namespace platform::d3d9::gl
