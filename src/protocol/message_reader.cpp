/*
 * Copies texts out of a received message and limits record counts to what arrived. Text and Text16
 * clip the field to the bytes present before looking for its end.
 */
#include "protocol/message_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/net/net_packet.h"
#include "platform/win/code_page.h"

size_t MessageReader::Text(size_t offset, size_t width, char* out, size_t capacity) const {
    if (!out || capacity == 0) return 0;
    size_t available = offset < size_ ? size_ - offset : 0;
    size_t span = width == 0 ? available : std::min(width, available);
    // Clamped so that an offset past the end still forms a valid pointer, with a span of 0.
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
    // Halving drops an odd last byte: 7 bytes hold 3 units.
    size_t span = (width == 0 ? available : std::min(width, available)) / 2;
    const auto unitAt = [&](size_t i) {
        return static_cast<char16_t>(data_[offset + 2 * i] | (data_[offset + 2 * i + 1] << 8));
    };
    size_t length = 0;
    while (length < span && unitAt(length) != 0) ++length;
    std::u16string text(length, u'\0');
    for (size_t i = 0; i < length; ++i) text[i] = unitAt(i);
    return text;
}

size_t MessageReader::BoundCount(int64_t count, size_t offset, size_t recordSize, size_t capacity) const {
    // A negative count must leave here, as the cast below would make it huge.
    if (count <= 0 || recordSize == 0 || offset > size_) return 0;
    // With 100 bytes, offset 10 and 20-byte records, 4 fit, so a claim of 9 is cut to 4.
    size_t fit = (size_ - offset) / recordSize;
    return std::min({static_cast<size_t>(count), fit, capacity});
}
