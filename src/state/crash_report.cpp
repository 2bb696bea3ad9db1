/*
 * Builds a text report of a fatal fault piece by piece in one static buffer and appends it to a
 * log file. InstallCrashFilter must run first; from then on a fault enters at
 * TopLevelExceptionFilter, which clears the buffer and adds the time, the code, the address and
 * the registers in the order they are read. With a stack walker the call stack follows and the
 * process ends there; without one the fault goes on to the previous filter.
 */
#include "state/crash_report.h"

#include <unistd.h>

#include "platform/crash/address_module.h"
#include "platform/crash/report_text.h"
#include "platform/crash/stack_walker.h"
#include "sbase/log.h"

platform::ExceptionFilter g_pPrevExceptionFilter = nullptr;

namespace {

// Everything below runs inside a signal handler: no allocation, no stdio, no locks. The report
// and the module name live in buffers of their own for the same reason.
platform::ReportText g_report;
// Static, not local: 10000 bytes on the stack could overrun a small signal stack.
char g_moduleFile[10000];

// A relative path, so the file lands in whatever the working directory is when the fault happens.
constexpr const char* kErrorLog = "./Error.log";
constexpr const char* kSeparator = "\n________________________________________\n\n";

struct ExceptionName {
    uint32_t code;
    const char* name;
};

// Searched from the top by GetExceptionName; the order carries no meaning, but each code should
// stand here once, since the first match wins.
constexpr ExceptionName kExceptionNames[] = {
    {0x80000001, "GUARD_PAGE"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
    // The system's own texts for the two codes our faults add.
    {0x40000015, "FATAL_APP_EXIT"},
    {0xE06D7363, "UNHANDLED_CPP_EXCEPTION"},
};

// Called by WalkStack for each frame. The user pointer stays unused because the text goes straight
// to g_report. A frame without a function name is still listed, as "?", so its address is not
// lost.
void AppendFrame(const platform::StackFrame& frame, void*) {
    g_report.Hex(frame.pc, 16).Add("  ").Hex(frame.frame, 16).Add("  ");
    g_report.Add(frame.function != nullptr ? frame.function : "?");
    if (frame.file != nullptr) g_report.Add("  ").Add(frame.file).Add(" line ").Dec(frame.line);
    g_report.Add("\r\n");
}

// The digit counts follow the register sizes: 16 for 64-bit registers, 4 for selectors and 8 for
// the flags.
void AppendRegisters(const platform::ThreadContext& c) {
    g_report.Add("\r\nRegisters:\r\n");
    g_report.Add("RAX:").Hex(c.rax, 16).Add("\tRBX:").Hex(c.rbx, 16).Add("\r\n");
    g_report.Add("RCX:").Hex(c.rcx, 16).Add("\tRDX:").Hex(c.rdx, 16).Add("\r\n");
    g_report.Add("RSI:").Hex(c.rsi, 16).Add("\tRDI:").Hex(c.rdi, 16).Add("\r\n");
    g_report.Add("R8:").Hex(c.r8, 16).Add("\tR9:").Hex(c.r9, 16).Add("\r\n");
    g_report.Add("R10:").Hex(c.r10, 16).Add("\tR11:").Hex(c.r11, 16).Add("\r\n");
    g_report.Add("R12:").Hex(c.r12, 16).Add("\tR13:").Hex(c.r13, 16).Add("\r\n");
    g_report.Add("R14:").Hex(c.r14, 16).Add("\tR15:").Hex(c.r15, 16).Add("\r\n");
    g_report.Add("CS:RIP:").Hex(c.cs, 4).Add(":").Hex(c.rip, 16).Add("\r\n");
    g_report.Add("SS:RSP:").Hex(c.ss, 4).Add(":").Hex(c.rsp, 16).Add("  RBP:").Hex(c.rbp, 16).Add("\r\n");
    g_report.Add("FS:").Hex(c.fs, 4).Add("  GS:").Hex(c.gs, 4).Add("\r\n");
    g_report.Add("Flags:").Hex(c.eflags, 8).Add("\r\n");
}

// The report goes to the file; a box cannot be shown safely from a fault, so standard error
// says where it went.
void PublishReport() {
    const bool written = platform::AppendCrashFile(kErrorLog, kSeparator, g_report.Text());
    const char* line = written ? "fatal error: the report was appended to ./Error.log\n"
                               : "fatal error: ./Error.log could not be written\n";
    // The length is counted by hand and the line sent with write, which POSIX allows in a signal
    // handler, unlike printf.
    size_t length = 0;
    while (line[length] != '\0') ++length;
    // The result is taken but not used: if standard error is closed, there is nowhere left to
    // report it.
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line, length);
}

}  // namespace

