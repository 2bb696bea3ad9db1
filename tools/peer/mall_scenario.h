#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/game_messages.h"
#include "peer/mall_dial_messages.h"

namespace peer {

class Link;
class PeerServer;

// How the item mall and the guild mall answer.
enum class MallPlay {
    kOff,
    kOn,       // the catalogue of three categories; purchases of its goods granted
    kHostile,  // the broken pages; the first purchase granted with an index where no good lies
};

// The item mall and the guild mall. A catalogue request is answered once a connection, the item
// mall's with its pages, the guild mall's with its goods and the guild discounts. A purchase is
// read strictly and checked against the goods sent: the page, the index, the count and the item
// id must be those of a good; it is granted with the page, the index and the count. In the
// hostile play the broken pages go out instead of the catalogue, any purchase naming a place of
// the mall is granted, and the first with an index where no good lies. A request that breaks its
// layout or names no good is a fault left unanswered. Runs on the server's thread; the counts and
// faults may be read from any.
class MallScenario {
public:
    explicit MallScenario(MallPlay play) : play_(play) {}
    void Install(PeerServer& server);
    bool On() const { return play_ != MallPlay::kOff; }
    void Begin(Link& link, const PlayerState& player);
    void Forget(int connection);

    // The index the hostile play's first grant names: past every page's goods.
    static constexpr int32_t kForeignIndex = 19;

    int Catalogues() const { return catalogues_.load(); }
    int GuildCatalogues() const { return guildCatalogues_.load(); }
    int Purchases() const { return purchases_.load(); }
    int GuildPurchases() const { return guildPurchases_.load(); }
    std::vector<std::string> Faults() const;

private:
    struct Shopper {
        bool catalogueSent = false;
        bool guildGoodsSent = false;
        bool foreignGranted = false;
    };

    void OnCatalogue(Link& link, const ByteReader& request);
    void OnGuildCatalogue(Link& link, const ByteReader& request);
    void OnSell(Link& link, const ByteReader& request);
    void OnGuildSell(Link& link, const ByteReader& request);
    Shopper* ShopperOf(const Link& link, const char* request);
    void Fault(const char* request, const std::string& fault);
    void Log(const std::string& line) const;

    const MallPlay play_;
    PeerServer* server_ = nullptr;
    std::map<int, Shopper> shoppers_;  // game connection -> its player's shopping
    std::atomic<int> catalogues_{0};
    std::atomic<int> guildCatalogues_{0};
    std::atomic<int> purchases_{0};
    std::atomic<int> guildPurchases_{0};
    mutable std::mutex mutex_;  // guards the faults
    std::vector<std::string> faults_;
};

}  // namespace peer
