#pragma once

#include <string>

#include "peer/byte_reader.h"

namespace peer {

class Link;
class PeerServer;
class TraderStall;

// Answers a look at the scenario Trader's stall with its goods, one MSG_STALLITEM each. Every
// request is read strictly first: one that breaks its layout is logged as a bad request, and
// one naming another owner is logged and answered with nothing. Runs on the server's thread.
class StallView {
public:
    // The stall must outlive the view.
    explicit StallView(const TraderStall& stall) : stall_(stall) {}
    // Answers MSG_STALLITEM on the game port; the view must outlive the server's running.
    void Install(PeerServer& server);

private:
    void OnStallItem(Link& link, const ByteReader& request);
    void Log(const std::string& line) const;

    const TraderStall& stall_;
    PeerServer* server_ = nullptr;
};

}  // namespace peer
