/*
 * Formats trace lines into a fixed buffer and writes them to buffered standard output.
 */
#include "protocol/log_print.h"

#include <cstdarg>
#include <cstdio>

void WriteTraceLine(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // A negative length means that formatting failed.
    if (length < 0) return;
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
}

void FlushTraceLines() { std::fflush(stdout); }
