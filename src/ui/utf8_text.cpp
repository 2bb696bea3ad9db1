#include "ui/utf8_text.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "platform/win/code_page.h"

namespace {

wchar_t g_wideBuffer[kScriptTextUnits];
char g_narrowBuffer[kScriptTextUnits];

constexpr size_t kMaxUnits = kScriptTextUnits - 1;

// The longest prefix of UTF-8 text within `limit` bytes that ends on a whole character.
size_t Utf8PrefixLength(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text.size();
    size_t length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return length;
}

}  // namespace

wchar_t* ScriptWideBuffer() { return g_wideBuffer; }
char* ScriptNarrowBuffer() { return g_narrowBuffer; }

const wchar_t* Utf8ToWide(const char* text) {
    std::wstring wide = platform::Utf8ToWideText(text ? text : "");
    size_t length = std::min(wide.size(), kMaxUnits - 1);
    std::wmemcpy(g_wideBuffer, wide.data(), length);
    g_wideBuffer[length] = L'\0';
    g_wideBuffer[kScriptTextUnits - 1] = L'\0';
    return g_wideBuffer;
}

const char* WideToUtf8(const wchar_t* text) {
    std::string utf8 = platform::WideToUtf8Text(text ? text : L"");
    size_t length = Utf8PrefixLength(utf8, kMaxUnits - 1);
    std::copy_n(utf8.data(), length, g_narrowBuffer);
    g_narrowBuffer[length] = '\0';
    g_narrowBuffer[kScriptTextUnits - 1] = '\0';
    return g_narrowBuffer;
}
