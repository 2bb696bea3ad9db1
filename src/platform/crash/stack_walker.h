#pragma once
#include <cstdint>

namespace platform {

struct StackFrame {
    uint64_t pc;           // the instruction of the frame
    uint64_t frame;        // the frame's canonical frame address
    const char* function;  // null when unknown
    const char* file;      // null when there is no line information
    int line;
};
using StackFrameCallback = void (*)(const StackFrame& frame, void* data);

// Makes the state that names functions, files and lines from the program's debug information.
// Called once at start-up, outside any signal handler; false when it cannot be made.
bool CreateStackWalker();
bool HaveStackWalker();

// Calls `callback` for each frame of the calling thread's stack, innermost first, beginning at
// the frame whose instruction is `startPc` (a signal handler passes the faulting instruction, so
// its own frames are left out); from the innermost when no frame has it. Safe in a signal
// handler once CreateStackWalker succeeded.
void WalkStack(uint64_t startPc, StackFrameCallback callback, void* data);

}  // namespace platform
