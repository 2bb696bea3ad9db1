#pragma once

// Where the client's output goes, set before its first line: the trace on standard output waits
// in a 64 KiB buffer that the frame flushes (on a terminal too, where standard output would
// otherwise write every line at once); the log is held open in ./Log, its lines written once a
// frame, at exit and by the crash report; and the debugger's copy of each log line is off, for
// standard error, like the debugger's channel it stands for, is not the player's: what matters is
// in the log. The benchmarks route theirs through this too, so that their output costs what the
// client's costs.
void RouteClientOutput();
