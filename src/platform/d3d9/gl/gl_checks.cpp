/*
 * Collects GL errors and cache mismatches in one shared result and echoes them as debug text.
 * TakeErrors polls GL only while checks are on; the two Report functions record whatever they are
 * given.
 */
#include "platform/d3d9/gl/gl_checks.h"

#include <cstdio>

#include "platform/d3d9/device/device_control.h"
#include "platform/d3d9/gl/gl_headers.h"
#include "platform/win/debug_output.h"

namespace platform::d3d9 {

namespace {

bool& ChecksOn() {
    static bool on = false;
    return on;
}

}  // namespace

void SetGlChecks(bool on) { ChecksOn() = on; }

bool GlChecksOn() { return ChecksOn(); }

GlCheckResults& GlChecks() {
    static GlCheckResults results;
    return results;
}

namespace gl {

void TakeErrors(const char* where) {
    if (!GlChecksOn()) return;
    // A context records one error per flag; a bounded loop keeps a lost context from spinning.
    for (int taken = 0; taken < 16; ++taken) {
        // Called without GL_CALL, so polling neither adds to the call count nor makes waiting
        // draws.
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) return;
        char text[96];
        // A long `where` is cut to fit the buffer.
        std::snprintf(text, sizeof text, "GL error 0x%04X after %s", error, where);
        ReportError(text);
    }
}

void ReportError(const std::string& text) {
    ++GlChecks().errors;
    // Holds just the latest message, shared with ReportMismatch; the counters stay separate.
    GlChecks().last = text;
    platform::OutputDebugText((text + "\n").c_str());
}

void ReportMismatch(const std::string& text) {
    ++GlChecks().cacheMismatches;
    GlChecks().last = text;
    platform::OutputDebugText((text + "\n").c_str());
}

}  // namespace gl

}  // namespace platform::d3d9
