/*
 * Sells from one of two stalls: a fixed list that is the same for every connection, or, when kept,
 * a list per connection that Begin fills and Sell shrinks. Open and Sell both read through Goods,
 * so a look and a purchase go by the same list.
 */
#include "peer/trader_stall.h"

#include "peer/peer_server.h"

namespace peer {

void TraderStall::Begin(const Link& link) {
    if (kept_) goods_[link.Id()] = TraderWorldStallGoods();
}

void TraderStall::Forget(int connection) { goods_.erase(connection); }

bool TraderStall::Open(const Link& link) const { return !kept_ || !Goods(link).empty(); }

std::vector<StallOffer> TraderStall::Goods(const Link& link) const {
    if (!kept_) return TraderStallGoods();
    const auto found = goods_.find(link.Id());
    // A connection without a Begin reads as an empty stall, which Open takes for closed.
    return found == goods_.end() ? std::vector<StallOffer>{} : found->second;
}

std::optional<TraderStall::Sale> TraderStall::Sell(const Link& link, const StallPurchase& purchase,
                                                   std::string* fault) {
    auto answer = AnswerStallPurchase(purchase, Goods(link), fault);
    if (!answer) return std::nullopt;
    Sale sale{std::move(*answer)};
    if (!kept_) return sale;
    std::vector<StallOffer>& goods = goods_[link.Id()];
    std::erase_if(goods, [&](const StallOffer& offer) { return offer.slot == purchase.slot; });
    sale.closes = goods.empty();
    return sale;
}

}  // namespace peer
