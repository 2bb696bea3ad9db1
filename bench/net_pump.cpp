#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <thread>
#include <vector>

#include "msg/message_dispatcher.h"
#include "msg/message_id.h"
#include "msg/message_pump.h"
#include "platform/net/net_client.h"

// Messages per second through the message pump: first from memory, so only the pump and the
// dispatch count, then from a loopback socket through the network client. Every message is a
// 100-byte attack report, which passes all three handler stages before the pump's own case.
namespace {

constexpr uint16_t kMessageSize = 100;
int64_t g_handled = 0;

int DeclineStage(NetPacket*) { return 0; }
void CountCase(NetPacket*) { ++g_handled; }

MessageDispatcher& NoOpDispatcher() {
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

std::vector<unsigned char> AttackMessage() {
    std::vector<unsigned char> m(kMessageSize, 0);
    uint16_t header[2] = {kMessageSize, MSG_ATTACK};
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

void BM_PumpFromMemory(benchmark::State& state) {
    const int batch = static_cast<int>(state.range(0));
    std::vector<unsigned char> bytes = AttackMessage();
    MemoryClient client;
    g_handled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < batch; ++i) client.queue.push_back(new NetPacket(bytes.data(), kMessageSize));
        state.ResumeTiming();
        PumpNetMessages(&client, NoOpDispatcher());
    }
    state.SetItemsProcessed(g_handled);
}
BENCHMARK(BM_PumpFromMemory)->Arg(1000);

void BM_PumpOverLoopback(benchmark::State& state) {
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
        state.SkipWithError("cannot listen on loopback");
        return;
    }
    INetClient* client = CreateWireClient();
    client->Init("127.0.0.1", ntohs(at.sin_port));
    if (!client->Connect()) {
        state.SkipWithError("cannot connect");
        client->Release();
        ::close(listener);
        return;
    }
    int server = ::accept(listener, nullptr, nullptr);

    // The server writes attack reports as fast as the client takes them.
    std::vector<unsigned char> burst;
    std::vector<unsigned char> one = AttackMessage();
    for (int i = 0; i < 640; ++i) burst.insert(burst.end(), one.begin(), one.end());
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop) {
            if (::send(server, burst.data(), burst.size(), MSG_NOSIGNAL) <= 0) return;
        }
    });

    g_handled = 0;
    for (auto _ : state) {
        client->Update();
        PumpNetMessages(client, NoOpDispatcher());
    }
    state.SetItemsProcessed(g_handled);

    stop = true;
    client->Release();
    ::shutdown(server, SHUT_RDWR);
    writer.join();
    ::close(server);
    ::close(listener);
}
BENCHMARK(BM_PumpOverLoopback);

}  // namespace
