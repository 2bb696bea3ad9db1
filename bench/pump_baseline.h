#pragma once
#include <benchmark/benchmark.h>
#include <time.h>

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
#include "support/bench_report.h"

// The pump's own cost: a dispatcher whose three stages decline every message and whose only case
// counts the attack reports it is handed. Handler benchmarks are held against its rate.
namespace pumpbench {

inline int64_t g_noOpHandled = 0;
// The no-op pump's rate measured last in this run: messages a second of the thread's processor
// time, as the benchmarks' own rates count.
inline double g_noOpRate = 0;

inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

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
    void AwaitAnswer(uint16_t) override {}
    std::deque<NetPacket*> queue;
};

// Pumps `batch` copies of the 100-byte report from memory through the no-op dispatcher each
// iteration; items are the reports handled.
inline void PumpNoOpFromMemory(benchmark::State& state, int batch) {
    std::vector<unsigned char> bytes = NoOpAttackMessage();
    MemoryClient client;
    g_noOpHandled = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < batch; ++i) client.queue.push_back(new NetPacket(bytes.data(), kNoOpMessageSize));
        state.ResumeTiming();
        const double start = ThreadSeconds();
        PumpNetMessages(&client, NoOpDispatcher());
        seconds += ThreadSeconds() - start;
    }
    state.SetItemsProcessed(g_noOpHandled);
    if (seconds > 0) g_noOpRate = static_cast<double>(g_noOpHandled) / seconds;
}

// Queues copies of `batch` while the clock stands, then pumps them through `dispatcher`, each
// iteration; `before`, when given, runs first with the clock stopped (a scene to restore);
// items are the messages pumped. With `atLeastShare` the rate is a figure too, share_of_no_op,
// held to that share of the no-op pump's rate measured before it in the run.
inline void PumpBatchFromMemory(benchmark::State& state, const std::vector<std::vector<uint8_t>>& batch,
                                MessageDispatcher& dispatcher, const std::function<void()>& before = {},
                                double atLeastShare = 0) {
    MemoryClient client;
    int64_t handled = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (before) before();
        for (const std::vector<uint8_t>& bytes : batch)
            client.queue.push_back(new NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
        state.ResumeTiming();
        const double start = ThreadSeconds();
        PumpNetMessages(&client, dispatcher);
        seconds += ThreadSeconds() - start;
        handled += static_cast<int64_t>(batch.size());
    }
    state.SetItemsProcessed(handled);
    if (atLeastShare > 0 && g_noOpRate > 0 && seconds > 0) {
        state.counters["share_of_no_op"] = static_cast<double>(handled) / seconds / g_noOpRate;
        benchsupport::SetTarget(state, "share_of_no_op", benchsupport::Bound::kAtLeast, atLeastShare);
    }
}

}  // namespace pumpbench
