#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct ItemRecord;

// How the trade and stall notices name an item: "[", the level name of the item's level and a
// blank (not for a consumable, and not when the colour table has no entry for the level), the
// item's name, "]", "x " and the count. The record must have a base.
std::wstring NoticeItemText(const ItemRecord& item);

// How the item notices link an item: "[&", the level name and a blank under the same rule, the
// item's name, "&]x " and the count given. The record must have a base.
std::wstring ItemLinkText(const ItemRecord& item, int32_t count);

// A player's name in a notice: the name field in the system code page, at most 32 characters.
std::wstring NoticePlayerName(const char* name, size_t fieldSize);
