// Messages the peer sends unasked: they reach the port's newest connection in the order the
// server took them up, between the answers, whether the server is pumped or runs on its thread.
// A silent peer sends nothing at all, as a server that hangs.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "peer/byte_writer.h"
#include "peer/peer_server.h"
#include "platform/net/wire_client.h"
#include "support/peer/peer_lock_step.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kAsk = 7;         // answered with one message, typed 200 + its number
constexpr uint16_t kAskAndPush = 8;  // pushes 399, then answers with 398
constexpr uint16_t kPushType = 300;  // pushed messages are 300 + n

Bytes Message(uint16_t type) { return peer::ByteWriter(type, 8).U32(4, type).Take(); }

// A bare client socket: blocking reads bounded by a time-out that only a failing run reaches.
class RawClient {
public:
    explicit RawClient(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        timeval limit{10, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        at.sin_port = htons(port);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    }
    ~RawClient() { Close(); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return connected_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool Send(uint16_t type) {
        const Bytes bytes = Message(type);
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Reads one whole message and answers its type; 0 when none came.
    uint16_t Read() {
        uint8_t header[4];
        if (!ReadAll(header, sizeof header)) return 0;
        const size_t size = header[0] | (header[1] << 8);
        if (size < sizeof header) return 0;
        Bytes rest(size - sizeof header);
        if (!ReadAll(rest.data(), rest.size())) return 0;
        return static_cast<uint16_t>(header[2] | (header[3] << 8));
    }
    // Loopback hands written bytes over at once, so what the server wrote is here already.
    bool NothingWaits() {
        uint8_t byte;
        return ::recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK) < 0 && errno == EAGAIN;
    }

private:
    bool ReadAll(uint8_t* to, size_t length) {
        for (size_t got = 0; got < length;) {
            const ssize_t n = ::recv(fd_, to + got, length - got, 0);
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
};

struct ReleaseClient {
    void operator()(INetClient* c) const { c->Release(); }
};
using ClientPtr = std::unique_ptr<INetClient, ReleaseClient>;

class PeerPushTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.SetLog([this](const std::string& line) { log += line + "\n"; });
        for (peer::Port port : {peer::Port::kLogin, peer::Port::kGame}) {
            server.SetHandler(port, kAsk, [this](peer::Link& link, const peer::ByteReader&) {
                link.Send(Message(static_cast<uint16_t>(200 + answers++)));
            });
            server.SetHandler(port, kAskAndPush, [this, port](peer::Link& link, const peer::ByteReader&) {
                server.Push(port, Message(399));
                link.Send(Message(398));
            });
        }
    }
    static ClientPtr Connect(uint16_t port) {
        ClientPtr client(CreateWireClient());
        EXPECT_TRUE(client->Init("127.0.0.1", port));
        EXPECT_TRUE(client->Connect());
        return client;
    }
    static void Send(INetClient& client, uint16_t type) {
        const Bytes request = Message(type);
        ASSERT_TRUE(client.Send(request.data(), static_cast<int>(request.size())));
    }
    static std::vector<uint16_t> TakeAll(INetClient& client) {
        client.Update();
        std::vector<uint16_t> types;
        while (NetPacket* p = client.FrontPacket()) {
            client.PopPacket();
            types.push_back(p->GetType());
            delete p;
        }
        return types;
    }

    peer::PeerServer server;
    testsupport::PeerLockStep lockStep{server};
    int answers = 0;
    std::string log;
};

TEST_F(PeerPushTest, PushesGoBehindTheAnswersGivenBeforeThemAndAheadOfLaterOnes) {
    ASSERT_TRUE(server.Listen(0, 0));
    ClientPtr client = Connect(server.GamePort());
    Send(*client, kAsk);
    ASSERT_TRUE(lockStep.Settle(client.get()));
    server.Push(peer::Port::kGame, Message(kPushType + 1));
    server.Push(peer::Port::kGame, Message(kPushType + 2));
    ASSERT_TRUE(lockStep.Settle(client.get()));
    Send(*client, kAsk);
    ASSERT_TRUE(lockStep.Settle(client.get()));
    // Queued while a request waits unread: the server takes the push up first.
    Send(*client, kAsk);
    server.Push(peer::Port::kGame, Message(kPushType + 3));
    ASSERT_TRUE(lockStep.Settle(client.get()));
    // A handler's own push follows the answer it gives in the same turn.
    Send(*client, kAskAndPush);
    ASSERT_TRUE(lockStep.Settle(client.get()));

    EXPECT_EQ(TakeAll(*client), (std::vector<uint16_t>{200, 301, 302, 201, 303, 202, 398, 399}));
    ASSERT_EQ(server.Traffic().size(), 1u);
    EXPECT_EQ(server.Traffic()[0].pushed, 4u);
    EXPECT_EQ(server.Traffic()[0].unsent, 0u);
}

TEST_F(PeerPushTest, OnlyThePortsNewestOpenConnectionGetsAPushAndWithoutOneItIsDropped) {
    ASSERT_TRUE(server.Listen(0, 0));
    // Pumps until the server has seen `count` connections open and `closed` of them end.
    const auto pumpUntil = [this](size_t count, size_t closed) {
        for (int turn = 0; turn < 1000; ++turn) {
            const std::vector<peer::ConnectionTraffic> traffic = server.Traffic();
            size_t ended = 0;
            for (const peer::ConnectionTraffic& t : traffic) ended += t.open ? 0 : 1;
            if (traffic.size() == count && ended == closed) return true;
            server.Pump(10);
        }
        return false;
    };
    RawClient older(server.GamePort());
    RawClient login(server.LoginPort());
    RawClient newer(server.GamePort());
    ASSERT_TRUE(older.Connected() && login.Connected() && newer.Connected());
    ASSERT_TRUE(pumpUntil(3, 0));

    server.Push(peer::Port::kGame, Message(kPushType + 1));
    server.Pump();
    EXPECT_EQ(newer.Read(), 301);
    EXPECT_TRUE(older.NothingWaits());
    EXPECT_TRUE(login.NothingWaits());

    // Once the newest has gone, the older one is the newest left.
    newer.Close();
    ASSERT_TRUE(pumpUntil(3, 1));
    server.Push(peer::Port::kGame, Message(kPushType + 2));
    server.Pump();
    EXPECT_EQ(older.Read(), 302);

    older.Close();
    ASSERT_TRUE(pumpUntil(3, 2));
    server.Push(peer::Port::kGame, Message(kPushType + 3));
    server.Pump();
    EXPECT_TRUE(login.NothingWaits());
    EXPECT_NE(log.find("no open game connection; message 303 not pushed"), std::string::npos) << log;

    const std::vector<peer::ConnectionTraffic> traffic = server.Traffic();
    ASSERT_EQ(traffic.size(), 3u);
    // The game connections in the order they came: older, then newer.
    std::vector<uint64_t> pushedToGame;
    for (const peer::ConnectionTraffic& t : traffic) {
        if (t.port == peer::Port::kGame) pushedToGame.push_back(t.pushed);
        if (t.port == peer::Port::kLogin) {
            EXPECT_EQ(t.pushed, 0u);
        }
    }
    EXPECT_EQ(pushedToGame, (std::vector<uint64_t>{1, 1}));
}

TEST_F(PeerPushTest, APushWakesTheServersOwnThread) {
    ASSERT_TRUE(server.Start(0, 0));
    RawClient client(server.GamePort());
    ASSERT_TRUE(client.Connected());
    // The answer shows the connection accepted; the pushes then have their connection.
    ASSERT_TRUE(client.Send(kAsk));
    EXPECT_EQ(client.Read(), 200);

    server.Push(peer::Port::kGame, Message(kPushType + 1));
    server.Push(peer::Port::kGame, Message(kPushType + 2));
    EXPECT_EQ(client.Read(), 301);
    EXPECT_EQ(client.Read(), 302);
    // The wake-ups the pushes gave do not stop the thread; Stop still does.
    server.Stop();
    ASSERT_EQ(server.Traffic().size(), 1u);
    EXPECT_EQ(server.Traffic()[0].pushed, 2u);
}

// Silent, the server still reads (the exchange rests) but answers nothing and holds its pushes;
// speaking again, it sends what it held, then answers what came meanwhile, in order. A client
// that leaves meanwhile is seen to go.
TEST_F(PeerPushTest, ASilentServerReadsButSendsNothingUntilItSpeaksAgain) {
    ASSERT_TRUE(server.Listen(0, 0));
    ClientPtr client = Connect(server.GamePort());
    Send(*client, kAsk);
    ASSERT_TRUE(lockStep.Settle(client.get()));
    server.SetSilent(true);
    Send(*client, kAsk);
    server.Push(peer::Port::kGame, Message(kPushType + 1));
    Send(*client, kAsk);
    ASSERT_TRUE(lockStep.Settle(client.get()));
    EXPECT_EQ(TakeAll(*client), (std::vector<uint16_t>{200}));
    ASSERT_EQ(server.Traffic().size(), 1u);
    EXPECT_EQ(server.Traffic()[0].received, 3 * Message(kAsk).size());

    server.SetSilent(false);
    ASSERT_TRUE(lockStep.Settle(client.get()));
    EXPECT_EQ(TakeAll(*client), (std::vector<uint16_t>{kPushType + 1, 200 + 1, 200 + 2}));

    server.SetSilent(true);
    client->Close();
    ASSERT_TRUE(lockStep.Settle(nullptr));
    EXPECT_FALSE(server.Traffic()[0].open);
}

}  // namespace
