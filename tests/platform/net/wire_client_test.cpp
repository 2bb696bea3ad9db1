#include "platform/net/wire_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/win/clock.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// A message of `size` bytes whose payload bytes are all `fill`.
Bytes Message(uint16_t type, uint16_t size, uint8_t fill = 0xAB) {
    Bytes m(size, fill);
    m[0] = size & 0xFF;
    m[1] = size >> 8;
    m[2] = type & 0xFF;
    m[3] = type >> 8;
    return m;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The server end of one loopback connection, driven by the test itself.
class LoopbackServer {
public:
    LoopbackServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int on = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
        EXPECT_EQ(::listen(listener_, 4), 0);
        socklen_t length = sizeof at;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &length);
        port_ = ntohs(at.sin_port);
    }
    ~LoopbackServer() {
        CloseClient();
        if (listener_ >= 0) ::close(listener_);
    }
    int port() const { return port_; }

    bool Accept() {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, 5000) != 1) return false;
        client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        return client_ >= 0;
    }
    void Write(const Bytes& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::send(client_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            ASSERT_GT(n, 0);
            done += static_cast<size_t>(n);
        }
    }
    // Whether everything written has reached the client's socket (its receipt acknowledged),
    // waiting at most five seconds: only then does the client's next update surely take it.
    bool Delivered() const {
        auto deadline = Clock::now() + std::chrono::seconds(5);
        for (;;) {
            int unacknowledged = 0;
            if (ioctl(client_, SIOCOUTQ, &unacknowledged) != 0) return false;
            if (unacknowledged == 0) return true;
            if (Clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Reads exactly n bytes, giving up after five seconds.
    Bytes Read(size_t n) {
        Bytes got;
        auto deadline = Clock::now() + std::chrono::seconds(5);
        while (got.size() < n && Clock::now() < deadline) {
            pollfd p{client_, POLLIN, 0};
            if (poll(&p, 1, 50) != 1) continue;
            uint8_t chunk[65536];
            ssize_t r = ::recv(client_, chunk, std::min(sizeof chunk, n - got.size()), 0);
            if (r <= 0) break;
            got.insert(got.end(), chunk, chunk + r);
        }
        return got;
    }
    // Reads at most `most` bytes of what has arrived, waiting a little for the first of them.
    Bytes ReadSome(size_t most) {
        pollfd p{client_, POLLIN, 0};
        if (poll(&p, 1, 50) != 1) return {};
        Bytes got(most);
        ssize_t r = ::recv(client_, got.data(), most, 0);
        got.resize(r > 0 ? static_cast<size_t>(r) : 0);
        return got;
    }
    void CloseClient() {
        if (client_ >= 0) ::close(client_);
        client_ = -1;
    }
    // The port of the client's end of the accepted connection.
    uint16_t ClientPort() const {
        sockaddr_in at{};
        socklen_t length = sizeof at;
        if (getpeername(client_, reinterpret_cast<sockaddr*>(&at), &length) != 0) return 0;
        return ntohs(at.sin_port);
    }

private:
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
};

struct ReleaseClient {
    void operator()(INetClient* c) const { c->Release(); }
};
using ClientPtr = std::unique_ptr<INetClient, ReleaseClient>;

class WireClientTest : public ::testing::Test {
protected:
    ClientPtr client{CreateWireClient()};
    LoopbackServer server;

    void ConnectToServer() {
        ASSERT_TRUE(client->Init("127.0.0.1", server.port()));
        ASSERT_TRUE(client->Connect());
        ASSERT_TRUE(server.Accept());
        EXPECT_EQ(client->GetState(), INetClient::kStateConnected);
    }
    // Updates the client until `done` holds; false after five seconds.
    bool UpdateUntil(const std::function<bool()>& done) {
        auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            client->Update();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Updates until the client has taken `total` bytes from the socket in all: it frames what
    // it takes in the same update, so whatever those bytes make whole is queued by then.
    bool ReceiveUpTo(uint64_t total) {
        auto* wire = static_cast<WireClient*>(client.get());
        return UpdateUntil([&] { return wire->BytesReceived() >= total; });
    }
    // Moves every queued message into `held`.
    void Queued() {
        while (NetPacket* p = client->FrontPacket()) {
            client->PopPacket();
            held.emplace_back(p);
        }
    }
    std::unique_ptr<NetPacket> Take() {
        NetPacket* p = client->FrontPacket();
        client->PopPacket();
        return std::unique_ptr<NetPacket>(p);
    }
    Bytes Content(const NetPacket& p) { return Bytes(p.GetData(), p.GetData() + p.GetSize()); }

    std::vector<std::unique_ptr<NetPacket>> held;
};

TEST_F(WireClientTest, StateIsIdleBeforeAnyConnectionAndSendIsRefused) {
    EXPECT_EQ(client->GetState(), INetClient::kStateIdle);
    Bytes ping = Message(10012, 4);
    EXPECT_FALSE(client->Send(ping.data(), 4));
    EXPECT_EQ(client->FrontPacket(), nullptr);
    EXPECT_EQ(client->PopPacket(), -1);
}

TEST_F(WireClientTest, ConnectToAClosedPortFailsAndLeavesTheStateAlone) {
    int closedPort;
    {
        LoopbackServer gone;
        closedPort = gone.port();
    }
    ASSERT_TRUE(client->Init("127.0.0.1", closedPort));
    EXPECT_FALSE(client->Connect());
    EXPECT_EQ(client->GetState(), INetClient::kStateIdle);
    EXPECT_FALSE(client->Init("127.0.0.1", 0));
    EXPECT_FALSE(client->Init(nullptr, 7000));
    EXPECT_FALSE(client->Connect());
}

TEST_F(WireClientTest, ConnectGivesUpOnAServerThatNeverAnswers) {
    // A listener whose accept queue is full leaves further handshakes unanswered. How many
    // connections a backlog of 0 holds is the kernel's business, so raw connections fill it until
    // one of them really stays unanswered; a kernel that answers or refuses them all instead
    // cannot show the case.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length);
    std::vector<int> fillers;
    auto closeAll = [&] {
        for (int fd : fillers) ::close(fd);
        ::close(listener);
    };
    bool unanswered = false;
    for (int i = 0; i < 16 && !unanswered; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        fillers.push_back(fd);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) continue;
        if (errno != EINPROGRESS) break;
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, 200) == 0) {
            unanswered = true;
            break;
        }
        int error = 0;
        socklen_t errorLength = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0 || error != 0) break;
    }
    if (!unanswered) {
        closeAll();
        GTEST_SKIP() << "this kernel answers every connection to a full listen queue";
    }
    static_cast<WireClient*>(client.get())->SetConnectTimeout(300);
    ASSERT_TRUE(client->Init("127.0.0.1", ntohs(at.sin_port)));
    EXPECT_FALSE(client->Connect());
    EXPECT_EQ(client->GetState(), INetClient::kStateIdle);
    closeAll();
}

