#include "world/item_notice_text.h"

#include <cstring>

#include "data/constant_tables.h"
#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "world/item_colors.h"

namespace {

// The longest player name a notice shows.
constexpr size_t kNoticeNameLength = 32;

}  // namespace

namespace {

// The level name and a blank, or nothing for a consumable or a level without a colour entry.
std::wstring LevelNamePrefix(const ItemRecord& item) {
    if (item.base->slotType == EquipSlotConsumeItem) return {};
    const BaseColorEntry* entry = GameItemColors().Base(item.level);
    return entry ? entry->BaseName + L" " : std::wstring();
}

}  // namespace

std::wstring NoticeItemText(const ItemRecord& item) {
    std::wstring text = L"[" + LevelNamePrefix(item);
    text += TextTable::Instance()->GetEquipName(item.base->nameKey.c_str());
    text += L"]x " + std::to_wstring(item.count);
    return text;
}

std::wstring ItemLinkText(const ItemRecord& item, int32_t count) {
    std::wstring text = L"[&" + LevelNamePrefix(item);
    text += TextTable::Instance()->GetEquipName(item.base->nameKey.c_str());
    text += L"&]x " + std::to_wstring(count);
    return text;
}

std::wstring NoticePlayerName(const char* name, size_t fieldSize) {
    std::wstring wide = platform::AnsiToWideText(std::string_view(name, strnlen(name, fieldSize)));
    if (wide.size() > kNoticeNameLength) wide.resize(kNoticeNameLength);
    return wide;
}
