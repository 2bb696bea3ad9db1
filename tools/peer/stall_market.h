#pragma once

#include <cstdint>
#include <string>

#include "peer/byte_reader.h"

namespace peer {

class Link;
class PeerServer;
class TraderStall;

// Answers the main player's own stall and purchases from the scenario Trader's stall as the
// game server would: an opening or closing comes back as MSG_STALL, an offer as MSG_STALLADDITEM
// with a serial of its own, a removal as MSG_STALLDELITEM, a purchase of an offer the Trader sells
// under that key as MSG_STALLBUYITEM, followed by his stall's closing (MSG_STALL) when that sold
// his kept stall out. A request that breaks its layout is logged as a bad request and answered
// with nothing. Runs on the server's thread.
class StallMarket {
public:
    // The stall must outlive the market.
    explicit StallMarket(TraderStall& stall) : stall_(stall) {}
    // The market must outlive the server's running.
    void Install(PeerServer& server);

private:
    void OnStall(Link& link, const ByteReader& request);
    void OnAddItem(Link& link, const ByteReader& request);
    void OnDelItem(Link& link, const ByteReader& request);
    void OnBuyItem(Link& link, const ByteReader& request);
    void Log(const std::string& line) const;

    TraderStall& stall_;
    PeerServer* server_ = nullptr;
    int32_t nextSerial_ = 5001;
};

}  // namespace peer
