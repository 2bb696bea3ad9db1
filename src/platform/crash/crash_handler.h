#pragma once
#include <cstdint>

#include "platform/crash/exception_pointers.h"

// The last chance of a process that faults: fatal signals and std::terminate reach one filter,
// as unhandled exceptions reach the unhandled-exception filter on Windows. Everything the filter
// is given, and every service below, may be used from a signal handler.
namespace platform {

using ExceptionFilter = long (*)(const ExceptionPointers* pointers);

struct CrashHandlerOptions {
    // Tests turn this off to see the report without a call stack.
    bool stackWalker = true;
};

// Makes the alternate signal stack, hooks SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT and
// std::terminate, and makes the stack walker's state. Calling it again hooks the signals again
// over handlers installed since (a sanitizer's), keeping the handlers found the first time as
// the ones a fault is passed on to. False when the signal stack or a hook could not be made.
bool InstallCrashHandler(const CrashHandlerOptions& options = {});

// Sets the filter a fault is given to, answering the one it replaces. When the filter answers
// EXCEPTION_CONTINUE_SEARCH the fault goes on to the handler that was there before ours (the
// default action when there was none); any other answer ends the process with exit code 1.
ExceptionFilter SetUnhandledExceptionFilter(ExceptionFilter filter);

// The fault's exception code: signal and si_code mapped to the Windows code of the same fault.
uint32_t ExceptionCodeForSignal(int signal, int code);

struct CivilTime {
    int year, month, day, hour, minute, second;
};
// The local time, from the clock and the time zone's offset as it was at installation.
CivilTime CrashLocalTime();

uint32_t GetCurrentProcessId();
uint32_t GetCurrentThreadId();

// Appends the separator and the text to the file, creating it when it is missing; false when it
// can be neither opened nor created (nothing is then written).
bool AppendCrashFile(const char* path, const char* separator, const char* text);

// Ends the process at once with the exit code: no destructor or exit handler runs.
[[noreturn]] void TerminateProcess(int exitCode);

}  // namespace platform
