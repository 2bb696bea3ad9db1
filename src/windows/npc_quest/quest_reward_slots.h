#pragma once
#include <cstdint>
#include <string>

struct ItemData;
struct QuestInfo;
struct QuestRecord;
struct QuestText;

namespace UI {
class IGUIElement;
}  // namespace UI

// What the quest dialogue and the quest log's detail share: the quest's texts and colour, its
// reward slots and the placing of their stacked elements.
namespace questui {

// A target or reward id of -1 (as the 16-bit target ids carry it) names none.
bool IsTarget(uint16_t key);
// How many of the record's four reward items name an item.
int RewardCount(const QuestRecord& record);
// The quest's texts; a quest without a text file reads the text table's fallback everywhere.
const QuestText& TextOf(int32_t questId);
// The quest's title colour escape, or white for a colour outside the colour table.
std::wstring ColorEscape(const QuestInfo& info);
// The status text of a quest state: complete, incomplete or failed; empty for any other.
std::wstring StatusText(int32_t state);
// "name" and "count/required" side by side, the second right-aligned in `width` characters.
std::wstring TargetLine(const wchar_t* name, int32_t count, int32_t required, int width);

// Empties the slot (hidden, disabled, no text, its icon hidden); then, when the reward names a
// known item, shows its icon and, for a count other than 1, the count. True when it shows one.
bool ShowReward(UI::IGUIElement* slot, const ItemData& reward);
// The item tooltip of the reward at the slot's left and top.
void ShowRewardTooltip(const ItemData& reward, const UI::IGUIElement* slot);
void HideTooltip();

// The element keeps its left, right and height and moves its top to `top` (relative to its
// parent); the answer is its new bottom.
float PlaceAt(UI::IGUIElement* element, float top);
float BottomOf(const UI::IGUIElement* element);

}  // namespace questui
