#include "protocol/message_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/net/net_packet.h"
#include "platform/win/code_page.h"

MessageReader::MessageReader(const NetPacket& packet) : data_(packet.GetData()), size_(packet.GetSize()) {}

uint8_t MessageReader::U8(size_t offset) const { return Has(offset, 1) ? data_[offset] : 0; }

uint16_t MessageReader::U16(size_t offset) const {
    uint16_t value = 0;
    Bytes(offset, sizeof value, &value);
    return value;
}

uint32_t MessageReader::U32(size_t offset) const {
    uint32_t value = 0;
    Bytes(offset, sizeof value, &value);
    return value;
}

float MessageReader::F32(size_t offset) const {
    float value = 0;
    Bytes(offset, sizeof value, &value);
    return value;
}

bool MessageReader::Placement(size_t offset, float& out) const {
    out = F32(offset);
    // The comparisons fail for a value that is not a number, so it is refused with the rest.
    if (out >= -kPlacementBound && out <= kPlacementBound) return true;
    out = 0.0f;
    return false;
}

bool MessageReader::Bytes(size_t offset, size_t length, void* out) const {
    if (!Has(offset, length)) {
        std::memset(out, 0, length);
        return false;
    }
    std::memcpy(out, data_ + offset, length);
    return true;
}

size_t MessageReader::Text(size_t offset, size_t width, char* out, size_t capacity) const {
    if (!out || capacity == 0) return 0;
    size_t available = offset < size_ ? size_ - offset : 0;
    size_t span = width == 0 ? available : std::min(width, available);
    const unsigned char* from = data_ + std::min(offset, size_);
    // A double-byte character that does not fit whole is left out, not cut in half.
    size_t length =
        platform::AnsiPrefixLength(std::string_view(reinterpret_cast<const char*>(from), span), capacity - 1);
    std::memcpy(out, from, length);
    out[length] = '\0';
    return length;
}

std::u16string MessageReader::Text16(size_t offset, size_t width) const {
    size_t available = offset < size_ ? size_ - offset : 0;
    size_t span = (width == 0 ? available : std::min(width, available)) / 2;
    std::u16string text;
    for (size_t i = 0; i < span; ++i) {
        char16_t unit = static_cast<char16_t>(data_[offset + 2 * i] | (data_[offset + 2 * i + 1] << 8));
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

size_t MessageReader::BoundCount(int64_t count, size_t offset, size_t recordSize, size_t capacity) const {
    if (count <= 0 || recordSize == 0 || offset > size_) return 0;
    size_t fit = (size_ - offset) / recordSize;
    return std::min({static_cast<size_t>(count), fit, capacity});
}
