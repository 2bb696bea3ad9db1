#include "platform/net/net_packet.h"

#include <algorithm>
#include <cstring>

NetPacket::NetPacket(const void* bytes, uint16_t size)
    : data_(), capacity_(std::max<size_t>(size, kNetPacketReadSpan)), size_(size) {
    data_.reset(new unsigned char[capacity_]());
    if (bytes && size >= sizeof(MessageHeader)) {
        std::memcpy(data_.get(), bytes, size);
    } else {
        size_ = 0;
    }
}

NetPacket::~NetPacket() noexcept(false) = default;
