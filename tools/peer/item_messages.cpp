/*
 * Lays out the item messages byte by byte: bags, equipment, storage, forging and the gold box.
 * Each builder creates a ByteWriter with the message type and full size, writes fields at fixed
 * offsets from byte 4 on, and returns the bytes with Take. Item descriptions, the worn block and
 * time blocks go through shared helpers, so a change to a helper's offsets alters each message
 * that uses it. The builders keep no state and do not check their values.
 */
#include "peer/item_messages.h"

#include "peer/byte_writer.h"

namespace peer {

namespace {

// Messages with whole descriptions space them 40 bytes apart, while storage entries use 32.
// WriteDesc writes nothing past byte 30 of an item, so it fits both.
constexpr size_t kDescSize = 40;
constexpr size_t kStorageEntrySize = 32;

// Keeps the bit pattern, so -1 goes out as 0xFFFF. Being a free function it cannot sit inside a
// chain of writer calls, which is why the builders call it in separate statements.
ByteWriter& I16(ByteWriter& message, size_t offset, int16_t value) {
    return message.U16(offset, static_cast<uint16_t>(value));
}

// Offsets are relative to at. The appends start at 8, so the fifth takes bytes 24 to 27 and ends
// right before the append level at 28; a sixth would run into it.
void WriteDesc(ByteWriter& message, size_t at, const ItemDesc& item) {
    message.I32(at, item.itemId).U8(at + 4, static_cast<uint8_t>(item.level));
    for (size_t slot = 0; slot < item.appends.size(); ++slot)
        message.I32(at + 8 + 4 * slot, item.appends[slot]);
    message.U8(at + 28, static_cast<uint8_t>(item.appendLevel))
        .U8(at + 29, item.bind)
        .U8(at + 30, static_cast<uint8_t>(item.count));
}

// Uses absolute offsets, so it serves only messages that keep this block at byte 16, as
// UseOrEquipItem and MoveItem do. The append level comes before the level here, with both after
// the appends, unlike in WriteDesc.
void WriteWorn(ByteWriter& message, const WornDesc& worn) {
    message.I32(16, worn.itemId);
    for (size_t slot = 0; slot < worn.appends.size(); ++slot) message.I32(20 + 4 * slot, worn.appends[slot]);
    message.U8(40, worn.appendLevel).U8(41, worn.level);
}

// The length comes from TimeBlock itself. Its users leave 36 bytes for it (80 - 44 and 52 - 16),
// which is room for nine words.
void WriteTime(ByteWriter& message, size_t at, const TimeBlock& time) {
    for (size_t word = 0; word < time.size(); ++word) message.I32(at + 4 * word, time[word]);
}

// Shared by the two DelItem messages, which differ only in type. The count is the last of the 47
// bytes, far from the slot at 8.
std::vector<uint8_t> BagSlotCount(uint16_t type, int32_t bag, int32_t slot, int8_t count) {
    return ByteWriter(type, 47).I32(4, bag).I32(8, slot).U8(46, static_cast<uint8_t>(count)).Take();
}

}  // namespace

std::vector<uint8_t> PickupDrops(uint32_t picker, uint32_t monster, int32_t index) {
    return ByteWriter(kMsgPickupDrops, 16).U32(4, picker).U32(8, monster).I32(12, index).Take();
}

std::vector<uint8_t> UseOrEquipItem(const ItemUse& use) {
    ByteWriter message(kMsgUseOrEquipItem, 80);
    message.U32(4, use.player);
    I16(message, 8, use.bag);
    I16(message, 10, use.slot);
    message.U32(12, use.hairId);
    WriteWorn(message, use.worn);
    // Sits in the gap between the worn block, which ends at byte 41, and the time block at 44.
    message.U8(42, use.used);
    WriteTime(message, 44, use.time);
    return message.Take();
}

std::vector<uint8_t> MoveItem(const ItemMove& move) {
    ByteWriter message(kMsgMoveItem, 80);
    message.U32(4, move.player);
    I16(message, 8, move.source);
    I16(message, 10, move.sourceSlot);
    I16(message, 12, move.targetBag);
    I16(message, 14, move.targetSlot);
    WriteWorn(message, move.worn);
    WriteTime(message, 44, move.time);
    return message.Take();
}

// The slot goes at 12, not directly after the container; TimeItem places its slot there too, with
// the bag between at 8.
std::vector<uint8_t> DeleteItem(int32_t container, int32_t slot) {
    return ByteWriter(kMsgDeleteItem, 16).I32(4, container).I32(12, slot).Take();
}

std::vector<uint8_t> TimeItem(int32_t container, int32_t bag, int32_t slot, const TimeBlock& time) {
    ByteWriter message(kMsgTimeItem, 52);
    message.I32(4, container).I32(8, bag).I32(12, slot);
    WriteTime(message, 16, time);
    return message.Take();
}

std::vector<uint8_t> ChangeItem(int32_t what, int32_t bag, int32_t slot, int32_t appendSlot, int32_t value) {
    return ByteWriter(kMsgChangeItem, 24)
        .I32(4, what)
        .I32(8, bag)
        .I32(12, slot)
        .I32(16, appendSlot)
        .I32(20, value)
        .Take();
}

std::vector<uint8_t> BreakItem(uint16_t result, int16_t bag, int16_t slot, int16_t targetBag,
                               int16_t targetSlot, int16_t count) {
    // Six 16-bit fields follow the 4-byte start without gaps, so the count at 14 ends exactly at
    // the message's 16 bytes.
    ByteWriter message(kMsgBreakItem, 16);
    message.U16(4, result);
    I16(message, 6, bag);
    I16(message, 8, slot);
    I16(message, 10, targetBag);
    I16(message, 12, targetSlot);
    I16(message, 14, count);
    return message.Take();
}

std::vector<uint8_t> Sell(int16_t bag, int16_t slot) {
    ByteWriter message(kMsgSell, 8);
    I16(message, 4, bag);
    I16(message, 6, slot);
    return message.Take();
}

// The size grows with the entries: three of them make 20 + 3 * 32 = 116 bytes, the last starting
// at 84. The mask is written as given and not derived from the entries, so the caller must supply
// a matching pair.
std::vector<uint8_t> Storage(const StoragePageDesc& page) {
    ByteWriter message(kMsgStorage, 20 + kStorageEntrySize * page.entries.size());
    message.I32(4, page.money)
        .U8(12, static_cast<uint8_t>(page.slotCount))
        .U8(13, static_cast<uint8_t>(page.page))
        .U16(14, page.mask)
        .U16(16, page.second);
    // An entry is the description's first 32 bytes, all that WriteDesc fills.
    for (size_t i = 0; i < page.entries.size(); ++i)
        WriteDesc(message, 20 + kStorageEntrySize * i, page.entries[i]);
    return message.Take();
}

std::vector<uint8_t> StorageItem(const StorageMove& move) {
    ByteWriter message(kMsgStorageItem, 20);
    I16(message, 4, move.storageSlot);
    I16(message, 6, move.bag);
    I16(message, 8, move.bagSlot);
    // The 32-bit money starts at 12, leaving bytes 10 and 11 unwritten after the bag slot.
    message.I32(12, move.money).U8(16, move.deposit).U16(18, move.second);
    return message.Take();
}

std::vector<uint8_t> EquipForge(uint8_t success, int32_t kind, int32_t first, int32_t second,
                                const std::array<int32_t, 5>& appends) {
    // The five appends start at 20 and fill the message exactly: 20 + 5 * 4 = 40.
    ByteWriter message(kMsgEquipForge, 40);
    message.U8(4, success).I32(8, kind).I32(12, first).I32(16, second);
    for (size_t slot = 0; slot < appends.size(); ++slot) message.I32(20 + 4 * slot, appends[slot]);
    return message.Take();
}

std::vector<uint8_t> EquipForgeError(int32_t code, int32_t bag, int32_t slot) {
    return ByteWriter(kMsgEquipForgeError, 16).I32(4, code).I32(8, bag).I32(12, slot).Take();
}

std::vector<uint8_t> GoldBoxReturn(uint8_t info, int32_t value, uint8_t slot) {
    return ByteWriter(kMsgGoldBoxReturn, 16).U8(4, info).I32(8, value).U8(12, slot).Take();
}

std::vector<uint8_t> GoldBoxInDial(uint8_t dialSlot, int32_t addItemId,
                                   const std::array<ItemDesc, 17>& prizes) {
    // The 17 prizes are always written, so the size is fixed at 16 + 17 * 40 = 696 bytes, with the
    // last prize at 656.
    ByteWriter message(kMsgGoldBoxInDial, 16 + kDescSize * prizes.size());
    message.U8(4, dialSlot).I32(8, addItemId);
    for (size_t i = 0; i < prizes.size(); ++i) WriteDesc(message, 16 + kDescSize * i, prizes[i]);
    return message.Take();
}

std::vector<uint8_t> DelItemDelItem(int32_t bag, int32_t slot, int8_t count) {
    return BagSlotCount(kMsgDelItemDelItem, bag, slot, count);
}

std::vector<uint8_t> DelItemOverlap(int32_t bag, int32_t slot, int8_t count) {
    return BagSlotCount(kMsgDelItemOverlap, bag, slot, count);
}

std::vector<uint8_t> SysAddItem(const ItemDesc& item) {
    ByteWriter message(kMsgSysAddItem, 8 + kDescSize);
    WriteDesc(message, 8, item);
    return message.Take();
}

std::vector<uint8_t> SysDelItem(int32_t bag, int32_t slot) {
    return ByteWriter(kMsgSysDelItem, 12).I32(4, bag).I32(8, slot).Take();
}

std::vector<uint8_t> SysUpdateItem(const ItemDesc& item) {
    // The description starts at 16 here but at 8 in SysAddItem, so the two messages are 56 and 48
    // bytes long.
    ByteWriter message(kMsgSysUpdateItem, 16 + kDescSize);
    WriteDesc(message, 16, item);
    return message.Take();
}

std::vector<uint8_t> ChangeAspect(uint32_t player, int32_t mode, const std::array<int32_t, 10>& parts) {
    ByteWriter message(kMsgChangeAspect, 52);
    message.U32(4, player).I32(8, mode);
    // Ten parts from byte 12 end exactly at 52; another part would need a larger message.
    for (size_t i = 0; i < parts.size(); ++i) message.I32(12 + 4 * i, parts[i]);
    return message.Take();
}

}  // namespace peer
