/*
 * Answers catalogue requests and purchases for both malls, keeping a record for each game
 * connection of what it has been sent. Begin must run for a connection before its requests are
 * answered, and a purchase is granted only after the matching catalogue went out. Each handler
 * checks the layout first, then the player, then the order of requests, and only then counts, logs
 * and answers. Whatever fails a check ends in Fault, which logs and stores it without an answer.
 */
#include "peer/mall_scenario.h"

#include "peer/message_ids.h"
#include "peer/peer_server.h"

namespace peer {

namespace {

// Whether the purchase names a good the pages offer, with its count and item id.
bool NamesAGood(const std::vector<MallGoodOffered>& goods, const MallSellRequest& sell) {
    // An index equal to the number of goods is already refused, so an empty page offers nothing.
    if (sell.index < 0 || static_cast<size_t>(sell.index) >= goods.size()) return false;
    const MallGoodOffered& good = goods[static_cast<size_t>(sell.index)];
    // The count must be the good's own bundle: for the potion sold in fives, a request for 1 or 10
    // is refused.
    return good.itemId == sell.itemId && good.count == sell.count;
}

std::string Describe(const MallSellRequest& sell) {
    return "good " + std::to_string(sell.index) + " of page " + std::to_string(sell.page) + " (" +
           std::to_string(sell.count) + " of item " + std::to_string(sell.itemId) + ")";
}

}  // namespace

void MallScenario::Install(PeerServer& server) {
    // Set even when the mall is off, so that Log has a server to write to; the handlers are left
    // unbound in that case.
    server_ = &server;
    if (!On()) return;
    // Turns a member function into a handler that holds this object's address, so the scenario
    // must outlive the server's use of it.
    auto bind = [this](void (MallScenario::*f)(Link&, const ByteReader&)) {
        return [this, f](Link& link, const ByteReader& request) { (this->*f)(link, request); };
    };
    server.SetHandler(Port::kGame, kMsgMallItemData, bind(&MallScenario::OnCatalogue));
    server.SetHandler(Port::kGame, kMsgAssociationItemData, bind(&MallScenario::OnGuildCatalogue));
    server.SetHandler(Port::kGame, kMsgMallSell, bind(&MallScenario::OnSell));
    server.SetHandler(Port::kGame, kMsgAssociationSell, bind(&MallScenario::OnGuildSell));
}

void MallScenario::Begin(Link& link, const PlayerState&) {
    // Replaces an older record of the same connection, so a player who begins again may ask for
    // both catalogues once more.
    if (On()) shoppers_[link.Id()] = Shopper{};
}

void MallScenario::Forget(int connection) { shoppers_.erase(connection); }

std::vector<std::string> MallScenario::Faults() const {
    // The copy is made under the lock, so a caller on another thread can keep it while the server
    // adds faults.
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_;
}

void MallScenario::Fault(const char* request, const std::string& fault) {
    Log(std::string("bad request: ") + request + ": " + fault);
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.push_back(std::string(request) + ": " + fault);
}

void MallScenario::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

// Records the fault itself when there is no player, so callers just return on null. The pointer
// stays good until Forget erases the connection, as adding others to the map doesn't move it.
MallScenario::Shopper* MallScenario::ShopperOf(const Link& link, const char* request) {
    const auto found = shoppers_.find(link.Id());
    if (found != shoppers_.end()) return &found->second;
    Fault(request, "no player in the world");
    return nullptr;
}

void MallScenario::OnCatalogue(Link& link, const ByteReader& request) {
    std::string fault;
    if (!ReadCatalogueRequest(request, kMsgMallItemData, &fault)) return Fault("MSG_MALL_ITEMDATA", fault);
    Shopper* shopper = ShopperOf(link, "MSG_MALL_ITEMDATA");
    if (!shopper) return;
    // A request with a broken layout has already returned by now, so it doesn't use up the one
    // answer.
    if (shopper->catalogueSent) return Fault("MSG_MALL_ITEMDATA", "the catalogue was sent already");
    shopper->catalogueSent = true;
    ++catalogues_;
    const auto pages = play_ == MallPlay::kHostile ? HostileMallPages() : MallCatalogue();
    for (const auto& page : pages) link.Send(page);
    Log("mall: " + std::to_string(pages.size()) + " pages sent");
}

void MallScenario::OnGuildCatalogue(Link& link, const ByteReader& request) {
    std::string fault;
    if (!ReadCatalogueRequest(request, kMsgAssociationItemData, &fault))
        return Fault("MSG_ASSOCIATION_ITEMDATA", fault);
    Shopper* shopper = ShopperOf(link, "MSG_ASSOCIATION_ITEMDATA");
    if (!shopper) return;
    if (shopper->guildGoodsSent)
        return Fault("MSG_ASSOCIATION_ITEMDATA", "the guild goods were sent already");
    shopper->guildGoodsSent = true;
    ++guildCatalogues_;
    link.Send(AssociationGoods());
    link.Send(AssociationDiscounts(AssociationDiscountTriples()));
    Log("mall: the guild goods and discounts sent");
}

void MallScenario::OnSell(Link& link, const ByteReader& request) {
    std::string fault;
    const auto sell = ReadMallSell(request, &fault);
    if (!sell) return Fault("MSG_MALL_SELL", fault);
    Shopper* shopper = ShopperOf(link, "MSG_MALL_SELL");
    if (!shopper) return;
    if (!shopper->catalogueSent) return Fault("MSG_MALL_SELL", "a purchase before the catalogue");
    int32_t index = sell->index;
    if (play_ == MallPlay::kHostile) {
        // Only the first grant is bent: two purchases of index 3 are answered with 19 and then 3.
        if (!shopper->foreignGranted) index = kForeignIndex;
        shopper->foreignGranted = true;
    } else {
        const auto pages = MallCatalogue();
        // The page must be tested before it is used as an index, since the reader lets pages up to
        // 6 through and the catalogue has three.
        if (static_cast<size_t>(sell->page) >= pages.size() ||
            !NamesAGood(GoodsOfPage(pages[static_cast<size_t>(sell->page)]), *sell))
            return Fault("MSG_MALL_SELL", Describe(*sell) + " is not offered");
    }
    ++purchases_;
    Log("mall: " + Describe(*sell) + " granted as index " + std::to_string(index));
    link.Send(MallSellAnswer(sell->page, index, sell->count));
}

// The play isn't looked at here, so guild purchases are checked against the goods in the hostile
// play too.
void MallScenario::OnGuildSell(Link& link, const ByteReader& request) {
    std::string fault;
    const auto sell = ReadAssociationSell(request, &fault);
    if (!sell) return Fault("MSG_ASSOCIATION_SELL", fault);
    Shopper* shopper = ShopperOf(link, "MSG_ASSOCIATION_SELL");
    if (!shopper) return;
    if (!shopper->guildGoodsSent) return Fault("MSG_ASSOCIATION_SELL", "a purchase before the guild goods");
    if (!NamesAGood(GoodsOfPage(AssociationGoods()), *sell))
        return Fault("MSG_ASSOCIATION_SELL", Describe(*sell) + " is not offered");
    ++guildPurchases_;
    Log("mall: guild " + Describe(*sell) + " granted");
    link.Send(AssociationSellAnswer(sell->index, sell->count));
}

}  // namespace peer
