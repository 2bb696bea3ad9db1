/*
 * Carries size-framed messages over one non-blocking TCP socket, driven by polling. Send() checks
 * a record, appends it to outbox_ and tries to write at once; Update() writes what is left, reads
 * into inbox_, where Frame() cuts complete messages off into received_, and then checks for
 * silence. FrontPacket() and PopPacket() hand those messages out in order of arrival. A negative
 * socket_ means there is no connection. Failures while sending or receiving go through Drop(),
 * which closes the socket but keeps received_, so code that calls such a step must test socket_
 * again before using it.
 */
#include "platform/net/wire_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/win/clock.h"
#include "platform/win/debug_output.h"

namespace {

// Diagnostics only: never the content of a message, which may carry a password or a ticket.
__attribute__((format(printf, 1, 2))) void Report(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(line, sizeof line - 1, format, args);
    va_end(args);
    if (length < 0) return;
    // vsnprintf returns the length of the untruncated text. A text of 300 characters is cut to
    // 254, the newline goes to index 254 and the terminator to 255, the last byte.
    size_t end = std::min<size_t>(static_cast<size_t>(length), sizeof line - 2);
    line[end] = '\n';
    line[end + 1] = '\0';
    platform::OutputDebugText(line);
}

// Tries the address as dotted numbers first and asks the resolver only when that fails. Of the
// resolver's answer only the first address is taken; the port stays the one set here.
bool ResolveIpv4(const std::string& address, int port, sockaddr_in* out) {
    std::memset(out, 0, sizeof *out);
    out->sin_family = AF_INET;
    out->sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, address.c_str(), &out->sin_addr) == 1) return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    out->sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

// Waits for the non-blocking connect to finish within the remaining time.
bool FinishConnect(int fd, int timeoutMs) {
    // The deadline is fixed once, so a wait interrupted by a signal resumes with the time left:
    // with 3000 ms, an interruption after 1000 leaves 2000.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLOUT, 0};
        int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        // A socket also becomes writable when its connect failed; SO_ERROR tells the two apart.
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return false;
        return error == 0;
    }
}

}  // namespace

INetClient* CreateWireClient() { return new WireClient(); }

WireClient::~WireClient() {
    if (socket_ >= 0) ::close(socket_);
}

void WireClient::Release() { delete this; }

bool WireClient::Init(const char* address, int port) {
    if (socket_ >= 0) Close();
    // Cleared before the checks, so after a failed Init the next Connect refuses instead of using
    // the previous address.
    address_.clear();
    port_ = 0;
    if (!address || port <= 0 || port > 65535) return false;
    // Addresses come from the configuration or from a server message; a host name never
    // needs more than this.
    address_.assign(address, strnlen(address, 255));
    port_ = port;
    return !address_.empty();
}

bool WireClient::Connect() {
    if (socket_ >= 0) Close();
    if (address_.empty() || port_ == 0) return false;
    sockaddr_in target;
    if (!ResolveIpv4(address_, port_, &target)) {
        Report("net: cannot resolve %s (port %d)", address_.c_str(), port_);
        return false;
    }
    // The socket stays non-blocking for its whole life; Flush and Receive rely on this to return
    // when there is nothing to do.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (result != 0 && !(errno == EINPROGRESS && FinishConnect(fd, connectTimeoutMs_))) {
        ::close(fd);
        return false;
    }
    int on = 1;
    // Sends small requests at once instead of holding them back until earlier data is
    // acknowledged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Must run before socket_ takes the new descriptor, because it closes whatever socket_ holds.
    // Messages left from a lost connection are discarded only here, so a failed attempt to
    // reconnect keeps them readable.
    EndStream();
    received_.clear();
    socket_ = fd;
    state_ = kStateConnected;
    bytesSent_ = 0;
    bytesReceived_ = 0;
    lastReceivedMs_ = 0;
    return true;
}

uint16_t WireClient::LocalPort() const {
    if (socket_ < 0) return 0;
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
        local.sin_family != AF_INET)
        return 0;
    return ntohs(local.sin_port);
}

// Resets everything tied to the byte stream and also works without an open socket. received_ and
// state_ are left to the caller: Close empties the queue, Drop keeps it.
void WireClient::EndStream() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    inbox_.clear();
    inboxStart_ = 0;
    outbox_.clear();
    outboxStart_ = 0;
    awaitedType_ = -1;
}

void WireClient::Close() {
    EndStream();
    received_.clear();
    state_ = kStateLost;
}

void WireClient::Drop(const char* why) {
    // Reported before EndStream, since LocalPort needs the socket still open.
    Report("net: connection to %s:%d from port %u ended: %s, after %llu bytes sent and %llu received",
           address_.c_str(), port_, static_cast<unsigned>(LocalPort()), why,
           static_cast<unsigned long long>(bytesSent_), static_cast<unsigned long long>(bytesReceived_));
    EndStream();
    state_ = kStateLost;
}

void WireClient::Update() {
    if (socket_ < 0) return;
    Flush();
    if (socket_ >= 0) Receive();
    // Judged after the reading: bytes that waited in the socket while a frame ran long (a map
    // loading, a slow machine) are the server's sign of life, however late they are read.
    if (socket_ >= 0) CheckSilence();
}

void WireClient::AwaitAnswer(uint16_t type) {
    // A negative awaitedType_ means no wait is running.
    if (socket_ < 0 || awaitedType_ >= 0) return;
    awaitedType_ = type;
    awaitedSinceMs_ = platform::GetClockNowMs();
}

