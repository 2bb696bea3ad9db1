/*
 * Fills a message buffer of fixed size with little-endian fields. The setters store through Put,
 * which holds the bounds check. They return the writer, so calls can be chained.
 */
#include "peer/byte_writer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace peer {

ByteWriter::ByteWriter(uint16_t type, size_t size) : bytes_(size, 0) {
    // The header takes four bytes and the size field has 16 bits, so sizes from 4 to 65535 fit.
    if (size < 4 || size > 0xFFFF) throw std::length_error("message size out of range");
    U16(0, static_cast<uint16_t>(size));
    U16(2, type);
}

// Compares the length with the room left rather than adding it to the offset, because that sum
// could wrap around.
void ByteWriter::Put(size_t offset, const void* data, size_t length) {
    // A builder writing past its own message is a bug in the peer, not in the client.
    if (offset > bytes_.size() || length > bytes_.size() - offset)
        throw std::out_of_range("field past the message");
    std::memcpy(bytes_.data() + offset, data, length);
}

ByteWriter& ByteWriter::U8(size_t offset, uint8_t value) {
    Put(offset, &value, 1);
    return *this;
}

ByteWriter& ByteWriter::U16(size_t offset, uint16_t value) {
    uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    Put(offset, b, 2);
    return *this;
}

ByteWriter& ByteWriter::U32(size_t offset, uint32_t value) {
    uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                    static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    Put(offset, b, 4);
    return *this;
}

// Stores the float's bit pattern, not a converted number: 1.0f becomes 00 00 80 3F.
ByteWriter& ByteWriter::F32(size_t offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return U32(offset, bits);
}

ByteWriter& ByteWriter::Text(size_t offset, size_t width, const std::string& text) {
    if (width == 0) return *this;
    // In a field of 8 bytes a text of 10 is cut to 7; the last byte is not written and relies on
    // the buffer's initial zeros.
    size_t length = std::min(text.size(), width - 1);
    Put(offset, text.data(), length);
    return *this;
}

}  // namespace peer
