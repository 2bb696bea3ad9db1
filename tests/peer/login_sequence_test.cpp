/*
 * Runs the peer server and the client's network client in one process over loopback and checks the
 * exchange from the account check to the entry into the world, refusals included. The fixture
 * starts the peer from a settings object; Send writes a request, Receive runs client frames until
 * the answers lie in g_received, and Next takes them from there in arrival order. A test therefore
 * calls Receive with the number of messages it expects before it reads them. The ticket and port
 * in the answer to the server choice link the login connection to the game connection. Two tests
 * bypass the client and write their streams through a raw socket.
 */
#include "peer/login_sequence.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "peer/peer_server.h"
#include "platform/net/net_client.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_pump.h"

// Plays the client's side of the login road against the peer, byte by byte: every request is
// written here at the offsets of its layout, and every answer is read the same way, after the
// client's own network client and message pump have delivered it.
namespace {

using Bytes = std::vector<uint8_t>;

// The header is four bytes, size then type, each low byte first, and the size counts the header
// too: Record(10000, 62) begins 62, 0, 16, 39. Size must be at least 4. The rest stays zero, which
// later serves as padding and as the end of text fields.
Bytes Record(uint16_t type, uint16_t size) {
    Bytes m(size, 0);
    m[0] = size & 0xFF;
    m[1] = size >> 8;
    m[2] = type & 0xFF;
    m[3] = type >> 8;
    return m;
}
// Copies no terminator; the zeros left by Record end the text, so it has to be shorter than its
// field.
void PutText(Bytes& m, size_t offset, const std::string& text) {
    std::memcpy(m.data() + offset, text.data(), text.size());
}
// These copy the host's byte order, while Record spells out low byte first; the two agree on a
// little-endian host.
void Put16(Bytes& m, size_t offset, uint16_t v) { std::memcpy(m.data() + offset, &v, 2); }
void Put32(Bytes& m, size_t offset, uint32_t v) { std::memcpy(m.data() + offset, &v, 4); }
uint16_t Get16(const Bytes& m, size_t offset) {
    uint16_t v;
    std::memcpy(&v, m.data() + offset, 2);
    return v;
}
uint32_t Get32(const Bytes& m, size_t offset) {
    uint32_t v;
    std::memcpy(&v, m.data() + offset, 4);
    return v;
}
float GetF(const Bytes& m, size_t offset) {
    float v;
    std::memcpy(&v, m.data() + offset, 4);
    return v;
}
// A text field, required to end inside its width.
std::string GetText(const Bytes& m, size_t offset, size_t width) {
    const char* at = reinterpret_cast<const char*>(m.data() + offset);
    // strnlen stops at the width, so a field without a zero gives length == width and fails the
    // check below. A 32-byte field can thus hold 31 characters at most.
    size_t length = strnlen(at, width);
    EXPECT_LT(length, width) << "text at " << offset << " is not terminated inside its field";
    return std::string(at, length);
}

// Filled by a plain handler function that gets no pointer to the fixture, hence global. SetUp
// empties it because `taken` starts at 0 in each new fixture.
std::vector<Bytes> g_received;
int RecordEverything(NetPacket* p) {
    // Copies the bytes, so a test can read the message whatever becomes of the packet after the
    // handler returns.
    g_received.emplace_back(p->GetData(), p->GetData() + p->GetSize());
    return 1;
}

struct ReleaseClient {
    void operator()(INetClient* c) const { c->Release(); }
};

class LoginSequenceTest : public ::testing::Test {
protected:
    const std::string kAccount = "tester";
    const std::string kPassword = "open-sesame-42";