TEST_F(WireClientTest, AMessageArrivingInPiecesIsQueuedOnceWhole) {
    ConnectToServer();
    Bytes m = Message(10016, 300);
    for (size_t i = 4; i < m.size(); ++i) m[i] = static_cast<uint8_t>(i);
    // Half a header, the rest of the header with part of the payload, then the remainder.
    server.Write(Bytes(m.begin(), m.begin() + 2));
    ASSERT_TRUE(ReceiveUpTo(2));
    EXPECT_EQ(client->FrontPacket(), nullptr);
    server.Write(Bytes(m.begin() + 2, m.begin() + 120));
    ASSERT_TRUE(ReceiveUpTo(120));
    EXPECT_EQ(client->FrontPacket(), nullptr);
    server.Write(Bytes(m.begin() + 120, m.end()));
    ASSERT_TRUE(UpdateUntil([&] { return client->FrontPacket() != nullptr; }));
    auto p = Take();
    EXPECT_EQ(p->GetType(), 10016);
    EXPECT_EQ(p->GetSize(), 300);
    EXPECT_EQ(Content(*p), m);
    EXPECT_EQ(client->FrontPacket(), nullptr);
}

TEST_F(WireClientTest, SeveralMessagesInOneWriteAreQueuedInOrder) {
    ConnectToServer();
    Bytes a = Message(2, 8, 1), b = Message(10008, 84, 2), c = Message(10012, 4);
    // The last one is cut: only its header has arrived.
    Bytes d = Message(10017, 628, 4);
    server.Write(Join({a, b, c, Bytes(d.begin(), d.begin() + 4)}));
    ASSERT_TRUE(ReceiveUpTo(a.size() + b.size() + c.size() + 4));
    Queued();
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(Content(*held[0]), a);
    EXPECT_EQ(Content(*held[1]), b);
    EXPECT_EQ(Content(*held[2]), c);
    server.Write(Bytes(d.begin() + 4, d.end()));
    ASSERT_TRUE(UpdateUntil([&] { return client->FrontPacket() != nullptr; }));
    EXPECT_EQ(Content(*Take()), d);
}

