#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The messages of stalls and trades between players as the game server pushes them, built byte
// by byte at their offsets.
namespace peer {

inline constexpr uint16_t kMsgStall = 10052;
inline constexpr uint16_t kMsgStallAddItem = 10053;
inline constexpr uint16_t kMsgStallDelItem = 10054;
inline constexpr uint16_t kMsgStallItem = 10055;
inline constexpr uint16_t kMsgStallBuyItem = 10056;
inline constexpr uint16_t kMsgTrade = 10087;
inline constexpr uint16_t kMsgTradeMoney = 10088;
inline constexpr uint16_t kMsgTradeItem = 10089;
inline constexpr uint16_t kMsgTradeRemoveItem = 10091;

// The trade states a trade message carries.
inline constexpr int32_t kTradeOpened = 1;
inline constexpr int32_t kTradeLocked = 2;
inline constexpr int32_t kTradeCompleted = 3;
inline constexpr int32_t kTradeCancelled = 4;

// MSG_STALL, 108 bytes: the owner at 4, the open flag at 8, the title from 10 (cut to leave byte
// 107 zero).
std::vector<uint8_t> StallState(int32_t owner, uint8_t open, const std::string& title);

// An offer of the main player's own stall.
struct OwnOffer {
    int32_t page = 0;
    int32_t slot = 0;
    int32_t bag = 0;
    int32_t bagSlot = 0;
    int32_t money = 0;
    int32_t bijou = 0;
    std::array<int32_t, 2> serial{};
};
// MSG_STALLADDITEM, 40 bytes: slot 4, page 8, bag 12, bag slot 16, money 20, bijou 24, the serial
// pair at 32.
std::vector<uint8_t> StallAddItem(const OwnOffer& offer);

// MSG_STALLDELITEM: the header alone.
std::vector<uint8_t> StallDelItem();

// An offer of another player's stall.
struct StallOffer {
    int32_t owner = 0;
    std::array<int32_t, 2> serial{};
    int32_t page = 0;
    int32_t slot = 0;
    int32_t itemId = 0;
    std::array<int32_t, 5> appends{-1, -1, -1, -1, -1};
    int32_t level = 1;
    int32_t appendLevel = 0;
    int32_t bind = 0;
    int32_t money = 0;
    int32_t bijou = 0;
};
// MSG_STALLITEM, 100 bytes: owner 4, serial pair 40, page 48, slot 52, item 56, appends from 60,
// level 80, append level 84, bind 88, money 92, bijou 96.
std::vector<uint8_t> StallItem(const StallOffer& offer);

// What the scenario's Trader (id 300) sells on its stall: a town scroll (4101) for 40 money at
// page 0, slot 0, and a sword (1001) for 6 bijou at page 0, slot 1.
std::vector<StallOffer> TraderStallGoods();
// What he sells on the stall he keeps in the full world, all for money, so that a role entering
// with 1000 can buy him out: a town scroll (4101) for 40, an upgrade stone (5001) for 60 and a
// sword (1001) for 150, at page 0, slots 0 to 2.
std::vector<StallOffer> TraderWorldStallGoods();

// MSG_STALLBUYITEM, 96 bytes: seller 4, buyer 8, the serial pair at 80, page 88, slot 92.
std::vector<uint8_t> StallBuyItem(int32_t seller, int32_t buyer, std::array<int32_t, 2> serial, int32_t page,
                                  int32_t slot);

struct TradeSide {
    int32_t id = 0;
    int32_t state = 0;
    std::string name;
};
// MSG_TRADE, 148 bytes: the ids at 4 and 8, the states at 12 and 16, the names in 64-byte fields
// at 20 and 84.
std::vector<uint8_t> TradeState(const TradeSide& first, const TradeSide& second);

// MSG_TRADE_MONEY: player 4, money 8, bijou 12, the name from 16 with its terminator.
std::vector<uint8_t> TradeMoney(int32_t player, int32_t money, int32_t bijou, const std::string& name);

struct TradeOfferItem {
    int32_t player = 0;
    int32_t slot = 0;
    int32_t itemId = 0;
    std::array<int32_t, 5> appends{-1, -1, -1, -1, -1};
    uint8_t appendLevel = 0;
    uint8_t level = 1;
    uint8_t count = 1;
    std::string name;
};
// MSG_TRADE_ITEM: player 4, slot 8, item 12, appends from 16, append level 36, level 37, count
// 40, the name from 44 with its terminator.
std::vector<uint8_t> TradeItem(const TradeOfferItem& item);

// MSG_TRADE_REMOVEITEM: player 4, slot 8, the name from 12 with its terminator.
std::vector<uint8_t> TradeRemoveItem(int32_t player, int32_t slot, const std::string& name);

}  // namespace peer
