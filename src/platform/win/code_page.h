#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Text conversion between the system code page (GBK, code page 936), UTF-8 and wide text.
// Conversions never fail: bytes that do not decode become U+FFFD, characters the code page
// can't hold become '?'. A double-byte character is never split at a byte limit.
namespace platform {

// The code page network strings and most data files are written in.
constexpr const char* kSystemCodePage = "GBK";

std::wstring AnsiToWideText(std::string_view text);
std::string WideToAnsiText(std::wstring_view text);
std::wstring Utf8ToWideText(std::string_view text);
std::string WideToUtf8Text(std::wstring_view text);
std::string AnsiToUtf8Text(std::string_view text);
std::string Utf8ToAnsiText(std::string_view text);

// UTF-16 little-endian as it appears in files and on the wire (no byte-order mark handling).
std::wstring Utf16LeToWide(const char16_t* units, size_t count);
std::u16string WideToUtf16(std::wstring_view text);

// The longest prefix of a code-page text, at most maxBytes long, that ends on a whole
// character.
size_t AnsiPrefixLength(std::string_view text, size_t maxBytes);

// Copies a code-page text into a fixed field of `size` bytes, cut on a character boundary
// and always terminated (size must be at least 1).
void CopyAnsiField(char* field, size_t size, std::string_view text);

// The same for UTF-8 text and for wide text (`size` in units), terminated but not padded.
void CopyUtf8Field(char* field, size_t size, std::string_view text);
void CopyWideField(wchar_t* field, size_t size, std::wstring_view text);

// A UTF-8 text made well-formed for a reader that takes a lead byte's word for the length of
// its character, and would take what follows the text, or the next characters, into it. A
// character the text ends inside of (a text cut by bytes) is dropped; every other ill-formed
// sequence becomes one U+FFFD per maximal subpart, as the Unicode standard recommends (stray
// continuation bytes, bytes that start no character, overlong forms, surrogates, code points
// past U+10FFFF, a character broken off by the next one). A well-formed text comes back byte
// for byte.
std::string WellFormedUtf8(std::string_view text);

}  // namespace platform
