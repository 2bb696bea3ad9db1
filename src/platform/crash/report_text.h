#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// A text built in a fixed buffer without allocating, locking or calling the C library's
// formatting, so that it can be written from a signal handler. Every append goes after what is
// there; what no longer fits is cut off, and the text always stays terminated.
class ReportText {
public:
    static constexpr size_t kCapacity = 10000;

    void Clear();
    ReportText& Add(const char* text);
    // Unsigned hexadecimal in capitals, at least `digits` wide with leading zeros.
    ReportText& Hex(uint64_t value, int digits);
    ReportText& Dec(int64_t value);

    const char* Text() const { return text_; }
    size_t Length() const { return length_; }

private:
    void Put(char c);

    char text_[kCapacity] = {};
    size_t length_ = 0;
};

}  // namespace platform
