/*
 * Supplies the texts, title colours, reward icons and vertical placing from which quest windows
 * build their panes. Reward data passes through RecordOf, which turns it into the item record that
 * both the slot's icon and its tooltip read. Apart from the fallback text, built once and kept,
 * these functions hold no state of their own: results go to the caller or into the elements passed
 * in.
 */
#include "windows/npc_quest/quest_reward_slots.h"

#include <cstdio>

#include "data/constant_tables.h"
#include "data/item_data.h"
#include "data/item_manager.h"
#include "data/item_record.h"
#include "data/quest_info.h"
#include "data/quest_record.h"
#include "data/text_table.h"
#include "ui/gui_element.h"
#include "windows/items/item_view_ui.h"
#include "windows/services/shortcut_icon.h"

namespace questui {

namespace {

QuestText FallbackText() {
    const std::wstring missing = TextTable::Instance()->GetMessage("WStringNull");
    QuestText text;
    for (std::wstring* field : {&text.title, &text.details, &text.objectives, &text.questText, &text.append,
                                &text.completionText, &text.incompleteText, &text.endText})
        *field = missing;
    for (std::wstring& status : text.explorerStatus) status = missing;
    return text;
}

ItemRecord RecordOf(const ItemData& reward) {
    // Zeroed first, so base stays null when CreateItem fills nothing in; ShowReward takes a null
    // base to mean there is no item to show.
    ItemRecord record{};
    ItemManager::Instance()->CreateItem(&reward, &record);
    return record;
}

}  // namespace

// The cast matters: 0xFFFF promotes to 65535 and would never equal -1, while as a signed 16-bit
// value it is -1.
bool IsTarget(uint16_t key) { return static_cast<int16_t>(key) != -1; }

int RewardCount(const QuestRecord& record) {
    int count = 0;
    for (const ItemData& reward : record.rewardItems)
        if (reward.itemId != -1) ++count;
    return count;
}

const QuestText& TextOf(int32_t questId) {
    if (const QuestText* text = TextTable::Instance()->GetQuestText(questId)) return *text;
    // Built on first need, after the text tables loaded, and kept for the program's life.
    static const QuestText fallback = FallbackText();
    return fallback;
}

std::wstring ColorEscape(const QuestInfo& info) {
    // Both bounds are checked before the table is indexed, so a colour of -1 or one equal to
    // kColorTableCount gives white.
    const bool listed = info.nameColor >= 0 && info.nameColor < kColorTableCount;
    return ItemViewUI::FormatColor(listed ? ColorTable[info.nameColor] : ColorWhite);
}

std::wstring StatusText(int32_t state) {
    const char* key = state == 3   ? "QuestStatusComplete"
                      : state == 4 ? "QuestStatusIncomplete"
                      : state == 5 ? "QuestStatusFaild"
                                   : nullptr;
    return key != nullptr ? TextTable::Instance()->GetMessage(key) : L"";
}

std::wstring TargetLine(const wchar_t* name, int32_t count, int32_t required, int width) {
    const std::wstring progress = std::to_wstring(count) + L"/" + std::to_wstring(required);
    // With width 8, "0/10" takes 4 characters and gets 4 spaces before it. Progress longer than
    // the width gets none; without the test the unsigned subtraction would wrap to a huge count.
    const size_t pad = progress.size() < static_cast<size_t>(width) ? width - progress.size() : 0;
    return std::wstring(name != nullptr ? name : L"") + std::wstring(pad, L' ') + progress;
}

bool ShowReward(UI::IGUIElement* slot, const ItemData& reward) {
    if (slot == nullptr) return false;
    slot->SetVisible(false);
    // The slot stays disabled even when a reward is shown; a caller that lets the player tick it
    // must enable it again afterwards.
    slot->SetEnable(false);
    slot->SetText(L"");
    // The slot's one child is its icon.
    UI::IGUIElement* icon = slot->GetChild(0);
    if (icon != nullptr) icon->SetVisible(false);
    const ItemRecord record = RecordOf(reward);
    if (record.base == nullptr) return false;
    slot->SetResponseMouse(true);
    slot->SetVisible(true);
    if (icon != nullptr) {
        icon->SetVisible(true);
        shortcut::ShowItem(icon, *record.base, shortcut::SheetOf(icon));
    }
    if (record.count != 1) slot->SetText(std::to_wstring(record.count).c_str());
    return true;
}

void ShowRewardTooltip(const ItemData& reward, const UI::IGUIElement* slot) {
    ItemViewUI* tooltip = ItemViewUI::Find();
    if (tooltip == nullptr || slot == nullptr) return;
    const ItemRecord record = RecordOf(reward);
    tooltip->ShowBeside(&record, true, ItemViewUI::BasePrices, *slot);
}

void HideTooltip() {
    if (ItemViewUI* tooltip = ItemViewUI::Find()) tooltip->Show(false);
}

float PlaceAt(UI::IGUIElement* element, float top) {
    // A null element hands back the top it was given, so a chain of calls closes up over it.
    // Otherwise an element from 40 to 60 placed at 100 answers 120.
    if (element == nullptr) return top;
    UI::GUIRect rect = element->GetRelativeRect();
    rect.Offset(0.0f, top - rect.top);
    element->SetBaseRect(rect);
    element->SetRect(rect);
    return rect.bottom;
}

float BottomOf(const UI::IGUIElement* element) {
    return element != nullptr ? element->GetRelativeRect().bottom : 0.0f;
}

}  // namespace questui
