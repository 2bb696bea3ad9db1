#include "peer/byte_reader.h"

#include <algorithm>

namespace peer {

uint8_t ByteReader::U8(size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }

uint16_t ByteReader::U16(size_t offset) const {
    return static_cast<uint16_t>(U8(offset) | (U8(offset + 1) << 8));
}

uint32_t ByteReader::U32(size_t offset) const {
    return static_cast<uint32_t>(U16(offset)) | (static_cast<uint32_t>(U16(offset + 2)) << 16);
}

std::string ByteReader::Text(size_t offset, size_t width) const {
    std::string text;
    for (size_t i = 0; i < width && offset + i < bytes_.size() && bytes_[offset + i] != 0; ++i) {
        text.push_back(static_cast<char>(bytes_[offset + i]));
    }
    return text;
}

bool ByteReader::Terminated(size_t offset, size_t width) const {
    if (offset >= bytes_.size()) return false;
    auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(offset);
    auto end = bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(bytes_.size(), offset + width));
    return std::find(begin, end, 0) != end;
}

}  // namespace peer
