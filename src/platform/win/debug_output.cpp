#include "platform/win/debug_output.h"

#include <cstdio>

namespace platform {

void OutputDebugText(const char* text) {
    if (text) std::fputs(text, stderr);
}

}  // namespace platform
