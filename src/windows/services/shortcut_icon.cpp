/*
 * Draws shortcut slots: it picks a texture and a cell on it for a skill, an item or nothing, and
 * fills the matching tooltips. ShowHeld chooses between the item, skill and empty pictures, and
 * each of these ends in ShowShortcutCell, which touches the picture. The caller passes in the icon
 * sheet, so a slot that last showed an item's own texture gets the sheet back with its next skill
 * or empty cell.
 */
#include "windows/services/shortcut_icon.h"

#include "data/item_base.h"
#include "data/item_manager.h"
#include "data/item_record.h"
#include "effects/spell_manager.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_element.h"
#include "ui/gui_text.h"
#include "ui/gui_texture.h"
#include "ui/igui_manager.h"
#include "windows/items/item_view_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/skills/skill_view_window_ui.h"
#include "world/player.h"

namespace shortcut {

namespace {

// Loads a texture only when its name differs from the one shown, so repeated refreshes just move
// the cell. An empty name keeps the current texture.
void ShowShortcutCell(UI::IGUIElement* picture, float x, float y, const std::string& texture) {
    if (!picture) return;
    if (!texture.empty() && g_pGUIManager && (!picture->texture || picture->texture->name != texture))
        picture->SetTexture(g_pGUIManager->LoadTexture(texture.c_str(), texture.c_str()));
    picture->SetTexturePos(x, y);
}

}  // namespace

const SkillRecord* SkillOf(int32_t skillId) {
    SpellManager* spells = SpellManager::Existing();
    if (!spells || skillId == -1) return nullptr;
    const SkillControlerInfo* set = spells->GetSkillControlerInfo(skillId);
    return set ? set->record : nullptr;
}

const ItemBase* ItemBaseOf(int32_t itemId) {
    return itemId == -1 ? nullptr : ItemManager::Instance()->FindItemBase(itemId);
}

// Read this before ShowItem can swap the texture; the saved name is then passed as the sheet. A
// picture without a texture gives an empty name.
std::string SheetOf(const UI::IGUIElement* picture) {
    return picture && picture->texture ? picture->texture->name : std::string();
}

std::string IconSheet() { return sbase::GetLocalizationRoot() + "/UI/Texture/icon.rvo"; }

void ShowEmpty(UI::IGUIElement* picture, const std::string& sheet) {
    ShowShortcutCell(picture, kEmptyCell, kEmptyCell, sheet);
}

void ShowItem(UI::IGUIElement* picture, const ItemBase& base, const std::string& sheet) {
    ShowShortcutCell(
        picture, base.icon[0], base.icon[1],
        base.texture.empty() ? sheet : sbase::GetLocalizationRoot() + "/UI/Texture/" + base.texture);
}

void ShowSkill(UI::IGUIElement* picture, int32_t skillId, const std::string& sheet) {
    if (const SkillRecord* skill = SkillOf(skillId))
        ShowShortcutCell(picture, static_cast<float>(skill->iconPos[0]),
                         static_cast<float>(skill->iconPos[1]), sheet);
    else
        ShowEmpty(picture, sheet);
}

void ShowHeld(UI::IGUIElement* picture, int32_t itemId, int32_t skillId, const std::string& sheet) {
    int32_t bag = -1, slot = -1;
    const ItemRecord* stack =
        MainPlayer && itemId != -1 ? MainPlayer->FindItemById(itemId, &bag, &slot) : nullptr;
    // A carried item wins over the skill: with item 12 in the bags and skill 7, item 12 shows;
    // once no stack is found, skill 7 does.
    if (stack && stack->base)
        ShowItem(picture, *stack->base, sheet);
    else if (skillId != -1)
        ShowSkill(picture, skillId, sheet);
    else
        ShowEmpty(picture, sheet);
}

void ShowItemTooltip(int32_t itemId, const UI::IGUIElement* slot) {
    ItemViewUI* tooltip = ItemViewUI::Find();
    // An id the item table does not know stops here, before a record is built from it.
    if (!tooltip || !slot || !ItemBaseOf(itemId)) return;
    ItemRecord record{};
    CreateItemRecord(itemId, -1, -1, -1, -1, -1, 0, 0, 1, &record);
    tooltip->ShowBeside(&record, true, ItemViewUI::BasePrices, *slot);
}

void ShowSkillTooltip(int32_t skillId, const UI::IGUIElement* slot) {
    CSkillViewWindowUI* skills = CSkillViewWindowUI::Find();
    if (!skills || !slot) return;
    const UI::GUIRect at = slot->GetAbsoluteRect();
    skills->ShowSkillTip(skillId, static_cast<int32_t>(at.left), static_cast<int32_t>(at.top));
}

void PlaceCursorOver(HandUI& hand, const UI::IGUIElement* slot) {
    UI::GUIText* picture = hand.GetPicture();
    if (!picture || !slot) return;
    // SetRect works relative to the parent, so its origin is taken off: a slot at 500 under a
    // parent at 100 gives 400. Without a parent the origin is zero.
    const UI::GUIRect origin = picture->parent ? picture->parent->GetAbsoluteRect() : UI::GUIRect{};
    UI::GUIRect rect = slot->GetAbsoluteRect();
    rect.Offset(-origin.left, -origin.top);
    picture->SetBaseRect(rect);
    picture->SetRect(rect);
}

}  // namespace shortcut
