#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "peer/byte_reader.h"

namespace peer {

class Link;
class PeerServer;

// The scene NPC's shop and its title identification, beside its talk and quest: a purchase of
// one of its goods is granted (the first one after a grant naming a good the shop lacks, which
// the client must ignore), a bag item offered for sale is taken, and an identification request is
// answered with a title. Every request is read strictly first: one that breaks its layout or names
// another NPC or another good is logged as a bad request and changes nothing. Runs on the
// server's thread; the counts may be read from any.
class NpcShopScenario {
public:
    // Installs the handlers when on; the scenario must outlive the server's running.
    void Install(PeerServer& server, bool on);

    // The page index the foreign grant names: no good of the shop lies there.
    static constexpr int32_t kForeignIndex = 31;
    // The title an identification request is answered with.
    static constexpr int32_t kIdentifiedTitle = 2;

    int Purchases() const { return purchases_.load(); }
    int ForeignGrants() const { return foreignGrants_.load(); }
    int Sales() const { return sales_.load(); }
    int Identifications() const { return identifications_.load(); }

private:
    void OnPurchase(Link& link, const ByteReader& request);
    void OnSale(Link& link, const ByteReader& request);
    void OnIdentify(Link& link, const ByteReader& request);
    void Log(const std::string& line) const;

    PeerServer* server_ = nullptr;
    std::atomic<int> purchases_{0};
    std::atomic<int> foreignGrants_{0};
    std::atomic<int> sales_{0};
    std::atomic<int> identifications_{0};
};

}  // namespace peer
