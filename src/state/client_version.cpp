/*
 * Turns the scrambled bytes of a version file into a number, and such a number into display text.
 * ReadClientVersion gathers the bytes and leaves their checking to DecodeClientVersion, so a
 * missing file, an empty one and one without a number all end as 0.
 */
#include "state/client_version.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "protocol/log_print.h"

uint32_t g_nClientVersion = 0;

uint32_t DecodeClientVersion(const uint8_t* bytes, size_t size) {
    // One byte more than the file may give, so the text always ends inside the buffer.
    char text[kVersionFileBytes + 1] = {};
    size_t count = size < kVersionFileBytes ? size : kVersionFileBytes;
    if (bytes) std::memcpy(text, bytes, count);
    // The zero test sees the byte still scrambled: 0x96 at position 0 passes and becomes 0x96 ^
    // 0xA7 = 0x31, the digit 1.
    for (size_t i = 0; i < count && text[i] != 0; ++i)
        text[i] = static_cast<char>(static_cast<uint8_t>(text[i]) ^ kVersionKey[i % 8]);
    // strtoll sets errno only on failure, so an old ERANGE left here would reject a good number.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        LogPrint("patch.vn holds no version");
        return 0;
    }
    // The version was read as a signed number into an unsigned field.
    return static_cast<uint32_t>(static_cast<int32_t>(value));
}

uint32_t ReadClientVersion(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return 0;
    uint8_t bytes[kVersionFileBytes] = {};
    size_t count = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    return DecodeClientVersion(bytes, count);
}

// Version 2015042 gives 2.15.042: only the last part is padded with zeros.
std::string FormatClientVersion(const char* label, uint32_t version) {
    char line[600];
    std::snprintf(line, sizeof line, "%s %d.%d.%03d", label ? label : "", static_cast<int>(version / 1000000),
                  static_cast<int>(version / 1000 % 1000), static_cast<int>(version % 1000));
    return line;
}