TEST_F(WireClientTest, AShortMessageReadsZerosPastItsEnd) {
    ConnectToServer();
    server.Write(Message(10017, 12, 0xFF));
    ASSERT_TRUE(UpdateUntil([&] { return client->FrontPacket() != nullptr; }));
    auto p = Take();
    ASSERT_GE(p->GetCapacity(), kNetPacketReadSpan);
    for (size_t i = 12; i < p->GetCapacity(); ++i) ASSERT_EQ(p->GetData()[i], 0) << "at " << i;
}

TEST_F(WireClientTest, AnImpossibleSizeFieldEndsTheConnectionAfterTheMessagesBeforeIt) {
    const uint16_t badSizes[] = {0, 2, 3, static_cast<uint16_t>(kMaxMessageSize + 1), 0xFFFF};
    for (uint16_t bad : badSizes) {
        SCOPED_TRACE(bad);
        ClientPtr fresh{CreateWireClient()};
        client.swap(fresh);
        LoopbackServer other;
        ASSERT_TRUE(client->Init("127.0.0.1", other.port()));
        ASSERT_TRUE(client->Connect());
        ASSERT_TRUE(other.Accept());
        Bytes header = {static_cast<uint8_t>(bad & 0xFF), static_cast<uint8_t>(bad >> 8), 0x11, 0x27};
        other.Write(Join({Message(10018, 8), header, Message(10018, 8)}));
        // Send is refused once the bad size has ended the connection.
        Bytes ping = Message(10012, 4);
        ASSERT_TRUE(UpdateUntil([&] { return !client->Send(ping.data(), 4); }));
        // The good message before the bad size is still handed out; the connection is gone.
        EXPECT_EQ(client->GetState(), INetClient::kStateConnected);
        ASSERT_NE(client->FrontPacket(), nullptr);
        EXPECT_EQ(Take()->GetType(), 10018);
        EXPECT_EQ(client->FrontPacket(), nullptr);
        EXPECT_EQ(client->GetState(), INetClient::kStateLost);
    }
}

TEST_F(WireClientTest, AServerThatHangsUpRightAfterItsLastMessageIsLostOnlyOnceItIsTaken) {
    ConnectToServer();
    server.Write(Join({Message(2, 8, 0), Message(10001, 72)}));
    server.CloseClient();
    // Send is refused once the client has seen the end of the stream, so the state below is
    // read with the connection surely gone and both messages still queued.
    Bytes ping = Message(10012, 4);
    ASSERT_TRUE(UpdateUntil([&] { return !client->Send(ping.data(), 4); }));
    EXPECT_EQ(client->GetState(), INetClient::kStateConnected);
    Take();
    EXPECT_EQ(client->GetState(), INetClient::kStateConnected);
    EXPECT_EQ(Take()->GetType(), 10001);
    EXPECT_EQ(client->GetState(), INetClient::kStateLost);
}

TEST_F(WireClientTest, CloseDiscardsTheQueueAndANewInitConnectsElsewhere) {
    ConnectToServer();
    server.Write(Message(10008, 84));
    ASSERT_TRUE(UpdateUntil([&] { return client->FrontPacket() != nullptr; }));
    client->Close();
    EXPECT_EQ(client->GetState(), INetClient::kStateLost);
    EXPECT_EQ(client->FrontPacket(), nullptr);
    Bytes ping = Message(10012, 4);
    EXPECT_FALSE(client->Send(ping.data(), 4));

    LoopbackServer game;
    ASSERT_TRUE(client->Init("127.0.0.1", game.port()));
    EXPECT_EQ(client->GetState(), INetClient::kStateLost);
    ASSERT_TRUE(client->Connect());
    ASSERT_TRUE(game.Accept());
    EXPECT_EQ(client->GetState(), INetClient::kStateConnected);
    EXPECT_TRUE(client->Send(ping.data(), 4));
    EXPECT_EQ(game.Read(4), ping);
    game.Write(Message(10002, 404));
    ASSERT_TRUE(UpdateUntil([&] { return client->FrontPacket() != nullptr; }));
    EXPECT_EQ(Take()->GetType(), 10002);
}

