#pragma once

namespace platform {

// The debugger's output channel: standard error here.
void OutputDebugText(const char* text);

}  // namespace platform
