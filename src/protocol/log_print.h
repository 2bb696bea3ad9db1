#pragma once

// The trace: one formatted line (at most 255 characters) to standard output, never to the log
// file. The text is written as it stands, not used as a format a second time. While the trace is
// off a line costs one test: it is neither formatted nor are its arguments worked out.
#define LogPrint(...) (g_traceLinesOn ? WriteTraceLine(__VA_ARGS__) : void())

// On unless the program turns the trace off.
inline bool g_traceLinesOn = true;

void WriteTraceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sends the trace lines still waiting in standard output's buffer. The frame runs it once, so a
// burst of messages costs one write rather than one per line.
void FlushTraceLines();
