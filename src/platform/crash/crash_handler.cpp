/*
 * Catches fatal signals and std::terminate and reports them in the shape of a Windows unhandled
 * exception. InstallCrashHandler prepares the signal stack, the time offset and the handlers; at a
 * crash, the registers and a translated code go to the filter set by SetUnhandledExceptionFilter.
 * The filter's answer either ends the process or passes the crash on to the handlers that were
 * there before. g_reporting holds this to one report per process. The time and file functions at
 * the end keep to system calls and plain arithmetic, so a filter can use them inside a signal
 * handler.
 */
#include "platform/crash/crash_handler.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <initializer_list>

#include "platform/crash/stack_walker.h"

namespace platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// The handler walks the stack and reads debug information: far more than a few kilobytes.
constexpr size_t kSignalStackBytes = 256 * 1024;

// Null until SetUnhandledExceptionFilter is called; without a filter, crashes go straight to the
// previous handlers.
ExceptionFilter g_filter = nullptr;
// Indexed by signal number. An entry never filled is all zero, which PassOn reads as the default
// action.
struct sigaction g_previous[NSIG];
bool g_handlersInstalled = false;
std::terminate_handler g_previousTerminate = nullptr;
// Found at install because localtime_r may take locks and must not run in a signal handler;
// CrashLocalTime adds it to UTC.
long g_utcOffsetSeconds = 0;
// Set by the first fault: whatever follows (a fault in the report, abort from a terminate
// handler further down) goes straight on to the previous handlers.
volatile sig_atomic_t g_reporting = 0;

// Copies the x86-64 registers that the kernel saved at the fault, so the report shows the
// interrupted code and not the handler.
ThreadContext ContextOf(const ucontext_t& uc) {
    const greg_t* r = uc.uc_mcontext.gregs;
    ThreadContext c{};
    c.rax = static_cast<uint64_t>(r[REG_RAX]);
    c.rbx = static_cast<uint64_t>(r[REG_RBX]);
    c.rcx = static_cast<uint64_t>(r[REG_RCX]);
    c.rdx = static_cast<uint64_t>(r[REG_RDX]);
    c.rsi = static_cast<uint64_t>(r[REG_RSI]);
    c.rdi = static_cast<uint64_t>(r[REG_RDI]);
    c.rbp = static_cast<uint64_t>(r[REG_RBP]);
    c.rsp = static_cast<uint64_t>(r[REG_RSP]);
    c.r8 = static_cast<uint64_t>(r[REG_R8]);
    c.r9 = static_cast<uint64_t>(r[REG_R9]);
    c.r10 = static_cast<uint64_t>(r[REG_R10]);
    c.r11 = static_cast<uint64_t>(r[REG_R11]);
    c.r12 = static_cast<uint64_t>(r[REG_R12]);
    c.r13 = static_cast<uint64_t>(r[REG_R13]);
    c.r14 = static_cast<uint64_t>(r[REG_R14]);
    c.r15 = static_cast<uint64_t>(r[REG_R15]);
    c.rip = static_cast<uint64_t>(r[REG_RIP]);
    c.eflags = static_cast<uint64_t>(r[REG_EFL]);
    // The kernel packs CS, GS, FS and (since Linux 4.8) SS into one word, 16 bits each.
    const uint64_t segments = static_cast<uint64_t>(r[REG_CSGSFS]);
    // Each cast keeps the low 16 bits: 0x002B000000000033 gives cs 0x33, gs 0, fs 0 and ss 0x2B.
    c.cs = static_cast<uint16_t>(segments);
    c.gs = static_cast<uint16_t>(segments >> 16);
    c.fs = static_cast<uint16_t>(segments >> 32);
    c.ss = static_cast<uint16_t>(segments >> 48);
    return c;
}

void PassOn(int signal, siginfo_t* info, void* uc) {
    const struct sigaction& previous = g_previous[signal];
    // The two handler forms share storage, and SA_SIGINFO tells which one was registered; calling
    // the wrong form would pass the wrong arguments.
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        previous.sa_sigaction(signal, info, uc);
        return;
    }
    // SIG_DFL and SIG_IGN are markers, not functions that can be called. An ignored signal is
    // treated like a default one below.
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
        return;
    }
    // The default action: a fault happens again when the instruction runs again on return;
    // a signal that was sent is sent again, and arrives once this handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // A positive si_code comes from the kernel, as for a real fault, which repeats by itself. Zero
    // or less marks a signal sent by kill, raise or abort, which would be lost without raising it
    // again.
    if (info == nullptr || info->si_code <= 0) raise(signal);
}

