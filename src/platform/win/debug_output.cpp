/*
 * Writes debug text to standard error while a process-wide flag, set at start, stays on.
 */
#include "platform/win/debug_output.h"

#include <cstdio>

namespace platform {

namespace {

bool g_enabled = true;

}  // namespace

void OutputDebugText(const char* text) {
    if (text && g_enabled) std::fputs(text, stderr);
}

void SetDebugOutputEnabled(bool enabled) { g_enabled = enabled; }

}  // namespace platform
