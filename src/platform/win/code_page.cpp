#include "platform/win/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>

namespace platform {
namespace {

// One converter per direction, opened on first use and kept for the process.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (handle_ != reinterpret_cast<iconv_t>(-1)) iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in`; an undecodable input unit is skipped (`unitSize` bytes) and
    // `replacement` written in its place.
    std::string Run(const char* in, size_t inBytes, size_t unitSize, std::string_view replacement) {
        std::string out;
        if (handle_ == reinterpret_cast<iconv_t>(-1)) return out;
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char buffer[1024];
        char* src = const_cast<char*>(in);
        size_t left = inBytes;
        while (left > 0) {
            char* dst = buffer;
            size_t room = sizeof buffer;
            size_t result = iconv(handle_, &src, &left, &dst, &room);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (result != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            out.append(replacement);
            // A character cut off by the end of the text is one bad character, not several.
            if (errno == EINVAL) break;
            size_t skip = std::min(unitSize, left);
            src += skip;
            left -= skip;
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t handle_;
};

std::string AsBytes(wchar_t c) { return std::string(reinterpret_cast<const char*>(&c), sizeof c); }

std::wstring BytesToWide(const std::string& bytes) {
    std::wstring out(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(wchar_t));
    return out;
}

Converter& AnsiToWideConv() {
    static Converter c("WCHAR_T", kSystemCodePage);
    return c;
}
Converter& WideToAnsiConv() {
    static Converter c(kSystemCodePage, "WCHAR_T");
    return c;
}
Converter& Utf8ToWideConv() {
    static Converter c("WCHAR_T", "UTF-8");
    return c;
}
Converter& WideToUtf8Conv() {
    static Converter c("UTF-8", "WCHAR_T");
    return c;
}

const std::string& Replacement() {
    static const std::string r = AsBytes(L'\xFFFD');
    return r;
}

// Plain ASCII reads the same in the system code page, UTF-8 and the wide form, so the common
// case of a Latin name or key is widened or narrowed unit by unit without the converter.
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
bool IsAscii(std::wstring_view text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0 && c < 0x80; });
}
std::wstring Widened(std::string_view text) { return std::wstring(text.begin(), text.end()); }
std::string Narrowed(std::wstring_view text) {
    std::string out(text.size(), '\0');
    std::transform(text.begin(), text.end(), out.begin(), [](wchar_t c) { return static_cast<char>(c); });
    return out;
}

// The bytes of U+FFFD in UTF-8.
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";

// The length of the well-formed character a lead byte starts; 0 for a byte that starts none.
size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// How many bytes at the start of `text` begin a well-formed character: its whole length, or
// the maximal subpart of one that breaks off (0 when the first byte starts none). The second
// byte's range shuts out overlong forms, surrogates and code points past U+10FFFF.
size_t WellFormedUtf8Prefix(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = Utf8SequenceLength(lead);
    if (length <= 1) return length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    size_t at = 1;
    for (; at < length && at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < low || byte > high) break;
        low = 0x80;
        high = 0xBF;
    }
    return at;
}

}  // namespace

std::wstring AnsiToWideText(std::string_view text) {
    if (IsAscii(text)) return Widened(text);
    return BytesToWide(AnsiToWideConv().Run(text.data(), text.size(), 1, Replacement()));
}

std::string WideToAnsiText(std::wstring_view text) {
    if (IsAscii(text)) return Narrowed(text);
    return WideToAnsiConv().Run(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t),
                                sizeof(wchar_t), "?");
}

std::wstring Utf8ToWideText(std::string_view text) {
    if (IsAscii(text)) return Widened(text);
    return BytesToWide(Utf8ToWideConv().Run(text.data(), text.size(), 1, Replacement()));
}

std::string WideToUtf8Text(std::wstring_view text) {
    if (IsAscii(text)) return Narrowed(text);
    return WideToUtf8Conv().Run(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t),
                                sizeof(wchar_t), "\xEF\xBF\xBD");
}

std::string AnsiToUtf8Text(std::string_view text) { return WideToUtf8Text(AnsiToWideText(text)); }

std::string Utf8ToAnsiText(std::string_view text) { return WideToAnsiText(Utf8ToWideText(text)); }

std::wstring Utf16LeToWide(const char16_t* units, size_t count) {
    std::wstring out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out.push_back(L'\xFFFD');
        } else {
            out.push_back(static_cast<wchar_t>(u));
        }
    }
    return out;
}

std::u16string WideToUtf16(std::wstring_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        auto c = static_cast<char32_t>(w);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(u'\xFFFD');
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

size_t AnsiPrefixLength(std::string_view text, size_t maxBytes) {
    // A text that fits whole up to its first zero is its own prefix: no step below can pass that
    // zero. Most texts read from fields or copied into them are such, and are not walked.
    const void* zero = std::memchr(text.data(), '\0', text.size());
    const size_t whole =
        zero ? static_cast<size_t>(static_cast<const char*>(zero) - text.data()) : text.size();
    if (whole <= maxBytes) return whole;
    size_t at = 0;
    while (at < text.size() && text[at] != '\0') {
        auto lead = static_cast<unsigned char>(text[at]);
        size_t width = (lead >= 0x81 && lead <= 0xFE && at + 1 < text.size() && text[at + 1] != '\0') ? 2 : 1;
        if (at + width > maxBytes) break;
        at += width;
    }
    return at;
}

void CopyAnsiField(char* field, size_t size, std::string_view text) {
    if (!field || size == 0) return;
    size_t length = AnsiPrefixLength(text, size - 1);
    std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, size - length);
}

void CopyUtf8Field(char* field, size_t size, std::string_view text) {
    if (!field || size == 0) return;
    size_t length = std::min(text.size(), size - 1);
    // Back off continuation bytes so the cut lands on the start of a character.
    if (length < text.size())
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    // An empty view may carry no data at all, which memcpy must not be handed.
    if (length > 0) std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

std::string WellFormedUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t length = WellFormedUtf8Prefix(text.substr(at));
        const size_t expected = Utf8SequenceLength(static_cast<unsigned char>(text[at]));
        if (length == 0) {
            out.append(kUtf8Replacement);
            ++at;
            continue;
        }
        if (length == expected)
            out.append(text, at, length);
        else if (at + length < text.size())
            out.append(kUtf8Replacement);
        at += length;
    }
    return out;
}

void CopyWideField(wchar_t* field, size_t size, std::wstring_view text) {
    if (!field || size == 0) return;
    size_t length = std::min(text.size(), size - 1);
    std::wmemcpy(field, text.data(), length);
    field[length] = L'\0';
}

}  // namespace platform
