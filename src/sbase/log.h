#pragma once
#include <cstddef>

// The program's log, checks and a few small utilities. Everything here runs on the client's
// one thread.
namespace sbase {

// Formats one line (at most 1023 characters, cut there) and appends it to the log "SYS".
void LogMsg(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends `text` unformatted to the day's file of the log `name` under ./Log and copies it to
// the debugger's output. Does nothing when either is null; failures are silent.
void WriteLog(const char* name, const char* text);

// While held, each log keeps its day's file open and its lines wait in memory until FlushLogs, so
// that a burst of lines costs one write rather than an open and a close each. A program with a
// frame holds them from its start and flushes once a frame; the lines still waiting are written
// at exit and when a lost display ends the program. Letting go flushes and closes the files.
// Not held, every line is written at once.
void HoldLogsOpen(bool hold);
// Writes the lines waiting in memory. Safe inside a signal handler: no allocation, no stdio, no
// locks; a crash report flushes first, so that no line before the fault is lost.
void FlushLogs();

// Shows a formatted text in a box captioned "Error" with the stop icon and an OK button.
void ErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

// 0 to n - 1 from the C library generator (so never above 32767); n <= 0 counts as 1.
// With reseed set the generator is first seeded with the multimedia clock.
int RandGet(int n, bool reseed = false);

// Copies src into dst (which holds max + 1 bytes), at most max characters, terminated.
// False, copying nothing, when either pointer is null or max is 0.
bool SafeStrCopy(char* dst, const char* src, size_t max);

// The size at which a day's log file is set aside.
constexpr long kLogSetAsideBytes = 20L * 1024 * 1024;

}  // namespace sbase

// The check lines carry a black star (U+2605), stored as its two GBK bytes.
#define SBASE_STAR "\xA1\xEF"

// `IF_NOT(cond) return failure;` logs the failed condition and takes the failure branch.
#define IF_NOT(cond) \
    if (!(cond) &&   \
        (::sbase::LogMsg(SBASE_STAR "IF_NOT(%s)" SBASE_STAR " in %s, %d", #cond, __FILE__, __LINE__), true))

// Logs a failed condition and carries on.
#define ASSERT(cond)                                                                                    \
    do {                                                                                                \
        if (!(cond))                                                                                    \
            ::sbase::LogMsg(SBASE_STAR "ASSERT(%s)" SBASE_STAR "in %s, %d", #cond, __FILE__, __LINE__); \
    } while (0)

// Deletes an owned object; a failure while deleting is logged instead of escaping.
#define SAFE_DELETE(ptr)                                                                          \
    do {                                                                                          \
        try {                                                                                     \
            delete (ptr);                                                                         \
        } catch (...) {                                                                           \
            ::sbase::LogMsg("CATCH: *** SAFE_DELETE() crash! *** at %s, %d", __FILE__, __LINE__); \
        }                                                                                         \
        (ptr) = nullptr;                                                                          \
    } while (0)

// Releases an owned object through its Release(); a failure while releasing is logged.
#define SAFE_RELEASE(ptr)                                                                          \
    do {                                                                                           \
        try {                                                                                      \
            if (ptr) (ptr)->Release();                                                             \
        } catch (...) {                                                                            \
            ::sbase::LogMsg("CATCH: *** SAFE_RELEASE() crash! *** at %s, %d", __FILE__, __LINE__); \
        }                                                                                          \
        (ptr) = nullptr;                                                                           \
    } while (0)
