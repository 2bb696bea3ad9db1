#include "platform/crash/stack_walker.h"

#include <backtrace.h>
#include <unwind.h>

namespace platform {

namespace {

backtrace_state* g_state = nullptr;

constexpr int kMaxFrames = 64;

struct RawFrame {
    uint64_t pc;
    uint64_t frame;
};

struct RawStack {
    RawFrame frames[kMaxFrames];
    int count = 0;
};

_Unwind_Reason_Code CollectFrame(_Unwind_Context* context, void* data) {
    auto* stack = static_cast<RawStack*>(data);
    int beforeInstruction = 0;
    uint64_t pc = _Unwind_GetIPInfo(context, &beforeInstruction);
    if (pc == 0) return _URC_END_OF_STACK;
    // A return address points after the call; the call's own line is the one before it. The
    // frame a signal interrupted holds the faulting instruction itself.
    if (!beforeInstruction) --pc;
    stack->frames[stack->count++] = RawFrame{pc, static_cast<uint64_t>(_Unwind_GetCFA(context))};
    return stack->count == kMaxFrames ? _URC_END_OF_STACK : _URC_NO_REASON;
}

void IgnoreError(void*, const char*, int) {}

int TakeFirstLine(void* data, uintptr_t, const char* file, int line, const char* function) {
    auto* frame = static_cast<StackFrame*>(data);
    frame->file = file;
    frame->line = line;
    frame->function = function;
    // Inlined calls report the innermost first: that is the line that was running.
    return 1;
}

void TakeSymbol(void* data, uintptr_t, const char* name, uintptr_t, uintptr_t) {
    static_cast<StackFrame*>(data)->function = name;
}

}  // namespace

bool CreateStackWalker() {
    if (g_state == nullptr) g_state = backtrace_create_state(nullptr, 0, IgnoreError, nullptr);
    return g_state != nullptr;
}

bool HaveStackWalker() { return g_state != nullptr; }

void WalkStack(uint64_t startPc, StackFrameCallback callback, void* data) {
    RawStack stack;
    _Unwind_Backtrace(CollectFrame, &stack);
    int first = 0;
    while (first < stack.count && stack.frames[first].pc != startPc) ++first;
    if (first == stack.count) first = 0;
    for (int i = first; i < stack.count; ++i) {
        StackFrame frame{stack.frames[i].pc, stack.frames[i].frame, nullptr, nullptr, 0};
        if (g_state != nullptr) {
            backtrace_pcinfo(g_state, frame.pc, TakeFirstLine, IgnoreError, &frame);
            // Code without line information (the C library) still has its symbol table.
            if (frame.function == nullptr)
                backtrace_syminfo(g_state, frame.pc, TakeSymbol, IgnoreError, &frame);
        }
        callback(frame, data);
    }
}

}  // namespace platform
