#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The client version, sent in the login request and shown on the logo screen; 0 when the
// version file can't be opened.
extern uint32_t g_nClientVersion;

// The version file "patch.vn" holds the decimal text of the version, each byte XORed with the
// byte of kVersionKey at its position modulo 8. Every key byte has its top bit set, so no digit
// scrambles to zero and the first zero byte ends the text.
constexpr uint8_t kVersionKey[8] = {0xA7, 0xC3, 0x9E, 0xF1, 0x8B, 0xD5, 0xB2, 0xE9};
// The file is read up to this many bytes; the text itself is at most 15 bytes.
constexpr size_t kVersionFileBytes = 16;

// The version of the file's bytes (only the first 16 count): the text before the first zero,
// unscrambled and read as a decimal number. 0 when that is no number or out of range.
uint32_t DecodeClientVersion(const uint8_t* bytes, size_t size);
// The version in a file; 0 when it can't be opened.
uint32_t ReadClientVersion(const char* path);

// "label major.minor.build", the version's three parts being its millions, its thousands
// modulo 1000 and its last three digits.
std::string FormatClientVersion(const char* label, uint32_t version);
