// The peer pumped on the test's thread in lock-step with the client's own wire client: each rest
// leaves the whole of the peer's part for the client's next Update, and ends of connections on
// either side are seen at a fixed point too.
#include "support/peer/peer_lock_step.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "peer/byte_writer.h"
#include "peer/peer_server.h"
#include "platform/net/wire_client.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kAskMany = 7;    // answered with kAnswers messages of kAnswerSize bytes
constexpr uint16_t kAskEnd = 9;     // answered with one message, then the connection ends
constexpr uint16_t kAskFlood = 11;  // answered with more than both sockets can hold (16 MB)
constexpr uint16_t kAskLate = 13;   // answered with one message 10 s late, another at once
constexpr int kAnswers = 40;
constexpr size_t kAnswerSize = 1000;

Bytes Request(uint16_t type) { return peer::ByteWriter(type, 8).U32(4, type).Take(); }

struct ReleaseClient {
    void operator()(INetClient* c) const { c->Release(); }
};

class PeerLockStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (peer::Port port : {peer::Port::kLogin, peer::Port::kGame}) {
            server.SetHandler(port, kAskMany, [this](peer::Link& link, const peer::ByteReader&) {
                handlerThreads.push_back(std::this_thread::get_id());
                for (int i = 0; i < kAnswers; ++i) link.Send(peer::ByteWriter(100, kAnswerSize).Take());
            });
            server.SetHandler(port, kAskEnd, [](peer::Link& link, const peer::ByteReader&) {
                link.Send(peer::ByteWriter(101, 8).Take());
                link.Close();
            });
            server.SetHandler(port, kAskFlood, [](peer::Link& link, const peer::ByteReader&) {
                for (int i = 0; i < 16 * 1024; ++i) link.Send(peer::ByteWriter(102, kAnswerSize).Take());
            });
        }
        server.SetHandler(peer::Port::kGame, kAskLate, [](peer::Link& link, const peer::ByteReader&) {
            link.SendAfter(peer::ByteWriter(103, 8).Take(), 10000);
            link.Send(peer::ByteWriter(104, 8).Take());
        });
        server.SetClock([this] { return now; });
        server.SetCloseHandler([this](peer::Port, int connection) { closed.push_back(connection); });
        ASSERT_TRUE(server.Listen(0, 0));
    }
    WireClient& Wire() { return *static_cast<WireClient*>(client.get()); }
    void ConnectTo(uint16_t port) {
        ASSERT_TRUE(client->Init("127.0.0.1", port));
        ASSERT_TRUE(client->Connect());
    }
    void Send(uint16_t type) {
        const Bytes request = Request(type);
        ASSERT_TRUE(client->Send(request.data(), static_cast<int>(request.size())));
    }
    // Pops every queued message; answers their types.
    std::vector<uint16_t> TakeAll() {
        std::vector<uint16_t> types;
        while (NetPacket* p = client->FrontPacket()) {
            client->PopPacket();
            types.push_back(p->GetType());
            delete p;
        }
        return types;
    }

    peer::PeerServer server;
    testsupport::PeerLockStep lockStep{server};
    std::unique_ptr<INetClient, ReleaseClient> client{CreateWireClient()};
    std::vector<std::thread::id> handlerThreads;
    std::vector<int> closed;
    uint64_t now = 50000;
};

TEST_F(PeerLockStepTest, EveryAnswerWaitsForTheNextUpdateAndNothingRunsBetweenRests) {
    ConnectTo(server.LoginPort());
    Send(kAskMany);
    Send(kAskMany);
    // Without a pump the server has no thread that could accept or answer.
    EXPECT_TRUE(server.Traffic().empty());
    EXPECT_TRUE(server.Requests().empty());

    ASSERT_TRUE(lockStep.Settle(client.get()));
    const std::vector<peer::ConnectionTraffic> traffic = server.Traffic();
    ASSERT_EQ(traffic.size(), 1u);
    EXPECT_EQ(traffic[0].port, peer::Port::kLogin);
    EXPECT_EQ(traffic[0].clientPort, Wire().LocalPort());
    EXPECT_EQ(traffic[0].received, 16u);
    EXPECT_EQ(traffic[0].sent, 2 * kAnswers * kAnswerSize);
    EXPECT_EQ(traffic[0].unsent, 0u);
    EXPECT_TRUE(traffic[0].open);
    EXPECT_EQ(handlerThreads, std::vector<std::thread::id>(2, std::this_thread::get_id()));

    client->Update();
    EXPECT_EQ(TakeAll(), std::vector<uint16_t>(2 * kAnswers, 100));
    EXPECT_EQ(Wire().BytesReceived(), 2 * kAnswers * kAnswerSize);
}

