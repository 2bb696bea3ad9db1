#pragma once
#include <cstddef>
#include <cstdint>

class CPlayer;
class MessageReader;
struct ItemData;
struct ItemRecord;

// What the item, storage, dial and forge cases share.

// The player of that id in the scene, the main player included; null when none is listed.
CPlayer* FindItemCasePlayer(int32_t id);

// The 36-byte time block at `offset` into the item, when the item has a base and the block
// names an expiry (one of its first six words above 0); nothing for a null item.
void CopyTimeBlockIfSet(const MessageReader& m, size_t offset, ItemRecord* item);
// The 36-byte time block at `offset` into the item, whatever it holds.
void CopyTimeBlock(const MessageReader& m, size_t offset, ItemRecord& item);

// The description another player's use or move answer carries: the item id at 16, appends from
// 20, the append level at 40 and the level at 41; one unit.
ItemData WornItemData(const MessageReader& m);

// A personal notice of kind 6: the key's text, then the item's link with the count.
void PostItemNotice(const char* key, const ItemRecord& item, int32_t count);
