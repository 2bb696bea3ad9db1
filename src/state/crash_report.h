#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/crash/crash_handler.h"

// The crash report: when a fault escapes everything, what happened, where, the registers and
// the call stack are appended to ./Error.log and the process ends with exit code 1.

// The filter that was in place before ours; a report without a call stack hands the fault to it.
extern platform::ExceptionFilter g_pPrevExceptionFilter;

// Hooks the process's fatal faults and makes TopLevelExceptionFilter their filter, keeping the
// previous one.
void InstallCrashFilter(const platform::CrashHandlerOptions& options = {});

long TopLevelExceptionFilter(const platform::ExceptionPointers* pointers);
// The name of an exception code; empty for a code we have no name for.
const char* GetExceptionName(uint32_t code);
// The module file holding the address, the number of its mapping and the offset in it.
bool GetAddressModule(uint64_t address, char* file, size_t fileSize, int* section, uint64_t* offset);
// Appends the call stack of the faulting thread, from the context's instruction outwards.
void WriteCallStack(const platform::ThreadContext& context);
