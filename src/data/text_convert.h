#pragma once
#include <cstddef>

// Conversions between the system code page and wide text through two shared static buffers,
// and printf-style formatting into callers' buffers. One thread only; not reentrant.

constexpr size_t kConvertBufferUnits = 4096;
// How many units (terminator included) one conversion writes at most.
constexpr size_t kConvertMaxUnits = 1024;

// The result stays valid until the next call (or the word filter's next use of the buffer).
// A text longer than the limit is cut on a character boundary.
const wchar_t* AnsiToWide(const char* text);
const char* WideToAnsi(const wchar_t* text);

// The shared buffers themselves, for the word filter, which works in them.
wchar_t* WideConvertBuffer();
char* AnsiConvertBuffer();

// Formats like swprintf into the caller's buffer of `capacity` units; a longer result is cut
// and still terminated.
void FormatString(wchar_t* buffer, size_t capacity, const wchar_t* format, ...);
// Formats into a caller's 32- (20-) byte buffer; a result that does not fit is cut and
// terminated.
void FormatName32(char (&buffer)[32], const char* format, ...) __attribute__((format(printf, 2, 3)));
void FormatName20(char (&buffer)[20], const char* format, ...) __attribute__((format(printf, 2, 3)));
