#pragma once
#include <cstdint>

// What a fatal fault looks like to the process's last-chance filter, in the Windows shape the
// client's crash report is written for: an exception code, the address of the faulting
// instruction and the thread's registers at the fault.
namespace platform {

constexpr uint32_t EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
constexpr uint32_t EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
constexpr uint32_t EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr uint32_t EXCEPTION_ARRAY_BOUNDS_EXCEEDED = 0xC000008C;
constexpr uint32_t EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008E;
constexpr uint32_t EXCEPTION_FLT_INEXACT_RESULT = 0xC000008F;
constexpr uint32_t EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090;
constexpr uint32_t EXCEPTION_FLT_OVERFLOW = 0xC0000091;
constexpr uint32_t EXCEPTION_FLT_UNDERFLOW = 0xC0000093;
constexpr uint32_t EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;
constexpr uint32_t EXCEPTION_INT_OVERFLOW = 0xC0000095;
constexpr uint32_t EXCEPTION_PRIV_INSTRUCTION = 0xC0000096;
// abort(): the C runtime's fatal application exit.
constexpr uint32_t STATUS_FATAL_APP_EXIT = 0x40000015;
// A C++ exception that no handler caught.
constexpr uint32_t EXCEPTION_CPP_UNHANDLED = 0xE06D7363;

// The filter's answers.
constexpr long EXCEPTION_CONTINUE_SEARCH = 0;
constexpr long EXCEPTION_EXECUTE_HANDLER = 1;

// The x86-64 registers of the faulting thread.
struct ThreadContext {
    uint64_t rax, rbx, rcx, rdx, rsi, rdi, rbp, rsp;
    uint64_t r8, r9, r10, r11, r12, r13, r14, r15;
    uint64_t rip;
    uint64_t eflags;
    uint16_t cs, ss, fs, gs;
};

struct ExceptionPointers {
    uint32_t code;
    uint64_t address;  // of the faulting instruction
    const ThreadContext* context;
};

}  // namespace platform
