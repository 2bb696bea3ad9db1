#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "handlers/move_handler.h"
#include "handlers/pump_cases.h"
#include "handlers/skill_handler.h"
#include "login/login_handler.h"
#include "platform/net/net_client.h"
#include "platform/net/net_packet.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"

// The pump's own cost: a dispatcher whose three stages decline every message and whose only case
// counts the attack reports it is handed. Handler benchmarks are held against its rate.
namespace pumpbench {

inline int64_t g_noOpHandled = 0;

inline int DeclineStage(NetPacket*) { return 0; }
inline void CountCase(NetPacket*) { ++g_noOpHandled; }

inline MessageDispatcher& NoOpDispatcher() {
    static MessageDispatcher dispatcher = [] {
        MessageDispatcher d;
        d.SetHandler(MessageStage::kLogin, DeclineStage);
        d.SetHandler(MessageStage::kMove, DeclineStage);
        d.SetHandler(MessageStage::kSkill, DeclineStage);
        d.SetCase(MSG_ATTACK, CountCase);
        return d;
    }();
    return dispatcher;
}

// Every stage and case installed as the game installs them: the rate a handler benchmark measures.
inline MessageDispatcher& GameDispatcher() {
    static MessageDispatcher dispatcher = [] {
        MessageDispatcher d;
        d.SetHandler(MessageStage::kLogin, HandleLoginMessage);
        d.SetHandler(MessageStage::kMove, HandleMoveMessage);
        d.SetHandler(MessageStage::kSkill, HandleSkillMessage);
        InstallPumpCases(d);
        return d;
    }();
    return dispatcher;
}

// A 100-byte attack report, which passes all three stages before the pump's own case.
constexpr uint16_t kNoOpMessageSize = 100;
inline std::vector<unsigned char> NoOpAttackMessage() {
    std::vector<unsigned char> m(kNoOpMessageSize, 0);
    uint16_t header[2] = {kNoOpMessageSize, MSG_ATTACK};
    std::memcpy(m.data(), header, sizeof header);
    return m;
}

// Hands out messages queued in memory.
class MemoryClient : public INetClient {
public:
    void Release() override {}
    bool Init(const char*, int) override { return true; }
    bool Connect() override { return true; }
    void Close() override {}
    void Update() override {}
    int GetState() override { return kStateConnected; }
    NetPacket* FrontPacket() override { return queue.empty() ? nullptr : queue.front(); }
    bool Send(const void*, int) override { return true; }
    int PopPacket() override {
        if (queue.empty()) return -1;
        queue.pop_front();
        return static_cast<int>(queue.size());
    }
    std::deque<NetPacket*> queue;
};

// Pumps `batch` copies of the 100-byte report from memory through the no-op dispatcher each
// iteration; items are the reports handled.
inline void PumpNoOpFromMemory(benchmark::State& state, int batch) {
    std::vector<unsigned char> bytes = NoOpAttackMessage();
    MemoryClient client;
    g_noOpHandled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < batch; ++i) client.queue.push_back(new NetPacket(bytes.data(), kNoOpMessageSize));
        state.ResumeTiming();
        PumpNetMessages(&client, NoOpDispatcher());
    }
    state.SetItemsProcessed(g_noOpHandled);
}

// Queues copies of `batch` while the clock stands, then pumps them through `dispatcher`, each
// iteration; `before`, when given, runs first with the clock stopped (a scene to restore);
// items are the messages pumped.
inline void PumpBatchFromMemory(benchmark::State& state, const std::vector<std::vector<uint8_t>>& batch,
                                MessageDispatcher& dispatcher, const std::function<void()>& before = {}) {
    MemoryClient client;
    int64_t handled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (before) before();
        for (const std::vector<uint8_t>& bytes : batch)
            client.queue.push_back(new NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
        state.ResumeTiming();
        PumpNetMessages(&client, dispatcher);
        handled += static_cast<int64_t>(batch.size());
    }
    state.SetItemsProcessed(handled);
}

}  // namespace pumpbench
