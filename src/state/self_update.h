#pragma once

// The patcher leaves its new executables beside the old ones under a name of their own; the
// client moves them into place when it starts, since the patcher cannot replace itself.
// Copies `from` over `to`; when that worked, deletes `from` and writes the trace line. A missing
// `from` does nothing. True when the file was moved into place.
bool HandOffUpdatedFile(const char* from, const char* to, const char* traceLine);

// "patcher.ex_" to "patcher.exe", then "launch.ex_" to "launch.exe", in the working directory.
void HandOffSelfUpdates();
