#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The game server's answers about items, the storages, the prize dial and the forge, and its
// appearance change, built byte by byte at their offsets.
namespace peer {

inline constexpr uint16_t kMsgStorage = 10028;
inline constexpr uint16_t kMsgPickupDrops = 10043;
inline constexpr uint16_t kMsgUseOrEquipItem = 10044;
inline constexpr uint16_t kMsgMoveItem = 10045;
inline constexpr uint16_t kMsgDeleteItem = 10046;
inline constexpr uint16_t kMsgTimeItem = 10047;
inline constexpr uint16_t kMsgChangeItem = 10048;
inline constexpr uint16_t kMsgBreakItem = 10049;
inline constexpr uint16_t kMsgStorageItem = 10050;
inline constexpr uint16_t kMsgSell = 10051;
inline constexpr uint16_t kMsgEquipForge = 10092;
inline constexpr uint16_t kMsgEquipForgeError = 10094;
inline constexpr uint16_t kMsgGoldBoxReturn = 10100;
inline constexpr uint16_t kMsgGoldBoxInDial = 10101;
inline constexpr uint16_t kMsgDelItemDelItem = 10102;
inline constexpr uint16_t kMsgSysAddItem = 10152;
inline constexpr uint16_t kMsgSysDelItem = 10153;
inline constexpr uint16_t kMsgSysUpdateItem = 10154;
inline constexpr uint16_t kMsgDelItemOverlap = 10155;
inline constexpr uint16_t kMsgChangeAspect = 10166;

// An item in the 40-byte description: id 0, level 4, appends 8, append level 28, bind 29,
// count 30.
struct ItemDesc {
    int32_t itemId = -1;
    int8_t level = 1;
    std::array<int32_t, 5> appends{-1, -1, -1, -1, -1};
    int8_t appendLevel = 1;
    uint8_t bind = 0;
    int8_t count = 1;
};

// An item's expiry as nine 32-bit words (second, minute, hour, day, month, year, weekday, day
// of year, summer time); all zero for none.
using TimeBlock = std::array<int32_t, 9>;

// MSG_PICKUP_DROPS, 16 bytes: the picker 4, the monster 8, the drop index 12.
std::vector<uint8_t> PickupDrops(uint32_t picker, uint32_t monster, int32_t index);

// What another player's use or move answer describes: the item id 16 (-1: the position was
// emptied), appends from 20, the append level 40 and the level 41.
struct WornDesc {
    int32_t itemId = -1;
    std::array<int32_t, 5> appends{-1, -1, -1, -1, -1};
    uint8_t appendLevel = 1;
    uint8_t level = 1;
};

struct ItemUse {
    uint32_t player = 0;
    int16_t bag = 0;
    int16_t slot = 0;
    uint32_t hairId = 0;
    WornDesc worn{};
    uint8_t used = 0;
    TimeBlock time{};
};
// MSG_USEOREQUIP_ITEM, 80 bytes: player 4, bag 8, slot 10 (16-bit signed), hair id 12, the worn
// description from 16, the used flag 42, the time block 44.
std::vector<uint8_t> UseOrEquipItem(const ItemUse& use);

struct ItemMove {
    uint32_t player = 0;
    int16_t source = 0;  // a bag, or an equipment position when the source slot is negative
    int16_t sourceSlot = 0;
    int16_t targetBag = -1;
    int16_t targetSlot = -1;
    WornDesc worn{};
    TimeBlock time{};
};
// MSG_MOVE_ITEM, 80 bytes: player 4, source 8/10 and target 12/14 (16-bit signed), the worn
// description from 16, the time block 44.
std::vector<uint8_t> MoveItem(const ItemMove& move);

// MSG_DELETE_ITEM, 16 bytes: the container 4 (2 the first storage), the slot 12.
std::vector<uint8_t> DeleteItem(int32_t container, int32_t slot);
// MSG_TIME_ITEM, 52 bytes: container 4 (0 equipment, 1 bag, 2 storage), bag 8, slot 12, the
// time block 16.
std::vector<uint8_t> TimeItem(int32_t container, int32_t bag, int32_t slot, const TimeBlock& time);
// MSG_CHANGEITEM, 24 bytes: what 4, bag 8, slot 12, append slot 16, value 20.
std::vector<uint8_t> ChangeItem(int32_t what, int32_t bag, int32_t slot, int32_t appendSlot, int32_t value);
// MSG_BREAK_ITEM, 16 bytes: the result 4 (2 done), source 6/8, target 10/12, count 14, all 16-bit.
std::vector<uint8_t> BreakItem(uint16_t result, int16_t bag, int16_t slot, int16_t targetBag,
                               int16_t targetSlot, int16_t count);
// MSG_SELL, 8 bytes: bag 4, slot 6 (16-bit).
std::vector<uint8_t> Sell(int16_t bag, int16_t slot);

struct StoragePageDesc {
    int32_t money = 0;
    int8_t slotCount = 0;
    int8_t page = 0;
    uint16_t mask = 0;
    uint16_t second = 0;
    std::vector<ItemDesc> entries{};  // one per set mask bit, in bit order
};
// MSG_STORAGE: money 4, slot count 12, page 13, mask 14, the storage 16, then 32 bytes per
// entry from 20 (the description without its last two words).
std::vector<uint8_t> Storage(const StoragePageDesc& page);

struct StorageMove {
    int16_t storageSlot = -1;
    int16_t bag = -1;
    int16_t bagSlot = -1;
    int32_t money = 0;
    uint8_t deposit = 0;
    uint16_t second = 0;
};
// MSG_STORAGE_ITEM, 20 bytes: storage slot 4, bag 6, bag slot 8, money 12, the deposit flag 16,
// the storage 18.
std::vector<uint8_t> StorageItem(const StorageMove& move);

// MSG_EQUPFORGE, 40 bytes: success 4, kind 8, the two values 12 and 16, the appends from 20.
std::vector<uint8_t> EquipForge(uint8_t success, int32_t kind, int32_t first, int32_t second,
                                const std::array<int32_t, 5>& appends);
// MSG_EQUPFORGE_ERROR, 16 bytes: code 4, bag 8, slot 12.
std::vector<uint8_t> EquipForgeError(int32_t code, int32_t bag, int32_t slot);

// MSG_GOLD_BOX_RETURN, 16 bytes: info 4, the value 8, the slot byte 12.
std::vector<uint8_t> GoldBoxReturn(uint8_t info, int32_t value, uint8_t slot);
// MSG_GOLD_BOX_INDIAL, 696 bytes: the dial slot 4, the add item id 8, 17 descriptions from 16.
std::vector<uint8_t> GoldBoxInDial(uint8_t dialSlot, int32_t addItemId,
                                   const std::array<ItemDesc, 17>& prizes);
// _MSG_DEL_ITEM_DELITEM and _MSG_DEL_ITEM_OVERLAP, 47 bytes: bag 4, slot 8, count 46.
std::vector<uint8_t> DelItemDelItem(int32_t bag, int32_t slot, int8_t count);
std::vector<uint8_t> DelItemOverlap(int32_t bag, int32_t slot, int8_t count);

// MSG_SYS_ADD_ITEM, 48 bytes: the description at 8.
std::vector<uint8_t> SysAddItem(const ItemDesc& item);
// MSG_SYS_DEL_ITEM, 12 bytes: bag 4, slot 8.
std::vector<uint8_t> SysDelItem(int32_t bag, int32_t slot);
// MSG_SYS_UPDATE_ITEM, 56 bytes: the description at 16.
std::vector<uint8_t> SysUpdateItem(const ItemDesc& item);

// _MSG_CHANGE_ASPECT, 52 bytes: player 4, mode 8, ten part ids from 12.
std::vector<uint8_t> ChangeAspect(uint32_t player, int32_t mode, const std::array<int32_t, 10>& parts);

}  // namespace peer
