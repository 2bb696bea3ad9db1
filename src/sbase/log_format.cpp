/*
 * Writes a log line in one pass over the format, copying literal runs and expanding simple
 * conversions into a bounded buffer. At a conversion it does not handle, that partial text is
 * abandoned and std::vsnprintf formats the whole line again from the start of the buffer.
 */
#include "sbase/log_format.h"

#include <cstdio>
#include <cstring>

namespace sbase {
namespace {

// Appends to a fixed buffer, dropping what does not fit before its terminating zero.
class Cut {
public:
    Cut(char* out, size_t size) : out_(out), room_(size - 1) {}
    void Put(const char* bytes, size_t count) {
        // used_ never passes room_, so the subtraction cannot wrap. With room_ 1023 and used_
        // 1020, a run of 10 bytes is cut to 3.
        const size_t taken = count < room_ - used_ ? count : room_ - used_;
        std::memcpy(out_ + used_, bytes, taken);
        used_ += taken;
    }
    void Put(char c) {
        if (used_ < room_) out_[used_++] = c;
    }
    void End() { out_[used_] = '\0'; }

private:
    char* out_;
    size_t room_;
    size_t used_ = 0;
};

void PutUnsigned(Cut& cut, unsigned long long value) {
    // Filled from the back, since division yields the lowest digit first; the largest 64-bit value
    // needs 20 digits.
    char digits[24];
    size_t at = sizeof digits;
    do {
        digits[--at] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    cut.Put(digits + at, sizeof digits - at);
}

// The plain part of the format: false at a conversion this writer leaves to the library.
bool Format(Cut& cut, const char* format, va_list args) {
    for (const char* at = format; *at != '\0';) {
        const char* percent = std::strchr(at, '%');
        if (percent == nullptr) {
            cut.Put(at, std::strlen(at));
            break;
        }
        cut.Put(at, static_cast<size_t>(percent - at));
        // A lone '%' at the end meets the terminating zero here and takes the default branch, so
        // `at` never steps past the format.
        switch (percent[1]) {
            case 'd':
            case 'i': {
                const int value = va_arg(args, int);
                if (value < 0) cut.Put('-');
                // Unsigned negation also covers the lowest int: -5 converts to 2^64 - 5, and 0
                // minus that wraps to 5.
                PutUnsigned(cut, value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value));
                break;
            }
            case 'u':
                PutUnsigned(cut, va_arg(args, unsigned int));
                break;
            case 's': {
                const char* text = va_arg(args, const char*);
                if (text == nullptr) text = "(null)";
                cut.Put(text, std::strlen(text));
                break;
            }
            case 'c':
                cut.Put(static_cast<char>(va_arg(args, int)));
                break;
            case '%':
                cut.Put('%');
                break;
            default:
                return false;
        }
        at = percent + 2;
    }
    return true;
}

}  // namespace

void FormatLogText(char* out, size_t size, const char* format, va_list args) {
    va_list mine;
    // The first pass consumes this copy, leaving args at its first argument for std::vsnprintf.
    va_copy(mine, args);
    Cut cut(out, size);
    const bool done = Format(cut, format, mine);
    va_end(mine);
    if (done)
        cut.End();
    else
        std::vsnprintf(out, size, format, args);
}

}  // namespace sbase
