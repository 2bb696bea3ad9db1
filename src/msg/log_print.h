#pragma once

// The trace: one formatted line (at most 255 characters) to standard output, never to the log
// file. The text is written as it stands, not used as a format a second time.
void LogPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sends the trace lines still waiting in standard output's buffer. The frame runs it once, so a
// burst of messages costs one write rather than one per line.
void FlushTraceLines();
