#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// One received message, handed over whole. Handlers read its fields in place at fixed offsets;
// the storage always reaches at least kNetPacketReadSpan bytes and everything past the received
// size is zero, so a field beyond the end of a short message reads as zero instead of as
// whatever memory follows.
class NetPacket {
public:
    // Copies `size` bytes (header included). Sizes below the header are the caller's error and
    // are stored as an empty header.
    NetPacket(const void* bytes, uint16_t size);
    // A packet's owner may be a derived type with its own clean-up; a fault reported there is
    // the pump's to catch and log, so one bad message never stops the queue.
    virtual ~NetPacket() noexcept(false);
    NetPacket(const NetPacket&) = delete;
    NetPacket& operator=(const NetPacket&) = delete;

    const MessageHeader* GetHeader() const { return reinterpret_cast<const MessageHeader*>(data_); }
    uint16_t GetType() const { return GetHeader()->usType; }
    // The bytes received, header included.
    uint16_t GetSize() const { return size_; }
    const unsigned char* GetData() const { return data_; }
    // Some answers echo the received record back after changing it in place.
    unsigned char* GetData() { return data_; }
    // Readable bytes: the message and its zero tail.
    size_t GetCapacity() const { return capacity_; }

private:
    unsigned char* data_;
    size_t capacity_;
    uint16_t size_;
};

// Covers the longest fixed layout any handler reads (the game event reminder, 1894 bytes).
constexpr size_t kNetPacketReadSpan = 2048;