    // These values come back on the wire. The server entry's 3 and 77 stand at 40 and 44 of the
    // server list and must be repeated in the server choice; the map index and the position
    // reappear in the answer to entering the world.
    peer::PeerSettings Settings() {
        peer::PeerSettings s;
        s.account = kAccount;
        s.password = kPassword;
        s.servers = {peer::ServerEntry{3, 77, "Alpha", 1}};
        s.mapIndex = 2;
        s.x = 10;
        s.z = 20;
        s.monsterName = "Wolf";
        s.npcName = "Smith";
        return s;
    }
    void StartPeer(peer::PeerSettings settings) {
        sequence = std::make_unique<peer::LoginSequence>(std::move(settings));
        // The callback writes into the fixture, and the lock lets the peer log from a thread other
        // than the test's. The final search of the log takes the same lock.
        server.SetLog([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            peerLog += line + "\n";
        });
        sequence->Install(server);
        // No fixed port numbers are assumed: the tests ask LoginPort() and GamePort() after the
        // start.
        ASSERT_TRUE(server.Start(0, 0));
    }
    void SetUp() override {
        g_received.clear();
        // No test installs another handler, so the game server's answers are recorded through this
        // one as well.
        dispatcher.SetHandler(MessageStage::kLogin, RecordEverything);
    }
    // The peer stops while the log and its mutex still exist. Both are declared after `server` and
    // so are destroyed before it, yet the log callback uses them.
    void TearDown() override { server.Stop(); }

