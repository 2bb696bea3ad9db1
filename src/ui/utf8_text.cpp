/*
 * Converts between UTF-8 and wide text through one static buffer per direction, so callers have
 * nothing to free, and null input is read as empty text.
 */
#include "ui/utf8_text.h"

#include "platform/win/code_page.h"

namespace {

wchar_t g_wideBuffer[kScriptTextUnits];
char g_narrowBuffer[kScriptTextUnits];

constexpr size_t kMaxUnits = kScriptTextUnits - 1;

}  // namespace

wchar_t* ScriptWideBuffer() { return g_wideBuffer; }
char* ScriptNarrowBuffer() { return g_narrowBuffer; }

const wchar_t* Utf8ToWide(const char* text) {
    platform::CopyWideField(g_wideBuffer, kMaxUnits, platform::Utf8ToWideText(text ? text : ""));
    // Keeps the last unit, index 4095, a terminator whatever the copy wrote.
    g_wideBuffer[kScriptTextUnits - 1] = L'\0';
    return g_wideBuffer;
}

const char* WideToUtf8(const wchar_t* text) {
    platform::CopyUtf8Field(g_narrowBuffer, kMaxUnits, platform::WideToUtf8Text(text ? text : L""));
    g_narrowBuffer[kScriptTextUnits - 1] = '\0';
    return g_narrowBuffer;
}
