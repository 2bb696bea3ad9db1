#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "peer/peer_server.h"

class INetClient;
class WireClient;

namespace testsupport {

// Runs the test peer on the test's own thread in lock-step with the client: between two of the
// client's frames the exchange over loopback is brought to rest, so that what a frame takes in
// never depends on how fast the kernel or the test's thread ran.
//
// At rest the peer has read and handled every byte the client's socket took; every answer the
// peer gave, and every message pushed to it before the rest was sought (PeerServer::Push), has
// left its sockets and waits in the client's socket; the peer has closed every
// connection the client closed; and the end of a connection the peer closed waits in the
// client's socket behind the last answer. The client's next Update takes all of it.
class PeerLockStep {
public:
    // The server listens without a thread of its own (PeerServer::Listen).
    explicit PeerLockStep(peer::PeerServer& server) : server_(server) {}
    PeerLockStep(const PeerLockStep&) = delete;
    PeerLockStep& operator=(const PeerLockStep&) = delete;

    // Pumps the peer until the exchange with `client` (the game's wire client, or null for none)
    // rests. The rest is found by counting bytes on both ends; real time only bounds the wait,
    // which only an exchange that cannot rest reaches: answers beyond what the client's socket
    // holds between two Updates, say.
    ::testing::AssertionResult Settle(INetClient* client, int deadlineMs = kDeadlineMs);

    static constexpr int kDeadlineMs = 10000;

private:
    struct Unrest {
        std::string why;  // empty at rest
        bool hopeless = false;
    };
    Unrest Check(const WireClient* client);
    // The descriptor of this process's TCP socket whose own end has this port, or -1.
    int FindSocket(uint16_t localPort);

    peer::PeerServer& server_;
    int socket_ = -1;  // the client's socket as last found
};

}  // namespace testsupport