    bool ConnectTo(const char* address, int port) { return client->Init(address, port) && client->Connect(); }
    // A failed ASSERT_TRUE returns from this helper only; the test is marked as failed, but its
    // caller runs on.
    void Send(const Bytes& m) { ASSERT_TRUE(client->Send(m.data(), static_cast<int>(m.size()))); }
    // Runs the client's frame until `count` more messages were pumped; the next of them is
    // returned by Next().
    bool Receive(size_t count) {
        // Counts from the messages already taken, not from those already received, so an answer
        // that came early still counts. With two taken, Receive(1) waits for a third entry.
        size_t want = taken + count;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            client->Update();
            // The return value is not looked at, so a lost connection shows only as missing
            // messages and, after five seconds, a false result.
            PumpNetMessages(client.get(), dispatcher);
            if (g_received.size() >= want) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Without an unread message this gives an empty vector and leaves `taken` alone. Indexing that
    // vector would be out of bounds, which is why callers assert Receive first.
    Bytes Next() { return taken < g_received.size() ? g_received[taken++] : Bytes{}; }
    std::vector<uint16_t> RequestTypes(peer::Port port) {
        std::vector<uint16_t> types;
        for (const peer::Request& r : server.Requests())
            if (r.port == port) types.push_back(r.Type());
        return types;
    }

    Bytes LoginRequest(const std::string& password) {
        Bytes m = Record(1, 136);
        PutText(m, 4, kAccount);
        PutText(m, 36, password);
        PutText(m, 68, "00-11-22-33-44-55");
        Put32(m, 132, 7);
        return m;
    }
    // Logs in and picks the server; answers the ticket and the game server's port.
    std::string LogInAndChooseServer(uint16_t* gamePort) {
        // EXPECT instead of ASSERT, because a function that returns a value cannot use ASSERT;
        // after a failure the helper runs on.
        EXPECT_TRUE(ConnectTo("127.0.0.1", server.LoginPort()));
        Send(LoginRequest(kPassword));
        EXPECT_TRUE(Receive(2));
        // Drops the login result and the server list, so that the next message taken is the answer
        // to the choice.
        Next();
        Next();
        Bytes select = Record(3, 44);
        PutText(select, 4, kAccount);
        select[36] = 3;
        Put32(select, 40, 77);
        Send(select);
        EXPECT_TRUE(Receive(1));
        Bytes ready = Next();
        *gamePort = Get16(ready, 40);
        return GetText(ready, 45, 25);
    }
    // Reuses the closed client for the second connection; g_received and `taken` simply run on. It
    // does not wait for an answer, since one caller expects none.
    void EnterGameServer(const std::string& ticket, uint16_t port) {
        client->Close();
        ASSERT_TRUE(ConnectTo("127.0.0.1", port));
        Bytes login = Record(10000, 62);
        PutText(login, 4, kAccount);
        PutText(login, 36, ticket);
        Send(login);
    }

    peer::PeerServer server;
    std::unique_ptr<peer::LoginSequence> sequence;
    std::unique_ptr<INetClient, ReleaseClient> client{CreateWireClient()};
    MessageDispatcher dispatcher;
    size_t taken = 0;
    std::mutex logMutex;
    std::string peerLog;
};

TEST_F(LoginSequenceTest, TheClientSideWalksFromTheLoginIntoTheWorld) {
    StartPeer(Settings());
    // Client and peer share this process, so capturing its output from here on lets the end of the
    // test search what both printed for the password and the ticket.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();

    ASSERT_TRUE(ConnectTo("127.0.0.1", server.LoginPort()));
    Send(LoginRequest(kPassword));
    ASSERT_TRUE(Receive(2));
    Bytes result = Next();
    EXPECT_EQ(Get16(result, 2), 2);
    EXPECT_EQ(result[4], 1);
    Bytes info = Next();
    // Must hold before going on: the reads below reach offset 80 and would run past a shorter
    // record.
    ASSERT_EQ(info.size(), 84u);
    EXPECT_EQ(Get16(info, 2), 10008);
    EXPECT_EQ(info[40], 3);
    EXPECT_EQ(Get32(info, 44), 77u);
    EXPECT_EQ(GetText(info, 48, 32), "Alpha");
    EXPECT_EQ(info[80], 1);

    Bytes select = Record(3, 44);
    PutText(select, 4, kAccount);
    select[36] = 3;
    Put32(select, 40, 77);
    Send(select);
    ASSERT_TRUE(Receive(1));
    Bytes ready = Next();
    EXPECT_EQ(Get16(ready, 2), 10001);
    EXPECT_EQ(ready[4], 3);
    EXPECT_EQ(ready[44], 0);
    std::string address = GetText(ready, 5, 35);
    uint16_t port = Get16(ready, 40);
    std::string ticket = GetText(ready, 45, 25);
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(port, server.GamePort());
    // 24 characters and the terminator exactly fill the 25-byte field.
    EXPECT_EQ(ticket.size(), 24u);

    // The hand-over: the same client object, closed and pointed at the announced address.
    client->Close();
    // Shows that the hand-over leaves no login connection behind before the game connection is
    // opened.
    EXPECT_TRUE(server.WaitForNoConnections(peer::Port::kLogin, 5000));
    ASSERT_TRUE(ConnectTo(address.c_str(), port));
    Bytes gameLogin = Record(10000, 62);
    PutText(gameLogin, 4, kAccount);
    PutText(gameLogin, 36, ticket);
    Send(gameLogin);
    ASSERT_TRUE(Receive(1));
    Bytes roles = Next();
    ASSERT_EQ(roles.size(), 404u);
    EXPECT_EQ(Get16(roles, 2), 10002);
    EXPECT_EQ(roles[4], 0);

    Bytes create = Record(10003, 42);
    PutText(create, 4, "Hero");
    // The distinct values, 2 at 38 and 23 at 40, are found again at 43 and 44 of the answer to
    // entering, which shows that the peer kept the created role.
    create[36] = 1;
    create[37] = 1;
    create[38] = 2;
    create[39] = 1;
    create[40] = 23;
    create[41] = 3;
    Send(create);
    ASSERT_TRUE(Receive(1));
    Bytes created = Next();
    EXPECT_EQ(Get16(created, 2), 10131);
    EXPECT_EQ(Get32(created, 8), 1u);

    Bytes enter = Record(10006, 62);
    PutText(enter, 4, "Hero");
    PutText(enter, 36, ticket);
    Send(enter);
    ASSERT_TRUE(Receive(3));
    Bytes self = Next();
    EXPECT_EQ(Get16(self, 2), 10016);
    EXPECT_EQ(GetText(self, 8, 32), "Hero");
    EXPECT_EQ(self[40], 1);   // sex
    EXPECT_EQ(self[41], 1);   // camp
    EXPECT_EQ(self[43], 2);   // profession
    EXPECT_EQ(self[44], 23);  // hair
    EXPECT_EQ(Get16(self, 46), 2);
    EXPECT_EQ(Get16(self, 48), 0);
    // Ids below 5000 belong to the player; the scene objects checked later lie in 5000 to 9999 and
    // 10000 to 29999, so the ranges do not overlap. The id also fits the 16-bit field of the scene
    // request.
    uint32_t playerId = Get32(self, 52);
    EXPECT_GT(playerId, 0u);
    EXPECT_LT(playerId, 5000u);
    EXPECT_EQ(GetF(self, 56), 10.0f);
    EXPECT_EQ(GetF(self, 64), 20.0f);
    EXPECT_EQ(Get32(self, 100), 0u);  // the first entry into the world
    Bytes property = Next();
    EXPECT_EQ(Get16(property, 2), 10036);
    EXPECT_EQ(property.size(), 116u);
    EXPECT_EQ(GetText(property, 4, 32), "Hero");
    EXPECT_EQ(property[88], 1);  // level
    Bytes bags = Next();
    EXPECT_EQ(Get16(bags, 2), 10027);
    EXPECT_EQ(Get32(bags, 8), 1u);
    EXPECT_EQ(Get32(bags, 12), 0u) << "contents";
    EXPECT_EQ(bags[16], 0);
    EXPECT_EQ(bags[17], 0);
    // Two set bits go with two item records of 32 bytes each: 24 + 2 * 32 = 88 bytes in all, the
    // second record starting at 56.
    EXPECT_EQ(Get32(bags, 20), 0b11u);
    ASSERT_EQ(bags.size(), 24u + 2 * 32u);
    EXPECT_EQ(Get32(bags, 24), 4001u);
    EXPECT_EQ(bags[24 + 30], 20) << "the potions' count";
    EXPECT_EQ(Get32(bags, 56), 1102u);
    EXPECT_EQ(bags[56 + 30], 1);

    Bytes scene = Record(10007, 32);
    Put16(scene, 4, static_cast<uint16_t>(playerId));
    PutText(scene, 6, ticket);
    Send(scene);
    ASSERT_TRUE(Receive(2));
    // The order of the rows matters: the monster must arrive before the npc.
    for (auto [kind, name, lowest, highest] :
         {std::tuple{18u, "Wolf", 10000u, 29999u}, std::tuple{17u, "Smith", 5000u, 9999u}}) {
        Bytes object = Next();
        ASSERT_EQ(object.size(), 628u);
        EXPECT_EQ(Get16(object, 2), 10017);
        EXPECT_EQ(Get32(object, 12), kind);
        EXPECT_GE(Get32(object, 8), lowest);
        EXPECT_LE(Get32(object, 8), highest);
        EXPECT_EQ(Get16(object, 16), 2);
        EXPECT_EQ(GetText(object, 102, 64), name);
        EXPECT_GT(Get32(object, 244), 0u);
    }
    // Then a step naming the player itself, and the monster's patrol: a walk begin per leg and
    // a walk end.
    ASSERT_TRUE(Receive(5));
    Bytes own = Next();
    EXPECT_EQ(Get16(own, 2), 10159);
    EXPECT_EQ(Get32(own, 4), playerId);
    // Three begins and one end, with the message before them, make up the five awaited.
    for (uint16_t type : {10013, 10013, 10013, 10014}) {
        Bytes walk = Next();
        EXPECT_EQ(Get16(walk, 2), type);
        EXPECT_GE(Get32(walk, 4), 10000u);
    }

    std::u16string line = u"Hero\uFF1Ahello";
    // Ten characters and a terminator give 2 * 11 = 22 bytes. The record rounds that up to 24, so
    // it is 16 + 24 = 40 bytes long.
    uint32_t textBytes = static_cast<uint32_t>(2 * (line.size() + 1));
    Bytes talk = Record(10029, static_cast<uint16_t>(16 + ((textBytes + 3) & ~3u)));
    Put32(talk, 4, playerId);
    Put32(talk, 8, textBytes);
    talk[13] = 4;
    // Copies only the 20 bytes of characters; the terminator is already there as zeros.
    std::memcpy(talk.data() + 16, line.data(), 2 * line.size());
    Send(talk);
    Bytes ping = Record(10012, 4);
    Send(ping);
    ASSERT_TRUE(Receive(2));
    // Whole records are compared: the peer has to echo both unchanged and in the order sent.
    EXPECT_EQ(Next(), talk);
    EXPECT_EQ(Next(), ping);

    std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(RequestTypes(peer::Port::kLogin), (std::vector<uint16_t>{1, 3}));
    EXPECT_EQ(RequestTypes(peer::Port::kGame),
              (std::vector<uint16_t>{10000, 10003, 10006, 10007, 10029, 10012}));
    // Every request was recorded as sent, the login request with its password field.
    EXPECT_EQ(server.Requests().front().bytes, LoginRequest(kPassword));
    // Neither side printed a secret.
    std::lock_guard<std::mutex> lock(logMutex);
    for (const std::string& secret : {kPassword, ticket}) {
        EXPECT_EQ(out.find(secret), std::string::npos);
        EXPECT_EQ(peerLog.find(secret), std::string::npos);
    }
}

TEST_F(LoginSequenceTest, AWrongPasswordIsRefusedWithoutAServerList) {
    StartPeer(Settings());
    ASSERT_TRUE(ConnectTo("127.0.0.1", server.LoginPort()));
    Send(LoginRequest("not-the-password"));
    ASSERT_TRUE(Receive(1));
    Bytes result = Next();
    EXPECT_EQ(Get16(result, 2), 2);
    EXPECT_EQ(result[4], 0);
    // A server choice after the refusal is not answered either: the next answer on the
    // connection is the one to the login that follows it.
    Bytes select = Record(3, 44);
    PutText(select, 4, kAccount);
    select[36] = 3;
    Put32(select, 40, 77);
    Send(select);
    Send(LoginRequest(kPassword));
    ASSERT_TRUE(Receive(1));
    // An answer to the choice would carry type 10001 and stand here instead. The server list that
    // follows a successful login is left unread.
    Bytes next = Next();
    EXPECT_EQ(Get16(next, 2), 2);
    EXPECT_EQ(next[4], 1);
}

TEST_F(LoginSequenceTest, TheGameServerTurnsAwayATicketItDidNotIssue) {
    StartPeer(Settings());
    uint16_t port = 0;
    std::string ticket = LogInAndChooseServer(&port);
    // Changes one character to one that surely differs and keeps the length, so only the ticket's
    // value is wrong.
    ticket[0] = ticket[0] == 'A' ? 'B' : 'A';
    EnterGameServer(ticket, port);
    // Makes sure that the request reached the peer, so the loss awaited below follows the ticket
    // and not a failed send.
    ASSERT_TRUE(server.WaitForRequest(peer::Port::kGame, 10000, 5000));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (client->GetState() != INetClient::kStateLost && std::chrono::steady_clock::now() < deadline) {
        client->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(client->GetState(), INetClient::kStateLost);
    EXPECT_EQ(PumpNetMessages(client.get(), dispatcher), -1);
    // The helper took three messages from the login server; equality means that the game server
    // sent none before closing.
    EXPECT_TRUE(g_received.size() == taken);
}

TEST_F(LoginSequenceTest, KnownRolesAreListedAtTheirOffsetsAndCanBeDeleted) {
    peer::PeerSettings settings = Settings();
    peer::RoleRecord first;
    first.name = "First";
    first.camp = 1;
    first.profession = 3;
    first.level = 12;
    first.sex = 0;
    first.hair = 41;
    first.face = 2;
    first.equipment[3] = 2190;
    // Copied, so both roles carry 2190 in equipment[3]; they differ in name, level and
    // equipment[10].
    peer::RoleRecord second = first;
    second.name = "Second";
    second.level = 7;
    second.equipment[10] = 1234;
    settings.roles = {first, second};
    StartPeer(settings);

    uint16_t port = 0;
    std::string ticket = LogInAndChooseServer(&port);
    EnterGameServer(ticket, port);
    ASSERT_TRUE(Receive(1));
    Bytes roles = Next();
    EXPECT_EQ(roles[4], 2);
    // The first role: name at 5, its six bytes at 37, one spare byte, equipment from 44.
    EXPECT_EQ(GetText(roles, 5, 32), "First");
    EXPECT_EQ(Bytes(roles.begin() + 37, roles.begin() + 43), (Bytes{1, 3, 12, 0, 41, 2}));
    // The spare bytes bring the equipment to a multiple of four, 43 to 44 here and 142 to 144
    // below. The names therefore lie 99 bytes apart, the equipment 100.
    EXPECT_EQ(Get32(roles, 44 + 3 * 4), 2190u);
    // The second: name at 104, its six bytes at 136, two spare bytes, equipment from 144.
    EXPECT_EQ(GetText(roles, 104, 32), "Second");
    EXPECT_EQ(Bytes(roles.begin() + 136, roles.begin() + 142), (Bytes{1, 3, 7, 0, 41, 2}));
    EXPECT_EQ(Get32(roles, 144 + 10 * 4), 1234u);

    // The same deletion twice: 8 answers the one that removes the role, 7 the one that no longer
    // finds it.
    for (auto [role, result] : {std::pair{"Second", 8u}, std::pair{"Second", 7u}}) {
        Bytes remove = Record(10004, 68);
        PutText(remove, 4, kAccount);
        PutText(remove, 36, role);
        Send(remove);
        ASSERT_TRUE(Receive(1));
        Bytes answer = Next();
        EXPECT_EQ(Get16(answer, 2), 10131);
        EXPECT_EQ(Get32(answer, 8), result);
    }
    // A name already taken is refused.
    Bytes create = Record(10003, 42);
    // "First" is still listed, as only "Second" was deleted. The answer is 5, where a successful
    // creation gave 1.
    PutText(create, 4, "First");
    Send(create);
    ASSERT_TRUE(Receive(1));
    EXPECT_EQ(Get32(Next(), 8), 5u);
}

// Writes `bytes` in one piece on a raw connection to the port and answers whether the peer hung
// up without sending anything back. The client would never send such streams; a raw socket
// stands in for a broken one.
bool HangsUpWithoutAnswer(uint16_t port, const Bytes& bytes) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Bounds the recv below, so a peer that keeps the connection open fails the test instead of
    // blocking it.
    timeval wait{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = htons(port);
    bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
                ::send(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    char byte;
    // recv gives 0 only for an orderly close. A byte sent back gives 1, a timeout or a reset gives
    // -1, and all of these count as false.
    bool hungUp = sent && ::recv(fd, &byte, 1, 0) == 0;
    ::close(fd);
    return hungUp;
}

TEST_F(LoginSequenceTest, AnImpossibleRequestSizeEndsThePeersConnection) {
    StartPeer(Settings());
    Bytes broken = Record(1, 4);
    // The header now claims two bytes, less than its own four, while four are really sent.
    broken[0] = 2;
    EXPECT_TRUE(HangsUpWithoutAnswer(server.LoginPort(), broken));
}

TEST_F(LoginSequenceTest, RequestsBehindOneThatEndsTheConnectionAreNotAnswered) {
    StartPeer(Settings());
    // A game login without a ticket ends the connection; the ping written right behind it in
    // the same piece is neither recorded nor echoed.
    Bytes login = Record(10000, 62);
    PutText(login, 4, kAccount);
    Bytes both = login;
    Bytes ping = Record(10012, 4);
    // Joined into one buffer of 62 + 4 = 66 bytes, so that a single send carries both requests.
    both.insert(both.end(), ping.begin(), ping.end());
    EXPECT_TRUE(HangsUpWithoutAnswer(server.GamePort(), both));
    EXPECT_EQ(RequestTypes(peer::Port::kGame), std::vector<uint16_t>{10000});
}

}  // namespace
