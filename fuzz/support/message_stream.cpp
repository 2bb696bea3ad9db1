/*
 * Walks the input front to back, handing the visitor a separate copy of each message with its
 * first two fields rewritten, so the visitor may change it freely.
 */
#include "support/message_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/net/message_header.h"

namespace fuzzsupport {

void ForEachMessage(const uint8_t* data, size_t size, std::span<const uint16_t> types,
                    const std::function<void(std::vector<uint8_t>& message)>& visit) {
    while (size >= sizeof(MessageHeader)) {
        uint16_t field;
        std::memcpy(&field, data, sizeof field);
        // With 10 bytes left, a field of 400 takes all 10, and so does a field smaller than the
        // header.
        size_t length = field >= sizeof(MessageHeader) && field <= size ? field : size;
        length = std::min<size_t>(length, kMaxMessageSize);
        std::vector<uint8_t> message(data, data + length);
        data += length;
        size -= length;
        const uint16_t received = static_cast<uint16_t>(length);
        std::memcpy(&message[0], &received, sizeof received);
        uint16_t type;
        std::memcpy(&type, &message[2], sizeof type);
        if (!types.empty() && std::find(types.begin(), types.end(), type) == types.end())
            type = types[type % types.size()];
        std::memcpy(&message[2], &type, sizeof type);
        visit(message);
    }
}

}  // namespace fuzzsupport
