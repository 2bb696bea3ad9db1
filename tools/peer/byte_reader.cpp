/*
 * Reads little-endian values by offset, with the wider reads built from U8 so that its bounds
 * check covers them too.
 */
#include "peer/byte_reader.h"

namespace peer {

uint8_t ByteReader::U8(size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }

// A value cut off by the end keeps its low byte: at offset 3 of 12 34 56 78 this gives 0x0078.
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

}  // namespace peer
