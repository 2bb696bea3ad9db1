/*
 * Plays the server's side of the prize dial, one Dial for each game connection. Install binds the
 * request handler, Begin gives a connection its dial and Forget drops it. OnGoldBox reads a
 * request, checks it against that dial's open, spinning and spun flags, and then opens, spins,
 * claims, closes or adds. With kept bags, the items move through ItemScenario in step with the
 * answers; a step the bags do not allow goes through Refuse to Cancel, which also serves the plain
 * close.
 */
#include "peer/dial_scenario.h"

#include "peer/mall_dial_messages.h"
#include "peer/message_ids.h"
#include "peer/peer_server.h"

namespace peer {

namespace {

// These are the operations a request names, the next list the info codes of the answers. The two
// count separately: 7 is a claim in one and the prize in the other.
enum : uint8_t { kOpen = 0, kSpin = 1, kClose = 2, kAdd = 6, kClaim = 7 };
enum : uint8_t { kSpinInfo = 3, kCancelInfo = 5, kPrizeInfo = 7, kResendInfo = 9 };
// The two heal potions, the mana potion and the town scroll, round the ring in turn.
constexpr int32_t kPrizeItems[4] = {4001, 4002, 4031, 4101};
// The cancel names this slot when no ring was open.
constexpr uint8_t kNoSlot = 255;

// The client names a bag place by one byte, bag by bag.
ItemScenario::BagPlace PlaceOf(uint8_t flatSlot) {
    // The quotient is the bag and the remainder the slot in it; FlatSlot turns the pair back into
    // the byte.
    return {flatSlot / ItemScenario::kBagSlots, flatSlot % ItemScenario::kBagSlots};
}
uint8_t FlatSlot(ItemScenario::BagPlace place) {
    return static_cast<uint8_t>(place.bag * ItemScenario::kBagSlots + place.slot);
}

}  // namespace

std::array<ItemDesc, 17> DialScenario::Prizes(int32_t returned) {
    std::array<ItemDesc, 17> prizes{};
    // Items repeat every four places and counts every three: prize 9, the winning one, is item
    // 4002 (9 % 4 = 1) with count 1 (9 % 3 = 0).
    for (size_t i = 0; i < 16; ++i) {
        prizes[i].itemId = kPrizeItems[i % 4];
        prizes[i].count = static_cast<int8_t>(1 + i % 3);
    }
    prizes[16].itemId = returned;
    return prizes;
}

void DialScenario::Install(PeerServer& server, ItemScenario& items) {
    // Both pointers are kept, so the server and the item play must outlive this object. They are
    // set even when the dial is off, though no handler is then bound.
    server_ = &server;
    items_ = &items;
    if (!On()) return;
    server.SetHandler(Port::kGame, kMsgGoldBox,
                      [this](Link& link, const ByteReader& request) { OnGoldBox(link, request); });
}

void DialScenario::Begin(Link& link, const PlayerState&) {
    // A new Dial replaces whatever the connection had. Without this entry OnGoldBox faults every
    // readable request.
    if (On()) dials_[link.Id()] = Dial{};
}

void DialScenario::Forget(int connection) { dials_.erase(connection); }

std::vector<std::string> DialScenario::Faults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_;
}

void DialScenario::Fault(const std::string& fault) {
    Log("bad request: MSG_GOLD_BOX: " + fault);
    // The lock covers only the list, which Faults copies under the same mutex; the line is logged
    // before it is taken.
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.push_back("MSG_GOLD_BOX: " + fault);
}

void DialScenario::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

void DialScenario::OnGoldBox(Link& link, const ByteReader& request) {
    std::string fault;
    const auto box = ReadGoldBox(request, &fault);
    if (!box) return Fault(fault);
    const auto found = dials_.find(link.Id());
    if (found == dials_.end()) return Fault("no player in the world");
    Dial& dial = found->second;
    const std::string op = "operation " + std::to_string(box->operation);
    if (box->operation == kOpen) {
        if (box->boxItemId <= 0) return Fault(op + " opens item " + std::to_string(box->boxItemId));
        if (dial.spinning) return Fault(op + " while the dial spins");
        // The ring stands with the box it took: another opening would lose that box.
        if (dial.open && !dial.spun) return Fault(op + " while a ring stands unspun");
        // A dial whose prize was given is still open and spun, so it passes the checks above and
        // may take a new box.
        return Open(link, dial, *box);
    }
    if (!dial.open) return Fault(op + " without an open dial");
    switch (box->operation) {
        case kSpin: {
            if (dial.spinning) return Fault(op + " while the dial spins");
            // The fee was only noted when the ring was placed, and the player may have moved or
            // used the item since. It is therefore looked for again at its place before it is
            // taken; if it is gone, the refusal gives back the box the ring holds.
            if (dial.fee) {
                const Fee fee = *dial.fee;
                if (!items_->Holds(link, fee.place, fee.itemId))
                    return Refuse(
                        link, dial,
                        op + " after item " + std::to_string(fee.itemId) + " it uses up left the bags");
                items_->TakeOne(link, fee.place);
                link.Send(DelItemDelItem(fee.place.bag, fee.place.slot, 1));
                dial.fee.reset();
            }
            // The claim that gives the prize clears spinning, while spun stays set until a new
            // ring: the first bars a second spin meanwhile, the second bars a close.
            dial.spinning = dial.spun = true;
            dial.claimResent = false;
            ++spins_;
            const int32_t slot = play_ == DialPlay::kHostile ? kHostileSlot : kWinningSlot;
            Log("dial: spun to slot " + std::to_string(slot));
            return link.Send(GoldBoxReturn(kSpinInfo, slot, dial.slot));
        }
        case kClaim: {
            if (!dial.spinning) return Fault(op + " without a spin");
            // The first claim leaves spinning set and gives nothing, so the repeated claim passes
            // the check above and reaches the prize. Each spin clears the mark and goes through
            // this again.
            if (!dial.claimResent) {
                dial.claimResent = true;
                Log("dial: the claim asked for again");
                return link.Send(GoldBoxReturn(kResendInfo, 0, dial.slot));
            }
            dial.spinning = false;
            ++claims_;
            // The hostile slot 16 is the return entry, the last of the 17, so the index stays
            // inside the array.
            const ItemDesc prize =
                Prizes(dial.box)[play_ == DialPlay::kHostile ? kHostileSlot : kWinningSlot];
            // A ring place exists only with kept bags. It is forgotten once the prize lies there,
            // so a later Cancel cannot overwrite or remove the prize.
            if (dial.ring) items_->Put(link, *dial.ring, prize.itemId, prize.count);
            dial.ring.reset();
            Log("dial: the prize given");
            return link.Send(GoldBoxReturn(kPrizeInfo, 0, dial.slot));
        }
        case kClose:
            if (dial.spun) return Fault(op + " after a spin");
            Log("dial: closed before a spin");
            return Cancel(link, dial);
        case kAdd:
            if (dial.spinning) return Fault(op + " while the dial spins");
            // The ring stands with the box it took: a new ring would lose that box.
            if (!dial.spun) return Fault(op + " while a ring stands unspun");
            return Add(link, dial);
        default:
            return Fault(op);
    }
}

