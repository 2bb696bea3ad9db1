/*
 * Answers purchases, sales and title identifications arriving on the game port. Each handler
 * passes the request through its strict reader, logs and returns without a reply if that fails,
 * and otherwise sends its answer and raises a counter. Purchases take one more step: they must
 * match the goods list that NpcQuestScenario supplies.
 */
#include "peer/npc_shop_scenario.h"

#include <vector>

#include "peer/item_messages.h"
#include "peer/login_sequence.h"
#include "peer/npc_quest_messages.h"
#include "peer/npc_quest_scenario.h"
#include "peer/npc_shop_requests.h"
#include "peer/peer_server.h"
#include "peer/title_queue_messages.h"

namespace peer {

void NpcShopScenario::Install(PeerServer& server, bool on) {
    // Kept even when the scenario is off; only the handlers depend on `on`.
    server_ = &server;
    if (!on) return;
    server.SetHandler(Port::kGame, kMsgNpcSell,
                      [this](Link& link, const ByteReader& request) { OnPurchase(link, request); });
    server.SetHandler(Port::kGame, kMsgSell,
                      [this](Link& link, const ByteReader& request) { OnSale(link, request); });
    server.SetHandler(Port::kGame, kMsgIdentifyDesigRequest,
                      [this](Link& link, const ByteReader& request) { OnIdentify(link, request); });
}

void NpcShopScenario::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

void NpcShopScenario::OnPurchase(Link& link, const ByteReader& request) {
    std::string fault;
    const auto purchase = ReadNpcPurchase(request, &fault);
    if (!purchase) {
        Log("bad request: MSG_NPC_SELL: " + fault);
        return;
    }
    const std::vector<NpcGoods> goods = NpcQuestScenario::Goods();
    const auto npc = static_cast<int32_t>(LoginSequence::kNpcId);
    // The reader has already refused a negative index, so the cast cannot wrap. This test must
    // precede the lookup in `goods` below.
    if (purchase->npc != npc || purchase->page != 0 || static_cast<size_t>(purchase->index) >= goods.size()) {
        Log("bad request: MSG_NPC_SELL: NPC " + std::to_string(purchase->npc) + " sells nothing at page " +
            std::to_string(purchase->page) + ", index " + std::to_string(purchase->index));
        return;
    }
    const NpcGoods& good = goods[static_cast<size_t>(purchase->index)];
    // A good sells only in its listed count: one listed as 5 is refused when asked for as 1 or 10.
    if (purchase->itemId != good.itemId || purchase->count != good.count) {
        Log("bad request: MSG_NPC_SELL: item " + std::to_string(purchase->itemId) + " x" +
            std::to_string(purchase->count) + " is not the good at index " + std::to_string(purchase->index));
        return;
    }
    // The counter doubles as the once-only switch, shared by every link. The first valid purchase
    // gets two grants, index 31 and then the index asked for; three purchases leave foreignGrants_
    // at 1 and purchases_ at 3.
    if (foreignGrants_ == 0) {
        Log("shop: a grant naming index " + std::to_string(kForeignIndex) + ", which holds no good");
        link.Send(NpcSell(npc, purchase->page, kForeignIndex, purchase->count));
        ++foreignGrants_;
    }
    link.Send(NpcSell(npc, purchase->page, purchase->index, purchase->count));
    ++purchases_;
}

void NpcShopScenario::OnSale(Link& link, const ByteReader& request) {
    std::string fault;
    const auto sale = ReadBagSale(request, &fault);
    if (!sale) {
        Log("bad request: MSG_SELL: " + fault);
        return;
    }
    // No bag contents are kept here: the reply repeats the bag and slot of the request.
    link.Send(Sell(sale->bag, sale->slot));
    ++sales_;
}

void NpcShopScenario::OnIdentify(Link& link, const ByteReader& request) {
    std::string fault;
    if (!ReadIdentifyDesig(request, &fault)) {
        Log("bad request: _MSG_IDENTIFY_DESIG: " + fault);
        return;
    }
    link.Send(IdentifyDesig(kIdentifiedTitle));
    ++identifications_;
}

}  // namespace peer
