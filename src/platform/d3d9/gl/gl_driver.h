#pragma once
#include <functional>

#include "platform/d3d9/gl/gl_headers.h"

// What the gl backend learns from the driver once its context exists.
namespace platform::d3d9::gl {

// How the backend asks the driver: glGetIntegerv and glGetString of the current context unless
// a test installs its own answers (an empty function keeps the driver's).
struct DriverQuery {
    std::function<GLint(GLenum)> integer;
    std::function<const char*(GLenum)> string;
};
void SetDriverQuery(DriverQuery query);
GLint QueryInteger(GLenum name);
const char* QueryString(GLenum name);

// The "major.minor" that a GL_VERSION string starts with; false when it starts otherwise.
bool ParseVersion(const char* text, int* major, int* minor);

}  // namespace platform::d3d9::gl
