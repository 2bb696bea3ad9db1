/*
 * Converts text between the ANSI code page and wide characters, and formats text into buffers of
 * fixed size. Each direction of conversion has one static buffer that it writes and returns, so a
 * result holds only until the next call in that direction: two AnsiToWide results in one
 * expression are the same pointer.
 */
#include "data/text_convert.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/win/code_page.h"

namespace {

wchar_t g_wideBuffer[kConvertBufferUnits];
char g_ansiBuffer[kConvertBufferUnits];

}  // namespace

wchar_t* WideConvertBuffer() { return g_wideBuffer; }
char* AnsiConvertBuffer() { return g_ansiBuffer; }

const wchar_t* AnsiToWide(const char* text) {
    platform::CopyWideField(g_wideBuffer, kConvertMaxUnits, platform::AnsiToWideText(text ? text : ""));
    g_wideBuffer[kConvertBufferUnits - 1] = L'\0';
    return g_wideBuffer;
}

const char* WideToAnsi(const wchar_t* text) {
    std::string ansi = platform::WideToAnsiText(text ? text : L"");
    platform::CopyAnsiField(g_ansiBuffer, kConvertMaxUnits, ansi);
    g_ansiBuffer[kConvertBufferUnits - 1] = '\0';
    return g_ansiBuffer;
}

void FormatString(wchar_t* buffer, size_t capacity, const wchar_t* format, ...) {
    if (!buffer || capacity == 0) return;
    // Set before the format is checked, so a null format leaves an empty string.
    buffer[0] = L'\0';
    if (!format) return;
    va_list args;
    va_start(args, format);
    // glibc answers -1 when the result does not fit, leaving the buffer undefined.
    if (std::vswprintf(buffer, capacity, format, args) < 0) buffer[capacity - 1] = L'\0';
    va_end(args);
}

namespace {

void FormatInto(char* buffer, size_t size, const char* format, va_list args) {
    buffer[0] = '\0';
    if (!format) return;
    char wide[512];
    // Cut at 511 bytes here, then to the field by CopyAnsiField, which keeps characters whole;
    // formatting straight into the field could split a double-byte one.
    std::vsnprintf(wide, sizeof wide, format, args);
    platform::CopyAnsiField(buffer, size, wide);
}

}  // namespace

// Taking the array by reference keeps sizeof at 32; for a pointer it would give the pointer's
// size.
void FormatName32(char (&buffer)[32], const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatInto(buffer, sizeof buffer, format, args);
    va_end(args);
}

void FormatName20(char (&buffer)[20], const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatInto(buffer, sizeof buffer, format, args);
    va_end(args);
}
