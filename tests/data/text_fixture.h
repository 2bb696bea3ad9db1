#pragma once
#include <string>

// UTF-16LE file bytes for text-table fixtures, with or without the byte-order mark.
inline std::string Utf16File(const std::u16string& text, bool byteOrderMark = true) {
    std::string bytes;
    if (byteOrderMark) bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}