void OnFatalSignal(int signal, siginfo_t* info, void* uc) {
    if (g_reporting == 0 && g_filter != nullptr && uc != nullptr) {
        // Set before the filter runs, so that a different fatal signal raised inside it is passed
        // on and doesn't start a second report.
        g_reporting = 1;
        const ThreadContext context = ContextOf(*static_cast<const ucontext_t*>(uc));
        // Points at locals of this handler: the filter may use the pointers during its call but
        // must not keep them.
        const ExceptionPointers pointers{ExceptionCodeForSignal(signal, info != nullptr ? info->si_code : 0),
                                         context.rip, &context};
        // Any answer but "continue search" ends the process here with exit code 1; otherwise the
        // previous handlers get their turn.
        if (g_filter(&pointers) != EXCEPTION_CONTINUE_SEARCH) TerminateProcess(1);
    }
    PassOn(signal, info, uc);
}

void OnTerminate() {
    if (g_reporting == 0 && g_filter != nullptr) {
        g_reporting = 1;
        // getcontext saves only the registers that survive a call (and the argument registers):
        // the rest (RAX, R10, R11, the flags) read as zero in the report, not as stack leftovers.
        ucontext_t uc{};
        getcontext(&uc);
        ThreadContext context = ContextOf(uc);
        // The report starts at whoever called terminate, not in this handler.
        context.rip = reinterpret_cast<uint64_t>(__builtin_return_address(0)) - 1;
        // A current exception means that terminate was reached through a throw nobody caught;
        // without one, it was called for another reason and is reported as an application exit.
        const uint32_t code = std::current_exception() ? EXCEPTION_CPP_UNHANDLED : STATUS_FATAL_APP_EXIT;
        const ExceptionPointers pointers{code, context.rip, &context};
        if (g_filter(&pointers) != EXCEPTION_CONTINUE_SEARCH) TerminateProcess(1);
    }
    if (g_previousTerminate != nullptr) g_previousTerminate();
    // Reached when there is no previous handler or it returned. The SIGABRT lands in
    // OnFatalSignal, which passes it on, since by now either a report was made or there is no
    // filter.
    std::abort();
}

bool IsOurs(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == OnFatalSignal;
}

