#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "peer/login_sequence.h"
#include "peer/peer_server.h"
#include "peer/peer_settings.h"
#include "peer/request_recorder.h"

// The peer's scenarios, driven over loopback by a bare socket: every request is written here at
// the offsets of its layout and every answer read the same way, apart from both the client's and
// the peer's own records.
namespace peertest {

using Bytes = std::vector<uint8_t>;

inline Bytes Record(uint16_t type, uint16_t size) {
    Bytes m(size, 0);
    m[0] = size & 0xFF;
    m[1] = size >> 8;
    m[2] = type & 0xFF;
    m[3] = type >> 8;
    return m;
}
inline void PutText(Bytes& m, size_t offset, const std::string& text) {
    std::memcpy(m.data() + offset, text.data(), text.size());
}
inline void Put32(Bytes& m, size_t offset, uint32_t v) { std::memcpy(m.data() + offset, &v, 4); }
inline uint16_t Get16(const Bytes& m, size_t offset) {
    uint16_t v;
    std::memcpy(&v, m.data() + offset, 2);
    return v;
}
inline uint32_t Get32(const Bytes& m, size_t offset) {
    uint32_t v;
    std::memcpy(&v, m.data() + offset, 4);
    return v;
}
inline uint16_t Type(const Bytes& m) { return Get16(m, 2); }
inline std::string GetText(const Bytes& m, size_t offset, size_t width) {
    const char* at = reinterpret_cast<const char*>(m.data() + offset);
    return std::string(at, strnlen(at, width));
}

inline const std::string kAccount = "tester";
inline const std::string kPassword = "open-sesame-42";

inline Bytes Login(const std::string& password = kPassword, uint32_t version = 7,
                   const std::string& adapter = "00-1A-2B-3C-4D-5E") {
    Bytes m = Record(1, 136);
    PutText(m, 4, kAccount);
    PutText(m, 36, password);
    PutText(m, 68, adapter);
    Put32(m, 132, version);
    return m;
}
inline Bytes SelectServer(uint8_t id, uint32_t key) {
    Bytes m = Record(3, 44);
    PutText(m, 4, kAccount);
    m[36] = id;
    Put32(m, 40, key);
    return m;
}
inline Bytes GameLogin(const std::string& ticket) {
    Bytes m = Record(10000, 62);
    PutText(m, 4, kAccount);
    PutText(m, 36, ticket);
    return m;
}
inline Bytes CreateRole(const std::string& name, uint8_t camp = 1, uint8_t campAgain = 1) {
    Bytes m = Record(10003, 42);
    PutText(m, 4, name);
    m[36] = 0;  // female
    m[37] = camp;
    m[38] = 2;
    m[39] = campAgain;
    m[40] = 74;
    m[41] = 4;
    return m;
}
inline Bytes DeleteRole(const std::string& role) {
    Bytes m = Record(10004, 68);
    PutText(m, 4, kAccount);
    PutText(m, 36, role);
    return m;
}
inline Bytes EnterGame(const std::string& role, const std::string& ticket) {
    Bytes m = Record(10006, 62);
    PutText(m, 4, role);
    PutText(m, 36, ticket);
    return m;
}

inline Bytes EnterScene(uint32_t playerId, const std::string& ticket) {
    Bytes m = Record(10007, 32);
    m[4] = playerId & 0xFF;
    m[5] = (playerId >> 8) & 0xFF;
    PutText(m, 6, ticket);
    return m;
}
inline Bytes AppearanceShow(uint32_t flag) {
    Bytes m = Record(10165, 12);
    Put32(m, 8, flag);
    return m;
}
// MSG_KITBAG_SYNC as the client sends it for a bag slot that came to differ from what it was
// told: what lies there now, or item -4 for a slot emptied.
inline Bytes KitbagSync(int32_t bag, int32_t slot, int32_t itemId, int32_t count) {
    Bytes m = Record(10095, 52);
    Put32(m, 4, static_cast<uint32_t>(bag));
    Put32(m, 8, static_cast<uint32_t>(slot));
    Put32(m, 12, static_cast<uint32_t>(itemId));
    Put32(m, 24, static_cast<uint32_t>(count));
    return m;
}
inline float GetF(const Bytes& m, size_t offset) {
    float v;
    std::memcpy(&v, m.data() + offset, 4);
    return v;
}

// One TCP connection playing the client.
class Connection {
public:
    ~Connection() {
        if (fd_ >= 0) ::close(fd_);
    }
    // False when the connection is refused.
    bool Open(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        at.sin_port = htons(port);
        return ::connect(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    }
    void Send(const Bytes& m) {
        ASSERT_EQ(::send(fd_, m.data(), m.size(), MSG_NOSIGNAL), static_cast<ssize_t>(m.size()));
    }
    // The next message; null once the peer has ended the connection (or after 5 s of nothing,
    // which fails the test that expected a message).
    std::optional<Bytes> Next() {
        while (buffer_.size() < 4 || buffer_.size() < Get16(buffer_, 0)) {
            if (!Fill()) return std::nullopt;
        }
        size_t size = Get16(buffer_, 0);
        Bytes m(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(size));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(size));
        return m;
    }
    std::vector<Bytes> Next(size_t count) {
        std::vector<Bytes> messages;
        for (size_t i = 0; i < count; ++i) {
            auto m = Next();
            if (!m) break;
            messages.push_back(*m);
        }
        return messages;
    }
    // Stops sending and collects every answer the peer still gives before it ends the
    // connection: whatever it answered to the requests already sent, and nothing more.
    std::vector<Bytes> Rest() {
        ::shutdown(fd_, SHUT_WR);
        std::vector<Bytes> messages;
        while (auto m = Next()) messages.push_back(*m);
        EXPECT_TRUE(ended_) << "the peer did not end the connection";
        EXPECT_TRUE(buffer_.empty()) << "a message was cut short";
        return messages;
    }

private:
    bool Fill() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return false;
        uint8_t chunk[4096];
        ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
        if (got <= 0) {
            ended_ = true;
            return false;
        }
        buffer_.insert(buffer_.end(), chunk, chunk + got);
        return true;
    }
    int fd_ = -1;
    Bytes buffer_;
    bool ended_ = false;
};

