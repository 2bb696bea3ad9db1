#include "sbase/log.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/win/clock.h"
#include "platform/win/debug_output.h"
#include "platform/win/message_box.h"

namespace sbase {
namespace {

constexpr size_t kLogTextMax = 1023;
// One program-wide buffer: the program has one thread.
char g_logBuffer[kLogTextMax + 1];

}  // namespace

void LogMsg(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_logBuffer, sizeof g_logBuffer, format, args);
    va_end(args);
    WriteLog("SYS", g_logBuffer);
}

void WriteLog(const char* name, const char* text) {
    if (!name || !text) return;
    char entry[kLogTextMax + 1];
    std::snprintf(entry, sizeof entry, "%s", text);
    platform::OutputDebugText(entry);
    platform::OutputDebugText("\n");

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char path[256];
    std::snprintf(path, sizeof path, "Log/%s %d-%d-%d.log", name, local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    FILE* file = std::fopen(path, "a+");
    if (!file) return;
    char stamp[64];
    ctime_r(&now, stamp);
    std::fprintf(file, "%s -- %s\n", entry, stamp);
    long length = std::ftell(file);
    std::fclose(file);
    if (length < kLogSetAsideBytes) return;

    std::time_t moved = std::time(nullptr);
    std::tm at{};
    localtime_r(&moved, &at);
    char aside[300];
    std::snprintf(aside, sizeof aside, "Log/%s %d-%d-%d.%u.log", name, at.tm_year + 1900, at.tm_mon + 1,
                  at.tm_mday, static_cast<unsigned>(at.tm_hour * 10000 + at.tm_min * 100 + at.tm_sec));
    std::rename(path, aside);
}

void ErrorBox(const char* format, ...) {
    if (!format) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    platform::MessageBoxAnsi(text, "Error", platform::MB_OK | platform::MB_ICONERROR);
}

int RandGet(int n, bool reseed) {
    if (reseed) std::srand(platform::timeGetTime());
    if (n <= 0) n = 1;
    // The Windows generator's range is 0 to 32767; keep it so results match.
    return (std::rand() & 0x7FFF) % n;
}

bool SafeStrCopy(char* dst, const char* src, size_t max) {
    if (!dst || !src || max == 0) return false;
    size_t length = strnlen(src, max);
    std::memcpy(dst, src, length);
    dst[length] = '\0';
    return true;
}

}  // namespace sbase
