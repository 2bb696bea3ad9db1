#pragma once
#include <cstdint>
#include <cstring>
#include <deque>

#include "platform/net/message_header.h"
#include "platform/net/net_client.h"
#include "platform/net/net_packet.h"

namespace fuzzsupport {

// Hands the input's messages to the pump and checks what the cases send back: an answer whose
// size field is not its length would break the stream's framing, so it stops the run.
class PumpClient : public INetClient {
public:
    void Release() override {}
    bool Init(const char*, int) override { return true; }
    bool Connect() override { return true; }
    void Close() override {}
    void Update() override {}
    int GetState() override { return kStateConnected; }
    NetPacket* FrontPacket() override { return queue.empty() ? nullptr : queue.front(); }
    bool Send(const void* record, int length) override {
        uint16_t field = 0;
        if (length >= 2) std::memcpy(&field, record, sizeof field);
        if (length < static_cast<int>(sizeof(MessageHeader)) || field != length) __builtin_trap();
        return true;
    }
    int PopPacket() override {
        if (queue.empty()) return -1;
        queue.pop_front();
        return static_cast<int>(queue.size());
    }
    void AwaitAnswer(uint16_t) override {}
    std::deque<NetPacket*> queue;
};

}  // namespace fuzzsupport
