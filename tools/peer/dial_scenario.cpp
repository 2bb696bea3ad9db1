#include "peer/dial_scenario.h"

#include "peer/mall_dial_messages.h"
#include "peer/message_ids.h"
#include "peer/peer_server.h"

namespace peer {

namespace {

enum : uint8_t { kOpen = 0, kSpin = 1, kClose = 2, kAdd = 6, kClaim = 7 };
enum : uint8_t { kSpinInfo = 3, kCancelInfo = 5, kPrizeInfo = 7, kResendInfo = 9 };
// The two heal potions, the mana potion and the town scroll, round the ring in turn.
constexpr int32_t kPrizeItems[4] = {4001, 4002, 4031, 4101};
constexpr int32_t kReturnItem = 4430;

}  // namespace

std::array<ItemDesc, 17> DialScenario::Prizes() {
    std::array<ItemDesc, 17> prizes{};
    for (size_t i = 0; i < 16; ++i) {
        prizes[i].itemId = kPrizeItems[i % 4];
        prizes[i].count = static_cast<int8_t>(1 + i % 3);
    }
    prizes[16].itemId = kReturnItem;
    return prizes;
}

void DialScenario::Install(PeerServer& server) {
    server_ = &server;
    if (!On()) return;
    server.SetHandler(Port::kGame, kMsgGoldBox,
                      [this](Link& link, const ByteReader& request) { OnGoldBox(link, request); });
}

void DialScenario::Begin(Link& link, const PlayerState&) {
    if (On()) dials_[link.Id()] = Dial{};
}

void DialScenario::Forget(int connection) { dials_.erase(connection); }

std::vector<std::string> DialScenario::Faults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_;
}

void DialScenario::Fault(const std::string& fault) {
    Log("bad request: MSG_GOLD_BOX: " + fault);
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
        dial = Dial{true, false, false, false};
        ++openings_;
        Log("dial: box " + std::to_string(box->boxItemId) + " in slot " + std::to_string(box->boxSlot) +
            " opened");
        return link.Send(GoldBoxInDial(kDialSlot, kAddItem, Prizes()));
    }
    if (!dial.open) return Fault(op + " without an open dial");
    switch (box->operation) {
        case kSpin: {
            if (dial.spinning) return Fault(op + " while the dial spins");
            dial.spinning = dial.spun = true;
            dial.claimResent = false;
            ++spins_;
            const int32_t slot = play_ == DialPlay::kHostile ? kHostileSlot : kWinningSlot;
            Log("dial: spun to slot " + std::to_string(slot));
            return link.Send(GoldBoxReturn(kSpinInfo, slot, kDialSlot));
        }
        case kClaim:
            if (!dial.spinning) return Fault(op + " without a spin");
            if (!dial.claimResent) {
                dial.claimResent = true;
                Log("dial: the claim asked for again");
                return link.Send(GoldBoxReturn(kResendInfo, 0, kDialSlot));
            }
            dial.spinning = false;
            ++claims_;
            Log("dial: the prize given");
            return link.Send(GoldBoxReturn(kPrizeInfo, 0, kDialSlot));
        case kClose:
            if (dial.spun) return Fault(op + " after a spin");
            dial = Dial{};
            ++cancels_;
            Log("dial: closed before a spin");
            return link.Send(GoldBoxReturn(kCancelInfo, 0, kDialSlot));
        case kAdd:
            if (dial.spinning) return Fault(op + " while the dial spins");
            dial.spun = false;
            ++adds_;
            Log("dial: an add item used");
            return link.Send(GoldBoxInDial(kDialSlot, kAddItem, Prizes()));
        default:
            return Fault(op);
    }
}

}  // namespace peer