void WireClient::CheckSilence() {
    if (awaitedType_ < 0) return;
    // If the wait began at 1000 ms and bytes last came at 5000, the silence counts from 5000;
    // bytes older than the wait do not shorten it.
    const uint64_t since = std::max(awaitedSinceMs_, lastReceivedMs_);
    const uint64_t now = platform::GetClockNowMs();
    // The first test keeps the unsigned subtraction from wrapping to a huge silence when the clock
    // reads earlier than since.
    if (now < since || now - since < kSilenceLimitMs) return;
    char why[96];
    std::snprintf(why, sizeof why, "nothing received for %llu s while answer %d was awaited",
                  static_cast<unsigned long long>(kSilenceLimitMs / 1000), awaitedType_);
    Drop(why);
}

void WireClient::Flush() {
    while (outboxStart_ < outbox_.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would by default end the process.
        ssize_t sent =
            ::send(socket_, outbox_.data() + outboxStart_, outbox_.size() - outboxStart_, MSG_NOSIGNAL);
        if (sent > 0) {
            // The kernel may take only part: of 1000 bytes it may accept 600, and the loop goes on
            // with the other 400.
            outboxStart_ += static_cast<size_t>(sent);
            bytesSent_ += static_cast<uint64_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        // The kernel's buffer is full, which is no failure: the rest waits for the next Update or
        // Send.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        Drop("send failed");
        return;
    }
    outbox_.clear();
    outboxStart_ = 0;
}

void WireClient::Receive() {
    constexpr size_t kChunk = 64 * 1024;
    size_t taken = 0;
    // Keeps a fast sender from holding up the frame; the rest waits in the socket. The limit is
    // tested before each read, so the last one may overshoot it by almost a chunk.
    while (taken < kMaxReceiveBytesPerUpdate) {
        size_t used = inbox_.size();
        // recv writes straight into the grown tail, and the second resize cuts off what it did not
        // fill.
        inbox_.resize(used + kChunk);
        ssize_t got = ::recv(socket_, inbox_.data() + used, kChunk, 0);
        inbox_.resize(used + (got > 0 ? static_cast<size_t>(got) : 0));
        if (got > 0) {
            taken += static_cast<size_t>(got);
            bytesReceived_ += static_cast<uint64_t>(got);
            lastReceivedMs_ = platform::GetClockNowMs();
            // Framing after each read queues the last complete messages before a following recv
            // reports the end of the connection.
            Frame();
            if (socket_ < 0) return;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        Drop(got == 0 ? "closed by the server" : "receive failed");
        return;
    }
}

void WireClient::Frame() {
    for (;;) {
        size_t available = inbox_.size() - inboxStart_;
        if (available < sizeof(MessageHeader)) break;
        MessageHeader header;
        // Copied out because a message can start at any offset, aligned or not.
        std::memcpy(&header, inbox_.data() + inboxStart_, sizeof header);
        // A size below the header must end the stream: with 0 the loop would never advance.
        // Messages already framed stay queued.
        if (header.usSize < sizeof(MessageHeader) || header.usSize > kMaxMessageSize) {
            Report("net: message size %d out of range", header.usSize);
            Drop("bad message size");
            return;
        }
        if (available < header.usSize) break;
        received_.push_back(std::make_unique<NetPacket>(inbox_.data() + inboxStart_, header.usSize));
        if (header.usType == awaitedType_) awaitedType_ = -1;
        inboxStart_ += header.usSize;
    }
    if (inboxStart_ == inbox_.size()) {
        inbox_.clear();
        inboxStart_ = 0;
    } else if (inboxStart_ > 0) {
        // Moves an incomplete message to the front: with 10 bytes holding a message of 6, the
        // remaining 4 move to offset 0 and wait for more.
        inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(inboxStart_));
        inboxStart_ = 0;
    }
}

int WireClient::GetState() {
    if (state_ == kStateLost && !received_.empty()) return kStateConnected;
    return state_;
}

NetPacket* WireClient::FrontPacket() { return received_.empty() ? nullptr : received_.front().get(); }

// Nothing is deleted here, so the pointer from FrontPacket must be taken first; popping without it
// loses the packet.
int WireClient::PopPacket() {
    if (received_.empty()) return -1;
    // The caller took the message from FrontPacket and owns it from here on.
    received_.front().release();
    received_.pop_front();
    return static_cast<int>(received_.size());
}

bool WireClient::Send(const void* record, int length) {
    if (socket_ < 0 || !record) return false;
    if (length < static_cast<int>(sizeof(MessageHeader)) || length > kMaxMessageSize) return false;
    MessageHeader header;
    std::memcpy(&header, record, sizeof header);
    // The server frames the stream by the size field; a record that disagrees with the length
    // actually handed over would desynchronise everything after it.
    if (header.usSize != length) {
        Report("net: request of type %d refused: its size field %d differs from its length %d", header.usType,
               header.usSize, length);
        return false;
    }
    // Only unsent bytes count against the limit. A record is refused whole and the connection
    // stays open, so the stream never carries half a message.
    if (outbox_.size() - outboxStart_ + static_cast<size_t>(length) > kMaxPendingSendBytes) return false;
    // While a backlog lasts the buffer is never emptied whole, so the sent prefix goes once it
    // is as large as what is left: the bytes moved never exceed the bytes dropped, and the
    // buffer stays within twice the backlog.
    if (outboxStart_ > 0 && outboxStart_ >= outbox_.size() - outboxStart_) {
        // With 1000 bytes of which 600 are sent, 400 move to the front; with only 400 sent,
        // nothing moves yet.
        outbox_.erase(outbox_.begin(), outbox_.begin() + static_cast<std::ptrdiff_t>(outboxStart_));
        outboxStart_ = 0;
    }
    const auto* bytes = static_cast<const unsigned char*>(record);
    outbox_.insert(outbox_.end(), bytes, bytes + length);
    // May drop the connection, hence the test below. True means the record was queued, though part
    // of it may still be unsent.
    Flush();
    return socket_ >= 0;
}
