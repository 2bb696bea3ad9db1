#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "peer/byte_reader.h"

// The trade window's and the loot window's requests, read strictly: the type, the exact size,
// every value inside its range, names terminated inside their fields and zero after them. Each
// reader answers null, with `fault` saying why, for a request that breaks its layout.
namespace peer {

inline constexpr uint16_t kMsgTradeAddItem = 10090;

struct TradeOperation {
    int32_t ownId = 0;
    int32_t partnerId = 0;
    int32_t operation = 0;  // 1 ask, 2 lock, 4 cancel
    std::string ownName;
    std::string partnerName;
};
// MSG_TRADE, 148 bytes: the own id at 4, the partner's at 8, the operation at 12, at 16 1 for
// the ask and 0 for a lock or cancel, the names at 20 and 84 (64 bytes each).
std::optional<TradeOperation> ReadTradeOperation(const ByteReader& request, std::string* fault);

struct TradeAddItem {
    int32_t playerId = 0;
    int32_t tradeSlot = 0;
    int32_t bag = 0;
    int32_t bagSlot = 0;
    std::string name;
};
// MSG_TRADE_ADDITEM, 84 bytes: player 4, trade slot 8 (0-11), bag 12 (0-3), bag slot 16 (0-23),
// the name at 20.
std::optional<TradeAddItem> ReadTradeAddItem(const ByteReader& request, std::string* fault);

struct TradeAmounts {
    int32_t playerId = 0;
    int32_t money = 0;
    int32_t bijou = 0;
    std::string name;
};
// MSG_TRADE_MONEY, 80 bytes: player 4, money 8 and bijou 12 (neither below 0), the name at 16.
std::optional<TradeAmounts> ReadTradeMoney(const ByteReader& request, std::string* fault);

struct TradeTakeBack {
    int32_t playerId = 0;
    int32_t tradeSlot = 0;
    std::string name;
};
// MSG_TRADE_REMOVEITEM, 76 bytes: player 4, trade slot 8 (0-11), the name at 12.
std::optional<TradeTakeBack> ReadTradeRemoveItem(const ByteReader& request, std::string* fault);

struct PickupRequest {
    int32_t monsterId = 0;
    int32_t dropSlot = 0;
};
// MSG_PICKUP_DROPS, 16 bytes: the monster 4, zero at 8, the drop slot 12 (0-7).
std::optional<PickupRequest> ReadPickupDrops(const ByteReader& request, std::string* fault);

}  // namespace peer
