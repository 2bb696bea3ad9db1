#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/game_messages.h"

namespace peer {

class Link;
class PeerServer;

// How the game server answers the bags' and the forge's requests.
enum class ItemPlay {
    kOff,          // the requests go unanswered
    kForgeWorks,   // every request answered, the forge succeeds
    kForgeFails,   // every request answered, the forge refused with an error
    kUsesRefused,  // as kForgeWorks, but uses and wears are refused by going unanswered
};

// The bags as the server keeps them for a role in the world: filled at the entry with a potion
// stack, the two-hand blade, a sword to wear, a stack of five upgrade stones and a sword to
// forge, and changed by
// the client's uses, moves and splits, which the server answers with the item messages. The
// weapon worn is kept too: wearing another puts it back into the bag slot the new one left, and
// taking it off into a bag slot puts it there, so that it can be worn again. Bag
// synchronisations, forge puts and cancels are counted; the forge request is answered by the
// scenario's play. Every request is read strictly first: one that breaks its layout is logged as a
// bad request and changes nothing. Runs on the server's thread; the counts may be read from any.
class ItemScenario {
public:
    // With the prize box the bags also hold prize boxes, keys to them and charms (--world full).
    explicit ItemScenario(ItemPlay play, bool prizeBox = false) : play_(play), prizeBox_(prizeBox) {}
    // Installs the handlers when on; the scenario must outlive the server's running.
    void Install(PeerServer& server);
    bool On() const { return play_ != ItemPlay::kOff; }
    // The contents of MSG_KITBAG at the entry, bag 0, and the money the role enters with.
    std::vector<BagItem> EntryBags() const;
    static constexpr uint32_t kEntryMoney = 1000;
    // The role entered the game on this connection as player `player`.
    void Begin(Link& link, uint32_t player);
    void Forget(int connection);
    // Told of every consumable used, after its answer, with its item id.
    void OnConsume(std::function<void(Link&, int32_t itemId)> listener) {
        consumeListener_ = std::move(listener);
    }

    // A place in the role's bags.
    struct BagPlace {
        int bag = 0;
        int slot = 0;
    };
    // The slots of a bag; the role enters owning one (MSG_KITBAG at the entry).
    static constexpr int kBagSlots = 24;
    // The bags as the world's other plays (the prize dial) take from them and give into them, on
    // this connection; the role owns the one bag its entry tells of. Whether the role has bags
    // kept here at all (none without the item play).
    bool HasBags(const Link& link) const;
    // The first place, in bag order, that holds the item.
    std::optional<BagPlace> Find(const Link& link, int32_t itemId) const;
    bool Holds(const Link& link, BagPlace place, int32_t itemId) const;
    // The first empty place of the owned bag.
    std::optional<BagPlace> FreePlace(const Link& link) const;
    // One unit of what lies at the place is used up, the place emptied with the last; false when
    // nothing lies there.
    bool TakeOne(const Link& link, BagPlace place);
    // The item lies at the place from now on, in place of what lay there.
    void Put(const Link& link, BagPlace place, int32_t itemId, int32_t count);
    // `count` units of the item go into the owned bag as the client stacks them: onto its stacks
    // below their limit, then into empty places, slot by slot; false, and nothing changed, when
    // the bag cannot hold all of them.
    bool Receive(const Link& link, int32_t itemId, int32_t count);
    // The most units of the item one place holds, as the sample item table has it for the items
    // this world hands out; 1 for the others.
    static int32_t StackLimit(int32_t itemId);

    static constexpr int32_t kPotion = 4001;
    static constexpr int32_t kBlade = 1102;
    static constexpr int32_t kSword = 1001;
    static constexpr int32_t kStone = 5001;
    // The prize box of the dial's third kind and the key that opens it.
    static constexpr int32_t kPrizeBox = 4431;
    static constexpr int32_t kPrizeKey = 4433;
    // The charm that buys the dial another spin after a prize.
    static constexpr int32_t kDialCharm = 4434;
    // The code the refused forge carries.
    static constexpr int32_t kForgeErrorCode = 3;

    int Uses() const { return uses_.load(); }
    int Moves() const { return moves_.load(); }
    int Splits() const { return splits_.load(); }
    int Syncs() const { return syncs_.load(); }
    int ForgePuts() const { return forgePuts_.load(); }
    int Forges() const { return forges_.load(); }
    int ForgeCancels() const { return forgeCancels_.load(); }

private:
    struct Held {
        int32_t itemId = 0;
        int32_t count = 0;
    };
    struct Bags {
        uint32_t player = 0;
        std::map<std::pair<int, int>, Held> slots;   // (bag, slot) -> what lies there
        std::map<int, Held> worn;                    // equipment position -> the weapon worn there
        std::pair<int32_t, int32_t> forged{-1, -1};  // the bag slot put into forge slot 0
    };

    Bags* BagsOf(Link& link, const char* request);
    const Bags* KeptBags(const Link& link) const;
    void OnUse(Link& link, const ByteReader& request);
    void OnMove(Link& link, const ByteReader& request);
    void OnBreak(Link& link, const ByteReader& request);
    void OnSync(Link& link, const ByteReader& request);
    void OnForgePut(Link& link, const ByteReader& request);
    void OnForge(Link& link, const ByteReader& request);
    void OnForgeCancel(Link& link, const ByteReader& request);
    void Bad(const char* request, const std::string& fault);
    void Log(const std::string& line) const;

    const ItemPlay play_;
    const bool prizeBox_;
    std::function<void(Link&, int32_t)> consumeListener_;
    PeerServer* server_ = nullptr;
    std::map<int, Bags> bags_;  // game connection -> its role's bags
    std::atomic<int> uses_{0};
    std::atomic<int> moves_{0};
    std::atomic<int> splits_{0};
    std::atomic<int> syncs_{0};
    std::atomic<int> forgePuts_{0};
    std::atomic<int> forges_{0};
    std::atomic<int> forgeCancels_{0};
};

}  // namespace peer
