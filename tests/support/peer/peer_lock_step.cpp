#include "support/peer/peer_lock_step.h"

#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>

#include "platform/net/wire_client.h"

namespace testsupport {

namespace {

// The port of the socket's own end, or of the end it is connected to; 0 when it has none.
uint16_t PortOf(int fd, bool own) {
    sockaddr_in at{};
    socklen_t length = sizeof at;
    auto* address = reinterpret_cast<sockaddr*>(&at);
    const int result = own ? getsockname(fd, address, &length) : getpeername(fd, address, &length);
    if (result != 0 || at.sin_family != AF_INET) return 0;
    return ntohs(at.sin_port);
}

bool IsConnectedStream(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode)) return false;
    int type = 0;
    int listening = 0;
    socklen_t length = sizeof type;
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) return false;
    length = sizeof listening;
    return getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) == 0 && listening == 0;
}

uint16_t PortNumber(const peer::PeerServer& server, peer::Port port) {
    return port == peer::Port::kLogin ? server.LoginPort() : server.GamePort();
}

}  // namespace

int PeerLockStep::FindSocket(uint16_t localPort) {
    if (socket_ >= 0 && IsConnectedStream(socket_) && PortOf(socket_, true) == localPort) return socket_;
    socket_ = -1;
    DIR* descriptors = opendir("/proc/self/fd");
    if (descriptors == nullptr) return -1;
    while (const dirent* entry = readdir(descriptors)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == dirfd(descriptors)) continue;
        // The peer's own sockets have the listening ports as their own ends, never the
        // client's port.
        if (IsConnectedStream(static_cast<int>(fd)) && PortOf(static_cast<int>(fd), true) == localPort) {
            socket_ = static_cast<int>(fd);
            break;
        }
    }
    closedir(descriptors);
    return socket_;
}

PeerLockStep::Unrest PeerLockStep::Check(const WireClient* client) {
    const uint16_t local = client != nullptr ? client->LocalPort() : 0;
    int fd = -1;
    uint16_t remote = 0;  // 0 once a reset has cut the socket off from its other end
    if (local != 0) {
        fd = FindSocket(local);
        if (fd < 0) return {"the client's socket is not among this process's descriptors", true};
        remote = PortOf(fd, false);
        if (remote != 0 && remote != server_.LoginPort() && remote != server_.GamePort())
            return {"the client is connected to port " + std::to_string(remote) + ", not to the peer", true};
    }
    const std::vector<peer::ConnectionTraffic> traffic = server_.Traffic();
    // The client's connection is the latest from its port: an earlier one from the same port
    // went to the other listening port, or ended long ago.
    const peer::ConnectionTraffic* mine = nullptr;
    for (const peer::ConnectionTraffic& t : traffic) {
        if (local != 0 && t.clientPort == local && (remote == 0 || PortNumber(server_, t.port) == remote))
            mine = &t;
    }
    for (const peer::ConnectionTraffic& t : traffic) {
        if (&t != mine && t.open)
            return {"the peer has not yet seen the end of connection " + std::to_string(t.connection) +
                    ", which the client left"};
    }
    if (local == 0) return {};
    if (mine == nullptr) return {"the peer has not yet accepted the client's connection"};
    if (mine->unsent != 0) return {"the client's socket has not taken all answers yet"};
    if (mine->open && mine->received != client->BytesSent()) return {"requests are on their way to the peer"};
    int waiting = 0;
    if (ioctl(fd, FIONREAD, &waiting) != 0) return {"the client's socket cannot say what waits in it", true};
    if (mine->sent != client->BytesReceived() + static_cast<uint64_t>(waiting))
        return {"answers are on their way to the client"};
    if (!mine->open) {
        pollfd end{fd, POLLRDHUP, 0};
        if (poll(&end, 1, 0) != 1 || (end.revents & (POLLRDHUP | POLLHUP | POLLERR)) == 0)
            return {"the end of the connection is on its way to the client"};
    }
    return {};
}

::testing::AssertionResult PeerLockStep::Settle(INetClient* client, int deadlineMs) {
    const WireClient* wire = nullptr;
    if (client != nullptr) {
        wire = dynamic_cast<const WireClient*>(client);
        if (wire == nullptr) return ::testing::AssertionFailure() << "the client does not talk over the wire";
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    server_.Pump();
    for (;;) {
        const Unrest unrest = Check(wire);
        if (unrest.why.empty()) return ::testing::AssertionSuccess();
        if (unrest.hopeless || std::chrono::steady_clock::now() >= deadline)
            return ::testing::AssertionFailure() << "the exchange with the peer cannot rest: " << unrest.why;
        // What is still on its way either wakes one of the peer's sockets or shows in the
        // client's at the next check; the wait only keeps this loop from spinning meanwhile.
        server_.Pump(1);
    }
}

}  // namespace testsupport
