/*
 * Writes and reads fixed-width text fields and checks a request's size, type and zero bytes. The
 * checks that take `fault` write the reason through it without testing the pointer, so callers
 * must pass a string. ReadField and ZeroBetween both rest on AllZero, which accepts an empty
 * range.
 */
#include "peer/record_io.h"

#include <algorithm>

namespace peer {

void PutField(char* field, size_t width, const std::string& text) {
    if (width == 0) return;
    // With a width of 8, a ten-character text keeps its first 7 characters and the fill adds one
    // zero. For a width of 0 the subtraction would wrap, hence the return above.
    size_t length = std::min(text.size(), width - 1);
    std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, width - length);
}

bool ReadField(const char* field, size_t width, const char* name, std::string* text, std::string* fault) {
    size_t length = strnlen(field, width);
    if (length == width) {
        *fault = std::string(name) + " is not terminated inside its " + std::to_string(width) + " bytes";
        return false;
    }
    if (!AllZero(field + length, width - length)) {
        *fault = std::string(name) + " is not zero-padded after its text";
        return false;
    }
    // Reached only after both checks, so a refused field leaves `text` as it was.
    text->assign(field, length);
    return true;
}

bool AllZero(const void* bytes, size_t length) {
    const auto* at = static_cast<const uint8_t*>(bytes);
    return std::all_of(at, at + length, [](uint8_t b) { return b == 0; });
}

bool ExactSize(const ByteReader& request, size_t size, std::string* fault) {
    if (request.Size() == size && request.SizeField() == size) return true;
    *fault = std::to_string(request.Size()) + " bytes (size field " + std::to_string(request.SizeField()) +
             ") instead of " + std::to_string(size);
    return false;
}

bool ExactTypeAndSize(const ByteReader& request, uint16_t type, size_t size, std::string* fault) {
    if (request.Type() != type) {
        *fault = "type " + std::to_string(request.Type()) + " instead of " + std::to_string(type);
        return false;
    }
    return ExactSize(request, size, fault);
}

// The range is not compared with the request's length, so settle the size first and keep `from` at
// or below `to`: the subtraction is unsigned.
bool ZeroBetween(const ByteReader& request, size_t from, size_t to, std::string* fault) {
    if (AllZero(request.Bytes().data() + from, to - from)) return true;
    *fault = "bytes " + std::to_string(from) + " to " + std::to_string(to - 1) + " are not zero";
    return false;
}

}  // namespace peer
