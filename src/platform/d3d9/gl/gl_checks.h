#pragma once
#include <string>

// The backend's side of the checks that device_control.h lets tests turn on.
namespace platform::d3d9::gl {

// Takes every pending GL error when the checks are on; each one is a finding made in `where`.
void TakeErrors(const char* where);
// Logs and counts a fault of the backend's use of OpenGL.
void ReportError(const std::string& text);
// Logs and counts a state the cache holds differently from OpenGL.
void ReportMismatch(const std::string& text);

}  // namespace platform::d3d9::gl
