#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "peer/stall_requests.h"
#include "peer/stall_trade_messages.h"

namespace peer {

class Link;

// The scenario Trader's stall as the game server keeps it. Kept (the full world), a role finds it
// open with his world goods from its entry into the world on, each good sold once, and sees him
// close it (MSG_STALL, closed) when the last is sold; a trip between the towns finds it as it was
// left. Otherwise it is the objects scenario's: every look shows his two goods and every purchase
// of one of them is granted, whatever was bought before. Runs on the server's thread.
class TraderStall {
public:
    explicit TraderStall(bool kept) : kept_(kept) {}
    bool Kept() const { return kept_; }
    // The role entered the world on this connection: a kept stall stands open with all its goods.
    void Begin(const Link& link);
    void Forget(int connection);
    // Whether he keeps the stall open for this connection's role.
    bool Open(const Link& link) const;
    // What a look at his stall shows.
    std::vector<StallOffer> Goods(const Link& link) const;

    struct Sale {
        std::vector<uint8_t> answer;  // MSG_STALLBUYITEM
        bool closes = false;          // the last good of a kept stall went: he closes it
    };
    // A purchase from his stall: the answer, the good off a kept stall; null with `fault` when he
    // does not sell it.
    std::optional<Sale> Sell(const Link& link, const StallPurchase& purchase, std::string* fault);

private:
    const bool kept_;
    std::map<int, std::vector<StallOffer>> goods_;  // game connection -> what his kept stall holds
};

}  // namespace peer
