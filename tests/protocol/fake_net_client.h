/*
 * Answers the INetClient calls from plain members, with no socket behind them, and counts the
 * state, front and pop calls. FrontPacket just looks and PopPacket just unlinks, so whoever pops a
 * packet must delete it; the destructor deletes what is still queued.
 */
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/net/net_client.h"

// An in-memory client: the test queues messages and sets the state, and reads what was sent.
class FakeNetClient : public INetClient {
public:
    ~FakeNetClient() override {
        for (NetPacket* p : queue) delete p;
    }
    void Release() override {}
    bool Init(const char*, int) override { return true; }
    bool Connect() override { return true; }
    void Close() override { state = kStateLost; }
    void Update() override {}
    int GetState() override {
        ++stateQueries;
        return state;
    }
    NetPacket* FrontPacket() override {
        ++fronts;
        return queue.empty() ? nullptr : queue.front();
    }
    // The bytes are recorded even when the connection is lost; the result alone tells the caller
    // so.
    bool Send(const void* record, int length) override {
        const auto* bytes = static_cast<const unsigned char*>(record);
        sent.emplace_back(bytes, bytes + length);
        return state == kStateConnected;
    }
    // Gives the number of packets left, so 0 after the last one, and -1 if there was none to pop.
    int PopPacket() override {
        ++pops;
        if (queue.empty()) return -1;
        queue.pop_front();
        return static_cast<int>(queue.size());
    }
    void AwaitAnswer(uint16_t type) override { awaited.push_back(type); }

    std::deque<NetPacket*> queue;
    std::vector<std::vector<unsigned char>> sent;
    // The answer types asked for with AwaitAnswer, in order.
    std::vector<uint16_t> awaited;
    int state = kStateConnected;
    int stateQueries = 0;
    int fronts = 0;
    int pops = 0;
};