TEST_F(WireClientTest, TheLocalPortAndTheByteCountsBelongToTheCurrentConnection) {
    auto* wire = static_cast<WireClient*>(client.get());
    EXPECT_EQ(wire->LocalPort(), 0);
    ConnectToServer();
    EXPECT_EQ(wire->LocalPort(), server.ClientPort());
    Bytes login = Message(1, 136);
    ASSERT_TRUE(client->Send(login.data(), 136));
    EXPECT_EQ(server.Read(136), login);
    EXPECT_EQ(wire->BytesSent(), 136u);
    // Bytes count once taken from the socket, before their message is whole.
    Bytes answer = Message(10008, 84);
    server.Write(Join({answer, Bytes(answer.begin(), answer.begin() + 10)}));
    ASSERT_TRUE(UpdateUntil([&] { return wire->BytesReceived() == 94; }));

    // A server that hangs up takes the port away; the counts stay until the next connection.
    server.CloseClient();
    ASSERT_TRUE(UpdateUntil([&] { return wire->LocalPort() == 0; }));
    EXPECT_EQ(wire->BytesSent(), 136u);
    EXPECT_EQ(wire->BytesReceived(), 94u);
    ASSERT_TRUE(client->Connect());
    ASSERT_TRUE(server.Accept());
    EXPECT_EQ(wire->LocalPort(), server.ClientPort());
    EXPECT_EQ(wire->BytesSent(), 0u);
    EXPECT_EQ(wire->BytesReceived(), 0u);
}

TEST_F(WireClientTest, SendWritesExactlyTheRecordAndRefusesOnesThatLieAboutTheirSize) {
    ConnectToServer();
    Bytes login = Message(1, 136, 0x5A);
    EXPECT_TRUE(client->Send(login.data(), 136));
    EXPECT_EQ(server.Read(136), login);

    Bytes lying = Message(10012, 8);
    EXPECT_FALSE(client->Send(lying.data(), 4));  // says 8, handed over 4
    EXPECT_FALSE(client->Send(lying.data(), 3));
    EXPECT_FALSE(client->Send(nullptr, 4));
    Bytes huge = Message(10029, kMaxMessageSize);
    huge.resize(kMaxMessageSize + 4);
    EXPECT_FALSE(client->Send(huge.data(), static_cast<int>(huge.size())));
    Bytes ping = Message(10012, 4);
    EXPECT_TRUE(client->Send(ping.data(), 4));
    // Nothing of the refused records reached the server.
    EXPECT_EQ(server.Read(4), ping);
}

TEST_F(WireClientTest, RequestsTheSocketCannotTakeYetAreSentInOrderByLaterUpdates) {
    ConnectToServer();
    constexpr int kCount = 30000;
    Bytes all;
    for (int i = 0; i < kCount; ++i) {
        Bytes m = Message(10029, 100);
        std::memcpy(m.data() + 4, &i, sizeof i);
        ASSERT_TRUE(client->Send(m.data(), 100)) << i;
        all.insert(all.end(), m.begin(), m.end());
    }
    Bytes got;
    std::atomic<bool> finished{false};
    std::thread reader([&] {
        got = server.Read(all.size());
        finished = true;
    });
    // The reader gives up by itself after its own five seconds; this deadline is only a guard.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!finished && Clock::now() < deadline) {
        client->Update();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    reader.join();
    ASSERT_TRUE(finished) << "the reader did not finish";
    EXPECT_EQ(got, all);
}

TEST_F(WireClientTest, ALastingBacklogKeepsTheSendBufferBoundedAndTheBytesInOrder) {
    ConnectToServer();
    constexpr uint16_t kSize = 1000;
    // Ten times what may be waiting at once, so that a buffer which only ever grows while
    // requests keep backing up shows.
    constexpr uint32_t kCount = 10 * WireClient::kMaxPendingSendBytes / kSize;
    constexpr size_t kLag = 512 * 1024;
    auto* wire = static_cast<WireClient*>(client.get());
    Bytes got;
    auto take = [&](size_t most) {
        Bytes some = server.ReadSome(most);
        got.insert(got.end(), some.begin(), some.end());
        return !some.empty();
    };
    size_t largest = 0;
    uint32_t sent = 0;
    // The peer reads a little each time the client's backlog is full, so the backlog never
    // empties until the end.
    while (sent < kCount) {
        Bytes m = Message(10029, kSize);
        std::memcpy(m.data() + 4, &sent, sizeof sent);
        if (client->Send(m.data(), kSize)) {
            ++sent;
            largest = std::max(largest, wire->SendBufferCapacity());
            continue;
        }
        ASSERT_EQ(client->GetState(), INetClient::kStateConnected);
        for (size_t before = got.size(); got.size() - before < kLag;) ASSERT_TRUE(take(kLag));
        client->Update();
    }
    for (client->Update(); got.size() < size_t{kCount} * kSize; client->Update()) ASSERT_TRUE(take(1 << 20));
    // Twice the backlog and one request, and the growth of the vector that holds them.
    EXPECT_LE(largest, 2 * (2 * WireClient::kMaxPendingSendBytes + kMaxMessageSize));
    ASSERT_EQ(got.size(), size_t{kCount} * kSize);
    for (uint32_t i = 0; i < kCount; ++i) {
        uint32_t number = 0;
        std::memcpy(&number, got.data() + size_t{i} * kSize + 4, sizeof number);
        ASSERT_EQ(number, i);
        ASSERT_EQ(got[size_t{i} * kSize + 8], 0xAB);
    }
}

