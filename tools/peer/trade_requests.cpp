/*
 * Reads the client's trade and pickup requests into structs, refusing any that break the layout or
 * the value ranges. Each reader checks type and size before reading a field, then the numbers and
 * names; the chained conditions stop at the first failure, so `fault` tells of that one. The
 * checks concern the request alone: whether a slot holds an item or a player owns the money is
 * left to the caller.
 */
#include "peer/trade_requests.h"

#include <cstdint>

#include "peer/item_messages.h"
#include "peer/record_io.h"
#include "peer/stall_trade_messages.h"

namespace peer {

namespace {

bool TradeName(const ByteReader& request, size_t offset, const char* name, std::string* text,
               std::string* fault) {
    // Formed without a bounds check, so callers must have verified the size first.
    const auto* field = reinterpret_cast<const char*>(request.Bytes().data()) + offset;
    if (!ReadField(field, 64, name, text, fault)) return false;
    // An empty name can pass ReadField, so it is refused here separately.
    if (!text->empty()) return true;
    *fault = std::string(name) + " is empty";
    return false;
}

bool InRange(int32_t value, int32_t low, int32_t high, const char* name, std::string* fault) {
    // Both ends are included.
    if (value >= low && value <= high) return true;
    *fault = std::string(name) + " " + std::to_string(value) + " outside " + std::to_string(low) + " to " +
             std::to_string(high);
    return false;
}

}  // namespace

std::optional<TradeOperation> ReadTradeOperation(const ByteReader& request, std::string* fault) {
    TradeOperation read;
    // The size check must stay first, as the names reach to the end: 20 + 64 = 84 and 84 + 64 =
    // 148.
    if (!ExactTypeAndSize(request, kMsgTrade, 148, fault) ||
        !TradeName(request, 20, "own name", &read.ownName, fault) ||
        !TradeName(request, 84, "partner name", &read.partnerName, fault))
        return std::nullopt;
    read.ownId = request.I32(4);
    read.partnerId = request.I32(8);
    read.operation = request.I32(12);
    const int32_t sixteen = request.I32(16);
    // The value at 16 has to agree with the operation: 1 with 1, or 2 or 4 with 0. Operation 2
    // with a 1 there is refused, and so is operation 3 with either value.
    const bool ask = read.operation == 1 && sixteen == 1;
    const bool answer = (read.operation == 2 || read.operation == 4) && sixteen == 0;
    if (!ask && !answer) {
        *fault = "operation " + std::to_string(read.operation) + " with " + std::to_string(sixteen) +
                 " at 16; the ask carries 1 there, a lock or cancel 0";
        return std::nullopt;
    }
    // Compares the ids only; two equal names with different ids pass.
    if (read.ownId == read.partnerId) {
        *fault = "a trade with oneself";
        return std::nullopt;
    }
    return read;
}

std::optional<TradeAddItem> ReadTradeAddItem(const ByteReader& request, std::string* fault) {
    TradeAddItem read;
    if (!ExactTypeAndSize(request, kMsgTradeAddItem, 84, fault)) return std::nullopt;
    read.playerId = request.I32(4);
    read.tradeSlot = request.I32(8);
    read.bag = request.I32(12);
    read.bagSlot = request.I32(16);
    // Allows 12 trade slots, 4 bags and 24 slots in a bag, counted from 0, so bag slot 24 is
    // refused.
    if (!InRange(read.tradeSlot, 0, 11, "trade slot", fault) || !InRange(read.bag, 0, 3, "bag", fault) ||
        !InRange(read.bagSlot, 0, 23, "bag slot", fault) ||
        !TradeName(request, 20, "name", &read.name, fault))
        return std::nullopt;
    return read;
}

std::optional<TradeAmounts> ReadTradeMoney(const ByteReader& request, std::string* fault) {
    TradeAmounts read;
    if (!ExactTypeAndSize(request, kMsgTradeMoney, 80, fault)) return std::nullopt;
    read.playerId = request.I32(4);
    read.money = request.I32(8);
    read.bijou = request.I32(12);
    // INT32_MAX is the type's own limit, so in effect only negative amounts are refused. Zero
    // passes for both, which lets a player offer nothing.
    if (!InRange(read.money, 0, INT32_MAX, "money", fault) ||
        !InRange(read.bijou, 0, INT32_MAX, "bijou", fault) ||
        !TradeName(request, 16, "name", &read.name, fault))
        return std::nullopt;
    return read;
}

std::optional<TradeTakeBack> ReadTradeRemoveItem(const ByteReader& request, std::string* fault) {
    TradeTakeBack read;
    if (!ExactTypeAndSize(request, kMsgTradeRemoveItem, 76, fault)) return std::nullopt;
    read.playerId = request.I32(4);
    read.tradeSlot = request.I32(8);
    // The slot limits must match those in ReadTradeAddItem, or an item could be added and then not
    // taken back.
    if (!InRange(read.tradeSlot, 0, 11, "trade slot", fault) ||
        !TradeName(request, 12, "name", &read.name, fault))
        return std::nullopt;
    return read;
}

std::optional<PickupRequest> ReadPickupDrops(const ByteReader& request, std::string* fault) {
    PickupRequest read;
    // Bytes 8 to 11 must be zero; byte 12 is outside that check, since the drop slot starts there
    // and may be 1 to 7.
    if (!ExactTypeAndSize(request, kMsgPickupDrops, 16, fault) || !ZeroBetween(request, 8, 12, fault))
        return std::nullopt;
    read.monsterId = request.I32(4);
    read.dropSlot = request.I32(12);
    if (!InRange(read.dropSlot, 0, 7, "drop slot", fault)) return std::nullopt;
    return read;
}

}  // namespace peer
