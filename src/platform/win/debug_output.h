#pragma once

namespace platform {

// The debugger's output channel: standard error here, unless turned off.
void OutputDebugText(const char* text);
// The client turns it off: like the debugger's channel it stands for, it is not for the player,
// whose standard error carries only what they must act on. What matters is in the log too.
void SetDebugOutputEnabled(bool enabled);

}  // namespace platform
