/*
 * Plays the game server's side of the bags and the forge against bags kept per connection. Begin
 * fills a connection's bags, the handlers registered by Install read each request, look the bags
 * up, answer and change them, and Forget drops them. Other plays reach the same bags through Find,
 * Holds, FreePlace, TakeOne, Put and Receive; these send nothing to the client, so telling it is
 * the caller's part.
 */
#include "peer/item_scenario.h"

#include <algorithm>

#include "peer/item_messages.h"
#include "peer/item_requests.h"
#include "peer/peer_server.h"

namespace peer {

namespace {

// Consumables are the item ids of the 4000s: a use drinks one unit.
bool IsConsumable(int32_t itemId) { return itemId >= 4000 && itemId < 5000; }

constexpr std::array<int32_t, 5> kNoAppends{-1, -1, -1, -1, -1};

// The stack limits of the sample item table, for the stackable items this world's plays hand out:
// the potions (the ring's too), the town scroll, the stones, and the dial's box, key and charm.
constexpr std::pair<int32_t, int32_t> kStackLimits[] = {
    {ItemScenario::kPotion, 99},
    {4002, 99},
    {4031, 99},
    {4101, 20},
    {ItemScenario::kStone, 50},
    {ItemScenario::kPrizeBox, 10},
    {ItemScenario::kPrizeKey, 10},
    {ItemScenario::kDialCharm, 10},
};

// Weapons are the item ids of the 1000s; a use wears one in the main hand.
bool IsWeapon(int32_t itemId) { return itemId >= 1000 && itemId < 2000; }
constexpr int kMainHand = 10;

}  // namespace

// Begin fills the kept bags from this same list, so each pageSlot may appear only once: a second
// item with the same one would overwrite the first there. With the prize box the first free place
// moves from slot 5 to slot 8.
std::vector<BagItem> ItemScenario::EntryBags() const {
    std::vector<BagItem> bags{
        BagItem{.pageSlot = 0, .itemId = kPotion, .count = 20}, BagItem{.pageSlot = 1, .itemId = kBlade},
        BagItem{.pageSlot = 2, .itemId = kSword}, BagItem{.pageSlot = 3, .itemId = kStone, .count = 5},
        BagItem{.pageSlot = 4, .itemId = kSword}};
    if (prizeBox_) {
        bags.push_back(BagItem{.pageSlot = 5, .itemId = kPrizeBox, .count = 2});
        bags.push_back(BagItem{.pageSlot = 6, .itemId = kPrizeKey, .count = 2});
        bags.push_back(BagItem{.pageSlot = 7, .itemId = kDialCharm, .count = 2});
    }
    return bags;
}

void ItemScenario::Install(PeerServer& server) {
    server_ = &server;
    if (!On()) return;
    // Turns a member function into a handler the server can call later. `f` is captured by copy
    // because it is a parameter of `bind` and gone when that call returns.
    auto bind = [this](void (ItemScenario::*f)(Link&, const ByteReader&)) {
        return [this, f](Link& link, const ByteReader& request) { (this->*f)(link, request); };
    };
    server.SetHandler(Port::kGame, kMsgUseOrEquipItem, bind(&ItemScenario::OnUse));
    server.SetHandler(Port::kGame, kMsgMoveItem, bind(&ItemScenario::OnMove));
    server.SetHandler(Port::kGame, kMsgBreakItem, bind(&ItemScenario::OnBreak));
    server.SetHandler(Port::kGame, kMsgKitbagSync, bind(&ItemScenario::OnSync));
    server.SetHandler(Port::kGame, kMsgEquipForgePutItem, bind(&ItemScenario::OnForgePut));
    server.SetHandler(Port::kGame, kMsgEquipForge, bind(&ItemScenario::OnForge));
    server.SetHandler(Port::kGame, kMsgEquipForgeCancel, bind(&ItemScenario::OnForgeCancel));
}

void ItemScenario::Begin(Link& link, uint32_t player) {
    if (!On()) return;
    Bags& bags = bags_[link.Id()];
    // On a second entry over the same connection this drops the weapon worn and the forge place of
    // the first.
    bags = Bags{};
    bags.player = player;
    for (const BagItem& item : EntryBags()) bags.slots[{0, item.pageSlot}] = Held{item.itemId, item.count};
}

void ItemScenario::Forget(int connection) { bags_.erase(connection); }

// Null when the connection has no bags, before Begin or after Forget. The handlers call it after
// the layout check, so a malformed request is logged as bad even outside the world.
ItemScenario::Bags* ItemScenario::BagsOf(Link& link, const char* request) {
    auto found = bags_.find(link.Id());
    if (found != bags_.end()) return &found->second;
    Log(std::string("game: ") + request + " outside the world; ignored");
    return nullptr;
}

const ItemScenario::Bags* ItemScenario::KeptBags(const Link& link) const {
    auto found = bags_.find(link.Id());
    return found != bags_.end() ? &found->second : nullptr;
}

bool ItemScenario::HasBags(const Link& link) const { return KeptBags(link) != nullptr; }

std::optional<ItemScenario::BagPlace> ItemScenario::Find(const Link& link, int32_t itemId) const {
    const Bags* bags = KeptBags(link);
    if (!bags) return std::nullopt;
    // The map runs in bag order: by bag, then by slot.
    for (const auto& [place, held] : bags->slots)
        if (held.itemId == itemId && held.count > 0) return BagPlace{place.first, place.second};
    return std::nullopt;
}

bool ItemScenario::Holds(const Link& link, BagPlace place, int32_t itemId) const {
    const Bags* bags = KeptBags(link);
    if (!bags) return false;
    auto held = bags->slots.find({place.bag, place.slot});
    return held != bags->slots.end() && held->second.itemId == itemId && held->second.count > 0;
}

std::optional<ItemScenario::BagPlace> ItemScenario::FreePlace(const Link& link) const {
    const Bags* bags = KeptBags(link);
    if (!bags) return std::nullopt;
    // A place is free only when the map has no entry for it; TakeOne therefore has to erase a
    // stack with its last unit, or the place would stay taken.
    for (int slot = 0; slot < kBagSlots; ++slot)
        if (bags->slots.count({0, slot}) == 0) return BagPlace{0, slot};
    return std::nullopt;
}

bool ItemScenario::TakeOne(const Link& link, BagPlace place) {
    auto bags = bags_.find(link.Id());
    if (bags == bags_.end()) return false;
    auto held = bags->second.slots.find({place.bag, place.slot});
    if (held == bags->second.slots.end()) return false;
    if (--held->second.count <= 0) bags->second.slots.erase(held);
    return true;
}

void ItemScenario::Put(const Link& link, BagPlace place, int32_t itemId, int32_t count) {
    auto bags = bags_.find(link.Id());
    if (bags != bags_.end()) bags->second.slots[{place.bag, place.slot}] = Held{itemId, count};
}

int32_t ItemScenario::StackLimit(int32_t itemId) {
    for (const auto& [id, limit] : kStackLimits)
        if (id == itemId) return limit;
    return 1;
}

bool ItemScenario::Receive(const Link& link, int32_t itemId, int32_t count) {
    auto bags = bags_.find(link.Id());
    if (bags == bags_.end() || count < 1) return false;
    std::map<std::pair<int, int>, Held>& slots = bags->second.slots;
    const int32_t limit = StackLimit(itemId);
    // The room is counted before anything is touched, so that a refusal leaves the bags as they
    // were. In the entry bags without the prize box, potions have 79 left on the stack of 20 in
    // slot 0 and 19 empty places of 99, 1960 in all.
    int64_t room = 0;
    for (int slot = 0; slot < kBagSlots; ++slot) {
        const auto held = slots.find({0, slot});
        // std::max keeps a stack already above its limit, as Put or a synchronisation can leave
        // it, from cancelling room that other places have.
        if (held == slots.end())
            room += limit;
        else if (held->second.itemId == itemId)
            room += std::max(0, limit - held->second.count);
    }
    if (room < count) return false;
    int32_t left = count;
    // Existing stacks come first: 100 potions raise slot 0 from 20 to 99, and the 21 left go on to
    // the first empty place, slot 5. The room counted above ensures that `left` reaches 0 by the
    // end of the second loop.
    for (int slot = 0; left > 0 && slot < kBagSlots; ++slot) {
        const auto held = slots.find({0, slot});
        if (held == slots.end() || held->second.itemId != itemId || held->second.count >= limit) continue;
        const int32_t added = std::min(left, limit - held->second.count);
        held->second.count += added;
        left -= added;
    }
    for (int slot = 0; left > 0 && slot < kBagSlots; ++slot) {
        if (slots.count({0, slot}) != 0) continue;
        const int32_t added = std::min(left, limit);
        slots[{0, slot}] = Held{itemId, added};
        left -= added;
    }
    return true;
}

void ItemScenario::Bad(const char* request, const std::string& fault) {
    Log(std::string("game: bad request: ") + request + ": " + fault);
}

void ItemScenario::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

void ItemScenario::OnUse(Link& link, const ByteReader& request) {
    std::string fault;
    const auto place = ReadUseOrEquipItem(request, &fault);
    if (!place) return Bad("MSG_USEOREQUIP_ITEM", fault);
    Bags* bags = BagsOf(link, "MSG_USEOREQUIP_ITEM");
    if (!bags) return;
    auto held = bags->slots.find({place->bag, place->slot});
    if (held == bags->slots.end()) return Bad("MSG_USEOREQUIP_ITEM", "nothing lies in the slot");
    // Counted before the play is asked, so Uses() includes the refused ones, which change nothing
    // in the bags.
    ++uses_;
    if (play_ == ItemPlay::kUsesRefused)
        return Log("game: use of bag " + std::to_string(place->bag) + " slot " + std::to_string(place->slot) +
                   " refused unanswered");
    ItemUse use{.player = bags->player, .bag = place->bag, .slot = place->slot};
    if (IsConsumable(held->second.itemId)) {
        use.used = 1;
        link.Send(UseOrEquipItem(use));
        link.Send(DelItemOverlap(place->bag, place->slot, 1));
        // The id is copied because erasing the last unit invalidates `held`. The listener runs
        // last, when the unit is gone and the iterator no longer needed, so it may change the bags
        // itself.
        const int32_t itemId = held->second.itemId;
        if (--held->second.count <= 0) bags->slots.erase(held);
        if (consumeListener_) consumeListener_(link, itemId);
        return;
    }
    // Worn from now on: a weapon worn before takes the bag slot the new one leaves; other
    // equipment is not kept, and the slot empties.
    link.Send(UseOrEquipItem(use));
    // Copied before the erase, since `held` dies with it. From the entry bags, using slot 1 wears
    // the blade and empties the slot; using slot 2 then wears the sword and leaves the blade in
    // slot 2. A stone is neither consumable nor weapon, so its whole stack goes.
    const Held worn = held->second;
    bags->slots.erase(held);
    if (!IsWeapon(worn.itemId)) return;
    auto before = bags->worn.find(kMainHand);
    if (before != bags->worn.end()) bags->slots[{place->bag, place->slot}] = before->second;
    bags->worn[kMainHand] = worn;
}

void ItemScenario::OnMove(Link& link, const ByteReader& request) {
    std::string fault;
    const auto move = ReadMoveItem(request, &fault);
    if (!move) return Bad("MSG_MOVE_ITEM", fault);
    Bags* bags = BagsOf(link, "MSG_MOVE_ITEM");
    if (!bags) return;
    ++moves_;
    link.Send(MoveItem({.player = bags->player,
                        .source = move->a.bag,
                        .sourceSlot = move->a.slot,
                        .targetBag = move->b.bag,
                        .targetSlot = move->b.slot}));
    // Between two bag slots the contents change places, and so do a bag slot's and an equipment
    // position's, where a weapon is kept; other equipment is not kept here.
    const std::pair<int, int> a{move->a.bag, move->a.slot}, b{move->b.bag, move->b.slot};
    if (move->a.slot < 0 && move->b.slot >= 0) {
        // Both sides are taken out before either is put back, so neither overwrites the other.
        // With the blade worn and a sword in 0/2, a move of 10/-1 to 0/2 exchanges them; with an
        // empty bag slot the blade is simply taken off.
        auto fromBag = bags->slots.extract(b);
        auto fromWorn = bags->worn.extract(move->a.bag);
        if (fromWorn) bags->slots[b] = fromWorn.mapped();
        if (fromBag && IsWeapon(fromBag.mapped().itemId)) bags->worn[move->a.bag] = fromBag.mapped();
        return;
    }
    if (move->a.slot < 0 || move->b.slot < 0) {
        if (move->a.slot < 0)
            bags->worn.erase(move->a.bag);
        else
            bags->slots.erase(a);
        return;
    }
    // extract gives an empty handle for a place without an entry, so a move into an empty slot
    // needs no case of its own. If both places are the same, the second extract finds nothing and
    // the contents go back. Two stacks of one item change places and are not merged.
    auto fromA = bags->slots.extract(a);
    auto fromB = bags->slots.extract(b);
    if (fromA) bags->slots[b] = fromA.mapped();
    if (fromB) bags->slots[a] = fromB.mapped();
}

void ItemScenario::OnBreak(Link& link, const ByteReader& request) {
    std::string fault;
    const auto split = ReadBreakItem(request, &fault);
    if (!split) return Bad("MSG_BREAK_ITEM", fault);
    Bags* bags = BagsOf(link, "MSG_BREAK_ITEM");
    if (!bags || split->operation != 2) return;
    auto source = bags->slots.find({split->source.bag, split->source.slot});
    // At least one unit must stay behind: of the five stones up to four can be split off. The
    // target must be empty, which also rules out the source itself.
    if (source == bags->slots.end() || source->second.count <= split->count ||
        bags->slots.count({split->target.bag, split->target.slot}) != 0)
        return Bad("MSG_BREAK_ITEM", "the split does not fit the bags");
    ++splits_;
    source->second.count -= split->count;
    bags->slots[{split->target.bag, split->target.slot}] = Held{source->second.itemId, split->count};
    link.Send(BreakItem(2, split->source.bag, split->source.slot, split->target.bag, split->target.slot,
                        split->count));
}

void ItemScenario::OnSync(Link& link, const ByteReader& request) {
    std::string fault;
    const auto sync = ReadKitbagSync(request, &fault);
    if (!sync) return Bad("MSG_KITBAG_SYNC", fault);
    ++syncs_;
    // The client reports each slot that came to differ from what it was told: what the world
    // hands over by other ways (a trade, a stall, loot) reaches the bags the uses are checked
    // against this way.
    auto found = bags_.find(link.Id());
    // Looked up directly and not through BagsOf, so a synchronisation outside the world is counted
    // but neither logged nor stored.
    if (found == bags_.end()) return;
    const std::pair<int, int> place{sync->bag, sync->slot};
    if (sync->itemId == -4)
        found->second.slots.erase(place);
    else
        found->second.slots[place] = Held{sync->itemId, sync->count};
}

void ItemScenario::OnForgePut(Link& link, const ByteReader& request) {
    std::string fault;
    const auto put = ReadEquipForgePutItem(request, &fault);
    if (!put) return Bad("MSG_EQUPFORGE_PUTITEM", fault);
    Bags* bags = BagsOf(link, "MSG_EQUPFORGE_PUTITEM");
    if (!bags) return;
    ++forgePuts_;
    // Only the place put into forge slot 0 is remembered, for OnForge's error answer; other slots
    // and the material-count form are just counted. Nothing leaves the bags here.
    if (put->forgeSlot == 0) bags->forged = {put->bag, put->slot};
}

void ItemScenario::OnForge(Link& link, const ByteReader& request) {
    std::string fault;
    const auto kind = ReadEquipForge(request, &fault);
    if (!kind) return Bad("MSG_EQUPFORGE", fault);
    Bags* bags = BagsOf(link, "MSG_EQUPFORGE");
    if (!bags) return;
    ++forges_;
    if (play_ == ItemPlay::kForgeFails) {
        // Carries -1 and -1 when nothing was put into forge slot 0 since the entry or the last
        // cancel. The remembered place outlives the answer, so a repeated request names it again.
        link.Send(EquipForgeError(kForgeErrorCode, bags->forged.first, bags->forged.second));
        return;
    }
    // The answer's kinds count from 1 where the request's count from 0.
    link.Send(EquipForge(1, *kind + 1, 0, 0, kNoAppends));
}

void ItemScenario::OnForgeCancel(Link& link, const ByteReader& request) {
    std::string fault;
    if (!ReadEquipForgeCancel(request, &fault)) return Bad("MSG_EQUPFORGE_CANCEL", fault);
    if (!BagsOf(link, "MSG_EQUPFORGE_CANCEL")) return;
    ++forgeCancels_;
    // Indexing creates no entry here, because BagsOf has just found one.
    bags_[link.Id()].forged = {-1, -1};
}

}  // namespace peer
