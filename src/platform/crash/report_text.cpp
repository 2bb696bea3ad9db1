/*
 * Builds a terminated text one character at a time. Add, Hex and Dec append through Put, whose
 * bounds check cuts off what no longer fits.
 */
#include "platform/crash/report_text.h"

namespace platform {

void ReportText::Clear() {
    length_ = 0;
    text_[0] = '\0';
}

void ReportText::Put(char c) {
    // One byte stays for the terminator.
    if (length_ + 1 >= kCapacity) return;
    text_[length_++] = c;
    text_[length_] = '\0';
}

ReportText& ReportText::Add(const char* text) {
    if (text == nullptr) return *this;
    while (*text != '\0' && length_ + 1 < kCapacity) Put(*text++);
    return *this;
}

ReportText& ReportText::Hex(uint64_t value, int digits) {
    // Digits come out lowest first and are written in reverse: 0x1F with digits 4 stores F, 1 and
    // gives 001F.
    char reversed[16];
    int count = 0;
    do {
        reversed[count++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0 && count < 16);
    for (int i = count; i < digits; ++i) Put('0');
    while (count > 0) Put(reversed[--count]);
    return *this;
}

ReportText& ReportText::Dec(int64_t value) {
    // Negating as unsigned keeps the lowest int64_t defined, since its magnitude of 2^63 fits only
    // uint64_t.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (value < 0) Put('-');
    char reversed[20];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) Put(reversed[--count]);
    return *this;
}

}  // namespace platform
