// Every text conversion over any bytes, taken as GBK, UTF-8, UTF-16 units and wide characters
// (any 32-bit value), both ways, and every cut into a field at every byte limit; then the
// shared conversion buffers of the GUI and the scripts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "data/text_convert.h"
#include "platform/win/code_page.h"
#include "ui/utf8_text.h"

namespace {

// Cuts at every limit; a cut never runs past its field nor leaves it unterminated.
void CutAtEveryLimit(std::string_view text, const std::wstring& wide) {
    std::vector<char> field(text.size() + 2);
    std::vector<wchar_t> wideField(wide.size() + 2);
    for (size_t limit = 0; limit <= text.size() + 1; ++limit) {
        if (platform::AnsiPrefixLength(text, limit) > limit) __builtin_trap();
        if (limit == 0) continue;
        std::memset(field.data(), 'x', field.size());
        platform::CopyAnsiField(field.data(), limit, text);
        if (strnlen(field.data(), limit) == limit || (limit < field.size() && field[limit] != 'x'))
            __builtin_trap();
        std::memset(field.data(), 'x', field.size());
        platform::CopyUtf8Field(field.data(), limit, text);
        if (strnlen(field.data(), limit) == limit || (limit < field.size() && field[limit] != 'x'))
            __builtin_trap();
    }
    for (size_t limit = 1; limit <= wide.size() + 1; ++limit) {
        std::wmemset(wideField.data(), L'x', wideField.size());
        platform::CopyWideField(wideField.data(), limit, wide);
        if (wcsnlen(wideField.data(), limit) == limit ||
            (limit < wideField.size() && wideField[limit] != L'x'))
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Cutting at every limit costs the square of the length; longer texts add nothing new.
    if (size > 2048) return 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    std::wstring fromAnsi = platform::AnsiToWideText(text);
    std::wstring fromUtf8 = platform::Utf8ToWideText(text);
    platform::WideToAnsiText(fromAnsi);
    platform::WideToUtf8Text(fromUtf8);
    platform::AnsiToUtf8Text(text);
    platform::Utf8ToAnsiText(text);

    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    std::wstring fromUtf16 = platform::Utf16LeToWide(units.data(), units.size());
    if (fromUtf16.size() > units.size()) __builtin_trap();
    platform::WideToUtf16(fromUtf16);

    // Wide text straight from the bytes: values beyond Unicode and surrogates included.
    std::wstring raw(size / sizeof(wchar_t), L'\0');
    std::memcpy(raw.data(), data, raw.size() * sizeof(wchar_t));
    platform::WideToUtf16(raw);
    platform::WideToAnsiText(raw);
    platform::WideToUtf8Text(raw);

    CutAtEveryLimit(text, fromAnsi);

    // The shared buffers take terminated texts and cut them at their own limits.
    std::string terminated(text);
    std::wstring wideTerminated(raw.c_str());
    if (std::wcslen(AnsiToWide(terminated.c_str())) >= kConvertMaxUnits) __builtin_trap();
    if (std::strlen(WideToAnsi(wideTerminated.c_str())) >= kConvertMaxUnits) __builtin_trap();
    if (std::wcslen(Utf8ToWide(terminated.c_str())) >= kScriptTextUnits) __builtin_trap();
    if (std::strlen(WideToUtf8(wideTerminated.c_str())) >= kScriptTextUnits) __builtin_trap();
    return 0;
}
