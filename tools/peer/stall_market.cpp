/*
 * Handles the four stall messages on the game port: each handler reads the request strictly, logs
 * the outcome and sends the answer over the link it came from. The main player's own offers are
 * echoed back and not stored here; the one thing counted is the next serial. Purchases go to the
 * shared Trader stall, which decides on the sale. Install must run before anything is logged or
 * answered.
 */
#include "peer/stall_market.h"

#include <string>

#include "peer/peer_server.h"
#include "peer/stall_requests.h"
#include "peer/stall_trade_messages.h"
#include "peer/trader_stall.h"

namespace peer {

void StallMarket::Install(PeerServer& server) {
    // Kept for Log, which drops its lines while this is still null. The handlers capture `this`,
    // so the market must not be moved or destroyed while they are registered.
    server_ = &server;
    server.SetHandler(Port::kGame, kMsgStall, [this](Link& link, const ByteReader& r) { OnStall(link, r); });
    server.SetHandler(Port::kGame, kMsgStallAddItem,
                      [this](Link& link, const ByteReader& r) { OnAddItem(link, r); });
    server.SetHandler(Port::kGame, kMsgStallDelItem,
                      [this](Link& link, const ByteReader& r) { OnDelItem(link, r); });
    server.SetHandler(Port::kGame, kMsgStallBuyItem,
                      [this](Link& link, const ByteReader& r) { OnBuyItem(link, r); });
}

void StallMarket::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

void StallMarket::OnStall(Link& link, const ByteReader& request) {
    std::string fault;
    const auto state = ReadStallState(request, &fault);
    if (!state) {
        Log("bad request: MSG_STALL: " + fault);
        return;
    }
    Log("game: stall of " + std::to_string(state->owner) + (state->open ? " opened" : " closed"));
    link.Send(StallState(state->owner, state->open, state->title));
}

void StallMarket::OnAddItem(Link& link, const ByteReader& request) {
    std::string fault;
    auto offer = ReadStallAddItem(request, &fault);
    if (!offer) {
        Log("bad request: MSG_STALLADDITEM: " + fault);
        return;
    }
    // The request carries -1 -1 in the place of the serial, and the answer fills it in. The first
    // offer gets 5001 and 1, the next 5002 and 1; a refused request uses up no number.
    offer->serial = {nextSerial_++, 1};
    Log("game: stall offer at slot " + std::to_string(offer->slot));
    link.Send(StallAddItem(*offer));
}

void StallMarket::OnDelItem(Link& link, const ByteReader& request) {
    std::string fault;
    const auto slot = ReadStallDelItem(request, &fault);
    if (!slot) {
        Log("bad request: MSG_STALLDELITEM: " + fault);
        return;
    }
    Log("game: stall offer at slot " + std::to_string(*slot) + " removed");
    link.Send(StallDelItem());
}

void StallMarket::OnBuyItem(Link& link, const ByteReader& request) {
    std::string fault;
    const auto purchase = ReadStallBuyItem(request, &fault);
    if (!purchase) {
        Log("bad request: MSG_STALLBUYITEM: " + fault);
        return;
    }
    // A purchase can be well formed and still be refused, for which `fault` is reused and the
    // client gets no answer.
    auto sale = stall_.Sell(link, *purchase, &fault);
    if (!sale) {
        Log("game: stall purchase refused: " + fault);
        return;
    }
    Log("game: stall purchase of slot " + std::to_string(purchase->slot));
    // Only the answer is moved out, so `closes` can still be read below. The purchase has to be
    // sent before the closing that follows from it.
    link.Send(std::move(sale->answer));
    if (!sale->closes) return;
    Log("game: the Trader's stall is sold out; he closes it");
    link.Send(StallState(purchase->seller, 0, ""));
}

}  // namespace peer
