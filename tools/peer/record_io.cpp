#include "peer/record_io.h"

#include <algorithm>

namespace peer {

void PutField(char* field, size_t width, const std::string& text) {
    if (width == 0) return;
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
    text->assign(field, length);
    return true;
}

bool AllZero(const void* bytes, size_t length) {
    const auto* at = static_cast<const uint8_t*>(bytes);
    return std::all_of(at, at + length, [](uint8_t b) { return b == 0; });
}

}  // namespace peer