// The filter that was set before is kept for the last step of TopLevelExceptionFilter, which calls
// it when there is no stack walker.
void InstallCrashFilter(const platform::CrashHandlerOptions& options) {
    platform::InstallCrashHandler(options);
    g_pPrevExceptionFilter = platform::SetUnhandledExceptionFilter(TopLevelExceptionFilter);
}

// An unknown code yields an empty string, not null, so the caller can add the result to the report
// unchecked. 0xC0000094 gives INT_DIVIDE_BY_ZERO.
const char* GetExceptionName(uint32_t code) {
    for (const ExceptionName& entry : kExceptionNames)
        if (entry.code == code) return entry.name;
    return "";
}

bool GetAddressModule(uint64_t address, char* file, size_t fileSize, int* section, uint64_t* offset) {
    return platform::FindAddressModule(address, file, fileSize, section, offset);
}

// Adds to g_report and publishes nothing, so it must run between the Clear and the PublishReport
// of the filter. The walk is given only the context's rip as its starting point.
void WriteCallStack(const platform::ThreadContext& context) {
    g_report.Add("\r\nCall stack:\r\n");
    g_report.Add("Address           Frame             Function\r\n");
    platform::WalkStack(context.rip, AppendFrame, nullptr);
}

// Both pointers and pointers->context are read without a check and must not be null.
long TopLevelExceptionFilter(const platform::ExceptionPointers* pointers) {
    // The log lines the last frame held go out before anything else can fail.
    sbase::FlushLogs();
    g_report.Clear();
    const platform::CivilTime t = platform::CrashLocalTime();
    g_report.Add("\nException Time: ").Dec(t.hour).Add(":").Dec(t.minute).Add(":").Dec(t.second);
    g_report.Add(" (").Dec(t.year).Add("-").Dec(t.month).Add("-").Dec(t.day).Add(")\n\n");
    g_report.Add("Process ID=").Dec(platform::GetCurrentProcessId());
    g_report.Add(", Thread ID=").Dec(platform::GetCurrentThreadId()).Add("\n");
    g_report.Add("Exception code: ").Hex(pointers->code, 8).Add(" ").Add(GetExceptionName(pointers->code));
    g_report.Add("\r\n");

    int section = 0;
    uint64_t offset = 0;
    // The result of the lookup is not tested. The name, section and offset are emptied first, so
    // that a lookup that writes nothing still leaves printable values.
    g_moduleFile[0] = '\0';
    GetAddressModule(pointers->address, g_moduleFile, sizeof g_moduleFile, &section, &offset);
    g_report.Add("Fault address:  ")
        .Hex(pointers->address, 16)
        .Add(" ")
        .Hex(static_cast<uint32_t>(section), 2);
    g_report.Add(":").Hex(offset, 8).Add("\r\nFile: ").Add(g_moduleFile).Add("\r\n");
    AppendRegisters(*pointers->context);

    // The report is published before the process is ended, as nothing after TerminateProcess is
    // meant to run. The second PublishReport below therefore serves only the path without a call
    // stack.
    if (platform::HaveStackWalker()) {
        const platform::ThreadContext copy = *pointers->context;
        WriteCallStack(copy);
        PublishReport();
        platform::TerminateProcess(1);
    }
    PublishReport();
    return g_pPrevExceptionFilter != nullptr ? g_pPrevExceptionFilter(pointers)
                                             : platform::EXCEPTION_CONTINUE_SEARCH;
}
