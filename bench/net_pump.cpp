#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/net/net_client.h"
#include "protocol/message_pump.h"
#include "pump_baseline.h"

// Messages per second through the message pump: first from memory, so only the pump and the
// dispatch count, then from a loopback socket through the network client. Every message is a
// 100-byte attack report, which passes all three handler stages before the pump's own case.
namespace {

using pumpbench::g_noOpHandled;
using pumpbench::NoOpDispatcher;

void BM_PumpFromMemory(benchmark::State& state) {
    pumpbench::PumpNoOpFromMemory(state, static_cast<int>(state.range(0)));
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
    std::vector<unsigned char> one = pumpbench::NoOpAttackMessage();
    for (int i = 0; i < 640; ++i) burst.insert(burst.end(), one.begin(), one.end());
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop) {
            if (::send(server, burst.data(), burst.size(), MSG_NOSIGNAL) <= 0) return;
        }
    });

    g_noOpHandled = 0;
    for (auto _ : state) {
        client->Update();
        PumpNetMessages(client, NoOpDispatcher());
    }
    state.SetItemsProcessed(g_noOpHandled);

    stop = true;
    client->Release();
    ::shutdown(server, SHUT_RDWR);
    writer.join();
    ::close(server);
    ::close(listener);
}
BENCHMARK(BM_PumpOverLoopback);

}  // namespace