class PeerScenarioTest : public ::testing::Test {
protected:
    // Starts the peer with the account above and the scenario options given.
    void Start(const std::vector<std::string>& scenario) {
        // A fresh peer each time: the old one stops before its sequence goes.
        server = std::make_unique<peer::PeerServer>();
        settings = peer::PeerSettings();
        {
            std::lock_guard<std::mutex> lock(logMutex);
            log.clear();
        }
        std::vector<std::string> args = {"--login-port", "1",      "--game-port", "1",
                                         "--account",    kAccount, "--password",  kPassword};
        args.insert(args.end(), scenario.begin(), scenario.end());
        std::string error;
        ASSERT_TRUE(peer::ParsePeerArguments(args, &settings, &error)) << error;
        sequence = std::make_unique<peer::LoginSequence>(settings);
        server->SetLog([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            log += line + "\n";
        });
        sequence->Install(*server);
        if (clock) server->SetClock(clock);
        if (!settings.recordFile.empty()) {
            ASSERT_TRUE(recorder.Open(settings.recordFile, &error)) << error;
            recorder.Install(*server);
        }
        ASSERT_TRUE(server->Start(0, 0));
    }
    void TearDown() override { server.reset(); }

    std::string Log() {
        std::lock_guard<std::mutex> lock(logMutex);
        return log;
    }
    // Logs in on `login`, chooses the server and answers the hand-over.
    Bytes HandOver(Connection& login, uint8_t id = 1, uint32_t key = 1) {
        EXPECT_TRUE(login.Open(server->LoginPort()));
        login.Send(Login());
        auto answers = login.Next(1 + settings.servers.size());
        EXPECT_EQ(answers.size(), 1 + settings.servers.size());
        login.Send(SelectServer(id, key));
        return login.Next().value_or(Bytes(72, 0));
    }
    // Walks the road up to the game server's first answers; returns the ticket.
    std::string ArriveAtGameServer(Connection& game) {
        Connection login;
        std::string ticket = GetText(HandOver(login), 45, 25);
        EXPECT_TRUE(game.Open(server->GamePort()));
        game.Send(GameLogin(ticket));
        return ticket;
    }

    // From the game server's first answer into the scene with the first role; answers the
    // player's id.
    uint32_t EnterTheScene(Connection& game) {
        std::string ticket = ArriveAtGameServer(game);
        EXPECT_EQ(game.Next(1).size(), 1u);
        game.Send(EnterGame("Hero1", ticket));
        auto entered = game.Next(3);
        EXPECT_EQ(entered.size(), 3u);
        if (entered.empty()) return 0;
        const uint32_t playerId = Get32(entered[0], 52);
        Bytes scene = Record(10007, 32);
        scene[4] = playerId & 0xFF;
        scene[5] = (playerId >> 8) & 0xFF;
        PutText(scene, 6, ticket);
        game.Send(scene);
        return playerId;
    }
    // The messages that come next, up to and with the first of `type`.
    static std::vector<Bytes> NextUpTo(Connection& game, uint16_t type) {
        std::vector<Bytes> read;
        while (auto m = game.Next()) {
            read.push_back(*m);
            if (Type(*m) == type) break;
        }
        return read;
    }

    peer::PeerSettings settings;
    // The server's clock when a test sets one before Start; the monotonic clock otherwise.
    peer::PeerClock clock;
    std::unique_ptr<peer::PeerServer> server;
    std::unique_ptr<peer::LoginSequence> sequence;
    peer::RequestRecorder recorder;
    std::mutex logMutex;
    std::string log;
};

}  // namespace peertest