// A stack overflow leaves no room on the normal stack, so the handler needs one of its own. The
// setting belongs to the calling thread alone.
bool MakeSignalStack() {
    stack_t current{};
    // A big enough stack already in place is kept, so a repeated install maps no second one; a
    // smaller one is replaced.
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0 &&
        current.ss_size >= kSignalStackBytes)
        return true;
    void* memory =
        mmap(nullptr, kSignalStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return false;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kSignalStackBytes;
    // Once this succeeds the memory must stay mapped, because the kernel switches to it at a
    // signal; it is unmapped only on failure.
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(memory, kSignalStackBytes);
        return false;
    }
    return true;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(long days, int& year, int& month, int& day) {
    // Counts from 1 March of year 0 instead. With years starting in March, the leap day comes last
    // and the month lengths follow one formula.
    days += 719468;
    // An era is 400 years, or 146097 days. Negative days are shifted first, because division
    // rounds toward zero: day -1 must fall in era -1, not 0.
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    // Takes out the leap days so that dividing by 365 gives whole years, from 0 to 399.
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long monthIndex = (5 * dayOfYear + 2) / 153;
    // monthIndex counts from March as 0, so 10 and 11 are January and February, which belong to
    // the next calendar year. For 1970-01-01, era is 4, dayOfEra 135080, yearOfEra 369, dayOfYear
    // 306 and monthIndex 10: day 1, month 1, year 369 + 1600 + 1.
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

bool InstallCrashHandler(const CrashHandlerOptions& options) {
    // Comes first, because the handlers are registered to run on this stack; on failure nothing
    // has been installed.
    if (!MakeSignalStack()) return false;
    if (options.stackWalker) CreateStackWalker();
    const time_t now = time(nullptr);
    struct tm local {};
    if (localtime_r(&now, &local) != nullptr) g_utcOffsetSeconds = local.tm_gmtoff;

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    // SA_SIGINFO brings the fault's details and registers; SA_ONSTACK makes the handler run on the
    // stack from MakeSignalStack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    bool ok = true;
    for (int signal : kSignals) {
        struct sigaction found {};
        if (sigaction(signal, &action, &found) != 0) {
            // One refused signal makes the result false, but the others still get their handler.
            ok = false;
            continue;
        }
        // Only the first install saves what it found. Saving our own handler on a later one would
        // make PassOn call OnFatalSignal without end.
        if (!g_handlersInstalled && !IsOurs(found)) g_previous[signal] = found;
    }
    const std::terminate_handler replaced = std::set_terminate(OnTerminate);
    // The same rule for terminate: a second install gets OnTerminate back, and keeping that would
    // make it call itself.
    if (!g_handlersInstalled) g_previousTerminate = replaced;
    g_handlersInstalled = true;
    return ok;
}

// Returns the filter it replaces, so the caller can chain to it or put it back; null turns
// reporting off.
ExceptionFilter SetUnhandledExceptionFilter(ExceptionFilter filter) {
    const ExceptionFilter previous = g_filter;
    g_filter = filter;
    return previous;
}

// The meaning of code depends on the signal, so it is looked at only within the cases for SIGILL
// and SIGFPE.
uint32_t ExceptionCodeForSignal(int signal, int code) {
    switch (signal) {
        case SIGSEGV:
            return EXCEPTION_ACCESS_VIOLATION;
        case SIGBUS:
            return EXCEPTION_IN_PAGE_ERROR;
        case SIGILL:
            return code == ILL_PRVOPC || code == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION
                                                            : EXCEPTION_ILLEGAL_INSTRUCTION;
        case SIGFPE:
            switch (code) {
                case FPE_INTOVF:
                    return EXCEPTION_INT_OVERFLOW;
                case FPE_FLTDIV:
                    return EXCEPTION_FLT_DIVIDE_BY_ZERO;
                case FPE_FLTOVF:
                    return EXCEPTION_FLT_OVERFLOW;
                case FPE_FLTUND:
                    return EXCEPTION_FLT_UNDERFLOW;
                case FPE_FLTRES:
                    return EXCEPTION_FLT_INEXACT_RESULT;
                case FPE_FLTINV:
                    return EXCEPTION_FLT_INVALID_OPERATION;
                case FPE_FLTSUB:
                    return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
                // Takes integer division by zero, and also a SIGFPE that was sent and so has no
                // arithmetic cause.
                default:
                    return EXCEPTION_INT_DIVIDE_BY_ZERO;
            }
        // SIGABRT ends up here, with the same code as a terminate without an exception.
        default:
            return STATUS_FATAL_APP_EXIT;
    }
}

CivilTime CrashLocalTime() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const long seconds = static_cast<long>(now.tv_sec) + g_utcOffsetSeconds;
    long days = seconds / 86400;
    long inDay = seconds % 86400;
    // The remainder is negative before 1970: -3600 seconds gives day 0 and -3600, corrected to day
    // -1 and 82800, which is 23:00 on 1969-12-31.
    if (inDay < 0) {
        inDay += 86400;
        --days;
    }
    CivilTime t{};
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(inDay / 3600);
    t.minute = static_cast<int>(inDay / 60 % 60);
    t.second = static_cast<int>(inDay % 60);
    return t;
}

uint32_t GetCurrentProcessId() { return static_cast<uint32_t>(getpid()); }

// The kernel's thread id, which in the main thread equals the process id.
uint32_t GetCurrentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

bool AppendCrashFile(const char* path, const char* separator, const char* text) {
    // O_APPEND puts each write at the end of the file, so earlier reports are kept.
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    for (const char* part : {separator, text}) {
        size_t left = std::strlen(part);
        while (left > 0) {
            // write may take fewer bytes than asked; the loop goes on from where it stopped.
            const ssize_t written = write(fd, part, left);
            if (written <= 0) break;
            part += written;
            left -= static_cast<size_t>(written);
        }
    }
    close(fd);
    return true;
}

// _exit skips exit handlers and static destructors, which could fault or hang on the state the
// crash left behind.
void TerminateProcess(int exitCode) { _exit(exitCode); }

}  // namespace platform
