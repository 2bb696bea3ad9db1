/*
 * Keeps what the player carries on the mouse in step with the picture that shows it. A pick
 * records the source and the ids first and then goes through ShowPicture, which sets texture and
 * cell and calls Show; the order matters because Show refuses to show while nothing is held.
 * Letting go runs through Clear, which Show(false) also reaches while something is held. Init has
 * to find the picture first, or a pick holds its ids without showing anything.
 */
#include "windows/services/hand_ui.h"

#include <string>

#include "data/item_base.h"
#include "data/item_record.h"
#include "effects/skill_record.h"
#include "effects/spell_manager.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_text.h"
#include "ui/gui_texture.h"
#include "ui/igui_manager.h"
#include "world/player.h"

bool HandUI::Init() {
    UI::IGUIElement* window = g_pGUIManager ? g_pGUIManager->GetElementByName("HandWin", false) : nullptr;
    if (window) {
        SetFrame(window);
        window->SetVisible(false);
        window->SetResponseMouse(false);
    }
    UI::GUIText* hand = Require(hand_, "Hand");
    if (!hand) return false;
    hand->SetEnable(false);
    hand->SetResponseMouse(false);
    hand->SetVisible(false);
    // Remembered before any pick, since an item's own texture later takes its place on the
    // element.
    if (hand->texture) sheet_ = hand->texture->name;
    hand->GetTopLevel()->UpdateRenderBuffer();
    return true;
}

void HandUI::PickItem(int32_t sourceSlot, int32_t sourceKind, ItemRecord* item, int32_t sourceIndex) {
    // An item replaces a held shortcut: ids left from an earlier pick would keep IsHolding true
    // even when the new item is null.
    shortcutSlot_ = skillId_ = itemId_ = -1;
    sourceSlot_ = sourceSlot;
    sourceKind_ = sourceKind;
    item_ = item;
    sourceIndex_ = sourceIndex;
    if (!item) return;
    if (item->base)
        ShowPicture(item->base->icon[0], item->base->icon[1], item->base->texture);
    else
        ShowPicture(0.0f, 0.0f, std::string());
}

void HandUI::PickShortcut(int32_t itemId, int32_t shortcutSlot, int32_t skillId) {
    shortcutSlot_ = shortcutSlot;
    HoldShortcut(shortcutSlot == -1 ? WindowSkill : BarShortcut, itemId, skillId);
}

void HandUI::PickAutoFightSlot(int32_t itemId, int32_t shortcutSlot, int32_t skillId) {
    shortcutSlot_ = shortcutSlot;
    HoldShortcut(shortcutSlot == -1 ? WindowSkill : AutoFightShortcut, itemId, skillId);
}

void HandUI::PickGodSkill(int32_t itemId, int32_t skillId) { HoldShortcut(GodSkill, itemId, skillId); }

void HandUI::HoldShortcut(int32_t kind, int32_t itemId, int32_t skillId) {
    sourceKind_ = kind;
    itemId_ = itemId;
    skillId_ = skillId;
    item_ = nullptr;
    int32_t bag = -1, slot = -1;
    // The bag stack wins over the skill, so a shortcut with both ids shows the item. An item not
    // found in the bags falls through to the skill's icon, and without a skill record to cell 0, 0
    // of the sheet.
    const ItemRecord* stack =
        MainPlayer && itemId != -1 ? MainPlayer->FindItemById(itemId, &bag, &slot) : nullptr;
    if (stack && stack->base) {
        ShowPicture(stack->base->icon[0], stack->base->icon[1], stack->base->texture);
        return;
    }
    const SpellManager* spells = SpellManager::Existing();
    const SkillRecord* skill = spells && skillId != -1 ? spells->FindSkillRecord(skillId) : nullptr;
    if (skill)
        ShowPicture(static_cast<float>(skill->iconPos[0]), static_cast<float>(skill->iconPos[1]),
                    std::string());
    else
        ShowPicture(0.0f, 0.0f, std::string());
}

void HandUI::ShowPicture(float cellX, float cellY, const std::string& texture) {
    UI::GUIText* hand = hand_.Get();
    if (!hand || !g_pGUIManager) return;
    g_pGUIManager->BringToTop(hand);
    // Item data names its own icon textures from the interface's texture folder
    // ("Icon\\weapon1.rvo"); everything else is a cell of the layout's icon sheet, which an
    // earlier item's texture must not replace.
    const std::string file =
        texture.empty() ? sheet_ : sbase::GetLocalizationRoot() + "/UI/Texture/" + texture;
    // With neither an own texture nor a sheet the element keeps the texture it has and only the
    // cell changes.
    if (!file.empty()) hand->SetTexture(g_pGUIManager->LoadTexture(file.c_str(), file.c_str()));
    hand->SetTexturePos(cellX, cellY);
    Show(true);
}

void HandUI::Clear() {
    item_ = nullptr;
    shortcutSlot_ = skillId_ = itemId_ = -1;
    sourceKind_ = Nothing;
    Show(false);
}

void HandUI::Show(bool show) {
    // A picture hidden over a held item would let the ground's question ask to destroy what
    // the player believes put back.
    if (!show && IsHolding()) {
        // Clear calls Show(false) again, but by then nothing is held, so the second call skips
        // this branch and hides the picture.
        Clear();
        return;
    }
    show = show && IsHolding();
    if (UI::GUIText* hand = hand_.Get()) hand->SetVisible(show);
    GameWindowBase::Show(show);
    if (!show && g_pGUIManager)
        if (UI::IGUIElement* window = GetFrame()) g_pGUIManager->BringToTop(window);
}

bool HandUI::IsHolding() const {
    // Only -1 means none; slot 0 and id 0 count as held.
    return item_ != nullptr || shortcutSlot_ != -1 || skillId_ != -1 || itemId_ != -1;
}

ItemRecord* HandUI::GetItem() const {
    if (item_ != nullptr && MainPlayer != nullptr) MainPlayer->MarkBagsChanged();
    return item_;
}