void DialScenario::Open(Link& link, Dial& dial, const GoldBoxRequest& box) {
    const std::string opening =
        "box " + std::to_string(box.boxItemId) + " in slot " + std::to_string(box.boxSlot);
    // Starting from a blank dial means a refusal below finds no ring or box to give back and
    // answers with kNoSlot.
    dial = Dial{};
    if (items_->HasBags(link)) {
        const ItemScenario::BagPlace boxPlace = PlaceOf(box.boxSlot);
        if (box.boxItemId != ItemScenario::kPrizeBox || !items_->Holds(link, boxPlace, box.boxItemId))
            return Refuse(link, dial, "operation 0 opens " + opening + ", where no prize box lies");
        // The key is found but not taken: it becomes the fee of the spin, so a dial closed before
        // that costs none.
        const auto key = items_->Find(link, ItemScenario::kPrizeKey);
        if (!key) return Refuse(link, dial, "operation 0 opens " + opening + " without a key in the bags");
        // The ring's place is sought while the box still lies in its own slot. All checks come
        // before the first TakeOne, so a refused opening leaves the bags as they were.
        const auto ringPlace = items_->FreePlace(link);
        if (!ringPlace) return Refuse(link, dial, "operation 0 opens " + opening + " with no free bag slot");
        items_->TakeOne(link, boxPlace);
        link.Send(DelItemDelItem(boxPlace.bag, boxPlace.slot, 1));
        PlaceRing(link, dial, *ringPlace);
        dial.box = box.boxItemId;
        dial.fee = Fee{*key, ItemScenario::kPrizeKey};
    }
    dial.open = true;
    ++openings_;
    Log("dial: " + opening + " opened");
    // Without kept bags the dial still has its defaults here: slot 20 and a return item of -1.
    link.Send(GoldBoxInDial(dial.slot, kAddItem, Prizes(dial.box)));
}

void DialScenario::Add(Link& link, Dial& dial) {
    // The box went for the prize: the new ring holds none.
    dial.box = -1;
    if (items_->HasBags(link)) {
        // An add is let through only after a claimed prize, when the ring place is already empty.
        // A refusal here thus moves no item, but still names the old slot, as the dial is open.
        const auto addItem = items_->Find(link, kAddItem);
        if (!addItem) return Refuse(link, dial, "operation 6 without an add item in the bags");
        const auto ringPlace = items_->FreePlace(link);
        if (!ringPlace) return Refuse(link, dial, "operation 6 with no free bag slot");
        PlaceRing(link, dial, *ringPlace);
        dial.fee = Fee{*addItem, kAddItem};
    }
    // The new ring now counts as unspun: it may be closed, and another opening or add must wait
    // for its spin and claim.
    dial.spun = false;
    ++adds_;
    Log("dial: an add item used");
    link.Send(GoldBoxInDial(dial.slot, kAddItem, Prizes(dial.box)));
}

void DialScenario::PlaceRing(Link& link, Dial& dial, ItemScenario::BagPlace place) {
    items_->Put(link, place, kDialItem, 1);
    dial.ring = place;
    dial.slot = FlatSlot(place);
}

void DialScenario::Cancel(Link& link, Dial& dial) {
    // Put lays the box over the dial item in the ring's slot, and TakeOne removes the dial item
    // when no box is held. With no ring nothing in the bags changes.
    if (dial.ring && dial.box != -1)
        items_->Put(link, *dial.ring, dial.box, 1);
    else if (dial.ring)
        items_->TakeOne(link, *dial.ring);
    // The slot must be read before the dial is reset, which would put kDialSlot in its place.
    const uint8_t slot = dial.open ? dial.slot : kNoSlot;
    dial = Dial{};
    ++cancels_;
    link.Send(GoldBoxReturn(kCancelInfo, 0, slot));
}

void DialScenario::Refuse(Link& link, Dial& dial, const std::string& fault) {
    Fault(fault);
    Cancel(link, dial);
}

}  // namespace peer
