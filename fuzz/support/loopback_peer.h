#pragma once
#include <cstddef>
#include <string_view>

class INetClient;

namespace fuzzsupport {

// The server end of a real TCP connection on 127.0.0.1, so that a fuzzer drives the network
// client through its own sockets. One listening socket serves the whole process.
class LoopbackPeer {
public:
    LoopbackPeer();
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    // Points the client at this peer, connects it and accepts the connection.
    void Connect(INetClient* client);
    // Writes bytes to the client and waits until its socket has taken every one, so that the
    // client's next Update sees exactly what was delivered so far.
    void Deliver(std::string_view bytes);
    // Reads and forgets what the client sent.
    size_t Drain();
    // An orderly close, as a server that hangs up.
    void Hangup();
    // Ends the connection with a reset, which leaves no socket waiting behind it.
    void Reset();

private:
    int listener_ = -1;
    int port_ = 0;
    int connection_ = -1;
};

}  // namespace fuzzsupport