// The keep-alive's wait on the game's clock, which the test moves by hand: real time only
// bounds the waits for the loopback's bytes.
class WireClientSilenceTest : public WireClientTest {
protected:
    static constexpr uint64_t kLimit = WireClient::kSilenceLimitMs;
    static constexpr uint16_t kPing = 10012;

    void SetUp() override {
        clock.Set(5'000'000);
        platform::SetClockSource(&clock);
        ConnectToServer();
    }
    void TearDown() override { platform::SetClockSource(nullptr); }
    // One frame's update after `ms` of the game's time.
    int StateAfter(uint64_t ms) {
        clock.Advance(ms);
        client->Update();
        return client->GetState();
    }
    // The server's bytes, read by the client's next update at the present time.
    void Arrive(const Bytes& bytes) {
        auto* wire = static_cast<WireClient*>(client.get());
        const uint64_t before = wire->BytesReceived();
        server.Write(bytes);
        ASSERT_TRUE(server.Delivered());
        client->Update();
        ASSERT_EQ(wire->BytesReceived(), before + bytes.size());
    }

    platform::ManualClock clock;
};

// A server that only stays quiet is alive: an hour without a byte loses nothing. Once an answer
// is awaited, the limit's last millisecond without one ends the connection as a broken one ends.
TEST_F(WireClientSilenceTest, SilenceCountsOnlyWhileAnAnswerIsAwaited) {
    EXPECT_EQ(StateAfter(3600'000), INetClient::kStateConnected);
    client->AwaitAnswer(kPing);
    clock.Advance(20'000);
    // A second ask before the answer keeps the first one's start.
    client->AwaitAnswer(kPing);
    EXPECT_EQ(StateAfter(kLimit - 20'000 - 1), INetClient::kStateConnected);
    EXPECT_EQ(StateAfter(1), INetClient::kStateLost);
    Bytes ping = Message(kPing, 4);
    EXPECT_FALSE(client->Send(ping.data(), 4));
    EXPECT_EQ(static_cast<WireClient*>(client.get())->LocalPort(), 0);
}

// Any bytes after the ask are life, a piece of a message too: the limit counts again from them.
// The answer's type ends the wait; another message does not.
TEST_F(WireClientSilenceTest, BytesAfterTheAskPushTheLimitOnAndTheAnswerEndsTheWait) {
    client->AwaitAnswer(kPing);
    clock.Advance(kLimit - 1000);
    const Bytes walk = Message(10013, 40);
    ASSERT_NO_FATAL_FAILURE(Arrive(Bytes(walk.begin(), walk.begin() + 2)));
    EXPECT_EQ(StateAfter(kLimit - 1), INetClient::kStateConnected);
    ASSERT_NO_FATAL_FAILURE(Arrive(Bytes(walk.begin() + 2, walk.end())));
    EXPECT_EQ(StateAfter(kLimit - 1), INetClient::kStateConnected);
    clock.Advance(1);
    client->Update();
    EXPECT_EQ(static_cast<WireClient*>(client.get())->LocalPort(), 0);
    // The message that came whole before the end is still handed out, then the loss shows.
    ASSERT_NE(client->FrontPacket(), nullptr);
    EXPECT_EQ(Take()->GetType(), 10013);
    EXPECT_EQ(client->GetState(), INetClient::kStateLost);

    server.CloseClient();
    ConnectToServer();
    client->AwaitAnswer(kPing);
    clock.Advance(kLimit - 1);
    ASSERT_NO_FATAL_FAILURE(Arrive(Message(kPing, 4)));
    EXPECT_EQ(StateAfter(3600'000), INetClient::kStateConnected);
}

// The answer came in time but waited in the socket while one long frame ran (a map loading, a
// slow build): read at last, it is the server's answer, however late the frame.
TEST_F(WireClientSilenceTest, AnAnswerThatWaitedUnreadThroughALongFrameIsNoLoss) {
    client->AwaitAnswer(kPing);
    clock.Advance(200);
    server.Write(Message(kPing, 4));
    ASSERT_TRUE(server.Delivered());
    EXPECT_EQ(StateAfter(3 * kLimit), INetClient::kStateConnected);
    ASSERT_NE(client->FrontPacket(), nullptr);
    EXPECT_EQ(Take()->GetType(), kPing);
    EXPECT_EQ(StateAfter(3600'000), INetClient::kStateConnected);
}

}  // namespace
