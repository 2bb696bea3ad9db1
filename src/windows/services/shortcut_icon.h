#pragma once
#include <cstdint>
#include <string>

struct ItemBase;
struct SkillRecord;
class HandUI;

namespace UI {
class IGUIElement;
}  // namespace UI

// The pictures of the shortcut slots that automatic fighting and the god-skill bar share with the
// skill bar: a skill shows its cell of the icon sheet, an item its base's cell (on the base's own
// texture when it names one), an empty slot the sheet's empty cell.
namespace shortcut {

constexpr float kEmptyCell = 982.0f;

// The skill's magic-table record, loaded on first use; null without a spell manager or record.
const SkillRecord* SkillOf(int32_t skillId);
// The item table's description of the id; null for -1 or an id it does not know.
const ItemBase* ItemBaseOf(int32_t itemId);
// The name of the texture the picture shows, so that an item's own texture can be undone.
std::string SheetOf(const UI::IGUIElement* picture);

// The shared icon sheet of the interface's textures.
std::string IconSheet();

void ShowEmpty(UI::IGUIElement* picture, const std::string& sheet);
void ShowItem(UI::IGUIElement* picture, const ItemBase& base, const std::string& sheet);
// A skill without a record shows the empty cell.
void ShowSkill(UI::IGUIElement* picture, int32_t skillId, const std::string& sheet);
// After a move: the first free stack of the item in the main player's bags, else the skill,
// else nothing.
void ShowHeld(UI::IGUIElement* picture, int32_t itemId, int32_t skillId, const std::string& sheet);
// The item tooltip of the item id (count 1) at the slot's left and top.
void ShowItemTooltip(int32_t itemId, const UI::IGUIElement* slot);
// The skill window's tooltip of a learned skill at the slot's left and top.
void ShowSkillTooltip(int32_t skillId, const UI::IGUIElement* slot);
// The cursor's picture lies over the slot the shortcut was taken from until the mouse moves it.
void PlaceCursorOver(HandUI& hand, const UI::IGUIElement* slot);

}  // namespace shortcut
