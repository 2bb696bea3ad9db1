/*
 * Turns the raw bytes of a client's item and forge requests into typed values, or refuses them
 * with a reason. Each reader checks type and size first, so that the fixed offsets read afterwards
 * lie inside the request, and then the values. The checks look at the request alone: whether an
 * item really lies at a named place, or a split leaves something behind, is for ItemScenario's
 * handlers to decide against the bags they keep.
 */
#include "peer/item_requests.h"

#include "peer/item_messages.h"
#include "peer/record_io.h"

namespace peer {

namespace {

// The bags hold four bags of 24 slots; equipment positions run from 0 to 14.
constexpr int16_t kItemBags = 4;
constexpr int16_t kItemBagSlots = 24;
constexpr int16_t kItemPositions = 15;
constexpr int32_t kForgeKinds = 3;
constexpr int32_t kForgeSlots = 6;

// The cast brings back the sign: the bytes FF FF read as 65535 and become -1, the mark the place
// checks compare against.
int16_t ItemI16(const ByteReader& request, size_t offset) {
    return static_cast<int16_t>(request.U16(offset));
}

bool InBags(ItemPlace place) {
    return place.bag >= 0 && place.bag < kItemBags && place.slot >= 0 && place.slot < kItemBagSlots;
}

// A bag slot, an equipment position with slot -1, or no place at all.
bool IsItemPlace(ItemPlace place) {
    // Must come before the position test, which would refuse bag -1. Below, 10/-1 passes as a
    // position and 15/-1 fails, while another negative slot such as 2/-5 goes on to InBags and
    // fails there.
    if (place.bag == -1 && place.slot == -1) return true;
    if (place.slot == -1) return place.bag >= 0 && place.bag < kItemPositions;
    return InBags(place);
}

std::string PlaceText(ItemPlace place) {
    return std::to_string(place.bag) + "/" + std::to_string(place.slot);
}

// Writes through `fault` unconditionally, so the readers need a pointer to a real string.
bool ItemFault(std::string* fault, const std::string& why) {
    *fault = why;
    return false;
}

}  // namespace

std::optional<ItemPlace> ReadUseOrEquipItem(const ByteReader& request, std::string* fault) {
    // The two zero ranges leave out just bytes 8 to 11, the bag and the slot. The size test stands
    // first because || stops there for a request too short for the later reads.
    if (!ExactTypeAndSize(request, kMsgUseOrEquipItem, 80, fault) || !ZeroBetween(request, 4, 8, fault) ||
        !ZeroBetween(request, 12, 80, fault))
        return std::nullopt;
    const ItemPlace place{ItemI16(request, 8), ItemI16(request, 10)};
    if (!InBags(place)) {
        ItemFault(fault, "bag slot " + PlaceText(place) + " is outside the bags");
        return std::nullopt;
    }
    return place;
}

std::optional<ItemMoveRequest> ReadMoveItem(const ByteReader& request, std::string* fault) {
    if (!ExactTypeAndSize(request, kMsgMoveItem, 80, fault) || !ZeroBetween(request, 4, 8, fault) ||
        !ZeroBetween(request, 16, 80, fault))
        return std::nullopt;
    ItemMoveRequest move{{ItemI16(request, 8), ItemI16(request, 10)},
                         {ItemI16(request, 12), ItemI16(request, 14)}};
    // At least one side must be a bag slot: 10/-1 to 0/3 passes, 0/3 to -1/-1 passes, but 10/-1 to
    // -1/-1 is refused. What passes has slots of -1 or 0 to 23, so OnMove can tell the cases apart
    // by the sign of the slot alone.
    if (!IsItemPlace(move.a) || !IsItemPlace(move.b) || (move.a.slot == -1 && move.b.slot == -1)) {
        ItemFault(fault, "places " + PlaceText(move.a) + " and " + PlaceText(move.b) + " make no move");
        return std::nullopt;
    }
    return move;
}

std::optional<ItemBreakRequest> ReadBreakItem(const ByteReader& request, std::string* fault) {
    if (!ExactTypeAndSize(request, kMsgBreakItem, 16, fault)) return std::nullopt;
    ItemBreakRequest split;
    split.operation = ItemI16(request, 4);
    split.source = {ItemI16(request, 6), ItemI16(request, 8)};
    split.target = {ItemI16(request, 10), ItemI16(request, 12)};
    split.count = ItemI16(request, 14);
    if (split.operation < 0 || split.operation > 2) {
        ItemFault(fault, "operation " + std::to_string(split.operation));
        return std::nullopt;
    }
    if (!InBags(split.source)) {
        ItemFault(fault, "source " + PlaceText(split.source) + " is outside the bags");
        return std::nullopt;
    }
    if (split.operation < 2) {
        if (split.target.bag != -1 || split.target.slot != -1 || split.count != -1) {
            ItemFault(fault, "operation " + std::to_string(split.operation) + " names a target or a count");
            return std::nullopt;
        }
        return split;
    }
    // An upper bound for the count and a target that is already taken, the source itself included,
    // are left to OnBreak, which knows the stacks.
    if (!InBags(split.target) || split.count < 1) {
        ItemFault(fault, "a split to " + PlaceText(split.target) + " of " + std::to_string(split.count));
        return std::nullopt;
    }
    return split;
}

std::optional<KitbagSyncRequest> ReadKitbagSync(const ByteReader& request, std::string* fault) {
    if (!ExactTypeAndSize(request, kMsgKitbagSync, 52, fault)) return std::nullopt;
    KitbagSyncRequest sync;
    sync.bag = request.I32(4);
    sync.slot = request.I32(8);
    sync.itemId = request.I32(12);
    sync.level = request.I32(16);
    sync.appendLevel = request.I32(20);
    sync.count = request.I32(24);
    sync.bind = request.I32(28);
    for (size_t k = 0; k < sync.appends.size(); ++k) sync.appends[k] = request.I32(32 + 4 * k);
    if (sync.bag < 0 || sync.bag >= kItemBags || sync.slot < 0 || sync.slot >= kItemBagSlots) {
        ItemFault(fault, "bag slot " + std::to_string(sync.bag) + "/" + std::to_string(sync.slot));
        return std::nullopt;
    }
    // -4, for an emptied slot, is the one negative id let through. The count is handed on as sent,
    // so OnSync can store an entry of zero units, which Find and Holds pass over.
    if (sync.itemId < 0 && sync.itemId != -4) {
        ItemFault(fault, "item id " + std::to_string(sync.itemId));
        return std::nullopt;
    }
    if (sync.bind != 0 && sync.bind != 1) {
        ItemFault(fault, "bind flag " + std::to_string(sync.bind));
        return std::nullopt;
    }
    return sync;
}

std::optional<ForgePutRequest> ReadEquipForgePutItem(const ByteReader& request, std::string* fault) {
    if (!ExactTypeAndSize(request, kMsgEquipForgePutItem, 60, fault)) return std::nullopt;
    ForgePutRequest put;
    put.bag = request.I32(4);
    put.slot = request.I32(8);
    put.forgeSlot = request.I32(12);
    put.kind = request.I32(16);
    if (put.bag < 0 || put.bag >= kItemBags || put.slot < 0 || put.slot >= kItemBagSlots) {
        ItemFault(fault, "bag slot " + std::to_string(put.bag) + "/" + std::to_string(put.slot));
        return std::nullopt;
    }
    if (put.kind < 0 || put.kind >= kForgeKinds) {
        ItemFault(fault, "forge kind " + std::to_string(put.kind));
        return std::nullopt;
    }
    // Has to come before the slot range test, which would refuse 88. The item fields keep their
    // zero defaults in this form, so a caller must look at forgeSlot before using them.
    if (put.forgeSlot == ForgePutRequest::kMaterialCount) {
        if (!ZeroBetween(request, 20, 60, fault)) return std::nullopt;
        return put;
    }
    if (put.forgeSlot < 0 || put.forgeSlot >= kForgeSlots) {
        ItemFault(fault, "forge slot " + std::to_string(put.forgeSlot));
        return std::nullopt;
    }
    put.itemId = request.I32(20);
    put.level = request.I32(24);
    put.appendLevel = request.I32(28);
    put.count = request.I32(32);
    put.bind = request.I32(36);
    for (size_t k = 0; k < put.appends.size(); ++k) put.appends[k] = request.I32(40 + 4 * k);
    // Unlike ReadKitbagSync, which lets id 0 and any count pass, an item put into the forge needs
    // an id above 0 and at least one unit.
    if (put.itemId <= 0 || put.count < 1 || (put.bind != 0 && put.bind != 1)) {
        ItemFault(fault, "item " + std::to_string(put.itemId) + " x" + std::to_string(put.count) + " bind " +
                             std::to_string(put.bind));
        return std::nullopt;
    }
    return put;
}

std::optional<int32_t> ReadEquipForge(const ByteReader& request, std::string* fault) {
    if (!ExactTypeAndSize(request, kMsgEquipForge, 40, fault) || !ZeroBetween(request, 4, 8, fault) ||
        !ZeroBetween(request, 12, 40, fault))
        return std::nullopt;
    const int32_t kind = request.I32(8);
    if (kind < 0 || kind >= kForgeKinds) {
        ItemFault(fault, "forge kind " + std::to_string(kind));
        return std::nullopt;
    }
    return kind;
}

bool ReadEquipForgeCancel(const ByteReader& request, std::string* fault) {
    return ExactTypeAndSize(request, kMsgEquipForgeCancel, 4, fault);
}

}  // namespace peer
