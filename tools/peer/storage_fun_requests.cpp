/*
 * Reads the storage and NPC function requests into records, or gives null with a reason. Size and
 * type are settled before any field is read, and the remaining checks reject combinations of
 * fields that do not describe one clear action. Both readers use -1 for an empty field. What the
 * player has stored or which NPC is present is checked by StorageFunScenario.
 */
#include "peer/storage_fun_requests.h"

#include "peer/item_messages.h"

namespace peer {

namespace {

// The cast turns 0xFFFF into -1, the mark for an empty slot or bag.
int16_t I16(const ByteReader& request, size_t offset) { return static_cast<int16_t>(request.U16(offset)); }

// Record appears in the result alone and cannot be deduced, so callers have to name it. A null
// `fault` is allowed and drops the reason.
template <class Record>
std::optional<Record> Refuse(std::string* fault, const std::string& why) {
    if (fault != nullptr) *fault = why;
    return std::nullopt;
}

}  // namespace

std::optional<StorageRequest> ReadStorageRequest(const ByteReader& request, std::string* fault) {
    using R = StorageRequest;
    if (request.Size() != 20 || request.SizeField() != 20)
        return Refuse<R>(fault, "MSG_STORAGE_ITEM is " + std::to_string(request.Size()) + " bytes, not 20");
    if (request.Type() != kMsgStorageItem) return Refuse<R>(fault, "not MSG_STORAGE_ITEM");
    if (request.U8(10) != 0 || request.U8(11) != 0 || request.U8(17) != 0)
        return Refuse<R>(fault, "MSG_STORAGE_ITEM's reserved bytes are not zero");
    StorageRequest r;
    r.storageSlot = I16(request, 4);
    r.bag = I16(request, 6);
    r.bagSlot = I16(request, 8);
    r.money = request.I32(12);
    r.into = request.U8(16);
    r.storage = request.U16(18);
    if (r.into > 1 || r.storage > 1)
        return Refuse<R>(fault, "MSG_STORAGE_ITEM's direction or storage is not 0 or 1");
    // Money returns early, past the slot checks, so all three slot fields must be -1 here. Both
    // directions are allowed.
    if (r.money != 0) {
        if (r.money < 0 || r.storageSlot != -1 || r.bag != -1 || r.bagSlot != -1 || r.storage != 0)
            return Refuse<R>(fault, "MSG_STORAGE_ITEM moves money of " + std::to_string(r.money) +
                                        " with an item's fields");
        return r;
    }
    // A move inside a storage names the destination slot where a bag goes otherwise.
    const bool insideStorage = r.into == 0 && r.bagSlot == -1 && r.bag != -1;
    // With `into` 0, bag 100 and bag slot -1, the move goes to storage slot 100, so the limit is
    // 127. With bag slot 5 the same field is a real bag and must not exceed 3.
    const int16_t lastBag = insideStorage ? 127 : 3;
    if (r.storageSlot < -1 || r.storageSlot >= 128 || r.bag < -1 || r.bag > lastBag || r.bagSlot < -1 ||
        r.bagSlot > 23)
        return Refuse<R>(fault, "MSG_STORAGE_ITEM names a slot outside its storage or bags");
    // Storing needs a definite bag and slot to take from, while the storage slot may stay -1.
    if (r.into == 1 && (r.bag < 0 || r.bagSlot < 0 || r.storage != 0))
        return Refuse<R>(fault, "MSG_STORAGE_ITEM stores no bag item");
    return r;
}

std::optional<NpcFunRequest> ReadNpcFunRequest(const ByteReader& request, std::string* fault) {
    using R = NpcFunRequest;
    if (request.Size() != 92 || request.SizeField() != 92)
        return Refuse<R>(fault, "MSG_NPCFUN is " + std::to_string(request.Size()) + " bytes, not 92");
    if (request.Type() != kMsgNpcFun) return Refuse<R>(fault, "not MSG_NPCFUN");
    NpcFunRequest r;
    r.npc = request.I32(4);
    r.function = request.I32(8);
    // Once a -1 is seen, the rest must be -1 too: 7, 0, -1 and onwards gives {7, 0}, but 7, -1, 0
    // is refused.
    bool ended = false;
    for (size_t i = 0; i < 8; ++i) {
        const int32_t value = request.I32(12 + 4 * i);
        if (value == -1) {
            ended = true;
            continue;
        }
        if (ended) return Refuse<R>(fault, "MSG_NPCFUN has a chosen value after an empty one");
        r.values.push_back(value);
    }
    for (size_t i = 0; i < 4; ++i) {
        const int32_t item = request.I32(44 + 4 * i);
        // 215 is bag 2, slot 15, and the highest place is 323. 324 fails because slot 24 is past
        // 23.
        if (item != -1 && (item < 0 || item / 100 > 3 || item % 100 > 23))
            return Refuse<R>(fault, "MSG_NPCFUN places item " + std::to_string(item) + " from no bag slot");
        r.items[i] = item;
    }
    for (size_t i = 0; i < 3; ++i) {
        r.amounts[i] = request.I32(60 + 4 * i);
        if (r.amounts[i] < -1) return Refuse<R>(fault, "MSG_NPCFUN carries a negative amount");
    }
    for (size_t at = 72; at < 92; at += 4)
        if (request.I32(at) != -1) return Refuse<R>(fault, "MSG_NPCFUN's unused fields are not -1");
    return r;
}

}  // namespace peer