TEST_F(PeerLockStepTest, AConnectionThePeerEndsIsLostAtTheNextUpdateBehindItsLastAnswer) {
    ConnectTo(server.GamePort());
    Send(kAskEnd);
    ASSERT_TRUE(lockStep.Settle(client.get()));
    ASSERT_EQ(server.Traffic().size(), 1u);
    EXPECT_FALSE(server.Traffic()[0].open);
    EXPECT_EQ(closed, std::vector<int>{server.Traffic()[0].connection});

    client->Update();
    EXPECT_EQ(TakeAll(), std::vector<uint16_t>{101});
    EXPECT_EQ(client->GetState(), INetClient::kStateLost);
    EXPECT_TRUE(lockStep.Settle(client.get()));
}

TEST_F(PeerLockStepTest, AConnectionTheClientLeftIsEndedByThePeerBeforeTheRest) {
    ConnectTo(server.LoginPort());
    Send(kAskMany);
    ASSERT_TRUE(lockStep.Settle(client.get()));
    // The hand-over: the same client closes and connects to the game port.
    ConnectTo(server.GamePort());
    Send(kAskMany);
    ASSERT_TRUE(lockStep.Settle(client.get()));
    const std::vector<peer::ConnectionTraffic> traffic = server.Traffic();
    ASSERT_EQ(traffic.size(), 2u);
    EXPECT_FALSE(traffic[0].open);
    EXPECT_EQ(closed, std::vector<int>{traffic[0].connection});
    EXPECT_EQ(traffic[1].port, peer::Port::kGame);
    EXPECT_TRUE(traffic[1].open);
    EXPECT_EQ(traffic[1].received, 8u);

    client->Close();
    ASSERT_TRUE(lockStep.Settle(client.get()));
    EXPECT_EQ(closed.size(), 2u);
    EXPECT_FALSE(server.Traffic()[1].open);
}

TEST_F(PeerLockStepTest, AnExchangeThatCannotRestFailsWithItsReason) {
    // The client's socket fills up long before the peer's answers end.
    ConnectTo(server.LoginPort());
    Send(kAskFlood);
    ::testing::AssertionResult rest = lockStep.Settle(client.get(), 200);
    EXPECT_FALSE(rest);
    EXPECT_NE(std::string(rest.message()).find("not taken all answers"), std::string::npos) << rest.message();

    // Connected to another server, it fails at once.
    peer::PeerServer other;
    ASSERT_TRUE(other.Listen(0, 0));
    ConnectTo(other.LoginPort());
    rest = lockStep.Settle(client.get());
    EXPECT_FALSE(rest);
    EXPECT_NE(std::string(rest.message()).find("not to the peer"), std::string::npos) << rest.message();
}

TEST_F(PeerLockStepTest, ADelayedAnswerLeavesOnceItsTimeHasCome) {
    ConnectTo(server.GamePort());
    Send(kAskLate);
    Send(kAskLate);
    ASSERT_TRUE(lockStep.Settle(client.get()));
    client->Update();
    EXPECT_EQ(TakeAll(), (std::vector<uint16_t>{104, 104}));

    now += 9999;
    ASSERT_TRUE(lockStep.Settle(client.get()));
    client->Update();
    EXPECT_TRUE(TakeAll().empty());
    now += 1;
    ASSERT_TRUE(lockStep.Settle(client.get()));
    client->Update();
    EXPECT_EQ(TakeAll(), (std::vector<uint16_t>{103, 103}));
}

}  // namespace
