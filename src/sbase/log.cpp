#include "sbase/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/win/clock.h"
#include "platform/win/debug_output.h"
#include "platform/win/display_loss.h"
#include "platform/win/message_box.h"
#include "sbase/log_format.h"
#include "sbase/log_set_aside.h"

namespace sbase {
namespace {

constexpr size_t kLogTextMax = 1023;
// One program-wide buffer: the program has one thread.
char g_logBuffer[kLogTextMax + 1];

// The local time as the log writes it, worked out again only when the second changes: a burst
// of lines within one second asks the time zone once.
struct LogClock {
    std::time_t second = -1;
    int year = 0, month = 0, day = 0;
    // Which day, as one number, for telling when a held log's file changes.
    int dayKey = 0;
    // What follows every entry: " -- ", ctime's text with its own line end, and an empty line.
    char ending[80] = {};
    size_t endingSize = 0;
};
LogClock g_clock;

const LogClock& Now() {
    std::time_t now = std::time(nullptr);
    if (now != g_clock.second) {
        std::tm local{};
        localtime_r(&now, &local);
        g_clock.second = now;
        g_clock.year = local.tm_year + 1900;
        g_clock.month = local.tm_mon + 1;
        g_clock.day = local.tm_mday;
        g_clock.dayKey = (g_clock.year * 100 + g_clock.month) * 100 + g_clock.day;
        char stamp[64];
        ctime_r(&now, stamp);
        const int size = std::snprintf(g_clock.ending, sizeof g_clock.ending, " -- %s\n", stamp);
        g_clock.endingSize = size < 0 ? 0 : std::min(static_cast<size_t>(size), sizeof g_clock.ending - 1);
    }
    return g_clock;
}

void DayPath(char* path, size_t size, const char* name, const LogClock& at) {
    std::snprintf(path, size, "Log/%s %d-%d-%d.log", name, at.year, at.month, at.day);
}

// A day's file that reached its size is set aside with the time of day, and the next line starts
// a new one.
void SetAside(const char* path, const char* name) {
    std::time_t moved = std::time(nullptr);
    std::tm at{};
    localtime_r(&moved, &at);
    SetAsideLog(path, name, at);
}

// A log held open: its day's file and the lines not yet written to it. Fixed buffers, so that a
// signal handler may write them out. A buffer holds a burst of a thousand long lines, so that a
// frame's lines go out at its flush rather than in the middle of its messages.
struct HeldLog {
    static constexpr size_t kNameMax = 31;
    static constexpr size_t kBytes = 256 * 1024;
    char name[kNameMax + 1] = {};
    char path[256] = {};
    int fd = -1;
    // The day of the open file (LogClock::dayKey).
    int day = 0;
    // The file's size with the waiting lines, for setting it aside.
    long length = 0;
    size_t used = 0;
    char lines[kBytes];
};
// The program writes a handful of logs; a name beyond these is written at once.
constexpr size_t kHeldLogs = 4;
HeldLog g_held[kHeldLogs];
bool g_holding = false;
bool g_flushAtExit = false;

void WriteAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}

void Flush(HeldLog& log) {
    if (log.fd >= 0 && log.used > 0) WriteAll(log.fd, log.lines, log.used);
    log.used = 0;
}

void Close(HeldLog& log) {
    Flush(log);
    if (log.fd >= 0) ::close(log.fd);
    log.fd = -1;
    log.path[0] = '\0';
}

HeldLog* HeldFor(const char* name) {
    const size_t length = strnlen(name, HeldLog::kNameMax + 1);
    if (length > HeldLog::kNameMax) return nullptr;
    for (HeldLog& log : g_held)
        if (std::strcmp(log.name, name) == 0) return &log;
    for (HeldLog& log : g_held) {
        if (log.name[0] != '\0') continue;
        std::memcpy(log.name, name, length + 1);
        return &log;
    }
    return nullptr;
}

// The line goes to the log's buffer, its day's file opened when the day or the file changed.
// A file that cannot be opened loses the line, as a write at once would.
void HoldLine(HeldLog& log, const char* line, size_t size, const LogClock& at) {
    if (log.fd < 0 || log.day != at.dayKey) {
        Close(log);
        char path[256];
        DayPath(path, sizeof path, log.name, at);
        log.fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (log.fd < 0) return;
        std::memcpy(log.path, path, sizeof path);
        log.day = at.dayKey;
        const off_t end = ::lseek(log.fd, 0, SEEK_END);
        log.length = end < 0 ? 0 : static_cast<long>(end);
    }
    if (log.used + size > HeldLog::kBytes) Flush(log);
    std::memcpy(log.lines + log.used, line, size);
    log.used += size;
    log.length += static_cast<long>(size);
    if (log.length < kLogSetAsideBytes) return;
    char path[256];
    std::memcpy(path, log.path, sizeof path);
    Close(log);
    SetAside(path, log.name);
}

// The line written at once: the file opened, appended to and closed.
void WriteLine(const char* name, const char* line, size_t size, const LogClock& at) {
    char path[256];
    DayPath(path, sizeof path, name, at);
    FILE* file = std::fopen(path, "a+");
    if (!file) return;
    std::fwrite(line, 1, size, file);
    long length = std::ftell(file);
    std::fclose(file);
    if (length >= kLogSetAsideBytes) SetAside(path, name);
}

}  // namespace

void LogMsg(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    FormatLogText(g_logBuffer, sizeof g_logBuffer, format, args);
    va_end(args);
    WriteLog("SYS", g_logBuffer);
}

void WriteLog(const char* name, const char* text) {
    if (!name || !text) return;
    const size_t textSize = strnlen(text, kLogTextMax);
    char line[kLogTextMax + 80];
    std::memcpy(line, text, textSize);
    line[textSize] = '\0';
    platform::OutputDebugText(line);
    platform::OutputDebugText("\n");

    const LogClock& at = Now();
    std::memcpy(line + textSize, at.ending, at.endingSize);
    const size_t lineSize = textSize + at.endingSize;
    HeldLog* held = g_holding ? HeldFor(name) : nullptr;
    if (held != nullptr) {
        HoldLine(*held, line, lineSize, at);
    } else {
        WriteLine(name, line, lineSize, at);
    }
}

void HoldLogsOpen(bool hold) {
    if (!hold) {
        for (HeldLog& log : g_held) Close(log);
    } else if (!g_flushAtExit) {
        g_flushAtExit = true;
        std::atexit(FlushLogs);
        // Losing the display ends the client without running exit handlers.
        platform::SetDisplayLossFlush(FlushLogs);
    }
    g_holding = hold;
}

void FlushLogs() {
    for (HeldLog& log : g_held) Flush(log);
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
