#include "support/loopback_peer.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/net/net_client.h"

namespace fuzzsupport {
namespace {

[[noreturn]] void Fail(const char* what) {
    std::perror(what);
    std::abort();
}

}  // namespace

LoopbackPeer::LoopbackPeer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) Fail("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) Fail("bind");
    if (::listen(listener_, 4) != 0) Fail("listen");
    socklen_t length = sizeof address;
    if (::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) Fail("getsockname");
    port_ = ntohs(address.sin_port);
}

LoopbackPeer::~LoopbackPeer() {
    Reset();
    ::close(listener_);
}

void LoopbackPeer::Connect(INetClient* client) {
    Reset();
    if (!client->Init("127.0.0.1", port_) || !client->Connect()) Fail("client connect");
    connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection_ < 0) Fail("accept");
}

void LoopbackPeer::Deliver(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t sent = ::send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return;  // the client has gone; nothing more reaches it
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    // Loopback hands bytes to the receiving socket as it transmits them; waiting for their
    // acknowledgement instead would wait out delayed acknowledgements. The wait only covers a
    // busy machine, and is bounded so that a client that stopped reading cannot stall the
    // fuzzer; a client that closed its end answers with a reset, after which nothing goes out.
    for (int tries = 0; tries < 10000; ++tries) {
        tcp_info info{};
        socklen_t length = sizeof info;
        if (::getsockopt(connection_, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return;
        if (info.tcpi_state != TCP_ESTABLISHED && info.tcpi_state != TCP_CLOSE_WAIT) return;
        int unsent = 0;
        if (::ioctl(connection_, SIOCOUTQNSD, &unsent) != 0 || unsent == 0) return;
        ::usleep(10);
    }
}

size_t LoopbackPeer::Drain() {
    size_t total = 0;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::recv(connection_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0) return total;
        total += static_cast<size_t>(got);
    }
}

void LoopbackPeer::Hangup() { ::shutdown(connection_, SHUT_WR); }

void LoopbackPeer::Reset() {
    if (connection_ < 0) return;
    linger abort{1, 0};
    ::setsockopt(connection_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(connection_);
    connection_ = -1;
}

}  // namespace fuzzsupport
