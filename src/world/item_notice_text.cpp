#include "world/item_notice_text.h"

#include <cstring>

#include "data/constant_tables.h"
#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "windows/item_view_ui.h"

namespace {

// The longest player name a notice shows.
constexpr size_t kNoticeNameLength = 32;

}  // namespace

std::wstring NoticeItemText(const ItemRecord& item) {
    std::wstring text = L"[";
    if (item.base->slotType != EquipSlotConsumeItem) {
        const ItemViewUI* colours = ItemViewUI::Find();
        if (const ItemBaseColor* entry = colours ? colours->GetBaseColor(item.level) : nullptr)
            text += entry->name + L" ";
    }
    text += TextTable::Instance()->GetEquipName(item.base->nameKey.c_str());
    text += L"]x " + std::to_wstring(item.count);
    return text;
}

std::wstring NoticePlayerName(const char* name, size_t fieldSize) {
    std::wstring wide = platform::AnsiToWideText(std::string_view(name, strnlen(name, fieldSize)));
    if (wide.size() > kNoticeNameLength) wide.resize(kNoticeNameLength);
    return wide;
}
