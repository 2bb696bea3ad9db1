/*
 * Answers a client that looks at a stall: the request is read and logged, and if it names the
 * Trader, his current goods go out one message each. The goods are asked for per link at each
 * look, and this class changes nothing in the stall.
 */
#include "peer/stall_view.h"

#include <string>

#include "peer/message_ids.h"
#include "peer/object_messages.h"
#include "peer/peer_server.h"
#include "peer/stall_trade_messages.h"
#include "peer/trader_stall.h"
#include "peer/world_requests.h"

namespace peer {

void StallView::Install(PeerServer& server) {
    server_ = &server;
    server.SetHandler(Port::kGame, kStallItem,
                      [this](Link& link, const ByteReader& request) { OnStallItem(link, request); });
}

void StallView::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

void StallView::OnStallItem(Link& link, const ByteReader& request) {
    std::string fault;
    const auto view = ReadStallView(request, &fault);
    if (!view) {
        Log("bad request: MSG_STALLITEM: " + fault);
        return;
    }
    // Logged before the owner is compared, so looks at other stalls leave a trace too.
    Log("game: look at the stall of " + std::to_string(view->ownerId) + " \"" + view->ownerName + "\"");
    if (view->ownerId != kScenarioPlayerId) return;
    for (const StallOffer& offer : stall_.Goods(link)) link.Send(StallItem(offer));
}

}  // namespace peer
