#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/net/net_packet.h"

// Bounded reads of a received message's fields at their offsets. A field that does not lie
// wholly inside the received size reads as zero (or as an empty text), never as the bytes that
// follow the message. The reads of numbers are inline: a handler makes dozens of them.
class MessageReader {
public:
    explicit MessageReader(const NetPacket& packet) : data_(packet.GetData()), size_(packet.GetSize()) {}

    size_t Size() const { return size_; }
    // Whether [offset, offset + length) lies inside the message.
    bool Has(size_t offset, size_t length) const { return offset <= size_ && length <= size_ - offset; }

    uint8_t U8(size_t offset) const { return Has(offset, 1) ? data_[offset] : 0; }
    int8_t I8(size_t offset) const { return static_cast<int8_t>(U8(offset)); }
    uint16_t U16(size_t offset) const { return Read<uint16_t>(offset); }
    int16_t I16(size_t offset) const { return static_cast<int16_t>(U16(offset)); }
    uint32_t U32(size_t offset) const { return Read<uint32_t>(offset); }
    int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
    float F32(size_t offset) const { return Read<float>(offset); }
    // Maps are 128 cells of 4 units around the origin: nothing stands beyond 256 on either axis.
    // Twice that leaves a server that rounds at the edge its margin, and keeps what the client
    // makes of such a value (a heading in hundredths, a label point) well inside an int.
    static constexpr float kPlacementBound = 512.0f;
    // A float that places an object in the world: a coordinate, a step offset or a heading.
    // False, with out 0, for one that is not a number or lies beyond kPlacementBound either way;
    // a value the server got that wrong would stick to the object for good, so the caller logs
    // and drops what it came with. A field outside the message reads as 0, as F32's do.
    bool Placement(size_t offset, float& out) const {
        out = F32(offset);
        // The comparisons fail for a value that is not a number, so it is refused with the rest.
        if (out >= -kPlacementBound && out <= kPlacementBound) return true;
        out = 0.0f;
        return false;
    }
    // Copies len bytes into out; false (out zero-filled) when they do not all lie inside.
    bool Bytes(size_t offset, size_t length, void* out) const {
        if (!Has(offset, length)) {
            std::memset(out, 0, length);
            return false;
        }
        std::memcpy(out, data_ + offset, length);
        return true;
    }

    // The multibyte text of the field at offset, `width` bytes wide (0: up to the end of the
    // message), up to its first zero, cut on a whole character of the system code page to fit
    // `capacity` bytes with the terminator. Answers
    // the length copied; out is always terminated when capacity is above 0.
    size_t Text(size_t offset, size_t width, char* out, size_t capacity) const;
    // The same for a UTF-16 field: at most width bytes (0: to the end), up to its first zero.
    std::u16string Text16(size_t offset, size_t width) const;

    // How many records of recordSize bytes from offset may be read when the message claims
    // `count` of them: never more than lie inside the message, nor more than the capacity of
    // what they fill.
    size_t BoundCount(int64_t count, size_t offset, size_t recordSize, size_t capacity) const;

private:
    template <class T>
    T Read(size_t offset) const {
        T value{};
        if (Has(offset, sizeof value)) std::memcpy(&value, data_ + offset, sizeof value);
        return value;
    }

    const unsigned char* data_;
    size_t size_;
};
