#pragma once
#include <cstdarg>
#include <cstddef>

namespace sbase {

// Writes what std::vsnprintf would write for `format` into `out` (`size` bytes, at least 1),
// terminated and cut to fit. Log lines are mostly texts and plain numbers: the conversions
// %d, %i, %u, %s, %c and %% without flags, width, precision or length are written here
// directly; a format with any other is handed to std::vsnprintf whole.
void FormatLogText(char* out, size_t size, const char* format, va_list args);

}  // namespace sbase
