#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "peer/byte_reader.h"

// The item and forge requests a client sends from its bags and its forge, read strictly: the type,
// the exact size, every value inside its range and every byte the layout leaves unused zero.
// Each reader answers null, with `fault` saying why, for a request that breaks its layout.
namespace peer {

inline constexpr uint16_t kMsgEquipForgePutItem = 10093;
inline constexpr uint16_t kMsgKitbagSync = 10095;
inline constexpr uint16_t kMsgEquipForgeCancel = 10097;

// A bag slot, or an equipment position with slot -1, or (-1, -1) for no place.
struct ItemPlace {
    int16_t bag = -1;
    int16_t slot = -1;
};

// MSG_USEOREQUIP_ITEM, 80 bytes: the bag at 8 and the slot at 10 (16-bit), inside the bags;
// zeros elsewhere.
std::optional<ItemPlace> ReadUseOrEquipItem(const ByteReader& request, std::string* fault);

struct ItemMoveRequest {
    ItemPlace a;
    ItemPlace b;
};
// MSG_MOVE_ITEM, 80 bytes: place A at 8/10 and place B at 12/14 (16-bit); zeros elsewhere.
std::optional<ItemMoveRequest> ReadMoveItem(const ByteReader& request, std::string* fault);

struct ItemBreakRequest {
    int16_t operation = 0;  // 0 the split window opened, 1 abandoned, 2 split
    ItemPlace source;
    ItemPlace target;
    int16_t count = -1;
};
// MSG_BREAK_ITEM, 16 bytes: the operation at 4, the source at 6/8, the target at 10/12 and the
// count at 14 (16-bit); the last three -1 for operations 0 and 1, a count of at least 1 for 2.
std::optional<ItemBreakRequest> ReadBreakItem(const ByteReader& request, std::string* fault);

struct KitbagSyncRequest {
    int32_t bag = 0;
    int32_t slot = 0;
    int32_t itemId = -4;  // -4: the slot is now empty
    int32_t level = 0;
    int32_t appendLevel = 0;
    int32_t count = 0;
    int32_t bind = 0;
    std::array<int32_t, 5> appends{};
};
// MSG_KITBAG_SYNC, 52 bytes: bag 4, slot 8, item id 12 (or -4), level 16, append level 20,
// count 24, the bind flag 0 or 1 at 28, the five append ids from 32.
std::optional<KitbagSyncRequest> ReadKitbagSync(const ByteReader& request, std::string* fault);

struct ForgePutRequest {
    int32_t bag = 0;
    int32_t slot = 0;
    int32_t forgeSlot = 0;  // 0 to 5, or kMaterialCount
    int32_t kind = 0;
    int32_t itemId = 0;
    int32_t level = 0;
    int32_t appendLevel = 0;
    int32_t count = 0;
    int32_t bind = 0;
    std::array<int32_t, 5> appends{};
    static constexpr int32_t kMaterialCount = 88;
};
// MSG_EQUPFORGE_PUTITEM, 60 bytes: bag 4, slot 8, the forge slot 12 (0 to 5, or 88), the forge
// kind 16 (0 to 2), item id 20, level 24, append level 28, count 32, bind 36 (0 or 1), the five
// append ids from 40; the material-count form (88) has zeros from 20.
std::optional<ForgePutRequest> ReadEquipForgePutItem(const ByteReader& request, std::string* fault);

// MSG_EQUPFORGE, 40 bytes: the forge kind 0 to 2 at 8; zeros elsewhere. The kind.
std::optional<int32_t> ReadEquipForge(const ByteReader& request, std::string* fault);

// MSG_EQUPFORGE_CANCEL: the 4-byte header alone.
bool ReadEquipForgeCancel(const ByteReader& request, std::string* fault);

}  // namespace peer
